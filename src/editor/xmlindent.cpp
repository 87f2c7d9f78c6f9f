/*
 * Edits a QDom tree by adding elements and whitespace text nodes, then writes it out as one
 * string. Layout lives in the tree: serialize adds no line ends of its own, so indentNode has to
 * run before it.
 */
#include "editor/xmlindent.h"

#include "platform/text.h"

#include <QDomDocument>

namespace XmlIndent {

// The node must already have a parent, and with closing also its children, as the second text has
// to come last to put the end tag on its own line. Level 2 gives a line end and two tabs; negative
// levels count as 0.
void indentNode(QDomNode node, int level, bool closing)
{
    QDomDocument doc = node.ownerDocument();
    const QString text = u'\n' + QString(std::max(level, 0), u'\t');
    node.parentNode().insertBefore(doc.createTextNode(text), node);
    if (closing)
        node.appendChild(doc.createTextNode(text));
}

// Leaves text untouched when it returns false. A first child that is an element gives true with
// empty text.
bool firstChildText(const QDomNode &node, QString &text)
{
    const QDomNode child = node.firstChild();
    if (child.isNull())
        return false;
    text = child.nodeValue();
    return true;
}

QDomElement appendTextElement(QDomNode parent, const QString &name, const QString &text)
{
    QDomDocument doc = parent.ownerDocument();
    QDomElement element = doc.createElement(name);
    element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}

namespace {

// Only names listed here are written, so a new attribute must be added or it is missing from the
// output.
const char *const kAttributeOrder[] = {"version", "name", "highlightColor", "backgroundColor", "bold", "italic",
                                       "underline", "type", "indent", "defaultColor", "caseSensitive"};

void write(const QDomNode &node, QString &out)
{
    if (node.isText()) {
        out += Text::EscapeMarkup(node.nodeValue());
        return;
    }
    // Nodes other than text and elements are skipped, including a declaration held in the tree, so
    // serialize's own is not doubled.
    if (!node.isElement())
        return;
    const QDomElement element = node.toElement();
    out += u'<' + element.tagName();
    for (const char *name : kAttributeOrder) {
        const QString key = QString::fromLatin1(name);
        if (element.hasAttribute(key))
            out += u' ' + key + QStringLiteral("=\"") + Text::EscapeMarkup(element.attribute(key), true) + u'"';
    }
    out += u'>';
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        write(child, out);
    out += QStringLiteral("</") + element.tagName() + u'>';
}

} // namespace

QString serialize(const QDomDocument &doc)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    for (QDomNode child = doc.firstChild(); !child.isNull(); child = child.nextSibling())
        write(child, out);
    return out;
}

} // namespace XmlIndent
