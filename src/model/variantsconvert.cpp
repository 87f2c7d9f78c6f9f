/*
 * Turns a Variant into a Boolean, number, colour, date, styled text or text by switching on its
 * type. Objects take part through the ValueObject interface, which may offer a number or a text;
 * without one the failure is reported and a neutral value returned. Integer conversion rests on
 * the double conversion for most kinds, and both date functions share one parser. The functions
 * keep no state between calls.
 */
#include "model/variantsconvert.h"

#include "core/globalhelpers.h"
#include "core/globalmodule.h"
#include "model/stringmanipulation.h"
#include "model/valueobject.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace Variants {

namespace {

const QString kUnknownType = QStringLiteral("Unknown type in VariantToString()");
const QString kObjectToInteger = QStringLiteral("Variant Object to Integer needs implemented");

// The fraction dropped toward zero; values beyond the 32-bit range stop at
// its ends, and a value that is no number gives 0.
qint32 integerPart(double value)
{
    // NaN has to be caught first: it fails both range tests below and would reach the cast, whose
    // result is then undefined.
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    // The limits are tested before the cast, since casting a double outside the 32-bit range is
    // undefined. For example, 3000000000.0 gives 2147483647, while -2.7 gives -2.
    if (whole >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (whole <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(whole);
}

// The number of an object (a roll's value), reported and 0 when it has none.
std::optional<double> objectNumber(const Variant &v)
{
    if (const ValueObject *own = valueObjectOf(v.toObject()))
        return own->conversionNumber();
    // An empty result tells VariantToDouble that there is no number; the report and the 0 come
    // from there.
    return std::nullopt;
}

// Reads a date the way users and the program write one: the short and long
// forms of the system's settings (the display text of a date among them) and
// the standard "YYYY-MM-DD HH:MM:SS" form.
std::optional<Date> parseDate(const QString &input)
{
    // The formats below must match the whole text, so surrounding blanks would make each of them
    // fail.
    const QString text = Text::Trim(input);
    const QLocale system = QLocale::system();
    const QStringList dateTimeFormats{
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
        system.dateFormat(QLocale::ShortFormat) + u' ' + system.timeFormat(QLocale::ShortFormat),
        system.dateFormat(QLocale::LongFormat) + u' ' + system.timeFormat(QLocale::LongFormat),
        system.dateTimeFormat(QLocale::ShortFormat), system.dateTimeFormat(QLocale::LongFormat)};
    // The first format that fits wins, so the order matters. "2024-03-05 14:30" fails the first
    // format for want of seconds and is read by the second, with seconds 0.
    for (const QString &format : dateTimeFormats) {
        const QDateTime dt = system.toDateTime(text, format);
        if (dt.isValid())
            return Date(dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                        dt.time().second());
    }
    // Formats without a time are tried only after those with one have failed.
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), system.dateFormat(QLocale::ShortFormat),
                                  system.dateFormat(QLocale::LongFormat)}) {
        const QDate d = system.toDate(text, format);
        if (d.isValid())
            return Date(d.year(), d.month(), d.day());
    }
    return std::nullopt;
}

QString colourText(Color c)
{
    // Red, green, blue is the order in which VariantToColor reads the pairs back.
    return QStringLiteral("&c") + GlobalModule::vl_Hex(c.red(), 2) + GlobalModule::vl_Hex(c.green(), 2)
           + GlobalModule::vl_Hex(c.blue(), 2);
}

// The two characters at a 1-based position read as "&h" and hexadecimal.
int hexPair(const QString &text, int start)
{
    return int(Numbers::val(QStringLiteral("&h") + Text::Mid(text, start, 2)));
}

} // namespace

