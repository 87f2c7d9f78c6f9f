#pragma once
// A string of arbitrary bytes (the contents of a file sent over the network)
// carried inside the XML format, whose text values would not keep raw bytes:
// the payload keeps them as one line of standard Base64 text and, beside it,
// the decoded bytes. Written under the class tag "Base64String".
#include "model/savereadxml.h"

#include "platform/object.h"

#include <QByteArray>
#include <QString>
#include <memory>

class Base64StringObj : public Object, public Save_Read_XML
{
public:
    Base64StringObj() : Base64StringObj(QByteArray()) {}
    explicit Base64StringObj(const QByteArray &bytes) { SetString(bytes); }

    QString className() const override { return QStringLiteral("Base64StringObj"); }

    // The bytes: the decoding of the Base64 text.
    QByteArray GetString();
    void SetString(const QByteArray &bytes);

    // The Base64 text as it stands (as read from a document, layout included).
    QString Base64Text() const { return myString; }

    // One child element "Base64String" holding the Base64 text.
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;
    void FromXML(const QDomNode &node) override;

private:
    QString myString;
    QByteArray cachedCopy;
};

using Base64StringObjPtr = std::shared_ptr<Base64StringObj>;
