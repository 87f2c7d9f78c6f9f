# Data objects and the XML codec: the generic XML object format, class tags,
# documents and files, the general list and its iterators, the data-object
# base class, the data-file header, Base64 payloads, points and rectangles.
list(APPEND VL_MODEL_SOURCES
    base64stringobj.cpp base64stringobj.h
    basexmlobj.cpp basexmlobj.h
    basexmlobj_editing.cpp
    basexmlobj_xml.cpp
    classtags.cpp classtags.h classtags_builtin_p.h
    dictionaryclass.h
    dictionaryiterator.cpp dictionaryiterator.h
    editinghooks.cpp editinghooks.h
    generalinfoclass.cpp generalinfoclass.h generalinforead_p.h
    iteratorinterface.h
    modelclasstags.cpp
    objecttypewrapper.cpp objecttypewrapper.h
    pointdbl.cpp pointdbl.h
    rectdbl.cpp rectdbl.h
    savereadxml.h
    unknownclassobj.cpp unknownclassobj.h
    variantlistclass.cpp variantlistclass.h
    variantlistiterator.cpp variantlistiterator.h
    vl_datanotifier.cpp vl_datanotifier.h
    datanotifierroutes.cpp datanotifierroutes.h
    xmlchildren.cpp xmlchildren.h
    xmlcodec.cpp xmlcodec_p.h
    xmldocuments.cpp xmldocuments.h
    xmldomsink.cpp
    xmlelementstream.h
    xmlmodule.h
    xmlnames.cpp
    blockarray_p.h
    xmlnodetree.cpp xmlnodetree_p.h
    xmlparse.cpp
    xmlpieces.cpp xmlpieces.h
    xmlquickcheck.cpp xmlquickcheck_p.h
    xmlreaders_p.h
    xmlscalars.cpp
    xmlsink_p.h
    xmlstream.cpp xmlstream_p.h
    xmlsteppedread.cpp xmlsteppedread.h
    xmltextblocks.cpp xmltextblocks.h
    xmlstyledtext.cpp
    xmltextsink.cpp
    xmlwholefile.h
    bagreadable.h
    xmltreereader.cpp
)
