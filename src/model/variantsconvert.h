#pragma once
// Lenient conversions of a dynamic value into one type, and casts of the
// object it holds to one of the program's classes. Every conversion returns
// a value for every input: what cannot be converted is reported through the
// error reporter and gives the neutral value (0, black, False, nil or the
// empty text). Callers pass 0 and 1 as falseValue and trueValue (or strict).
#include "model/variantlistclass.h"
#include "platform/color.h"
#include "platform/date.h"
#include "platform/styledtext.h"
#include "platform/variant.h"

#include <QString>
#include <optional>

namespace Variants {

// A Boolean as itself; a value equal to falseValue as False; any other value
// as True unless strict, then by its kind (numbers by their integer part,
// texts by StringManipulation::IsBooleanStringTrue, colours unless black).
bool VariantToBoolean(const Variant &v, const Variant &falseValue, const Variant &strict);
// Numbers (fractions dropped toward zero), Booleans as the given values,
// dates as their seconds, texts by their leading number, rolls by value.
qint32 VariantToInteger(const Variant &v, qint32 falseValue, qint32 trueValue);
double VariantToDouble(const Variant &v, qint32 falseValue, qint32 trueValue);
// A colour, or the colour of a text holding "&c" and six hexadecimal digits.
Color VariantToColor(const Variant &v);
// A date, a date of so many seconds, or a date read from text; nullopt when
// there is none.
std::optional<Date> VariantToDate(const Variant &v);
// A date read from text as VariantToDate reads one, without a report.
std::optional<Date> TextToDate(const QString &text);
// The styled text itself, or a new one-run styled text of a String.
StyledTextPtr VariantToStyledText(const Variant &v);
// The display text: "yes"/"no", numbers, short date and time, "&cRRGGBB",
// a participant's name, a roll's displayed text.
QString VariantToString(const Variant &v);

// The Variant type's own text conversion, with no report.
QString CastToString(const Variant &v);
// v unchanged: hands an object on where a Variant is expected.
inline Variant CAST(const Variant &v) { return v; }
// The pieces of text cut at every delimiter, as String items of a new list.
VariantListPtr SplitToVList(const QString &text, const QString &delimiter);

// --- Casts -------------------------------------------------------------------

// The held object as T (subclasses included), or nil after reporting message.
void reportFailedCast(const QString &message);
template<class T>
std::shared_ptr<T> CastTo(const Variant &v, const QString &message)
{
    std::shared_ptr<T> object = v.as<T>();
    if (!object)
        reportFailedCast(message);
    return object;
}

VariantListPtr CastToVariantListClass(const Variant &v);

} // namespace Variants

// The casts to classes of later libraries are templates whose class argument
// defaults to that class: they are instantiated where the class is complete,
// in the code that calls them, so this library never includes its header.
class Calculator;
class RollClass;
class DiceSetClass;
class UpdateItemClass;

namespace Variants {

template<class T = Calculator>
std::shared_ptr<T> CastToCalculator(const Variant &v)
{
    return CastTo<T>(v, QStringLiteral("Variants.CastTo?: V was not a Calculator"));
}

template<class T = RollClass>
std::shared_ptr<T> CastToRollClass(const Variant &v)
{
    return CastTo<T>(v, QStringLiteral("Variants.CastTo?: V was not a RollClass"));
}

template<class T = DiceSetClass>
std::shared_ptr<T> CastToDiceSet(const Variant &v)
{
    return CastTo<T>(v, QStringLiteral("Variants.CastTo?: V was not a DiceSetClass"));
}

template<class T = UpdateItemClass>
std::shared_ptr<T> CastToUpdateItemClass(const Variant &v)
{
    return CastTo<T>(v, QStringLiteral("Variants.CastToUpdateItemClass: V was not a UpdateItemClass"));
}

} // namespace Variants
