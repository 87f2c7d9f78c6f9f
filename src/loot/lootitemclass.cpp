/*
 * Keeps the fields of a loot line in a property bag and derives its prices from them on request. A
 * new item starts from a shared prototype, a duplicate from a copied bag, and a loaded one has its
 * fields checked by kind afterwards. Prices flow from the piece price through the full price to
 * the selling price, which also needs the document's settings. No computed price is stored, so a
 * changed quantity or percentage shows at the next call.
 */
#include "loot/lootitemclass.h"

#include "loot/lootglobalsclass.h"
#include "loot/lootmodule.h"

namespace {
const QString kDateLoot = QStringLiteral("DateAddedLoot");
const QString kDatePersonal = QStringLiteral("DateAddedPersonal");
const QString kDescription = QStringLiteral("Description");
const QString kFullSell = QStringLiteral("FullSell");
const QString kName = QStringLiteral("Name");
const QString kPrice = QStringLiteral("Price");
const QString kQuantity = QStringLiteral("Quantity");
const QString kTakenBy = QStringLiteral("TakenBy");
} // namespace

LootItemClass::LootItemClass(const Variant &parent) : LootRecord(parent)
{
    // Built once and shared by all new items, so it holds no value that must differ between them:
    // the date is a placeholder and the price is nil.
    static const Dictionary prototype = MakePrototype({{kDateLoot, Date()},
                                                       {kDatePersonal, Variant()},
                                                       {kDescription, QString()},
                                                       {kFullSell, false},
                                                       {kName, QString()},
                                                       {kPrice, Variant()},
                                                       {kQuantity, qint32(1)},
                                                       {kTakenBy, QString()}});
    // The numbers are places in the list above, counted from 0: 0 is the loot date and 5 the
    // price. A key added before the price shifts them. Each item gets its own price object here.
    StartFrom(prototype, {{0, Date::now()}, {5, PreciseDoubleClass::New(0, 0)}});
}

LootItemClass::LootItemClass(const Variant &parent, const DictionaryPtr &bag) : LootRecord(parent)
{
    // The bag is taken over, not copied, so the caller must hand in one that no other item uses.
    properties = bag;
}

LootItemPtr LootItemClass::New(const Variant &parent)
{
    auto item = std::make_shared<LootItemClass>(parent);
    // The link to the item needs the shared pointer, which does not exist yet inside the
    // constructor; hence items are made through New.
    item->mPrice()->setMParent(Variant(item));
    return item;
}

qint32 LootItemClass::mQuantity() const { return integerOf(kQuantity, 1); }
void LootItemClass::setMQuantity(qint32 quantity) { SetValue(kQuantity, quantity); }
QString LootItemClass::mName() const { return textOf(kName); }
void LootItemClass::setMName(const QString &name) { SetValue(kName, name); }
QString LootItemClass::mTakenBy() const { return textOf(kTakenBy); }
void LootItemClass::setMTakenBy(const QString &taker) { SetValue(kTakenBy, taker); }

PreciseDoublePtr LootItemClass::mPrice() const
{
    auto price = objectOf<PreciseDoubleClass>(kPrice);
    // This zero is not stored in the item, so changes made to it are lost.
    return price ? price : PreciseDoubleClass::New(0, 0);
}

void LootItemClass::setMPrice(const PreciseDoublePtr &price) { SetValue(kPrice, price); }
bool LootItemClass::mFullSell() const { return boolOf(kFullSell, false); }
void LootItemClass::setMFullSell(bool fullSell) { SetValue(kFullSell, fullSell); }
QString LootItemClass::mDescription() const { return textOf(kDescription); }
void LootItemClass::setMDescription(const QString &description) { SetValue(kDescription, description); }
Date LootItemClass::mDateAdded_Loot() const { return properties->valueRef(kDateLoot).toDate(); }
void LootItemClass::setMDateAdded_Loot(const Date &date) { SetValue(kDateLoot, date); }

Variant LootItemClass::mDateAdded_Personal() const
{
    const Variant &date = properties->valueRef(kDatePersonal);
    // Anything but a date reads as nil, so callers need only one test.
    return date.type() == Variant::TypeDate ? date : Variant();
}

void LootItemClass::setMDateAdded_Personal(const Variant &date) { SetValue(kDatePersonal, date); }

PreciseDoublePtr LootItemClass::FullPrice(const LootGlobalsClass &settings) const
{
    Q_UNUSED(settings);
    // A piece price of 12.50 and a quantity of 3 give 37.50. The settings play no part; the
    // parameter matches that of SellPrice.
    return mPrice()->MultiplyByInteger(mQuantity(), 2);
}

PreciseDoublePtr LootItemClass::SellPrice(const LootGlobalsClass &settings) const
{
    return SellPriceOf(FullPrice(settings), settings);
}

PreciseDoublePtr LootItemClass::SellPriceOf(const PreciseDoublePtr &full, const LootGlobalsClass &settings) const
{
    if (mFullSell())
        return full;
    // With 20% the fraction is 0.2000, so a full price of 37.50 sells for 7.50.
    return full->Multiply(*settings.SaleFraction(), 2);
}

LootItemPtr LootItemClass::DuplicateItem() { return std::make_shared<LootItemClass>(mParent(), DeepCopyOfBag()); }

void LootItemClass::FromXML_Post()
{
    keepKind(kDateLoot, holds(kDateLoot, Variant::TypeDate), [] { return Date::now(); });
    // Nil is accepted too, since it marks an item never added to a member's own items.
    keepKind(kDatePersonal, holds(kDatePersonal, Variant::TypeDate) || holds(kDatePersonal, Variant::TypeNil),
             [] { return Variant(); });
    keepKind(kDescription, holds(kDescription, Variant::TypeString), [] { return QString(); });
    keepKind(kFullSell, holds(kFullSell, Variant::TypeBoolean), [] { return false; });
    keepKind(kName, holds(kName, Variant::TypeString), [] { return QString(); });
    keepKind(kPrice, holdsObject<PreciseDoubleClass>(kPrice), [] { return PreciseDoubleClass::New(0, 0); });
    keepKind(kQuantity, holds(kQuantity, Variant::TypeInteger), [] { return qint32(1); });
    keepKind(kTakenBy, holds(kTakenBy, Variant::TypeString), [] { return QString(); });
}
