/*
 * Holds the three settings as plain text, starting from defaults that the constructor and the load
 * hook share. The setters store the text unparsed, and numbers are made from it only on reading.
 * The sale percentage alone keeps its parsed number here, next to the text it came from.
 */
#include "loot/lootglobalsclass.h"

#include "loot/lootmodule.h"

namespace {
const QString kUnit = QStringLiteral("MonetaryUnit");
const QString kSales = QStringLiteral("SalesPercent");
const QString kParty = QStringLiteral("PartyShare");
const QString kDefaultUnit = QStringLiteral("gp");
const QString kDefaultSales = QStringLiteral("20%");
const QString kDefaultParty = QStringLiteral("5%");
} // namespace

LootGlobalsClass::LootGlobalsClass(const Variant &parent) : LootRecord(parent)
{
    SetValue(kUnit, kDefaultUnit);
    SetValue(kSales, kDefaultSales);
    SetValue(kParty, kDefaultParty);
}

LootGlobalsPtr LootGlobalsClass::New(const Variant &parent) { return std::make_shared<LootGlobalsClass>(parent); }

QString LootGlobalsClass::mMonetaryUnit() const { return textOf(kUnit); }
void LootGlobalsClass::setMMonetaryUnit(const QString &unit) { SetValue(kUnit, unit); }
QString LootGlobalsClass::mSalePercent() const { return textOf(kSales); }
void LootGlobalsClass::setMSalePercent(const QString &percent) { SetValue(kSales, percent); }
QString LootGlobalsClass::mPartyShare() const { return textOf(kParty); }
void LootGlobalsClass::setMPartyShare(const QString &share) { SetValue(kParty, share); }

PreciseDoublePtr LootGlobalsClass::SaleFraction() const
{
    // Comparing the text means no setter or load has to reset the number. The nil test is needed
    // as well, since an empty setting equals the initial pSaleText.
    const QString text = mSalePercent();
    if (!pSaleFraction || text != pSaleText) {
        pSaleFraction = LootModule::PercentStringToPreciseDouble(text);
        pSaleText = text;
    }
    // Callers share this one number, so it must not be changed in place.
    return pSaleFraction;
}

void LootGlobalsClass::FromXML_Post()
{
    // Only the kind is checked: a string that is no number is kept as typed.
    keepKind(kUnit, holds(kUnit, Variant::TypeString), [] { return kDefaultUnit; });
    keepKind(kSales, holds(kSales, Variant::TypeString), [] { return kDefaultSales; });
    keepKind(kParty, holds(kParty, Variant::TypeString), [] { return kDefaultParty; });
}
