#pragma once
// The interface of every object that the XML codec writes as an object
// element: the codec creates the element and gives it the class tag, then the
// object fills it (ToXML) or reads itself back from it (FromXML).
//
// Whole documents (ToXMLString, data files) are written and read without a
// full DOM. ToXML is then handed a stand-in element: what BaseXMLObj::ToXML
// and VariantListClass::ToXML write into it while it is still empty goes
// straight into the text, so an override must not look for that content in
// the element afterwards (anything it adds through the DOM is kept, in
// order). FromXML is handed a copy of the object's own element, alone in a
// document of its own; an object that also reads child by child
// (ChildrenReadable, xmlchildren.h) is handed its children instead.
#include <QDomDocument>
#include <QDomNode>

class Save_Read_XML
{
public:
    virtual ~Save_Read_XML() = default;

    // Fills the object from its element.
    virtual void FromXML(const QDomNode &node) = 0;
    // Appends the object's content to its element; each child element is
    // indented at the given level.
    virtual void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) = 0;
};
