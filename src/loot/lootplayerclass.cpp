/*
 * Keeps a member's money and held items and adds them up at full or selling price. Both totals run
 * through one summing loop that differs only in the price function handed to it. Items know their
 * holder by name text alone, so the member has to write its name into them. After loading, the
 * fields are checked by kind before the item list is used.
 */
#include "loot/lootplayerclass.h"

namespace {
const QString kName = QStringLiteral("Name");
const QString kMoney = QStringLiteral("Money");
const QString kItems = QStringLiteral("Items");
const QString kNotes = QStringLiteral("Notes");
const QString kGetsShare = QStringLiteral("GetsShare");
} // namespace

LootPlayerClass::LootPlayerClass(const Variant &parent, const QString &name) : LootRecord(parent)
{
    SetValue(kName, name);
    SetValue(kMoney, PreciseDoubleClass::New(0, 0));
    SetValue(kItems, std::make_shared<VariantListClass>());
    SetValue(kNotes, QString());
    // A new member takes part in splits until told otherwise.
    SetValue(kGetsShare, true);
}

LootPlayerPtr LootPlayerClass::New(const QString &name, const Variant &parent)
{
    auto member = std::make_shared<LootPlayerClass>(parent, name);
    // Done here because the constructor has no shared pointer to itself to give as parent.
    member->mMoney()->setMParent(Variant(member));
    return member;
}

QString LootPlayerClass::mName() const { return textOf(kName); }
// This leaves the taker text of the held items alone; SetItemsOwner brings it in line.
void LootPlayerClass::setMName(const QString &name) { SetValue(kName, name); }

VariantListPtr LootPlayerClass::mItems() const
{
    auto items = objectOf<VariantListClass>(kItems);
    // The list made here is not stored, so an item appended to it would be lost. The same holds
    // for the zero from mMoney.
    return items ? items : std::make_shared<VariantListClass>();
}

void LootPlayerClass::setMItems(const VariantListPtr &items) { SetValue(kItems, items); }

PreciseDoublePtr LootPlayerClass::mMoney() const
{
    auto money = objectOf<PreciseDoubleClass>(kMoney);
    return money ? money : PreciseDoubleClass::New(0, 0);
}

void LootPlayerClass::setMMoney(const PreciseDoublePtr &money) { SetValue(kMoney, money); }
bool LootPlayerClass::mGetsShare() const { return boolOf(kGetsShare, false); }
void LootPlayerClass::setMGetsShare(bool getsShare) { SetValue(kGetsShare, getsShare); }
QString LootPlayerClass::mNotes() const { return textOf(kNotes); }
void LootPlayerClass::setMNotes(const QString &notes) { SetValue(kNotes, notes); }

QList<LootItemPtr> LootPlayerClass::Items() const { return ElementsOf<LootItemClass>(mItems()); }

PreciseDoublePtr LootPlayerClass::worth(const std::function<PreciseDoublePtr(const LootItemClass &)> &priceOf) const
{
    // The sum starts from a copy, since a member without items would otherwise hand out the stored
    // money itself.
    PreciseDoublePtr sum = mMoney()->Clone();
    for (const LootItemPtr &item : Items())
        sum = sum->Add(*priceOf(*item));
    return sum;
}

PreciseDoublePtr LootPlayerClass::TotalWorth(const LootGlobalsClass &settings) const
{
    // Money of 10 and one item with a full price of 37.50 give 47.50; at a selling price of 7.50,
    // SellWorth gives 17.50.
    return worth([&settings](const LootItemClass &item) { return item.FullPrice(settings); });
}

PreciseDoublePtr LootPlayerClass::SellWorth(const LootGlobalsClass &settings) const
{
    return worth([&settings](const LootItemClass &item) { return item.SellPrice(settings); });
}

// Must be called again after the member is renamed or receives items, because each item holds a
// copy of the name.
void LootPlayerClass::SetItemsOwner()
{
    const QString name = mName();
    for (const LootItemPtr &item : Items())
        item->setMTakenBy(name);
}

void LootPlayerClass::FromXML_Post()
{
    keepKind(kName, holds(kName, Variant::TypeString), [] { return QString(); });
    keepKind(kMoney, holdsObject<PreciseDoubleClass>(kMoney), [] { return PreciseDoubleClass::New(0, 0); });
    keepKind(kItems, holdsObject<VariantListClass>(kItems), [] { return std::make_shared<VariantListClass>(); });
    keepKind(kNotes, holds(kNotes, Variant::TypeString), [] { return QString(); });
    keepKind(kGetsShare, holds(kGetsShare, Variant::TypeBoolean), [] { return true; });
    // Comes after the list itself was checked, so mItems gives the stored list.
    countStrangers<LootItemClass>(mItems());
}
