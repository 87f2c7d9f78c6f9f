#pragma once
// The settings of a loot document, kept as the user typed them and read as
// numbers at each use: the money unit, what selling an item brings (a
// percentage of its full price) and the party fund's share (a percentage of
// the loot, or a fixed amount). Class tag "LootGlobals".
#include "loot/lootrecord.h"
#include "loot/precisedoubleclass.h"

class LootGlobalsClass;
using LootGlobalsPtr = std::shared_ptr<LootGlobalsClass>;

class LootGlobalsClass : public LootRecord
{
public:
    explicit LootGlobalsClass(const Variant &parent);
    static LootGlobalsPtr New(const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("LootGlobalsClass"); }

    QString mMonetaryUnit() const;
    void setMMonetaryUnit(const QString &unit);
    QString mSalePercent() const;
    void setMSalePercent(const QString &percent);
    QString mPartyShare() const;
    void setMPartyShare(const QString &share);
    // The sale percentage read as a fraction at four places; read again
    // only when its text changed, since every item's selling price needs it.
    PreciseDoublePtr SaleFraction() const;

protected:
    void FromXML_Post() override;

private:
    mutable QString pSaleText;
    mutable PreciseDoublePtr pSaleFraction;
};
