#pragma once
// Writes a value as the "Object" element of a document and reads documents
// back, the way data files hold tables.
#include "model/xmlmodule.h"

#include <QDomDocument>

// The document text of a "Root" holding the value as its "Object" element.
inline QString documentText(const Variant &value)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Root"));
    doc.appendChild(root);
    XMLmodule::ToXML(value, root, doc, QStringLiteral("Object"), 1, true);
    XMLmodule::IndentNode(root, 0, true);
    return doc.toString();
}

// The first element under the document element of a text, parsed as data
// files are (whitespace-only text dropped).
inline QDomElement firstObject(const QString &text, QDomDocument &holder)
{
    holder.setContent(text);
    return holder.documentElement().firstChildElement();
}

inline Variant readBack(const QString &text)
{
    QDomDocument doc;
    return XMLmodule::FromXML(firstObject(text, doc), Variant());
}

// The names of the element's child elements in order.
inline QStringList childNames(const QDomElement &element)
{
    QStringList names;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    return names;
}
