# Tests of the data objects and the XML codec.
list(APPEND VL_MODEL_TEST_SOURCES
    variantlistclass_test.cpp
    xmlcodec_test.cpp
    xmltestsupport.h
)