// The tests run in a fixed order: a Boolean answers for itself, then falseValue decides, then
// strict. With falseValue 0, a Double of 0.5 is True when not strict, but False when strict,
// because its integer part is 0.
bool VariantToBoolean(const Variant &v, const Variant &falseValue, const Variant &strict)
{
    if (v.type() == Variant::TypeBoolean)
        return v.toBoolean();
    // A date is matched against falseValue by its seconds, the same measure the strict test below
    // uses.
    const bool isFalseValue = v.type() == Variant::TypeDate ? v.toDate().totalSeconds() == falseValue.toDouble()
                                                             : v.equals(falseValue);
    if (isFalseValue)
        return false;
    if (!strict.toBoolean())
        return true;
    switch (v.type()) {
    case Variant::TypeInteger:
    case Variant::TypeInt64: return v.toInt64() != 0;
    case Variant::TypeSingle:
    case Variant::TypeDouble: return std::trunc(v.toDouble()) != 0;
    case Variant::TypeDate: return v.toDate().totalSeconds() != 0;
    case Variant::TypeString: return StringManipulation::IsBooleanStringTrue(v.toString());
    case Variant::TypeColor: return v.toColor() != Color(0, 0, 0);
    // Only strict mode gets this far with an object; otherwise an object that differs from
    // falseValue has already given True.
    case Variant::TypeObject: GlobalModule::xERROR(kObjectToInteger); return false;
    case Variant::TypeNil:
    case Variant::TypeBoolean: return false;
    }
    // Each case above returns, so this is reached only by a type value that the switch does not
    // name.
    GlobalModule::xERROR(kUnknownType);
    return false;
}

// Integers are returned directly and Booleans map to the two given values; the other kinds go
// through VariantToDouble, which also makes the reports for colours and for objects without a
// number.
qint32 VariantToInteger(const Variant &v, qint32 falseValue, qint32 trueValue)
{
    switch (v.type()) {
    case Variant::TypeBoolean: return v.toBoolean() ? trueValue : falseValue;
    case Variant::TypeInteger: return v.toInteger();
    case Variant::TypeNil:
    case Variant::TypeInt64:
    case Variant::TypeSingle:
    case Variant::TypeDouble:
    case Variant::TypeDate:
    case Variant::TypeString:
    case Variant::TypeColor:
    // An Int64 takes this path too, so 5000000000 stops at 2147483647 instead of wrapping round.
    case Variant::TypeObject: return integerPart(VariantToDouble(v, falseValue, trueValue));
    }
    GlobalModule::xERROR(kUnknownType);
    return 0;
}

double VariantToDouble(const Variant &v, qint32 falseValue, qint32 trueValue)
{
    switch (v.type()) {
    // Nil counts as 0 without a report, unlike a colour or an object that has no number.
    case Variant::TypeNil: return 0;
    case Variant::TypeBoolean: return v.toBoolean() ? trueValue : falseValue;
    case Variant::TypeInteger:
    case Variant::TypeInt64:
    case Variant::TypeSingle:
    case Variant::TypeDouble:
    case Variant::TypeDate:
    case Variant::TypeString: return v.toDouble();
    case Variant::TypeColor:
        GlobalModule::xERROR(QStringLiteral("Variant Color to Integer needs implemented"));
        return 0;
    case Variant::TypeObject:
        if (const std::optional<double> number = objectNumber(v))
            return *number;
        GlobalModule::xERROR(kObjectToInteger);
        return 0;
    }
    GlobalModule::xERROR(kUnknownType);
    return 0;
}

Color VariantToColor(const Variant &v)
{
    switch (v.type()) {
    case Variant::TypeColor: return v.toColor();
    case Variant::TypeString: {
        const QString text = v.toString();
        // InStr counts from 1 and gives 0 when the marker is absent. The marker may stand
        // anywhere: in "x&cFF8000" it is at 2, so the pairs are read at 4, 6 and 8 and give 255,
        // 128, 0.
        const int at = Text::InStr(text, QStringLiteral("&c"));
        if (at == 0) {
            GlobalModule::xERROR(
                QStringLiteral("Variants.VariantToColor : can't convert a string that doesn't have &c in it"));
            return Color();
        }
        return Color(hexPair(text, at + 2), hexPair(text, at + 4), hexPair(text, at + 6));
    }
    case Variant::TypeNil:
    case Variant::TypeBoolean:
    case Variant::TypeInteger:
    case Variant::TypeInt64:
    case Variant::TypeSingle:
    case Variant::TypeDouble:
    case Variant::TypeDate:
    // These kinds give the default colour silently; only a string without the marker is reported.
    case Variant::TypeObject: return Color();
    }
    GlobalModule::xERROR(kUnknownType);
    return Color();
}

