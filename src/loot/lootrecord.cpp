/*
 * Backs a loot record with its property bag and passes requests for an editor on to the window
 * layer. The typed readers check the kind of a stored value and answer with a neutral or fallback
 * value without touching the bag. Damage found on reading goes through noteDamage into one counter
 * shared by all records, which Take hands out and sets back to zero.
 */
#include "loot/lootrecord.h"

#include "loot/lootmodule.h"
#include "loot/lootreaddamage.h"
#include "loot/precisedoubleclass.h"

#include "core/globalmodule.h"
#include "model/variantsequality.h"

#include <vector>

void LootRecord::EditObjCopy(const DataNotifierPtr &token)
{
    if (!token) {
        GlobalModule::xERROR(QStringLiteral("dn was Nil!"));
        return;
    }
    if (const auto copy = Duplicate())
        copy->Call_EditInDialogWindow(token);
}

EditingDialogWindow *LootRecord::EditInDialogWindow(const DataNotifierPtr &token)
{
    // A hook that is not set gives a null window, so callers must expect one.
    const auto &open = LootModule::Windows().editInDialogWindow;
    return open ? open(selfPointer(), token) : nullptr;
}

EditingDocumentWindow *LootRecord::EditInDocumentWindow(const FolderItemPtr &file)
{
    const auto &open = LootModule::Windows().editInDocumentWindow;
    return open ? open(selfPointer(), file) : nullptr;
}

Dictionary LootRecord::MakePrototype(const QList<std::pair<QString, Variant>> &entries)
{
    Dictionary prototype;
    for (const auto &[key, value] : entries)
        prototype.setValue(key, value);
    return prototype;
}

void LootRecord::StartFrom(const Dictionary &prototype, std::initializer_list<std::pair<int, Variant>> fresh)
{
    // The number in each pair is a position in the prototype, so it must follow the order in which
    // the keys were given to MakePrototype.
    std::vector<Dictionary::Fresh> values;
    values.reserve(fresh.size());
    for (const auto &[at, value] : fresh)
        values.push_back({at, value});
    properties->assignFrom(prototype, values);
}

DictionaryPtr LootRecord::DeepCopyOfBag() const
{
    auto bag = std::make_shared<Dictionary>(*properties);
    for (int i = 0; i < bag->count(); ++i) {
        const Variant value = bag->valueAt(i);
        if (!value.isObject())
            continue;
        // Until this step the new bag still points to the same objects as the record. Plain values
        // were skipped above because the copied bag already holds them.
        const auto number = value.as<PreciseDoubleClass>();
        bag->setValue(bag->key(i), number ? Variant(number->Clone()) : Variants::VariantDuplicate(value));
    }
    return bag;
}

QString LootRecord::textOf(const QString &key) const
{
    const QString *text = properties->valueRef(key).stringIf();
    return text ? *text : QString();
}

bool LootRecord::boolOf(const QString &key, bool fallback) const
{
    const Variant &value = properties->valueRef(key);
    return value.type() == Variant::TypeBoolean ? value.toBoolean() : fallback;
}

qint32 LootRecord::integerOf(const QString &key, qint32 fallback) const
{
    const Variant &value = properties->valueRef(key);
    return value.type() == Variant::TypeInteger ? value.toInteger() : fallback;
}

bool LootRecord::holds(const QString &key, Variant::Type type) const
{
    return properties->valueRef(key).type() == type;
}

void LootRecord::noteDamage() { LootReadDamage::Note(); }

namespace LootReadDamage {

namespace {
int gCount = 0;
}

void Note() { ++gCount; }

int Take()
{
    const int count = gCount;
    gCount = 0;
    return count;
}

} // namespace LootReadDamage
