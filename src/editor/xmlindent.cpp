#include "editor/xmlindent.h"

#include <QDomDocument>

namespace XmlIndent {

void indentNode(QDomNode node, int level, bool closing)
{
    QDomDocument doc = node.ownerDocument();
    const QString text = u'\n' + QString(std::max(level, 0), u'\t');
    node.parentNode().insertBefore(doc.createTextNode(text), node);
    if (closing)
        node.appendChild(doc.createTextNode(text));
}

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

} // namespace XmlIndent
