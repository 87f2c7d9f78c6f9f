#include "model/xmlnodetree_p.h"

#include <algorithm>

namespace XMLmodule::detail {

namespace {

// Whether the text holds storage that its destructor releases; a lasting
// text or an empty one holds none.
bool ownsStorage(const QString &text) { return text.data_ptr().isMutable(); }

} // namespace

int NodeTree::append(Kind kind, int parent, QString text)
{
    const int index = int(mNodes.size());
    Node &node = mNodes.emplace_back();
    node.kind = kind;
    node.parent = parent;
    node.firstAttribute = int(mAttributes.size());
    node.text = std::move(text);
    if (ownsStorage(node.text))
        mOwningNodes.push_back(index);
    int &last = parent < 0 ? mLastTopNode : mNodes[size_t(parent)].lastChild;
    if (last >= 0)
        mNodes[size_t(last)].nextSibling = index;
    else if (parent >= 0)
        mNodes[size_t(parent)].firstChild = index;
    else
        mFirstTopNode = index;
    last = index;
    return index;
}

void NodeTree::addAttribute(int element, const QString &name, const QString &value)
{
    const Attribute &added = mAttributes.emplace_back(name, value);
    if (ownsStorage(added.name) || ownsStorage(added.value))
        mOwningAttributes.push_back(int(mAttributes.size()) - 1);
    ++mNodes[size_t(element)].attributeCount;
}

void NodeTree::clear()
{
    for (const int index : mOwningNodes)
        mNodes[size_t(index)].text = QString();
    for (const int index : mOwningAttributes)
        mAttributes[size_t(index)] = Attribute();
    mOwningNodes.clear();
    mOwningAttributes.clear();
    // What is left holds no storage: its destructors would do nothing.
    mNodes.releaseEmptied();
    mAttributes.releaseEmptied();
    mFirstTopNode = -1;
    mLastTopNode = -1;
}

void NodeTree::reserveFor(qsizetype markupStarts, qsizetype attributeMarks)
{
    // Each element has a start and an end tag and at most one text of its
    // own in the codec's documents. Every attribute has its "=", and an
    // empty element with a type holds as many attributes as it has tags.
    // The nodes never move; what is reserved is the list of their blocks.
    constexpr qsizetype kMostReserved = 8 * 1024 * 1024;
    const qsizetype nodes = qMin(markupStarts, kMostReserved);
    mNodes.reserve(size_t(nodes));
    mAttributes.reserve(size_t(attributeMarks < 0 ? nodes / 2 : qMin(attributeMarks, kMostReserved)));
}

int NodeTree::documentElement() const
{
    for (int i = mFirstTopNode; i >= 0; i = node(i).nextSibling)
        if (node(i).kind == Kind::Element)
            return i;
    return -1;
}

QDomNode NodeTree::toDom(int index, QDomDocument &doc) const
{
    const Node &n = node(index);
    switch (n.kind) {
    case Kind::Text: return doc.createTextNode(n.text);
    case Kind::Comment: return doc.createComment(n.text);
    case Kind::Element: break;
    }
    QDomElement element = doc.createElement(n.text);
    for (int a = n.firstAttribute; a < n.firstAttribute + n.attributeCount; ++a)
        element.setAttribute(attribute(a).name, attribute(a).value);
    for (int child = n.firstChild; child >= 0; child = node(child).nextSibling)
        element.appendChild(toDom(child, doc));
    return element;
}

QString TreeNodeRef::name() const
{
    if (isNull())
        return QString();
    switch (node().kind) {
    case NodeTree::Kind::Element: return node().text;
    case NodeTree::Kind::Text: return QStringLiteral("#text");
    case NodeTree::Kind::Comment: return QStringLiteral("#comment");
    }
    return QString();
}

const QString &TreeNodeRef::firstChildValue() const
{
    static const QString none;
    const TreeNodeRef child = firstChild();
    return child.isNull() || child.isElement() ? none : child.node().text;
}

QString TreeNodeRef::attribute(const QString &name) const
{
    if (!isElement())
        return QString();
    const NodeTree::Node &n = node();
    // Compared in place: asked for the "Type" of every value read.
    for (int a = n.firstAttribute; a < n.firstAttribute + n.attributeCount; ++a) {
        const QString &candidate = mTree->attribute(a).name;
        if (candidate.size() == name.size() && std::equal(candidate.cbegin(), candidate.cend(), name.cbegin()))
            return mTree->attribute(a).value;
    }
    return QString();
}

int TreeNodeRef::childCount() const
{
    int count = 0;
    for (TreeNodeRef child = firstChild(); !child.isNull(); child = child.nextSibling())
        ++count;
    return count;
}

} // namespace XMLmodule::detail
