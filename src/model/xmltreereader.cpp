// Objects read from the compact tree of a whole document. The classes whose
// FromXML is the codec's own (the property bag of plain data objects, the
// general list), those that read child by child and the file header are
// read straight from the tree; every other class reads a DOM copy of its
// own element, so it sees exactly what it always saw.
#include "model/bagreadable.h"
#include "model/dictionaryclass.h"
#include "model/generalinfoclass.h"
#include "model/generalinforead_p.h"
#include "model/xmlchildren.h"
#include "model/pointdbl.h"
#include "model/xmlreaders_p.h"

#include <typeinfo>
#include <unordered_set>

namespace XMLmodule {

namespace {
std::unordered_set<std::type_index> &bagReadable()
{
    static std::unordered_set<std::type_index> classes;
    return classes;
}
} // namespace

void RegisterBagReadableClass(std::type_index type) { bagReadable().insert(type); }

bool IsBagReadableClass(std::type_index type) { return bagReadable().count(type) > 0; }

} // namespace XMLmodule

namespace XMLmodule::detail {

namespace {

// The children of a tree node.
class TreeChildren final : public XmlChildren
{
public:
    explicit TreeChildren(const TreeNodeRef &node) : mNode(node), mChild(node.tree(), -1) {}

    bool next() override
    {
        mChild = mStarted ? mChild.nextSibling() : mNode.firstChild();
        mStarted = true;
        return !mChild.isNull();
    }
    bool isText() const override { return !mChild.isElement() && !mChild.isComment(); }
    QString name() const override { return mChild.name(); }
    QString value() const override { return mChild.value(); }
    QString attribute(const QString &name) const override { return mChild.attribute(name); }
    QString firstText() const override { return FirstChildText(mChild); }
    Variant read(const Variant &parent) override { return ReadValue(mChild, parent); }
    qint64 valuesFromHere() override
    {
        qint64 values = 0;
        for (TreeNodeRef node = mChild; !node.isNull(); node = node.nextSibling())
            if (node.isElement() && IsValueElementName(node.name()))
                ++values;
        return values;
    }
    QDomDocument copy() override { return CopyOf(mChild); }

private:
    TreeNodeRef mNode;
    TreeNodeRef mChild;
    bool mStarted = false;
};

} // namespace

QDomDocument CopyOf(const TreeNodeRef &node)
{
    QDomDocument doc;
    if (!node.isNull())
        doc.appendChild(node.tree().toDom(node.index(), doc));
    return doc;
}

void ReadObjectContent(Save_Read_XML &readable, const TreeNodeRef &node)
{
    if (ChildrenReadable *childByChild = ObjectCasts::cast<ChildrenReadable>(&readable)) {
        TreeChildren children(node);
        childByChild->FromXMLChildren(children);
        return;
    }
    const std::type_info &type = typeid(readable);
    if (type == typeid(VariantListClass)) {
        ReadList(static_cast<VariantListClass &>(readable), node);
        return;
    }
    if (type == typeid(DictionaryClass) || type == typeid(PointDbl) || type == typeid(BaseXMLObj)) {
        BagReader::read(*ObjectCasts::cast<BaseXMLObj>(&readable), node);
        return;
    }
    if (type == typeid(GeneralinfoClass)) { // every file's header
        TreeChildren children(node);
        ReadGeneralInfoChildren(static_cast<GeneralinfoClass &>(readable), children);
        return;
    }
    if (BaseXMLObj *object = IsBagReadableClass(type) ? ObjectCasts::cast<BaseXMLObj>(&readable) : nullptr) {
        BagReader::read(*object, node);
        return;
    }
    const QDomDocument doc = CopyOf(node);
    readable.FromXML(doc.firstChild());
}

} // namespace XMLmodule::detail
