#pragma once
// Runtime values. Numbers, Booleans and colours sit in the value itself;
// strings share Qt's implicit sharing; arrays, class instances and dates are
// shared heap objects, as the language treats them as references.
#include "platform/date.h"
#include "platform/object.h"
#include "platform/variant.h"
#include "scripting/engine/types.h"

#include <QString>
#include <memory>
#include <vector>

namespace rbs {

struct HeapObject : Object {
};

struct Value {
    Kind kind = Kind::Nil;
    union {
        qint64 i = 0;
        double d;
        bool b;
        quint32 c;
    };
    QString s;
    std::shared_ptr<HeapObject> ref;

    Value() {}
    static Value integer(qint64 v) { Value x; x.kind = Kind::Integer; x.i = qint32(v); return x; }
    static Value int64(qint64 v) { Value x; x.kind = Kind::Int64; x.i = v; return x; }
    static Value single(double v) { Value x; x.kind = Kind::Single; x.d = double(float(v)); return x; }
    static Value real(double v) { Value x; x.kind = Kind::Double; x.d = v; return x; }
    static Value boolean(bool v) { Value x; x.kind = Kind::Boolean; x.b = v; return x; }
    static Value string(const QString &v) { Value x; x.kind = Kind::String; x.s = v; return x; }
    static Value color(quint32 rgb) { Value x; x.kind = Kind::Color; x.c = rgb & 0xFFFFFF; return x; }
    static Value heap(Kind k, std::shared_ptr<HeapObject> object)
    {
        Value x;
        x.kind = object ? k : Kind::Nil;
        x.ref = std::move(object);
        return x;
    }

    bool isNil() const { return kind == Kind::Nil || (ref == nullptr && isHeapKind()); }
    bool isHeapKind() const { return kind == Kind::Object || kind == Kind::Array || kind == Kind::Date; }
    bool isNumber() const { return kind >= Kind::Integer && kind <= Kind::Double; }
};

// The value a variable of this type holds before anything is stored.
Value defaultValue(const SType &type);

// An array of any rank: elements in row-major order; bounds are the upper
// bounds of each dimension (an empty one-dimensional array has bound -1).
struct ArrayObj : HeapObject {
    SType elementType;
    std::vector<qint64> bounds;
    std::vector<Value> items;

    ArrayObj(const SType &element, std::vector<qint64> upperBounds);
    ~ArrayObj() override;
    QString className() const override { return QStringLiteral("Array"); }
    int rank() const { return int(bounds.size()); }
    // Resizes to new upper bounds, keeping the elements of a one-dimensional array.
    void redim(std::vector<qint64> upperBounds);
};
using ArrayPtr = std::shared_ptr<ArrayObj>;

// An object of a script class (exceptions included). The class pointer shares
// ownership of the compiled program, so an object that outlives its run
// still knows its class.
struct InstanceObj : HeapObject {
    std::shared_ptr<const ClassSym> cls;
    std::vector<Value> fields;

    explicit InstanceObj(std::shared_ptr<const ClassSym> c);
    ~InstanceObj() override;
    QString className() const override;
};
using InstancePtr = std::shared_ptr<InstanceObj>;

struct DateObj : HeapObject {
    Date date;
    explicit DateObj(const Date &d) : date(d) {}
    QString className() const override { return QStringLiteral("Date"); }
};

// Releases a chain of objects one link at a time, so that freeing a list of a
// million linked objects does not recurse a million destructors deep.
void releaseIteratively(std::vector<Value> &values);

// Dynamic conversions, as a Variant converts: numbers, texts read with Val,
// Booleans as 1/0, colours as &hRRGGBB, dates as their seconds.
QString toText(const Value &v);
// Drops the fraction; out-of-range values clamp and NaN gives 0.
qint64 truncateToInteger(double d);
double toReal(const Value &v);
qint64 toInteger(const Value &v);
bool toBool(const Value &v);
quint32 toColorValue(const Value &v);
QString colorText(quint32 rgb);

// Between the engine and the host's Variant type.
Variant toVariant(const Value &v);
Value fromVariant(const Variant &v);

} // namespace rbs
