/*
 * Keeps an element whose class tag has no class here as a plain tree of names, attributes and
 * texts, and writes that tree out again. The content is read either from a DOM node or from a node
 * tree, by two pairs of functions that follow the same rules. ReadUnknown reports the tag and then
 * builds the object. ReadingScope objects bracket a reading, and the outermost one decides when
 * the shared list of reported tags starts and ends.
 */
#include "model/unknownclassobj.h"

#include "model/xmlnodetree_p.h"
#include "model/xmlreaders_p.h"
#include "model/xmlsink_p.h"

#include "core/globalmodule.h"
#include "platform/text.h"

namespace {

const QString kTypeAttribute = QStringLiteral("Type");

// --- Reading ------------------------------------------------------------------

void readDomAttributes(const QDomNode &node, QList<QPair<QString, QString>> &into, bool skipType)
{
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        // The object's own element leaves out its type, which is kept as the tag. Elements further
        // in keep theirs, because writeChildren needs it to choose the layout.
        if (!(skipType && attribute.nodeName() == kTypeAttribute))
            into.append({attribute.nodeName(), attribute.nodeValue()});
    }
}

// Goes depth first in document order. A CDATA section becomes an ordinary text, and comments or
// processing instructions match neither test and are left out.
void readDomChildren(const QDomNode &node, std::vector<UnknownClassObj::Node> &into)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection()) {
            into.push_back({true, child.nodeValue(), {}, {}});
        } else if (child.isElement()) {
            UnknownClassObj::Node element{false, child.nodeName(), {}, {}};
            readDomAttributes(child, element.attributes, false);
            readDomChildren(child, element.children);
            into.push_back(std::move(element));
        }
    }
}

void readTreeAttributes(const XMLmodule::detail::NodeTree &tree, int index, QList<QPair<QString, QString>> &into,
                        bool skipType)
{
    const auto &node = tree.node(index);
    // An element's attributes lie side by side in the tree: a first index of 5 and a count of 3
    // mean 5, 6 and 7.
    for (int a = node.firstAttribute; a < node.firstAttribute + node.attributeCount; ++a)
        if (!(skipType && tree.attribute(a).name == kTypeAttribute))
            into.append({tree.attribute(a).name, tree.attribute(a).value});
}

void readTreeChildren(const XMLmodule::detail::NodeTree &tree, int index, std::vector<UnknownClassObj::Node> &into)
{
    using Kind = XMLmodule::detail::NodeTree::Kind;
    // Siblings are linked by index, and a negative index ends the chain.
    for (int child = tree.node(index).firstChild; child >= 0; child = tree.node(child).nextSibling) {
        const auto &node = tree.node(child);
        if (node.kind == Kind::Text) {
            into.push_back({true, node.text, {}, {}});
        } else if (node.kind == Kind::Element) {
            // The text field of a tree node holds the name when the node is an element, and the
            // characters when it is a text.
            UnknownClassObj::Node element{false, node.text, {}, {}};
            readTreeAttributes(tree, child, element.attributes, false);
            readTreeChildren(tree, child, element.children);
            into.push_back(std::move(element));
        }
    }
}

// --- Writing ------------------------------------------------------------------

QString typeOf(const QList<QPair<QString, QString>> &attributes)
{
    // An element without a type gives a null string, which closesOnOwnLine treats like the type of
    // an ordinary object.
    for (const auto &[name, value] : attributes)
        if (name == kTypeAttribute)
            return value;
    return QString();
}

bool hasElementChild(const UnknownClassObj::Node &node)
{
    for (const auto &child : node.children)
        if (!child.isText)
            return true;
    return false;
}

// Whether the writer of the codec ends this element on a line of its own:
// objects and style runs do, dictionaries and scalars never, styled text
// only as a dictionary entry.
bool closesOnOwnLine(const UnknownClassObj::Node &node, const QString &parentType)
{
    if (!hasElementChild(node))
        return false;
    const QString type = typeOf(node.attributes);
    if (Text::Equals(type, QStringLiteral("Dictionary")))
        return false;
    // The same styled text gets true under a dictionary and false under an object, which is why
    // the parent's type is passed down.
    if (Text::Equals(type, QStringLiteral("StyledText")))
        return Text::Equals(parentType, QStringLiteral("Dictionary"));
    return true;
}

void writeChildren(XMLmodule::detail::ValueSink &sink, const std::vector<UnknownClassObj::Node> &children,
                   const QString &parentType, int level)
{
    for (const auto &child : children) {
        if (child.isText) {
            sink.text(child.name);
            continue;
        }
        sink.open(child.name, level);
        for (const auto &[name, value] : child.attributes)
            sink.attribute(name, value);
        // The child's own type becomes the parent type one level down. The call stands between
        // open and close, after the attributes, which belong in the start tag.
        writeChildren(sink, child.children, typeOf(child.attributes), level + 1);
        sink.close(level, closesOnOwnLine(child, parentType));
    }
}

} // namespace

