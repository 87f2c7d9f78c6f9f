#pragma once
// Leaves and places of the executable tree: constants, variables, fields,
// array elements, conversions and the properties of colours and dates.
#include "scripting/engine/nodes.h"

namespace rbs {

struct ConstNode : ExprNode {
    Value value;
    ConstNode(const SType &t, Value v) : value(std::move(v)) { type = t; }
    Value eval(Exec &) const override { return value; }
    qint64 evalInt(Exec &) const override { return value.kind == Kind::Integer || value.kind == Kind::Int64 ? value.i : toInteger(value); }
    double evalReal(Exec &) const override { return toReal(value); }
    bool evalBool(Exec &) const override { return toBool(value); }
    QString evalString(Exec &) const override { return toText(value); }
    bool isConstant() const override { return true; }
};

// Typed reads of a stored value whose kind matches the static type.
template<class Place>
struct PlaceNode : LValueNode {
    Value eval(Exec &x) const override { return static_cast<const Place *>(this)->at(x); }
    qint64 evalInt(Exec &x) const override { return static_cast<const Place *>(this)->at(x).i; }
    double evalReal(Exec &x) const override { return static_cast<const Place *>(this)->at(x).d; }
    bool evalBool(Exec &x) const override { return static_cast<const Place *>(this)->at(x).b; }
    QString evalString(Exec &x) const override { return static_cast<const Place *>(this)->at(x).s; }
    void store(Exec &x, Value v) const override { static_cast<const Place *>(this)->at(x) = std::move(v); }
    void storeInt(Exec &x, qint64 v) const override
    {
        Value &place = static_cast<const Place *>(this)->at(x);
        place.kind = type.kind;
        place.i = v;
    }
};

struct LocalNode : PlaceNode<LocalNode> {
    int slot;
    LocalNode(const SType &t, int s) : slot(s) { type = t; }
    Value &at(Exec &x) const { return x.locals[slot]; }
};

struct SelfFieldNode : PlaceNode<SelfFieldNode> {
    int index;
    SelfFieldNode(const SType &t, int i) : index(i) { type = t; }
    Value &at(Exec &x) const;
};

// Fields and elements keep their container alive while they touch it: the
// container may be a temporary (a function's result).
template<class Place>
struct HeldPlaceNode : LValueNode {
    using Holder = std::shared_ptr<HeapObject>;
    Value &at(Exec &x, Holder &h) const { return static_cast<const Place *>(this)->locate(x, h); }
    Value eval(Exec &x) const override { Holder h; return at(x, h); }
    qint64 evalInt(Exec &x) const override { Holder h; return at(x, h).i; }
    double evalReal(Exec &x) const override { Holder h; return at(x, h).d; }
    bool evalBool(Exec &x) const override { Holder h; return at(x, h).b; }
    QString evalString(Exec &x) const override { Holder h; return at(x, h).s; }
    void store(Exec &x, Value v) const override { Holder h; at(x, h) = std::move(v); }
    void storeInt(Exec &x, qint64 v) const override
    {
        Holder h;
        Value &place = at(x, h);
        place.kind = type.kind;
        place.i = v;
    }
};

struct FieldNode : HeldPlaceNode<FieldNode> {
    ExprN object;
    int index;
    FieldNode(const SType &t, ExprN o, int i) : object(std::move(o)), index(i) { type = t; }
    Value &locate(Exec &x, Holder &holder) const;
};

struct ElementNode : HeldPlaceNode<ElementNode> {
    ExprN array;
    int arraySlot = -1; // the array is a local variable: reached without copying
    std::vector<ExprN> indices;
    ElementNode(const SType &t, ExprN a, std::vector<ExprN> i);
    Value &locate(Exec &x, Holder &holder) const;
};

struct MeNode : ExprNode {
    explicit MeNode(const SType &t) { type = t; }
    Value eval(Exec &x) const override;
};

enum class Convert {
    IntToReal,   // Integer or Int64 to Single or Double
    RealToInt,   // truncates
    IntToInt,    // Integer <-> Int64 (wraps to 32 bits for Integer)
    RealToReal,  // Single <-> Double
    ToVariant,   // keeps the value, forgets the static type
    FromVariant, // checked when the value arrives
    Downcast,    // a class cast, checked
};

struct ConvertNode : ExprNode {
    Convert op;
    ExprN child;
    ConvertNode(Convert o, ExprN c, const SType &target);
    Value eval(Exec &x) const override;
    qint64 evalInt(Exec &x) const override;
    double evalReal(Exec &x) const override;
    bool evalBool(Exec &x) const override;
    QString evalString(Exec &x) const override;
};

// Converts a value of any kind to a static type, raising a type mismatch
// when it cannot (Variant assignments, casts, host results).
Value convertDynamic(Machine &m, const Value &v, const SType &target);

struct ColorPartNode : ExprNode {
    ExprN color;
    int shift; // 16 red, 8 green, 0 blue
    ColorPartNode(ExprN c, int s) : color(std::move(c)), shift(s) { type = SType::of(Kind::Integer); }
    Value eval(Exec &x) const override { return Value::integer(evalInt(x)); }
    qint64 evalInt(Exec &x) const override { return (toColorValue(color->eval(x)) >> shift) & 0xFF; }
};

enum class DateProp { TotalSeconds, Year, Month, Day, Hour, Minute, Second, DayOfWeek,
                      ShortDate, LongDate, ShortTime, LongTime, SQLDateTime };

struct DatePropNode : LValueNode {
    ExprN date;
    DateProp prop;
    bool writable = false;
    DatePropNode(ExprN d, DateProp p);
    Value eval(Exec &x) const override;
    void store(Exec &x, Value v) const override;
    static bool lookup(const QString &name, DateProp &prop, bool &writable);
};

} // namespace rbs
