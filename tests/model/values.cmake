list(APPEND VL_MODEL_TEST_SOURCES
    consolecheck.h
    fontinfoclass_test.cpp
    numberformatting_test.cpp
    sectionsearch_test.cpp
    stringmanipulation_test.cpp
    styledtextcopy_test.cpp
    styledtextbuilders.h
    styledtexthtml_test.cpp
    testpreferences.h
    updatingtrackerclass_test.cpp
    valuefakes.h
    versioninfoclass_test.cpp
    variantsconvert_test.cpp
    variantsequality_test.cpp
    variantsorder_test.cpp
)
