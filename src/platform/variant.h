#pragma once
// A dynamic value, as the original framework's Variant: it carries one of the
// framework's type codes and converts to the other kinds on request.
#include "platform/color.h"
#include "platform/date.h"
#include "platform/object.h"

#include <QString>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <variant>

class Variant
{
public:
    // The framework's type codes; stored files and messages show them.
    enum Type {
        TypeNil = 0,
        TypeInteger = 2,
        TypeInt64 = 3,
        TypeSingle = 4,
        TypeDouble = 5,
        TypeDate = 7,
        TypeString = 8,
        TypeObject = 9,
        TypeBoolean = 11,
        TypeColor = 16,
    };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(qint32 v) : mValue(v) {}
    Variant(qint64 v) : mValue(v) {}
    Variant(float v) : mValue(v) {}
    Variant(double v) : mValue(v) {}
    Variant(bool v) : mValue(v) {}
    Variant(const QString &v) : mValue(v) {}
    Variant(const char *v) : mValue(QString::fromUtf8(v)) {}
    Variant(const QLatin1StringView &v) : mValue(QString(v)) {}
    Variant(Color v) : mValue(v) {}
    Variant(const Date &v) : mValue(v) {}
    template<class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(const std::shared_ptr<T> &object)
    {
        if (object)
            mValue = std::static_pointer_cast<Object>(object);
    }

    // Inline: table rolls and property bags ask for it per cell.
    Type type() const
    {
        static constexpr Type codes[] = {TypeNil, TypeInteger, TypeInt64, TypeSingle, TypeDouble,
                                         TypeDate, TypeString, TypeObject, TypeBoolean, TypeColor};
        return codes[mValue.index()];
    }
    bool isNil() const { return type() == TypeNil; }
    bool isNumeric() const; // Integer, Int64, Single or Double
    bool isObject() const { return type() == TypeObject; }
    bool isString() const { return type() == TypeString; }

    // The framework's own conversions; none of them fails.
    qint32 toInteger() const;
    qint64 toInt64() const;
    float toSingle() const { return float(toDouble()); }
    double toDouble() const;
    bool toBoolean() const;
    QString toString() const;
    Color toColor() const;
    Date toDate() const;
    ObjectPtr toObject() const;

    // The held text in place, or null when the value is not a text.
    const QString *stringIf() const { return std::get_if<QString>(&mValue); }

    // The held object as T, or null when there is none or it is not a T.
    template<class T>
    std::shared_ptr<T> as() const
    {
        const ObjectPtr *held = std::get_if<ObjectPtr>(&mValue);
        if (!held || !*held)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return objectCast<T>(*held);
        else
            return std::dynamic_pointer_cast<T>(*held);
    }

    // The framework's comparison: numbers by value, texts ignoring letter case,
    // objects by identity. A text equals a number only when it reads wholly as it.
    bool equals(const Variant &other) const;
    bool operator==(const Variant &other) const { return equals(other); }
    bool operator!=(const Variant &other) const { return !equals(other); }

    // Identity: same type code and the same value, texts compared exactly.
    bool isSameAs(const Variant &other) const;

private:
    std::variant<std::monostate, qint32, qint64, float, double, Date, QString, ObjectPtr, bool, Color> mValue;
};
