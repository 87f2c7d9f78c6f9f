/*
 * Does decimal arithmetic on a whole count scaled by a number of decimal places, working in 128
 * bits and coming back to 64 at the end. An operation reads its operands through mValue and
 * mDecimalPlaces, computes a Wide at the places it needs and hands it to result, which narrows it
 * and sets the overflow flag. The two figures live in plain fields until the property bag is made
 * and in the bag from then on, so the code here goes through the accessors.
 */
#include "loot/precisedoubleclass.h"

#include "loot/lootreaddamage.h"
#include "loot/widemath.h"

#include "core/globalmodule.h"

using namespace WideMath;

namespace {

const QString kValue = QStringLiteral("Value");
const QString kPlaces = QStringLiteral("DecimalPlaces");

// A result is flagged when an operand was, when a 128-bit step met its bound, or when the final
// count lies outside the 64-bit range. That last test reads the wide value, because after Narrow a
// bounded count looks like any other.
PreciseDoublePtr result(Wide wide, qint64 places, bool flagged)
{
    auto number = PreciseDoubleClass::New(ClampPlaces(places), Narrow(wide));
    number->setOverflowed(flagged || wide.over || !FitsInt64(wide.v));
    return number;
}

} // namespace

PreciseDoubleClass::PreciseDoubleClass(const Variant &parent, qint32 places, qint64 value)
    : LootRecord(parent, BagMadeLater{}), pValue(value), pPlaces(places)
{
    properties.leaveUnmade(this);
}

DictionaryPtr PreciseDoubleClass::MakeBag() const
{
    // The 0 and 1 below are positions in this prototype, places first and value second, so the two
    // lists have to change together.
    static const Dictionary prototype = MakePrototype({{kPlaces, qint32(0)}, {kValue, qint64(0)}});
    auto bag = std::make_shared<Dictionary>();
    Dictionary::Fresh values[] = {{0, pPlaces}, {1, pValue}};
    bag->assignFrom(prototype, values);
    return bag;
}

PreciseDoublePtr PreciseDoubleClass::New(qint32 places, qint64 value, const Variant &parent)
{
    return std::make_shared<PreciseDoubleClass>(parent, places, value);
}

// Once the bag exists pValue is no longer kept up to date, and only the bag counts. An entry that
// is neither kind of integer reads as 0.
qint64 PreciseDoubleClass::mValue() const
{
    if (properties.unmade())
        return pValue;
    const Variant &v = properties->valueRef(kValue);
    return v.type() == Variant::TypeInt64 || v.type() == Variant::TypeInteger ? v.toInt64() : 0;
}

qint32 PreciseDoubleClass::mDecimalPlaces() const
{
    if (properties.unmade())
        return pPlaces;
    const Variant &v = properties->valueRef(kPlaces);
    return v.type() == Variant::TypeInteger ? v.toInteger() : 0;
}

void PreciseDoubleClass::setMValue(qint64 value)
{
    if (properties.unmade())
        pValue = value;
    else
        SetValue(kValue, value);
}

void PreciseDoubleClass::setMDecimalPlaces(qint32 places)
{
    if (properties.unmade())
        pPlaces = places;
    else
        SetValue(kPlaces, places);
}

void PreciseDoubleClass::FromXML_Post()
{
    // A "Value" written as an Integer is still a count of units.
    const Variant value = properties->value(kValue);
    // An Integer is widened without a note; any other kind counts as read damage and becomes 0.
    if (value.type() != Variant::TypeInt64) {
        if (value.type() != Variant::TypeInteger)
            LootReadDamage::Note();
        SetValue(kValue, value.type() == Variant::TypeInteger ? qint64(value.toInteger()) : qint64(0));
    }
    if (properties->value(kPlaces).type() != Variant::TypeInteger) {
        LootReadDamage::Note();
        SetValue(kPlaces, qint32(0));
    }
}

PreciseDoublePtr PreciseDoubleClass::Clone() const
{
    // New starts unflagged, so the flag is carried over by hand.
    auto copy = New(mDecimalPlaces(), mValue());
    copy->setOverflowed(pOverflowed);
    return copy;
}

// Works at the greater of the two places, so no digit is dropped: 1250 at 2 places plus 5 at 1
// place is 1250 + 50 = 1300, or 13.00. Rescale keeps each side below 2^126, so the wide sum cannot
// wrap.
PreciseDoublePtr PreciseDoubleClass::Add(const PreciseDoubleClass &other) const
{
    const qint64 places = std::max<qint64>(mDecimalPlaces(), other.mDecimalPlaces());
    const Wide a = Rescale(mValue(), mDecimalPlaces(), places);
    const Wide b = Rescale(other.mValue(), other.mDecimalPlaces(), places);
    return result(Wide{a.v + b.v, a.over || b.over}, places, pOverflowed || other.pOverflowed);
}

// Narrowing at each step, not once at the end, is what keeps this equal to a chain of Add calls.
// The places can grow but never shrink: adding 5 at 3 places to an empty sum at 2 gives 5 at 3
// places.
void PreciseSum::add(const PreciseDoubleClass &number)
{
    const qint64 common = std::max<qint64>(places, number.mDecimalPlaces());
    const Wide a = Rescale(value, places, common);
    const Wide b = Rescale(number.mValue(), number.mDecimalPlaces(), common);
    const Wide sum{a.v + b.v, a.over || b.over};
    overflowed = overflowed || number.Overflowed() || sum.over || !FitsInt64(sum.v);
    places = ClampPlaces(common);
    value = Narrow(sum);
}

