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
#include <cstring>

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

    Variant() noexcept {}
    Variant(std::nullptr_t) noexcept {}
    Variant(qint32 v) noexcept : mType(TypeInteger) { mU.integer = v; }
    Variant(qint64 v) noexcept : mType(TypeInt64) { mU.int64 = v; }
    Variant(float v) noexcept : mType(TypeSingle) { mU.single = v; }
    Variant(double v) noexcept : mType(TypeDouble) { mU.dbl = v; }
    Variant(bool v) noexcept : mType(TypeBoolean) { mU.boolean = v; }
    Variant(const QString &v) : mType(TypeString) { new (&mU.text) QString(v); }
    Variant(QString &&v) noexcept : mType(TypeString) { new (&mU.text) QString(std::move(v)); }
    Variant(const char *v) : Variant(QString::fromUtf8(v)) {}
    Variant(const QLatin1StringView &v) : Variant(QString(v)) {}
    Variant(Color v) noexcept : mType(TypeColor) { mU.color = v; }
    Variant(const Date &v) noexcept : mType(TypeDate) { mU.date = v; }
    template<class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(const std::shared_ptr<T> &object)
    {
        if (object) {
            new (&mU.object) ObjectPtr(std::static_pointer_cast<Object>(object));
            mType = TypeObject;
        }
    }

    // Property bags copy and free values by the thousand per roll: plain
    // values are copied as bytes, only texts and objects take the slow way.
    Variant(const Variant &other) : mType(other.mType)
    {
        if (holdsPlain())
            copyBytes(other);
        else
            copyHeld(other);
    }
    Variant(Variant &&other) noexcept : mType(other.mType)
    {
        if (holdsPlain())
            copyBytes(other);
        else
            moveHeld(std::move(other));
        other.mType = TypeNil;
    }
    ~Variant()
    {
        if (!holdsPlain())
            freeHeld();
    }
    Variant &operator=(const Variant &other)
    {
        if (holdsPlain() && other.holdsPlain()) {
            copyBytes(other);
            mType = other.mType;
        } else if (this != &other) {
            assignHeld(other);
        }
        return *this;
    }
    Variant &operator=(Variant &&other) noexcept
    {
        if (this == &other)
            return *this;
        if (holdsPlain()) {
            mType = other.mType;
            if (holdsPlain())
                copyBytes(other);
            else
                moveHeld(std::move(other));
            other.mType = TypeNil;
        } else {
            // Take other first: it may live inside the object released here.
            Variant taken(std::move(other));
            freeHeld();
            mType = TypeNil;
            *this = std::move(taken);
        }
        return *this;
    }

    // Inline: table rolls and property bags ask for it per cell.
    Type type() const
    {
        return Type(mType);
    }
    bool isNil() const { return type() == TypeNil; }
    bool isNumeric() const; // Integer, Int64, Single or Double
    bool isObject() const { return type() == TypeObject; }
    bool isString() const { return type() == TypeString; }

    // The framework's own conversions; none of them fails. Nodes read their
    // keys as the kind they hold hundreds of times per roll, so that case is
    // inline.
    qint32 toInteger() const { return mType == TypeInteger ? mU.integer : convertedInteger(); }
    qint64 toInt64() const;
    float toSingle() const { return float(toDouble()); }
    double toDouble() const
    {
        if (mType == TypeDouble)
            return mU.dbl;
        return mType == TypeInteger ? double(mU.integer) : convertedDouble();
    }
    bool toBoolean() const { return mType == TypeBoolean ? mU.boolean : convertedBoolean(); }
    QString toString() const { return mType == TypeString ? mU.text : convertedString(); }
    Color toColor() const;
    Date toDate() const;
    ObjectPtr toObject() const;

    // The held text in place, or null when the value is not a text.
    const QString *stringIf() const { return mType == TypeString ? &mU.text : nullptr; }
    // The held object pointer in place, or null when the value is no object.
    const ObjectPtr *objectIf() const { return mType == TypeObject ? &mU.object : nullptr; }

    // The held object as T, or null when there is none or it is not a T.
    template<class T>
    std::shared_ptr<T> as() const
    {
        if (mType != TypeObject || !mU.object)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return objectCast<T>(mU.object);
        else
            return std::dynamic_pointer_cast<T>(mU.object);
    }

    // The framework's comparison: numbers by value, texts ignoring letter case,
    // objects by identity. A text equals a number only when it reads wholly as it.
    bool equals(const Variant &other) const;
    bool operator==(const Variant &other) const { return equals(other); }
    bool operator!=(const Variant &other) const { return !equals(other); }

    // Identity: same type code and the same value, texts compared exactly.
    bool isSameAs(const Variant &other) const;

private:
    qint32 convertedInteger() const;
    double convertedDouble() const;
    bool convertedBoolean() const;
    QString convertedString() const;

    // Texts and objects own something; every other kind is plain bytes.
    bool holdsPlain() const { return quint8(mType - TypeString) > 1; }
    void copyBytes(const Variant &other) noexcept
    {
        std::memcpy(static_cast<void *>(&mU), static_cast<const void *>(&other.mU), sizeof mU);
    }
    // Inline: bags copy and free the empty texts of their prototypes by the
    // dozen per node.
    void copyHeld(const Variant &other)
    {
        if (mType == TypeString)
            new (&mU.text) QString(other.mU.text);
        else
            new (&mU.object) ObjectPtr(other.mU.object);
    }
    void moveHeld(Variant &&other) noexcept;
    void assignHeld(const Variant &other);
    void freeHeld() noexcept
    {
        if (mType == TypeString)
            mU.text.~QString();
        else
            mU.object.~ObjectPtr();
    }

    union Storage {
        Storage() noexcept {}
        ~Storage() {}
        qint32 integer;
        qint64 int64;
        float single;
        double dbl;
        bool boolean;
        Date date;
        Color color;
        QString text;
        ObjectPtr object;
    } mU;
    quint8 mType = TypeNil;

    static_assert(std::is_trivially_copyable_v<Date> && std::is_trivially_copyable_v<Color>,
                  "plain kinds are copied as bytes");
};

// Texts and shared pointers do not point into themselves, so lists may move
// values as bytes.
Q_DECLARE_TYPEINFO(Variant, Q_RELOCATABLE_TYPE);
