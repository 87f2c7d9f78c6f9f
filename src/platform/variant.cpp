#include "platform/variant.h"

#include "platform/numbers.h"

#include <cmath>
#include <limits>

namespace {

qint64 truncToInt64(double d)
{
    if (std::isnan(d))
        return 0;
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
    case TypeInteger: return std::get<qint32>(mValue);
    case TypeInt64: return std::get<qint64>(mValue);
    case TypeSingle: return truncToInt64(std::get<float>(mValue));
    case TypeDouble: return truncToInt64(std::get<double>(mValue));
    case TypeDate: return truncToInt64(std::get<Date>(mValue).totalSeconds());
    case TypeString: return truncToInt64(Numbers::val(std::get<QString>(mValue)));
    case TypeBoolean: return std::get<bool>(mValue) ? 1 : 0;
    case TypeColor: return std::get<Color>(mValue).rgb();
    default: return 0;
    }
}

qint32 Variant::toInteger() const
{
    // Wraps like the framework's 32-bit Integer.
    return qint32(quint32(quint64(toInt64())));
}

double Variant::toDouble() const
{
    switch (type()) {
    case TypeSingle: return std::get<float>(mValue);
    case TypeDouble: return std::get<double>(mValue);
    case TypeDate: return std::get<Date>(mValue).totalSeconds();
    case TypeString: return Numbers::val(std::get<QString>(mValue));
    default: return double(toInt64());
    }
}

bool Variant::toBoolean() const
{
    switch (type()) {
    case TypeBoolean: return std::get<bool>(mValue);
    case TypeString: return std::get<QString>(mValue).trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    case TypeSingle:
    case TypeDouble: return toDouble() != 0;
    case TypeObject: return true;
    case TypeNil: return false;
    default: return toInt64() != 0;
    }
}

QString Variant::toString() const
{
    switch (type()) {
    case TypeInteger:
    case TypeInt64: return Numbers::integerText(toInt64());
    case TypeSingle:
    case TypeDouble: return Numbers::doubleText(toDouble());
    case TypeDate: return std::get<Date>(mValue).sqlDateTime();
    case TypeString: return std::get<QString>(mValue);
    case TypeBoolean: return std::get<bool>(mValue) ? QStringLiteral("True") : QStringLiteral("False");
    case TypeColor: return QStringLiteral("&h00") + QString::number(std::get<Color>(mValue).rgb(), 16).toUpper().rightJustified(6, u'0');
    default: return QString();
    }
}

Color Variant::toColor() const
{
    switch (type()) {
    case TypeColor: return std::get<Color>(mValue);
    case TypeNil:
    case TypeObject: return Color();
    default: return Color::fromRgb(quint32(toInt64()));
    }
}

Date Variant::toDate() const
{
    if (type() == TypeDate)
        return std::get<Date>(mValue);
    return Date(toDouble());
}

ObjectPtr Variant::toObject() const
{
    if (type() == TypeObject)
        return std::get<ObjectPtr>(mValue);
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
        return std::get<QString>(mValue).compare(std::get<QString>(other.mValue), Qt::CaseInsensitive) == 0;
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

bool Variant::isSameAs(const Variant &other) const
{
    return mValue == other.mValue;
}
