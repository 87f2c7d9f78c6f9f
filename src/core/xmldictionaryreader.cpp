// Reading XML dictionary files, and the one view of Dictionaries and
// Collections that the reader and the writer share.
#include "core/collection.h"
#include "core/memoryblock.h"
#include "core/xmldictionary.h"
#include "core/xmldictionaryvalues.h"
#include "platform/folderitem.h"
#include "platform/text.h"

#include <optional>

namespace XMLDictionary {

namespace {

bool named(const XmlReadNode &node, const char16_t *name)
{
    return Text::Equals(node.name, QString::fromUtf16(name));
}

// The value of a value element; nothing for names the format does not know.
std::optional<Variant> readValue(const XmlReadNode &element, const Variant &storage, const Variant &pendingKey)
{
    // Lowering the name once lets the comparisons below match an element in any letter case.
    const QString name = element.name.toLower();
    if (name == u"null")
        return Variant();
    // The text is read as a real number first, so a text without a leading number gives 0 instead
    // of failing.
    if (name == u"integer")
        return Variant(Variant(XmlValues::readNumber(NodeContents(element))).toInteger());
    if (name == u"real")
        return Variant(XmlValues::readNumber(NodeContents(element)));
    if (name == u"date") {
        const std::optional<Date> date = XmlValues::readDate(NodeContents(element));
        // An unreadable date is still a value: nil is stored under its key. That differs from the
        // empty result at the end, which stores nothing.
        return date ? Variant(*date) : Variant();
    }
    if (name == u"string")
        return Variant(NodeContents(element));
    if (name == u"dict") {
        // Two "dict" values under one key merge into one Dictionary.
        DictionaryPtr dict = StorageByKey(storage, pendingKey).as<Dictionary>();
        // Inside an array the lookup finds nothing, because a Collection has no keys, so each
        // "dict" there becomes a Dictionary of its own. Under a key, a Dictionary that was there
        // before loading is extended too.
        if (!dict)
            dict = std::make_shared<Dictionary>();
        ParseXML(element, Variant(dict));
        return Variant(dict);
    }
    if (name == u"array") {
        // Arrays do not merge: a second "array" under the same key is a new Collection that takes
        // the place of the first.
        const auto list = std::make_shared<Collection>();
        ParseXML(element, Variant(list));
        return Variant(list);
    }
    if (name == u"data")
        return Variant(std::make_shared<MemoryBlock>(XmlValues::readBase64(NodeContents(element))));
    if (name == u"file")
        return Variant(XmlValues::fileFromReference(XmlValues::readBase64(NodeContents(element))));
    if (name == u"true")
        return Variant(true);
    if (name == u"false")
        return Variant(false);
    if (name == u"color")
        return Variant(XmlValues::readColor(NodeContents(element)));
    return std::nullopt;
}

} // namespace

// Child elements are turned back into XML text, so markup inside a "string" is kept as characters.
// Text nodes are joined as they stand, including spaces and line ends.
QString NodeContents(const XmlReadNode &element)
{
    QString out;
    for (const XmlReadNode &child : element.children)
        out += child.kind == XmlReadNode::Kind::Text ? child.value : child.toXml();
    return out;
}

// Walks the children in document order and pairs each value with the key just before it. It calls
// itself through readValue for "dict" and "array", so nesting in the file becomes nesting of
// containers.
void ParseXML(const XmlReadNode &element, const Variant &storage)
{
    Variant pendingKey;
    for (const XmlReadNode &child : element.children) {
        if (!child.isElement())
            continue;
        // A key is taken when none is waiting. With keys A and B in a row followed by a string, B
        // is handled as an unknown value: it stores nothing and clears A, and the string then has
        // no key and is not put into a Dictionary.
        if (named(child, u"key") && pendingKey.isNil()) {
            pendingKey = Variant(NodeContents(child));
            continue;
        }
        if (const std::optional<Variant> value = readValue(child, storage, pendingKey))
            StoreValue(pendingKey, *value, storage);
        // A key serves one element, even when that element had an unknown name and stored nothing.
        // Otherwise the key would pass to the next value.
        pendingKey = Variant();
    }
}

// Both checks come before any entry is read, so a refused document leaves the dictionary
// unchanged. A version text without a number reads as 0 and passes.
bool LoadXML(const DictionaryPtr &dictionary, const XmlReadNode &root)
{
    if (named(root, u"plist")) {
        const XmlReadNode *first = nullptr;
        for (const XmlReadNode &child : root.children) {
            if (child.isElement()) {
                first = &child;
                break;
            }
        }
        // The entries of a "plist" sit one level down, in its first child element, which must be a
        // "dict". Later siblings are not read.
        if (!first || !named(*first, u"dict"))
            return false;
        if (XmlValues::readNumber(root.attribute(QStringLiteral("version"))) > 1.0)
            return false;
        ParseXML(*first, Variant(dictionary));
        return true;
    }
    if (XmlValues::readNumber(root.attribute(QStringLiteral("version"))) > 1.1)
        return false;
    // Here the root itself is the container, so its own children are the keys and values.
    ParseXML(root, Variant(dictionary));
    return true;
}

bool LoadXML(const DictionaryPtr &dictionary, const QString &text)
{
    const std::optional<XmlReadNode> root = XmlReadTree::parse(text);
    return root && LoadXML(dictionary, *root);
}

bool LoadXML(const DictionaryPtr &dictionary, const std::shared_ptr<FolderItem> &file)
{
    // The size is checked before the bytes are read, so an oversized file never reaches memory. A
    // file of exactly the limit is accepted.
    if (!file || file->Directory() || file->Length() > kMaxFileBytes)
        return false;
    const std::optional<QByteArray> bytes = file->ReadAllBytes();
    if (!bytes)
        return false;
    const std::optional<XmlReadNode> root = XmlReadTree::parse(*bytes);
    return root && LoadXML(dictionary, *root);
}

int StorageCount(const Variant &storage)
{
    if (const auto dict = storage.as<Dictionary>())
        return dict->count();
    if (const auto list = storage.as<Collection>())
        return list->Count();
    return 0;
}

Variant StorageKey(const Variant &storage, int index)
{
    const auto dict = storage.as<Dictionary>();
    return dict && index >= 0 && index < dict->count() ? Variant(dict->key(index)) : Variant();
}

Variant StorageValue(const Variant &storage, int index)
{
    if (const auto dict = storage.as<Dictionary>())
        return index >= 0 && index < dict->count() ? dict->valueAt(index) : Variant();
    // Collections count from 1, so index 0 asks for item 1.
    if (const auto list = storage.as<Collection>())
        return list->Item(index + 1);
    return Variant();
}

// A Collection or a nil key gives nil, which readValue relies on to start a new Dictionary.
Variant StorageByKey(const Variant &storage, const Variant &key)
{
    const auto dict = storage.as<Dictionary>();
    return dict && !key.isNil() ? dict->value(key.toString()) : Variant();
}

void StoreValue(const Variant &key, const Variant &value, const Variant &storage)
{
    if (const auto dict = storage.as<Dictionary>()) {
        if (!key.isNil())
            dict->setValue(key.toString(), value);
    } else if (const auto list = storage.as<Collection>()) {
        // The key is ignored and values are appended, so a Collection keeps the order of the
        // document.
        list->Add(value);
    }
}

} // namespace XMLDictionary
