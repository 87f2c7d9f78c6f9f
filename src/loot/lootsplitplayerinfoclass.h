#pragma once
// One member's part of a split: the money the member receives and copies
// of the loot items the member took. Class tag "LootSplitPlayerInfo".
#include "loot/lootitemclass.h"
#include "loot/lootrecord.h"

class LootPlayerClass;
class LootSplitPlayerInfoClass;
using LootSplitPlayerInfoPtr = std::shared_ptr<LootSplitPlayerInfoClass>;

class LootSplitPlayerInfoClass : public LootRecord
{
public:
    explicit LootSplitPlayerInfoClass(const Variant &parent);
    static LootSplitPlayerInfoPtr New(const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("LootSplitPlayerInfoClass"); }

    PreciseDoublePtr mMoney() const;
    void setMMoney(const PreciseDoublePtr &money);
    VariantListPtr mItems() const;
    QList<LootItemPtr> Items() const;

    // The selling value of the items taken, at 2 places.
    PreciseDoublePtr ItemsSellValue(const LootGlobalsClass &settings) const;
    // The money plus the selling value of the items taken.
    PreciseDoublePtr TotalTaken(const LootGlobalsClass &settings) const;
    // Adds the money to the member's and appends copies of the items, so
    // that the history keeps what was split.
    void ApplyTo(LootPlayerClass &member) const;

protected:
    void FromXML_Post() override;
};
