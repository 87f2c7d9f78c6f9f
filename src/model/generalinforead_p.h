#pragma once
// A file header read child by child: the one reading behind
// GeneralinfoClass::FromXML (over the DOM), which the codec's reader of the
// compact tree calls straight, with no DOM copy of the element.
class GeneralinfoClass;

namespace XMLmodule {
class XmlChildren;
}

void ReadGeneralInfoChildren(GeneralinfoClass &info, XMLmodule::XmlChildren &children);
