/*
 * Stores a symbol kind as a "symbol" element with a type attribute and an optional entryRegEx
 * child, and reads it back. An empty pattern is left out on writing, because loading rejects an
 * entryRegEx without text.
 */
#include "editor/symbolsdefinition.h"

#include "editor/xmlindent.h"

#include <QDomDocument>

void SymbolsDefinition::appendToXMLNode(QDomElement parent, int level) const
{
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("symbol"));
    parent.appendChild(element);
    element.setAttribute(QStringLiteral("type"), Type);
    if (!EntryRegex.isEmpty())
        XmlIndent::indentNode(XmlIndent::appendTextElement(element, QStringLiteral("entryRegEx"), EntryRegex), level + 1,
                              false);
    XmlIndent::indentNode(element, level, true);
}

bool SymbolsDefinition::loadFromXmlNode(const QDomElement &node, QString &error)
{
    Type = node.attribute(QStringLiteral("type"));
    // Other children are skipped. Without an entryRegEx the load succeeds and EntryRegex keeps its
    // earlier value.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName().compare(QStringLiteral("entryRegEx"), Qt::CaseInsensitive) != 0)
            continue;
        if (!XmlIndent::firstChildText(child, EntryRegex)) {
            error = QStringLiteral("A symbol of type \"%1\" has an empty entryRegEx.").arg(Type);
            return false;
        }
    }
    return true;
}
