# Values, strings and styled text: deep equality, copy, ordering and
# conversion of variant values, number and text helpers, the styled-text
# markup, font and version records.
list(APPEND VL_MODEL_SOURCES
    fontinfoclass.cpp fontinfoclass.h
    numberformatting.cpp numberformatting.h
    sectionsearch.cpp sectionsearch.h
    stringmanipulation.cpp stringmanipulation.h
    styledtextcopy.cpp styledtextcopy.h
    styledtexthtml.cpp styledtexthtml.h
    updatingtrackerclass.cpp updatingtrackerclass.h
    valueobject.h
    versioninfoclass.cpp versioninfoclass.h
    variants.h
    variantsconvert.cpp variantsconvert.h
    variantsequality.cpp variantsequality.h
    variantsorder.cpp variantsorder.h
)
