/*
 * Holds what one member gets out of a split. The split fills it by appending to the list that
 * mItems returns and by replacing the money, then asks for the worth of the items to work out the
 * charge; ApplyTo later hands both to the member. This works only while the bag holds a real list
 * and number, which the constructor and FromXML_Post provide.
 */
#include "loot/lootsplitplayerinfoclass.h"

#include "loot/lootglobalsclass.h"
#include "loot/lootplayerclass.h"

namespace {
const QString kItems = QStringLiteral("Items");
const QString kMoney = QStringLiteral("Money");
} // namespace

LootSplitPlayerInfoClass::LootSplitPlayerInfoClass(const Variant &parent) : LootRecord(parent)
{
    // Built once for all shares. The list and the number are left Nil here and made anew below, or
    // the shares would have them in common. Positions 0 and 1 follow the key order of this line.
    static const Dictionary prototype = MakePrototype({{kItems, Variant()}, {kMoney, Variant()}});
    StartFrom(prototype, {{0, std::make_shared<VariantListClass>()}, {1, PreciseDoubleClass::New(0, 0)}});
}

LootSplitPlayerInfoPtr LootSplitPlayerInfoClass::New(const Variant &parent)
{
    auto share = std::make_shared<LootSplitPlayerInfoClass>(parent);
    // Done here because the constructor has no shared pointer to the new object yet.
    share->mMoney()->setMParent(Variant(share));
    return share;
}

PreciseDoublePtr LootSplitPlayerInfoClass::mMoney() const
{
    auto money = objectOf<PreciseDoubleClass>(kMoney);
    return money ? money : PreciseDoubleClass::New(0, 0);
}

void LootSplitPlayerInfoClass::setMMoney(const PreciseDoublePtr &money) { SetValue(kMoney, money); }

VariantListPtr LootSplitPlayerInfoClass::mItems() const
{
    auto items = objectOf<VariantListClass>(kItems);
    return items ? items : std::make_shared<VariantListClass>();
}

QList<LootItemPtr> LootSplitPlayerInfoClass::Items() const { return ElementsOf<LootItemClass>(mItems()); }

PreciseDoublePtr LootSplitPlayerInfoClass::ItemsSellValue(const LootGlobalsClass &settings) const
{
    PreciseDoublePtr sum = PreciseDoubleClass::New(2, 0);
    for (const LootItemPtr &item : Items())
        sum = sum->Add(*item->SellPrice(settings));
    return sum;
}

PreciseDoublePtr LootSplitPlayerInfoClass::TotalTaken(const LootGlobalsClass &settings) const
{
    return ItemsSellValue(settings)->Add(*mMoney());
}

void LootSplitPlayerInfoClass::ApplyTo(LootPlayerClass &member) const
{
    member.setMMoney(member.mMoney()->Add(*mMoney()));
    const VariantListPtr held = member.mItems();
    for (const LootItemPtr &item : Items())
        if (auto copy = item->DuplicateItem())
            held->Append(Variant(copy));
}

void LootSplitPlayerInfoClass::FromXML_Post()
{
    keepKind(kItems, holdsObject<VariantListClass>(kItems), [] { return std::make_shared<VariantListClass>(); });
    keepKind(kMoney, holdsObject<PreciseDoubleClass>(kMoney), [] { return PreciseDoubleClass::New(0, 0); });
    countStrangers<LootItemClass>(mItems());
}
