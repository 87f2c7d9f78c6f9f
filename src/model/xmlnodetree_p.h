#pragma once
// A parsed document in compact form: the same nodes that ParseXml puts into
// a QDomDocument (elements, their attributes, the texts kept and comments),
// held in two arrays of small blocks. Reading a large document this way takes a fraction of
// the memory and time of the DOM; objects that read themselves through the
// DOM get a DOM copy of their own element only.
#include "model/blockarray_p.h"
#include "model/xmldocuments.h"

#include <QDomDocument>
#include <QString>
#include <vector>

namespace XMLmodule::detail {

class NodeTree
{
public:
    enum class Kind : quint8 { Element, Text, Comment };

    struct Attribute {
        QString name;
        QString value;
    };

    struct Node {
        Kind kind = Kind::Element;
        int parent = -1;
        int firstChild = -1;
        int lastChild = -1;
        int nextSibling = -1;
        int firstAttribute = 0;
        int attributeCount = 0;
        QString text; // the name of an element, the value of a text or comment
    };

    NodeTree() = default;
    ~NodeTree() { clear(); }

    // Parses xml with the rules of ParseXml; false with the error filled in
    // (and the tree empty) when ParseXml would refuse it.
    bool parse(const QString &xml, XmlParseError *error);
    // The same for the bytes of a file.
    bool parse(const QByteArray &xml, XmlParseError *error);
    // The bytes of a file read by the quick reader alone: false, with the
    // tree empty, for any document it does not take (parse reads those in
    // full and words the refusal).
    bool parsePlain(const QByteArray &xml);

    // The first element at the top, -1 when there is none.
    int documentElement() const;
    const Node &node(int index) const { return mNodes[size_t(index)]; }
    int nodeCount() const { return int(mNodes.size()); }
    const Attribute &attribute(int index) const { return mAttributes[size_t(index)]; }

    // A DOM copy of the node and everything inside it, owned by doc.
    QDomNode toDom(int index, QDomDocument &doc) const;

    // --- Building (used by the parser) ---------------------------------------
    int append(Kind kind, int parent, QString text);
    void addAttribute(int element, const QString &name, const QString &value);
    void clear();
    // Makes room for about the nodes of a document with that many "<", and
    // for its attributes when their bound is given (the count of "=").
    void reserveFor(qsizetype markupStarts, qsizetype attributeMarks = -1);

private:
    BlockArray<Node> mNodes;
    BlockArray<Attribute> mAttributes;
    // The nodes and attributes whose texts hold storage of their own. The
    // others hold lasting texts or none, which need no release: a large
    // document's tree is let go without a visit to each of its nodes.
    std::vector<int> mOwningNodes;
    std::vector<int> mOwningAttributes;
    int mLastTopNode = -1;
    int mFirstTopNode = -1;
};

// A tree node seen through the interface the value readers take.
class TreeNodeRef
{
public:
    TreeNodeRef(const NodeTree &tree, int index) : mTree(&tree), mIndex(index) {}
    bool isNull() const { return mIndex < 0; }
    bool isElement() const { return !isNull() && node().kind == NodeTree::Kind::Element; }
    bool isComment() const { return !isNull() && node().kind == NodeTree::Kind::Comment; }
    QString name() const;
    QString value() const { return isNull() || isElement() ? QString() : node().text; }
    // The value of the first child (empty when there is none), without a copy.
    const QString &firstChildValue() const;
    TreeNodeRef firstChild() const { return {*mTree, isNull() ? -1 : node().firstChild}; }
    TreeNodeRef nextSibling() const { return {*mTree, isNull() ? -1 : node().nextSibling}; }
    bool hasAttributes() const { return isElement() && node().attributeCount > 0; }
    QString attribute(const QString &name) const;
    int childCount() const;
    const NodeTree &tree() const { return *mTree; }
    int index() const { return mIndex; }

private:
    const NodeTree::Node &node() const { return mTree->node(mIndex); }
    const NodeTree *mTree;
    int mIndex;
};

// The first child of the document element (null when there is none).
inline TreeNodeRef RootFirstChild(const NodeTree &tree)
{
    const int root = tree.documentElement();
    return {tree, root < 0 ? -1 : tree.node(root).firstChild};
}

// The first element whose "Type" attribute is type, read from the start of
// a document with the rules of ParseXml into tree (as its document
// element): false, with the tree empty, unless start holds that element
// whole and is well formed up to its end.
bool FirstElementOfType(const QByteArray &start, const QString &type, NodeTree &tree);

} // namespace XMLmodule::detail
