#pragma once
// A party member of a loot document: a name (also the member's key in the
// document's member table and the taker text of the items the member
// holds), money, the items the member holds, whether the member gets a
// share of a split, and notes. Class tag "LootPlayer".
#include "loot/lootitemclass.h"
#include "loot/lootrecord.h"
#include "loot/precisedoubleclass.h"

class LootPlayerClass;
using LootPlayerPtr = std::shared_ptr<LootPlayerClass>;

class LootPlayerClass : public LootRecord
{
public:
    LootPlayerClass(const Variant &parent, const QString &name);
    static LootPlayerPtr New(const QString &name, const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("LootPlayerClass"); }

    QString mName() const;
    void setMName(const QString &name);
    VariantListPtr mItems() const;
    void setMItems(const VariantListPtr &items);
    PreciseDoublePtr mMoney() const;
    void setMMoney(const PreciseDoublePtr &money);
    bool mGetsShare() const;
    void setMGetsShare(bool getsShare);
    QString mNotes() const;
    void setMNotes(const QString &notes);

    // The loot items the member holds (other elements passed over).
    QList<LootItemPtr> Items() const;

    // Money plus the full / selling price of every item held; new numbers.
    PreciseDoublePtr TotalWorth(const LootGlobalsClass &settings) const;
    PreciseDoublePtr SellWorth(const LootGlobalsClass &settings) const;
    // Every item held names this member as its taker.
    void SetItemsOwner();

protected:
    void FromXML_Post() override;

private:
    PreciseDoublePtr worth(const std::function<PreciseDoublePtr(const LootItemClass &)> &priceOf) const;
};
