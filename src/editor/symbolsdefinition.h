#pragma once
// A kind of document symbol (its type and the pattern that finds it), and
// one symbol found: its name, its character offset and its type.
#include "platform/object.h"

#include <QDomElement>
#include <QString>
#include <memory>

class SymbolsDefinition
{
public:
    QString Type;
    QString EntryRegex;

    void appendToXMLNode(QDomElement parent, int level) const;
    // False when an entryRegEx element has no text.
    bool loadFromXmlNode(const QDomElement &node, QString &error);
};

using SymbolsDefinitionPtr = std::shared_ptr<SymbolsDefinition>;

class DocumentSymbol : public Object
{
public:
    DocumentSymbol(QString name, int offset, QString type) : Name(std::move(name)), Offset(offset), Type(std::move(type)) {}
    QString className() const override { return QStringLiteral("DocumentSymbol"); }

    QString Name;
    int Offset = 0;
    QString Type;
};

using DocumentSymbolPtr = std::shared_ptr<DocumentSymbol>;
