list(APPEND VL_MODEL_TEST_SOURCES
    consolecheck.h
    sectionsearch_test.cpp
    stringmanipulation_test.cpp
    styledtextcopy_test.cpp
    updatingtrackerclass_test.cpp
    valuefakes.h
    variantsconvert_test.cpp
    variantsequality_test.cpp
    variantsorder_test.cpp
)
