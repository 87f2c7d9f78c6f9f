#pragma once
// Static types of the checker. A type is a kind, an array rank (0 for a
// scalar) and, for objects, the class. Kinds double as the dynamic kinds of
// runtime values (values.h), which adds Nil and Array.
#include <QString>

namespace rbs {

struct ClassSym;

enum class Kind : quint8 {
    Error,   // an expression that already failed to check; silences follow-up errors
    Void,    // no value (a Sub's result)
    Nil,     // the Nil literal; a value's kind when it holds nothing
    Integer, // 32-bit, held in 64 bits and wrapped on every operation
    Int64,
    Single,  // held as a double rounded through float
    Double,
    Boolean,
    String,
    Color,
    Variant,
    Date,    // a reference object with date properties
    Object,  // an instance of a script class
    Array,   // runtime kind of an array value only
};

struct SType {
    Kind kind = Kind::Void;
    quint8 rank = 0;
    const ClassSym *cls = nullptr;

    static SType of(Kind k) { return SType{k, 0, nullptr}; }
    static SType object(const ClassSym *c) { return SType{Kind::Object, 0, c}; }
    SType arrayOf(int r) const { return SType{kind, quint8(r), cls}; }
    SType element() const { return SType{kind, 0, cls}; }

    bool isArray() const { return rank > 0; }
    bool isError() const { return kind == Kind::Error; }
    bool isScalar(Kind k) const { return rank == 0 && kind == k; }
    bool isIntegral() const { return rank == 0 && (kind == Kind::Integer || kind == Kind::Int64); }
    bool isReal() const { return rank == 0 && (kind == Kind::Single || kind == Kind::Double); }
    bool isNumeric() const { return isIntegral() || isReal(); }
    bool isVariant() const { return isScalar(Kind::Variant); }
    bool isReference() const { return rank > 0 || kind == Kind::Object || kind == Kind::Date || kind == Kind::Nil; }

    bool operator==(const SType &o) const { return kind == o.kind && rank == o.rank && cls == o.cls; }
    bool operator!=(const SType &o) const { return !(*this == o); }

    QString name() const;
};

// True when `derived` is `base` or inherits from it.
bool inheritsFrom(const ClassSym *derived, const ClassSym *base);

// The cost of converting implicitly from one type to another, as overload
// resolution weighs it; -1 when there is no implicit conversion.
int conversionCost(const SType &from, const SType &to);

// The type both numeric operands are brought to by an arithmetic operator.
SType numericResult(const SType &a, const SType &b);

} // namespace rbs
