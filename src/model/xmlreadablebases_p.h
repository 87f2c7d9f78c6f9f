#pragma once
// Which of the reading interfaces an object read from a file has, learnt
// once per class: the casts across its bases, made for every object, were
// the largest cost of reading a file of many small records. The classes of
// this program's data derive from BaseXMLObj or VariantListClass, which are
// reached without a search once the class is known.
#include "platform/object.h"

class Save_Read_XML;
class BaseXMLObj;

namespace XMLmodule {
class ChildrenReadable;
}

namespace XMLmodule::detail {

// The object as Save_Read_XML, or null when it is none.
Save_Read_XML *AsReadable(Object &object);
// The readable as a data object, or null when it is none.
BaseXMLObj *AsDataObject(Save_Read_XML &readable);
// The readable as one that reads child by child, or null when it is none.
ChildrenReadable *AsChildrenReadable(Save_Read_XML &readable);

} // namespace XMLmodule::detail
