// The property bag, the owner and file links, copies, equality and order of
// data objects. Writing and reading live in basexmlobj_xml.cpp, the display
// and editing calls in basexmlobj_editing.cpp.
#include "model/basexmlobj.h"

#include "model/classtags.h"
#include "model/variants.h"

#include "core/globalmodule.h"

namespace {

// Owner chains longer than this are taken for a cycle.
constexpr int kMaxOwnerChain = 1024;

} // namespace

BaseXMLObj::BaseXMLObj(const Variant &parent) : properties(std::make_shared<Dictionary>())
{
    setMParent(parent);
}

BaseXMLObj::BaseXMLObj() : properties(std::make_shared<Dictionary>()) {}

BaseXMLObj::BaseXMLObj(const Variant &parent, BagMadeLater)
{
    // The nodes of a roll, by the dozen per roll: both links start empty.
    if (const ObjectPtr *owner = parent.objectIf())
        pParentObject = *owner;
    else
        pParentValue = parent;
}

void PropertyBag::make() const
{
    // Cleared first: the maker reads its own values, never this bag.
    const BaseXMLObj *maker = std::exchange(mMaker, nullptr);
    mBag = maker->MakeBag();
}

Variant BaseXMLObj::mParent() const
{
    if (const ObjectPtr owner = pParentObject.lock())
        return Variant(owner);
    return pParentValue;
}

void BaseXMLObj::setMParent(const Variant &parent)
{
    // Every node of a roll is given its owner: no copy of the pointer on the way.
    if (const ObjectPtr *owner = parent.objectIf()) {
        pParentObject = *owner;
        if (!pParentValue.isNil())
            pParentValue = Variant();
    } else {
        pParentObject.reset();
        pParentValue = parent;
    }
}

const BaseXMLObj *BaseXMLObj::treeRoot() const
{
    const BaseXMLObj *node = this;
    for (int steps = 0; steps < kMaxOwnerChain; ++steps) {
        const auto owner = node->mParent().as<BaseXMLObj>();
        if (!owner)
            return node;
        node = owner.get();
    }
    GlobalModule::xERROR(QStringLiteral("BaseXMLObj.mFile : the chain of owners does not end"));
    return this;
}

FolderItemPtr BaseXMLObj::mFile() const { return treeRoot()->pFile; }

void BaseXMLObj::setMFile(const FolderItemPtr &file) { const_cast<BaseXMLObj *>(treeRoot())->pFile = file; }

Variant BaseXMLObj::Value(const QString &key) const
{
    CompleteProperty(key);
    if (!properties || !properties->hasKey(key)) {
        GlobalModule::xERROR(QStringLiteral("BaseXMLObj.Value : Key (") + key
                             + QStringLiteral(") not valid for BaseXMLObj's properties"));
        return Variant();
    }
    return properties->value(key);
}

void BaseXMLObj::SetValue(const QString &key, const Variant &value)
{
    CompleteProperty(key);
    SetValue_Pre(Variant(key));
    if (properties)
        properties->setValue(key, value);
    else
        GlobalModule::xERROR(QStringLiteral("Properties = nil in BaseXMLObj.SetValue()"));
    SetValue_Post(Variant(key));
}

bool BaseXMLObj::HasKey(const QString &key) const { return properties && properties->hasKey(key); }

VariantListPtr BaseXMLObj::Keys() const
{
    auto keys = std::make_shared<VariantListClass>();
    if (properties)
        keys->AppendArray(properties->keys());
    return keys;
}

void BaseXMLObj::RemoveProperty(const QString &key)
{
    if (!HasKey(key)) {
        GlobalModule::xERROR(QStringLiteral("Key does not exist - BaseXMLObj.RemoveProperty"));
        return;
    }
    CompleteProperty(key);
    properties->remove(key);
    Changed();
}

void BaseXMLObj::Changed(const Variant &key) { SetValue_Post(key); }

void BaseXMLObj::Changed() { SetValue_Post(Variant(QString())); }

void BaseXMLObj::Copy_BaseXMLObj(const BaseXMLObj &source)
{
    source.CompleteProperties();
    CompleteProperties(); // nothing of the old bag may be made into the new one later
    properties = Variants::DictionaryDuplicate(source.properties);
}

void BaseXMLObj::Copy(const BaseXMLObjPtr &source)
{
    if (!source) {
        GlobalModule::xERROR(QStringLiteral("BaseXMLObj.Copy : obj = Nil"));
        return;
    }
    Copy_Pre_Override(source);
    Copy_BaseXMLObj(*source);
    Copy_Post_Override(source);
}

BaseXMLObjPtr BaseXMLObj::Duplicate()
{
    const BaseXMLObjPtr self = selfPointer();
    const QString tag = XMLmodule::ClassName(Variant(self));
    const auto copy = std::dynamic_pointer_cast<BaseXMLObj>(tag.isEmpty() ? nullptr : XMLmodule::ClassObj(tag, mParent()));
    if (!copy) {
        GlobalModule::xERROR(QStringLiteral("BaseXMLObj.Duplicate : baseObj is not a BaseXMLObj for classname ") + tag);
        return nullptr;
    }
    copy->Copy(self);
    return copy;
}

BaseXMLObjPtr BaseXMLObj::Duplicate_BaseXMLObj() const
{
    BaseXMLObjPtr copy(new BaseXMLObj());
    copy->Copy_BaseXMLObj(*this);
    return copy;
}

bool BaseXMLObj::Equals_BaseXMLObj(const BaseXMLObjPtr &other) const
{
    return other && Equals_BaseXMLObj(*other);
}

bool BaseXMLObj::Equals_BaseXMLObj(const BaseXMLObj &other) const
{
    CompleteProperties();
    other.CompleteProperties();
    return Variants::VariantEquals(Variant(properties.shared()), Variant(other.properties.shared()));
}

int BaseXMLObj::Compare(const BaseXMLObj &other, const VariantListPtr &keys)
{
    CompleteProperties();
    other.CompleteProperties();
    VariantListPtr order = keys ? keys : DefaultSortOrder();
    if (!order)
        order = Keys();
    for (const Variant &item : order->ListData) {
        const QString key = item.toString();
        if (!HasKey(key) || !other.HasKey(key)) {
            GlobalModule::xERROR(QStringLiteral("BaseXMLObj.Compare : key not found in self nor compareObj - ") + key);
            continue;
        }
        if (const int result = CompareValues(key, properties->value(key), other.properties->value(key)))
            return result;
    }
    return 0;
}

int BaseXMLObj::CompareValues(const QString &key, const Variant &mine, const Variant &theirs) const
{
    Q_UNUSED(key);
    return Variants::VariantCompare(mine, theirs);
}

BaseXMLObjPtr BaseXMLObj::selfPointer()
{
    // An object not held by a shared_ptr (one on the stack) is handed on
    // without ownership; the callees only use it during the call.
    if (ObjectPtr owner = weak_from_this().lock())
        return BaseXMLObjPtr(owner, this);
    return BaseXMLObjPtr(BaseXMLObjPtr(), this);
}
