#pragma once
// One line of loot: a count of like pieces with the price of one piece,
// whether it sells at its full price, who took it (empty: nobody, so it is
// sold and its value split), a description and the dates it came into the
// loot and into a member's own items. Class tag "LootItem".
#include "loot/lootrecord.h"
#include "loot/precisedoubleclass.h"

#include "platform/date.h"

class LootGlobalsClass;
class LootItemClass;
using LootItemPtr = std::shared_ptr<LootItemClass>;

class LootItemClass : public LootRecord
{
public:
    explicit LootItemClass(const Variant &parent);
    // An item holding the given bag (a copy's).
    LootItemClass(const Variant &parent, const DictionaryPtr &bag);
    static LootItemPtr New(const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("LootItemClass"); }

    qint32 mQuantity() const;
    void setMQuantity(qint32 quantity);
    QString mName() const;
    void setMName(const QString &name);
    QString mTakenBy() const;
    void setMTakenBy(const QString &taker);
    // The stored number itself, not a copy.
    PreciseDoublePtr mPrice() const;
    void setMPrice(const PreciseDoublePtr &price);
    bool mFullSell() const;
    void setMFullSell(bool fullSell);
    QString mDescription() const;
    void setMDescription(const QString &description);
    Date mDateAdded_Loot() const;
    void setMDateAdded_Loot(const Date &date);
    // Nil for an item that was never added to a member's own items.
    Variant mDateAdded_Personal() const;
    void setMDateAdded_Personal(const Variant &date);

    // New numbers at 2 places: price times quantity, and what selling brings.
    PreciseDoublePtr FullPrice(const LootGlobalsClass &settings) const;
    PreciseDoublePtr SellPrice(const LootGlobalsClass &settings) const;
    // SellPrice from the FullPrice the caller already has.
    PreciseDoublePtr SellPriceOf(const PreciseDoublePtr &full, const LootGlobalsClass &settings) const;

    // A deep copy with the same parent.
    LootItemPtr DuplicateItem();

protected:
    void FromXML_Post() override;
};
