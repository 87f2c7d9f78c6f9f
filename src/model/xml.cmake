# Data objects and the XML codec: the generic XML object format, class tags,
# documents and files, the general list and its iterators, the data-object
# base class, the data-file header, Base64 payloads, points and rectangles.
list(APPEND VL_MODEL_SOURCES
    basexmlobj.cpp basexmlobj.h
    basexmlobj_xml.cpp
    classtags.cpp classtags.h classtags_builtin_p.h
    modelclasstags.cpp
    savereadxml.h
    variantlistclass.cpp variantlistclass.h
    variants_pending_p.h
    xmlcodec.cpp xmlcodec_p.h
    xmldocuments.h
    xmlmodule.h
    xmlnames.cpp
    xmlparse.cpp
    xmlscalars.cpp
)
