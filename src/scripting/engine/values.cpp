/*
 * Supplies the defaults, lifetime handling and conversions of script values. Each conversion
 * switches on the value's kind and reads the matching inline field or heap object. toInteger falls
 * back on toReal, and toColorValue on toInteger, so a change to toReal reaches them too. The array
 * and instance destructors pass their children to releaseIteratively while those are still in
 * place. toVariant and fromVariant carry values to the host and back.
 */
#include "scripting/engine/values.h"

#include "platform/numbers.h"
#include "scripting/engine/symbols.h"

#include <cmath>

namespace rbs {

Value defaultValue(const SType &type)
{
    // An array variable starts as Nil, not as an empty array, so its readers must allow for a null
    // ref. Kinds without a case below, such as Variant, Date and Object, start as Nil too.
    if (type.rank > 0)
        return Value();
    switch (type.kind) {
    case Kind::Integer: return Value::integer(0);
    case Kind::Int64: return Value::int64(0);
    case Kind::Single: return Value::single(0);
    case Kind::Double: return Value::real(0);
    case Kind::Boolean: return Value::boolean(false);
    case Kind::String: return Value::string(QString());
    case Kind::Color: return Value::color(0);
    default: return Value();
    }
}

namespace {

qint64 elementCount(const std::vector<qint64> &bounds)
{
    qint64 n = 1;
    // Bounds are inclusive and start from 0: {2, 3} gives 3 * 4 = 12 elements, and {-1} gives
    // none.
    for (qint64 b : bounds)
        n *= std::max<qint64>(0, b + 1);
    return n;
}

} // namespace

ArrayObj::ArrayObj(const SType &element, std::vector<qint64> upperBounds)
    : elementType(element), bounds(std::move(upperBounds))
{
    items.assign(size_t(elementCount(bounds)), defaultValue(elementType));
}

ArrayObj::~ArrayObj()
{
    releaseIteratively(items);
}

void ArrayObj::redim(std::vector<qint64> upperBounds)
{
    const qint64 n = elementCount(upperBounds);
    // In one dimension an index keeps its position, so growing {1} to {3} keeps two elements and
    // adds two defaults. In row-major order a changed later bound would shift elements, so other
    // shapes start again from defaults.
    if (upperBounds.size() == 1 && bounds.size() == 1) {
        items.resize(size_t(n), defaultValue(elementType));
    } else {
        items.assign(size_t(n), defaultValue(elementType));
    }
    bounds = std::move(upperBounds);
}

// cls is declared before fields and so is set first. The defaults must be read through cls,
// because c has already been moved from.
InstanceObj::InstanceObj(std::shared_ptr<const ClassSym> c)
    : cls(std::move(c)), fields(cls->fieldDefaults)
{
}

InstanceObj::~InstanceObj()
{
    releaseIteratively(fields);
}

QString InstanceObj::className() const
{
    return cls->name;
}

void releaseIteratively(std::vector<Value> &values)
{
    // Take over every child that only we hold; empty its own children into the
    // work list before it dies, so each destructor sees nothing left to chain.
    std::vector<std::shared_ptr<HeapObject>> pending;
    for (Value &v : values) {
        // A count of 1 means the object would die with this Value. Shared objects stay put, since
        // dropping them only lowers their count.
        if (v.ref && v.ref.use_count() == 1)
            pending.push_back(std::move(v.ref));
    }
    while (!pending.empty()) {
        // For a list A, B, C, the destructor of A queues B. B's turn moves C to the queue, and B
        // then dies at the end of the pass with no child to recurse into.
        std::shared_ptr<HeapObject> obj = std::move(pending.back());
        pending.pop_back();
        std::vector<Value> *children = nullptr;
        if (auto *inst = dynamic_cast<InstanceObj *>(obj.get()))
            children = &inst->fields;
        else if (auto *arr = dynamic_cast<ArrayObj *>(obj.get()))
            children = &arr->items;
        if (!children)
            continue;
        for (Value &v : *children) {
            if (v.ref && v.ref.use_count() == 1)
                pending.push_back(std::move(v.ref));
        }
    }
}

QString colorText(quint32 rgb)
{
    // 0xFF8000 gives &h00FF8000; only the digits are upper-cased, so the h stays small.
    return QStringLiteral("&h00") + QStringLiteral("%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString toText(const Value &v)
{
    switch (v.kind) {
    case Kind::Integer: case Kind::Int64: return Numbers::integerText(v.i);
    case Kind::Single: return Numbers::doubleText(double(float(v.d)));
    case Kind::Double: return Numbers::doubleText(v.d);
    case Kind::Boolean: return v.b ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::String: return v.s;
    case Kind::Color: return colorText(v.c);
    case Kind::Date: return v.ref ? static_cast<DateObj *>(v.ref.get())->date.sqlDateTime() : QString();
    default: return QString();
    }
}

double toReal(const Value &v)
{
    switch (v.kind) {
    case Kind::Integer: case Kind::Int64: return double(v.i);
    case Kind::Single: case Kind::Double: return v.d;
    case Kind::Boolean: return v.b ? 1 : 0;
    case Kind::String: return Numbers::val(v.s);
    case Kind::Color: return double(v.c);
    case Kind::Date: return v.ref ? static_cast<DateObj *>(v.ref.get())->date.totalSeconds() : 0;
    default: return 0;
    }
}

qint64 toInteger(const Value &v)
{
    switch (v.kind) {
    // A detour through double would change Int64 values beyond 2^53.
    case Kind::Integer: case Kind::Int64: return v.i;
    case Kind::Boolean: return v.b ? 1 : 0;
    case Kind::Color: return qint64(v.c);
    default: return truncateToInteger(toReal(v));
    }
}

qint64 truncateToInteger(double d)
{
    if (std::isnan(d))
        return 0;
    // Casting a double outside the qint64 range is undefined, so the limit sits a little below
    // 2^63, about 9.223e18.
    if (d >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

bool toBool(const Value &v)
{
    switch (v.kind) {
    case Kind::Boolean: return v.b;
    case Kind::String: return v.s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || Numbers::val(v.s) != 0;
    case Kind::Nil: return false;
    // Objects, arrays and dates are true when they hold a reference, so a date is not judged by
    // its seconds.
    default: return v.isNumber() || v.kind == Kind::Color ? toReal(v) != 0 : v.ref != nullptr;
    }
}

quint32 toColorValue(const Value &v)
{
    if (v.kind == Kind::Color)
        return v.c;
    return quint32(toInteger(v)) & 0xFFFFFF;
}

Variant toVariant(const Value &v)
{
    switch (v.kind) {
    case Kind::Integer: return Variant(qint32(v.i));
    case Kind::Int64: return Variant(qint64(v.i));
    case Kind::Single: return Variant(float(v.d));
    case Kind::Double: return Variant(v.d);
    case Kind::Boolean: return Variant(v.b);
    case Kind::String: return Variant(v.s);
    case Kind::Color: return Variant(Color::fromRgb(v.c));
    case Kind::Date:
        return v.ref ? Variant(static_cast<DateObj *>(v.ref.get())->date) : Variant();
    case Kind::Object: case Kind::Array:
        return v.ref ? Variant(std::static_pointer_cast<Object>(v.ref)) : Variant();
    default: return Variant();
    }
}

Value fromVariant(const Variant &v)
{
    switch (v.type()) {
    case Variant::TypeInteger: return Value::integer(v.toInteger());
    case Variant::TypeInt64: return Value::int64(v.toInt64());
    case Variant::TypeSingle: return Value::single(v.toDouble());
    case Variant::TypeDouble: return Value::real(v.toDouble());
    case Variant::TypeBoolean: return Value::boolean(v.toBoolean());
    case Variant::TypeString: return Value::string(v.toString());
    case Variant::TypeColor: return Value::color(v.toColor().rgb());
    case Variant::TypeDate: return Value::heap(Kind::Date, std::make_shared<DateObj>(v.toDate()));
    case Variant::TypeObject: {
        auto heap = std::dynamic_pointer_cast<HeapObject>(v.toObject());
        // A host object that is not one of the engine's heap objects has no script form and
        // becomes Nil.
        if (!heap)
            return Value();
        return Value::heap(std::dynamic_pointer_cast<ArrayObj>(heap) ? Kind::Array : Kind::Object, heap);
    }
    default: return Value();
    }
}

} // namespace rbs