std::optional<Date> TextToDate(const QString &text) { return parseDate(text); }

// An empty result has two meanings for callers: nil and objects give it silently, while unreadable
// text, Booleans and colours are reported first.
std::optional<Date> VariantToDate(const Variant &v)
{
    switch (v.type()) {
    case Variant::TypeNil:
    case Variant::TypeObject: return std::nullopt;
    case Variant::TypeDate: return v.toDate();
    case Variant::TypeInteger:
    case Variant::TypeInt64:
    case Variant::TypeSingle:
    case Variant::TypeDouble: return Date(v.toDouble());
    case Variant::TypeString:
        if (const std::optional<Date> date = parseDate(v.toString()))
            return date;
        GlobalModule::xERROR(QStringLiteral("Variants.VariantToDate : String does not convert to a date - '")
                             + v.toString() + u'\'');
        return std::nullopt;
    case Variant::TypeBoolean:
        GlobalModule::xERROR(QStringLiteral("Variants.VariantToDate : Can not convert Boolean to Date"));
        return std::nullopt;
    case Variant::TypeColor:
        GlobalModule::xERROR(QStringLiteral("Variants.VariantToDate : Can not convert Color to Date"));
        return std::nullopt;
    }
    GlobalModule::xERROR(QStringLiteral("Variants.VariantToDate : Unkonwn variable type"));
    return std::nullopt;
}

// A string yields a new object, but a StyledText already held is returned itself, so changing the
// result changes the original. Other kinds give nil, which the caller must check.
StyledTextPtr VariantToStyledText(const Variant &v)
{
    if (v.type() == Variant::TypeString) {
        StyleRun run(v.toString());
        // Size and colour are set explicitly, so text made from a plain string has the same look
        // each time.
        run.SetSize(12);
        run.SetTextColor(Color(0, 0, 0));
        auto text = StyledText::create();
        text->AppendStyleRun(run);
        return text;
    }
    if (StyledTextPtr text = v.as<StyledText>())
        return text;
    GlobalModule::xERROR(QStringLiteral("Variants.VariantToStyledText : Unknown variant type"));
    return nullptr;
}

QString VariantToString(const Variant &v)
{
    switch (v.type()) {
    case Variant::TypeNil: return QString();
    case Variant::TypeBoolean: return v.toBoolean() ? QStringLiteral("yes") : QStringLiteral("no");
    case Variant::TypeInteger:
    case Variant::TypeInt64:
    case Variant::TypeSingle:
    case Variant::TypeDouble:
    case Variant::TypeString: return v.toString();
    case Variant::TypeDate: return v.toDate().shortDate() + u' ' + v.toDate().shortTime();
    case Variant::TypeColor: return colourText(v.toColor());
    case Variant::TypeObject:
        if (const ValueObject *own = valueObjectOf(v.toObject())) {
            // An object may implement ValueObject and still offer no text; it then falls through
            // to the same report as an object without the interface.
            if (const std::optional<QString> text = own->conversionText())
                return *text;
        }
        GlobalModule::xERROR(QStringLiteral("Variant Object to String needs implemented"));
        return QString();
    }
    GlobalModule::xERROR(kUnknownType);
    return QString();
}

QString CastToString(const Variant &v)
{
    return v.toString();
}

VariantListPtr SplitToVList(const QString &text, const QString &delimiter)
{
    auto list = std::make_shared<VariantListClass>();
    list->AppendArray(Text::Split(text, delimiter));
    return list;
}

// Kept out of the header so that the CastTo template can report without the header including the
// error reporter.
void reportFailedCast(const QString &message)
{
    GlobalModule::xERROR(message);
}

VariantListPtr CastToVariantListClass(const Variant &v)
{
    return CastTo<VariantListClass>(v, QStringLiteral("Variants.CastTo?: V was not a VariantListClass"));
}

} // namespace Variants