// Null content is replaced by an empty one, so the other methods can use mContent without a check.
UnknownClassObj::UnknownClassObj(const QString &tag, std::shared_ptr<const Content> content)
    : mTag(tag), mContent(content ? std::move(content) : std::make_shared<const Content>())
{
}

void UnknownClassObj::FromXML(const QDomNode &node)
{
    auto content = std::make_shared<Content>();
    readDomAttributes(node, content->attributes, true);
    readDomChildren(node, content->children);
    // The new content is built aside and replaces the pointer. Filling the old one in place would
    // change each duplicate that shares it.
    mContent = std::move(content);
}

void UnknownClassObj::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    XMLmodule::detail::SinkFor sink(node, doc);
    for (const auto &[name, value] : mContent->attributes)
        sink.get().attribute(name, value);
    // The tag serves as the parent type for the first level, since the type was left out of the
    // attributes when reading. It is not written here either.
    writeChildren(sink.get(), mContent->children, mTag, indentLevel);
}

std::optional<bool> UnknownClassObj::valueEquals(const Object &other) const
{
    const auto *unknown = dynamic_cast<const UnknownClassObj *>(&other);
    // Comparing the pointers first spares a walk through both trees when one object is a duplicate
    // of the other. The result is always a definite yes or no, so the general rules are not asked.
    return unknown && Text::Equals(unknown->mTag, mTag)
           && (unknown->mContent == mContent || *unknown->mContent == *mContent);
}

ObjectPtr UnknownClassObj::valueDuplicate() const { return std::make_shared<UnknownClassObj>(mTag, mContent); }

namespace XMLmodule::detail {

// The tags reported in the reading that is going on, so that a file of a
// hundred script cells reports its unknown tag once.
struct UnknownTagReports {
    // The number of ReadingScope objects alive. At 0 no tags are remembered.
    int depth = 0;
    QStringList reported;
};

UnknownTagReports &unknownTagReports()
{
    static UnknownTagReports reports;
    return reports;
}

namespace {

void reportUnknownTag(const QString &tag)
{
    UnknownTagReports &reports = unknownTagReports();
    if (Text::ListContains(reports.reported, tag))
        return;
    // Outside a reading nothing would clear the list, so the tag is not noted and is reported
    // again the next time.
    if (reports.depth > 0)
        reports.reported.append(tag);
    GlobalModule::xERROR(QStringLiteral("XMLmodule.ClassObj: NOT FOUND"));
    GlobalModule::xERROR(QStringLiteral("obj = nil in FromXML()"));
}

} // namespace

bool KeptAsUnknown(const QString &tag)
{
    // A nil list item is written with the type "Object", so that tag must not be taken for a
    // missing class.
    if (tag.isEmpty() || Text::Equals(tag, QStringLiteral("Object")) || Text::Equals(tag, QStringLiteral("Dictionary")))
        return false;
    return !HasClassTag(tag) && IsClassTagAccepted(tag);
}

Variant ReadUnknown(const QString &tag, const DomNodeRef &node)
{
    reportUnknownTag(tag);
    auto object = std::make_shared<UnknownClassObj>(tag, nullptr);
    object->FromXML(node.dom());
    return Variant(ObjectPtr(object));
}

Variant ReadUnknown(const QString &tag, const TreeNodeRef &node)
{
    reportUnknownTag(tag);
    // Built directly, because FromXML takes a DOM node and this reader has a tree.
    auto content = std::make_shared<UnknownClassObj::Content>();
    readTreeAttributes(node.tree(), node.index(), content->attributes, true);
    readTreeChildren(node.tree(), node.index(), content->children);
    return Variant(ObjectPtr(std::make_shared<UnknownClassObj>(tag, std::move(content))));
}

} // namespace XMLmodule::detail

namespace XMLmodule {

ReadingScope::ReadingScope() { ++detail::unknownTagReports().depth; }

ReadingScope::ReadingScope(QStringList &reported)
{
    detail::UnknownTagReports &reports = detail::unknownTagReports();
    // Inside another reading, that one's reports count.
    if (++reports.depth == 1) {
        // Starts with the tags the caller already has, so they stay silent in this reading too.
        // The pointer makes the destructor hand the list back, and the caller's list must
        // therefore outlive this scope.
        reports.reported = reported;
        mKept = &reported;
    }
}

ReadingScope::~ReadingScope()
{
    detail::UnknownTagReports &reports = detail::unknownTagReports();
    // An inner scope going from 2 to 1 leaves the list alone, as the outer reading still needs it.
    if (--reports.depth > 0)
        return;
    if (mKept)
        *mKept = std::move(reports.reported);
    // Needed in both cases: a moved-from list has no promised content, and tags left behind would
    // silence the next reading.
    reports.reported.clear();
}

} // namespace XMLmodule
