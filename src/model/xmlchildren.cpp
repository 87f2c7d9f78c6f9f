#include "model/xmlchildren.h"

#include "model/xmlmodule.h"

#include <cstring>

namespace XMLmodule {

bool IsValueElementName(QStringView name)
{
    if (name.size() != 5)
        return false;
    // Asked for every element of a large table: the name as this program
    // writes it is matched here, any other spelling by the full comparison.
    static constexpr char16_t kWritten[] = u"Value";
    return std::memcmp(name.data(), kWritten, sizeof(char16_t) * 5) == 0
           || name.compare(u"Value", Qt::CaseInsensitive) == 0;
}

bool DomChildren::next()
{
    mChild = mStarted ? mChild.nextSibling() : mNode.firstChild();
    mStarted = true;
    return !mChild.isNull();
}

Variant DomChildren::read(const Variant &parent) { return FromXML(mChild, parent); }

QDomDocument DomChildren::copy()
{
    QDomDocument doc;
    doc.appendChild(doc.importNode(mChild, true));
    return doc;
}

qint64 DomChildren::valuesFromHere()
{
    qint64 values = 0;
    for (QDomNode node = mChild; !node.isNull(); node = node.nextSibling())
        if (node.isElement() && IsValueElementName(node.nodeName()))
            ++values;
    return values;
}

void ChildrenSteppable::FromXMLChildren(XmlChildren &children)
{
    const std::unique_ptr<ChildrenReading> reading = startReading();
    while (children.next())
        reading->take(children);
    reading->finish();
}

} // namespace XMLmodule
