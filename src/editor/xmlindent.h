#pragma once
// Indentation of written syntax definitions: a line end and one tab per
// level before a node, and with closing the same text as its last child.
#include <QDomDocument>
#include <QDomNode>

namespace XmlIndent {

void indentNode(QDomNode node, int level, bool closing);
// The text of an element's first child; false when it has none.
bool firstChildText(const QDomNode &node, QString &text);
// Appends an element holding one text node.
QDomElement appendTextElement(QDomNode parent, const QString &name, const QString &text);

// The document as text, with a declaration, attributes in the order the
// format writes them (QDom keeps them in no fixed order).
QString serialize(const QDomDocument &doc);

} // namespace XmlIndent
