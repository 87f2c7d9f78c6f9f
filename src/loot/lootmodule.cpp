/*
 * Converts typed texts into exact money numbers and back into display text, registers the loot
 * records with the XML reader and keeps the window layer's hooks. Percentages pass through the
 * decimal reader before being divided, so both kinds of text obey the same reading rules. The
 * hooks are the only state kept here, and they are empty until the window layer sets them.
 */
#include "loot/lootmodule.h"

#include "loot/lootclass.h"
#include "loot/lootglobalsclass.h"
#include "loot/lootitemclass.h"
#include "loot/lootplayerclass.h"
#include "loot/lootsplitinfoclass.h"
#include "loot/lootsplitplayerinfoclass.h"
#include "loot/reportclass.h"
#include "loot/reportcolumnclass.h"
#include "loot/widemath.h"

#include "model/bagreadable.h"
#include "model/classtags.h"

using namespace WideMath;

namespace LootModule {

namespace {
// Calling an empty std::function throws, so callers must test a hook before using it.
WindowHooks gWindows;
}

// The first argument is the count of decimal places, the second the digits as one integer.
PreciseDoublePtr IntegerToPreciseDouble(qint64 n) { return PreciseDoubleClass::New(0, n); }

// Gathers all digits into one integer and counts those after the point: "-12.50 gp" becomes -1250
// at 2 places. Text without a leading digit gives zero, and "1,250" gives 1 because the comma ends
// the reading.
PreciseDoublePtr DoubleStringToPreciseDouble(const QString &text)
{
    QString rest = text.trimmed();
    bool negative = false;
    if (rest.startsWith(u'-')) {
        negative = true;
        rest = rest.mid(1).trimmed();
    }
    Wide value;
    qint64 places = 0;
    bool inFraction = false;
    for (const QChar c : std::as_const(rest)) {
        // Only the first point is accepted; a second one fails the digit test below, so "1.2.3"
        // reads as 1.2.
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        // Tested before multiplying, so the next step cannot push the value far past the bound.
        // Further whole digits are skipped, while a fraction digit ends the reading.
        if (value.v > kBig / 10) {
            value.over = true; // digits beyond the bound: the bound stands
            if (!inFraction)
                continue;
            break;
        }
        value.v = value.v * 10 + (c.unicode() - u'0');
        if (inFraction)
            ++places;
    }
    // The sign is applied last, so the loop has to guard only one bound.
    if (negative)
        value.v = -value.v;
    auto number = PreciseDoubleClass::New(ClampPlaces(places), Narrow(value));
    // The narrowed number alone cannot show that it was cut to a bound, so the flag records it.
    number->setOverflowed(value.over || !FitsInt64(value.v));
    return number;
}

PreciseDoublePtr PercentStringToPreciseDouble(const QString &text)
{
    const PreciseDoublePtr read = DoubleStringToPreciseDouble(text.trimmed().remove(u'%'));
    // "12.5%" gives 0.1250. Four places hold hundredths of a percent; "33.333%" becomes 0.3333.
    return read->Divide(*IntegerToPreciseDouble(100), 4);
}

qint64 Abs64(qint64 n) { return n < 0 ? -n : n; }

QString FormatPrice(const PreciseDoubleClass &amount, const LootGlobalsClass &settings)
{
    return FormatPrice(amount, settings.mMonetaryUnit());
}

QString FormatPrice(const PreciseDoubleClass &amount, const QString &monetaryUnit)
{
    return amount.ToString_SpecificPlaces(2, monetaryUnit);
}

PreciseDoublePtr PartyAmount(const PreciseDoubleClass &total, const LootGlobalsClass &settings)
{
    const QString share = settings.mPartyShare();
    // The sign alone decides: of a total of 250.00, "5%" gives 12.50, while "10" gives 10 whatever
    // the total.
    if (share.contains(u'%'))
        return total.Multiply(*PercentStringToPreciseDouble(share), 2);
    return DoubleStringToPreciseDouble(share);
}

// Each of the nine classes appears twice, once with its tag and factory and once in the type list
// at the end. A new record class needs both entries.
void RegisterClasses()
{
    // The numbers are the rows' places in the order class tags are tested.
    using XMLmodule::RegisterClassTag;
    RegisterClassTag<LootClass>(QStringLiteral("Loot"), 25, [](const Variant &p) { return LootClass::New(p); });
    RegisterClassTag<LootItemClass>(QStringLiteral("LootItem"), 26, [](const Variant &p) { return LootItemClass::New(p); });
    // The member is made with an empty name.
    RegisterClassTag<LootPlayerClass>(QStringLiteral("LootPlayer"), 27,
                                      [](const Variant &p) { return LootPlayerClass::New(QString(), p); });
    RegisterClassTag<LootGlobalsClass>(QStringLiteral("LootGlobals"), 28,
                                       [](const Variant &p) { return LootGlobalsClass::New(p); });
    RegisterClassTag<LootSplitInfoClass>(QStringLiteral("LootSplitInfo"), 29,
                                         [](const Variant &p) { return LootSplitInfoClass::New(p); });
    RegisterClassTag<LootSplitPlayerInfoClass>(QStringLiteral("LootSplitPlayerInfo"), 30,
                                               [](const Variant &p) { return LootSplitPlayerInfoClass::New(p); });
    RegisterClassTag<PreciseDoubleClass>(QStringLiteral("PreciseDouble"), 31,
                                         [](const Variant &p) { return PreciseDoubleClass::New(0, 0, p); });
    RegisterClassTag<ReportClass>(QStringLiteral("Report"), 32, [](const Variant &p) { return ReportClass::New(p); });
    RegisterClassTag<ReportColumnClass>(QStringLiteral("ReportColumn"), 33,
                                        [](const Variant &p) { return std::make_shared<ReportColumnClass>(p); });
    // The records read their elements through the bag reader's hooks only.
    for (const std::type_index type :
         {std::type_index(typeid(LootClass)), std::type_index(typeid(LootItemClass)),
          std::type_index(typeid(LootPlayerClass)), std::type_index(typeid(LootGlobalsClass)),
          std::type_index(typeid(LootSplitInfoClass)), std::type_index(typeid(LootSplitPlayerInfoClass)),
          std::type_index(typeid(PreciseDoubleClass)), std::type_index(typeid(ReportClass)),
          std::type_index(typeid(ReportColumnClass))})
        XMLmodule::RegisterBagReadableClass(type);
}

// Replaces both hooks together, so one left empty in the argument clears the earlier one.
void SetWindowHooks(WindowHooks hooks) { gWindows = std::move(hooks); }

// The reference follows later calls of SetWindowHooks.
const WindowHooks &Windows() { return gWindows; }

} // namespace LootModule
