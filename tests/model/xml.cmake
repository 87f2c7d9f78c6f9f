# Tests of the data objects and the XML codec.
list(APPEND VL_MODEL_TEST_SOURCES
    base64stringobj_test.cpp
    basexmlobj_test.cpp
    blockarray_test.cpp
    classtags_test.cpp
    datanotifier_test.cpp
    unknownclassobj_test.cpp
    dataobjectediting_test.cpp
    generalinfoclass_test.cpp
    iterators_test.cpp
    pointrect_test.cpp
    variantlistclass_test.cpp
    xmlcodec_test.cpp
    xmldocuments_test.cpp
    xmlelementstream_test.cpp
    xmlgolden_test.cpp
    xmlstyledtext_test.cpp
    mixedvalues.h
    xmltextdocument_test.cpp
    xmltreereading_test.cpp
    xmlquickcheck_test.cpp
    xmltextblocks_test.cpp
    xmltestsupport.h
)
