/*
 * Converts a dynamic value to the other kinds, compares two values, and moves or assigns the kinds
 * that own memory. The accessors in the header answer the commonest kind inline and come here for
 * the rest. Whole numbers go through toInt64, and convertedDouble and convertedBoolean fall back
 * on it for kinds they do not treat themselves. Everything reads the union member that mType
 * names, so tag and storage must agree whenever a conversion, copy or release runs.
 */
#include "platform/variant.h"

#include "platform/numbers.h"

#include <cmath>
#include <limits>

namespace {

// Cuts toward zero, so -2.7 gives -2. The cast at the end is undefined in C++ for NaN and for
// values outside the qint64 range, so those are answered first: NaN as 0, the others as the
// nearest limit.
qint64 truncToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    // The constant is 2^63, one more than the largest qint64; a double cannot hold that largest
    // value exactly, so the test includes equality.
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// Reads a text as a number only when all of it is one.
bool wholeNumber(const QString &text, double *out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

} // namespace

bool Variant::isNumeric() const
{
    const Type t = type();
    return t == TypeInteger || t == TypeInt64 || t == TypeSingle || t == TypeDouble;
}

qint64 Variant::toInt64() const
{
    switch (type()) {
    case TypeInteger: return mU.integer;
    case TypeInt64: return mU.int64;
    case TypeSingle: return truncToInt64(mU.single);
    case TypeDouble: return truncToInt64(mU.dbl);
    case TypeDate: return truncToInt64(mU.date.totalSeconds());
    case TypeString: return truncToInt64(Numbers::val(mU.text));
    case TypeBoolean: return mU.boolean ? 1 : 0;
    case TypeColor: return mU.color.rgb();
    default: return 0;
    }
}

// Keeps the low 32 bits of the 64-bit value: 4294967297 becomes 1, and 2147483648 becomes
// -2147483648.
qint32 Variant::convertedInteger() const
{
    // Wraps like the framework's 32-bit Integer.
    return qint32(quint32(quint64(toInt64())));
}

double Variant::convertedDouble() const
{
    switch (type()) {
    case TypeSingle: return mU.single;
    case TypeDouble: return mU.dbl;
    case TypeDate: return mU.date.totalSeconds();
    case TypeString: return Numbers::val(mU.text);
    default: return double(toInt64());
    }
}

bool Variant::convertedBoolean() const
{
    switch (type()) {
    case TypeBoolean: return mU.boolean;
    // Only the word itself counts, in either letter case and with blanks around it; a text such as
    // "1" gives false.
    case TypeString: return mU.text.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    case TypeSingle:
    case TypeDouble: return toDouble() != 0;
    case TypeObject: return true;
    case TypeNil: return false;
    default: return toInt64() != 0;
    }
}

QString Variant::convertedString() const
{
    switch (type()) {
    case TypeInteger:
    case TypeInt64: return Numbers::integerText(toInt64());
    case TypeSingle:
    case TypeDouble: return Numbers::doubleText(toDouble());
    case TypeDate: return mU.date.sqlDateTime();
    case TypeString: return mU.text;
    case TypeBoolean: return mU.boolean ? QStringLiteral("True") : QStringLiteral("False");
    // Pads to six digits so that leading zeros survive: an rgb of 255 gives "&h000000FF".
    case TypeColor: return QStringLiteral("&h00") + QString::number(mU.color.rgb(), 16).toUpper().rightJustified(6, u'0');
    default: return QString();
    }
}

Color Variant::toColor() const
{
    switch (type()) {
    case TypeColor: return mU.color;
    case TypeNil:
    case TypeObject: return Color();
    default: return Color::fromRgb(quint32(toInt64()));
    }
}

Date Variant::toDate() const
{
    if (type() == TypeDate)
        return mU.date;
    return Date(toDouble());
}

ObjectPtr Variant::toObject() const
{
    if (type() == TypeObject)
        return mU.object;
    return nullptr;
}

bool Variant::equals(const Variant &other) const
{
    const Type a = type();
    const Type b = other.type();
    if (a == TypeNil || b == TypeNil)
        return a == b;
    if (a == TypeObject || b == TypeObject)
        return a == b && toObject() == other.toObject();
    if (a == TypeString && b == TypeString)
        return mU.text.compare(other.mU.text, Qt::CaseInsensitive) == 0;
    // The text must be a number as a whole: " 12 " equals 12, but "12a" equals no number, although
    // Numbers::val may still read something from it. Nil and objects were settled above.
    if (a == TypeString || b == TypeString) {
        const Variant &text = a == TypeString ? *this : other;
        const Variant &value = a == TypeString ? other : *this;
        double d = 0;
        return value.type() != TypeColor && wholeNumber(text.toString(), &d) && d == value.toDouble();
    }
    if (a == TypeColor || b == TypeColor)
        return a == b && toColor() == other.toColor();
    return toDouble() == other.toDouble();
}

// Stricter than equals: Integer 1 and Double 1.0 are equal there but not the same here, and
// neither are "Abc" and "abc".
bool Variant::isSameAs(const Variant &other) const
{
    if (mType != other.mType)
        return false;
    switch (type()) {
    case TypeInteger: return mU.integer == other.mU.integer;
    case TypeInt64: return mU.int64 == other.mU.int64;
    case TypeSingle: return mU.single == other.mU.single;
    case TypeDouble: return mU.dbl == other.mU.dbl;
    case TypeDate: return mU.date == other.mU.date;
    case TypeString: return mU.text == other.mU.text;
    case TypeObject: return mU.object == other.mU.object;
    case TypeBoolean: return mU.boolean == other.mU.boolean;
    case TypeColor: return mU.color == other.mU.color;
    default: return true;
    }
}

// The caller has already set mType to the kind of other, and mU must hold nothing alive, because
// the value is built in place. The member of other is destroyed here, so the caller must then mark
// other as nil or its destructor would free it twice.
void Variant::moveHeld(Variant &&other) noexcept
{
    if (mType == TypeString) {
        new (&mU.text) QString(std::move(other.mU.text));
        other.mU.text.~QString();
    } else {
        new (&mU.object) ObjectPtr(std::move(other.mU.object));
        other.mU.object.~ObjectPtr();
    }
}

void Variant::assignHeld(const Variant &other)
{
    // Reached only when at least one side is a text or an object, so equal tags mean both are
    // texts or both are objects.
    if (mType == other.mType) {
        if (mType == TypeString)
            mU.text = other.mU.text;
        else
            mU.object = other.mU.object;
        return;
    }
    // Copy first: other may live inside the object this value releases.
    Variant copy(other);
    *this = std::move(copy);
}