PreciseDoublePtr PreciseSum::number() const
{
    auto made = PreciseDoubleClass::New(places, value);
    made->setOverflowed(overflowed);
    return made;
}

PreciseDoublePtr PreciseDoubleClass::Subtract(const PreciseDoubleClass &other) const
{
    const qint64 places = std::max<qint64>(mDecimalPlaces(), other.mDecimalPlaces());
    const Wide a = Rescale(mValue(), mDecimalPlaces(), places);
    const Wide b = Rescale(other.mValue(), other.mDecimalPlaces(), places);
    return result(Wide{a.v - b.v, a.over || b.over}, places, pOverflowed || other.pOverflowed);
}

PreciseDoublePtr PreciseDoubleClass::Multiply(const PreciseDoubleClass &other, qint32 places) const
{
    // The exact product has the places of both factors together and is cut just once: 1250 at 2
    // places times 15 at 1 is 18750 at 3, which asked for at 2 places becomes 1875, or 18.75.
    const i128 product = i128(mValue()) * i128(other.mValue());
    const qint64 productPlaces = qint64(mDecimalPlaces()) + other.mDecimalPlaces();
    return result(Rescale(product, productPlaces, places), places, pOverflowed || other.pOverflowed);
}

PreciseDoublePtr PreciseDoubleClass::MultiplyByInteger(qint64 factor, qint32 places) const
{
    const i128 product = i128(mValue()) * i128(factor);
    return result(Rescale(product, mDecimalPlaces(), places), places, pOverflowed);
}

PreciseDoublePtr PreciseDoubleClass::Divide(const PreciseDoubleClass &other, qint32 places) const
{
    if (other.mValue() == 0) {
        GlobalModule::xERROR(QStringLiteral("Divide by 0"));
        return nullptr;
    }
    // The quotient at the asked places is a * 10^shift / b, cut toward zero.
    const qint64 shift = qint64(places) - mDecimalPlaces() + other.mDecimalPlaces();
    // For 10.00 / 2.5 at 2 places, shift is 2 - 2 + 1 = 1, and 1000 * 10 / 25 gives 400, or 4.00.
    const Wide quotient = ShiftedQuotient(mValue(), other.mValue(), shift);
    return result(quotient, places, pOverflowed || other.pOverflowed);
}

PreciseDoublePtr PreciseDoubleClass::Modulus(const PreciseDoubleClass &other) const
{
    if (other.mValue() == 0) {
        GlobalModule::xERROR(QStringLiteral("Modulus by 0"));
        return nullptr;
    }
    const qint64 places = std::max<qint64>(mDecimalPlaces(), other.mDecimalPlaces());
    const Wide a = Rescale(mValue(), mDecimalPlaces(), places);
    const Wide b = Rescale(other.mValue(), other.mDecimalPlaces(), places);
    // Neither operand loses places above, so a divisor that was not zero is still not zero here.
    // The remainder takes the sign of the dividend: -7.50 by 2.00 is -750 % 200 = -150, or -1.50.
    return result(Wide{a.v % b.v, a.over || b.over}, places, pOverflowed || other.pOverflowed);
}

void PreciseDoubleClass::ResizeDecimalPlaces(qint32 places)
{
    // Scaled before either setter runs, since it needs the old value and the old places together.
    const Wide scaled = Rescale(mValue(), mDecimalPlaces(), places);
    pOverflowed = pOverflowed || scaled.over || !FitsInt64(scaled.v);
    setMDecimalPlaces(places);
    setMValue(Narrow(scaled));
}

int PreciseDoubleClass::Compare(const PreciseDoubleClass &other) const
{
    // Compared as wide values without narrowing, so an amount that passes 64 bits only through
    // rescaling still ranks correctly.
    const qint64 places = std::max<qint64>(mDecimalPlaces(), other.mDecimalPlaces());
    const i128 a = Rescale(mValue(), mDecimalPlaces(), places).v;
    const i128 b = Rescale(other.mValue(), other.mDecimalPlaces(), places).v;
    return a > b ? 1 : (a < b ? -1 : 0);
}

int PreciseDoubleClass::Sign() const
{
    const qint64 v = mValue();
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

QString PreciseDoubleClass::ToString() const { return ToString_SpecificPlaces(std::max(0, mDecimalPlaces())); }

QString PreciseDoubleClass::ToString_SpecificPlaces(qint32 places) const { return textAt(places, nullptr); }

QString PreciseDoubleClass::ToString_SpecificPlaces(qint32 places, const QString &unit) const { return textAt(places, &unit); }

QString PreciseDoubleClass::textAt(qint32 places, const QString *unit) const
{
    // Cuts and does not round: 1259 at 2 places shown at 1 is "12.5". Negative places are shown as
    // 0.
    const Wide scaled = Rescale(mValue(), mDecimalPlaces(), std::max(0, places));
    return DecimalText(Narrow(scaled), std::max(0, places), unit);
}
