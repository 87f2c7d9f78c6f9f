#pragma once
// Layout and safety of XML that the program writes through a DOM: each
// element on its own line, five spaces per level, and only characters that
// XML 1.0 can carry, so that every file written can be read back.
#include <QDomNode>
#include <QString>

namespace XmlLayout {

// Inserts a text of one line end and five spaces per level (none at level 0)
// before node, which must have a parent; with closing, appends the same text
// as node's last child so that its end tag starts a line at node's indentation.
void IndentNode(QDomNode node, int level, bool closing);
// Only the closing half: the text appended as node's last child.
void CloseNode(QDomNode node, int level);
// The line end and spaces that stand before a node at that level.
QString indentText(int level);

// The text without the characters XML 1.0 cannot hold (control characters
// other than tab, line feed and carriage return; unpaired surrogates;
// U+FFFE and U+FFFF). Written raw, they would make the file unreadable.
QString xmlSafeText(const QString &text);

} // namespace XmlLayout
