# Values, strings and styled text: deep equality, copy, ordering and
# conversion of variant values, number and text helpers, the styled-text
# markup, font and version records.
list(APPEND VL_MODEL_SOURCES
    updatingtrackerclass.cpp updatingtrackerclass.h
)
