/*
 * Evaluates expressions that stand for stored data or turn one type into another: fields, array
 * elements, the current object, conversions and date properties. For a field or an element, locate
 * returns a reference into the object or array, and the owner passed out in holder must outlive
 * it. ConvertNode handles known types directly and passes Variants and downcasts to
 * convertDynamic, which checks the value's actual kind. Failures go to the Machine, whose
 * nilObject, outOfBounds and fault must not return.
 */
#include "scripting/engine/nodes_values.h"

#include "scripting/engine/machine.h"

#include <cmath>
#include <limits>

namespace rbs {

namespace {

// Integer keeps the low 32 bits with their sign extended: 4294967301 becomes 5 and 2147483648
// becomes -2147483648.
qint64 wrapTo(Kind k, qint64 v)
{
    return k == Kind::Integer ? qint64(qint32(quint32(quint64(v)))) : v;
}

Value typedInt(Kind k, qint64 v)
{
    return k == Kind::Int64 ? Value::int64(v) : Value::integer(v);
}

Value typedReal(Kind k, double v)
{
    return k == Kind::Single ? Value::single(v) : Value::real(v);
}

// The cast is unchecked, so v must hold an InstanceObj. The pointer owns nothing: v, or the
// reference moved out of it, must keep the object alive.
InstanceObj *instanceOf(Exec &x, const Value &v)
{
    if (!v.ref)
        x.m.nilObject();
    return static_cast<InstanceObj *>(v.ref.get());
}

} // namespace

Value &SelfFieldNode::at(Exec &x) const
{
    return x.self->fields[size_t(index)];
}

Value &FieldNode::locate(Exec &x, Holder &holder) const
{
    Value v = object->eval(x);
    InstanceObj *obj = instanceOf(x, v);
    // v ends with this method. Without the move to holder, an object held only by v would be
    // destroyed, and the returned field with it.
    holder = std::move(v.ref);
    return obj->fields[size_t(index)];
}

ElementNode::ElementNode(const SType &t, ExprN a, std::vector<ExprN> i)
    : array(std::move(a)), indices(std::move(i))
{
    type = t;
    // For a plain local the slot is remembered, which lets locate skip evaluating the array
    // expression.
    if (auto *local = dynamic_cast<LocalNode *>(array.get()))
        arraySlot = local->slot;
}

Value &ElementNode::locate(Exec &x, Holder &holder) const
{
    // Indices first: they may run code that replaces the array.
    qint64 first = indices[0]->evalInt(x);
    std::vector<qint64> rest;
    for (size_t k = 1; k < indices.size(); ++k)
        rest.push_back(indices[k]->evalInt(x));
    ArrayObj *arr;
    // The local itself keeps the array alive, so holder stays untouched; the returned reference is
    // good only while the local still holds this array.
    if (arraySlot >= 0) {
        arr = static_cast<ArrayObj *>(x.locals[arraySlot].ref.get());
    } else {
        Value v = array->eval(x);
        arr = static_cast<ArrayObj *>(v.ref.get());
        holder = std::move(v.ref);
    }
    if (!arr)
        x.m.nilObject();
    // One dimension needs no offset calculation. Bounds are inclusive: a bound of 3 allows 0 to 3.
    if (rest.empty() && arr->bounds.size() == 1) {
        if (first < 0 || first > arr->bounds[0])
            x.m.outOfBounds(first, arr->bounds[0]);
        return arr->items[size_t(first)];
    }
    // Row-major offset, the last index varying fastest. With bounds (2, 3), the indices (1, 2)
    // give 1, then 1 * 4 + 2 = 6. There must be an index for each bound, as rest holds all but the
    // first.
    qint64 flat = 0;
    for (size_t k = 0; k < arr->bounds.size(); ++k) {
        const qint64 idx = k == 0 ? first : rest[k - 1];
        if (idx < 0 || idx > arr->bounds[k])
            x.m.outOfBounds(idx, arr->bounds[k]);
        flat = flat * (arr->bounds[k] + 1) + idx;
    }
    return arr->items[size_t(flat)];
}

Value MeNode::eval(Exec &x) const
{
    // shared_from_this needs the object to be owned by a shared_ptr already; the result shares
    // that ownership.
    return Value::heap(Kind::Object, std::static_pointer_cast<HeapObject>(x.self->shared_from_this()));
}

ConvertNode::ConvertNode(Convert o, ExprN c, const SType &target)
    : op(o), child(std::move(c))
{
    type = target;
    line = child->line;
}

Value ConvertNode::eval(Exec &x) const
{
    switch (op) {
    case Convert::IntToReal: return typedReal(type.kind, double(child->evalInt(x)));
    case Convert::RealToInt: return typedInt(type.kind, wrapTo(type.kind, truncateToInteger(child->evalReal(x))));
    case Convert::IntToInt: return typedInt(type.kind, child->evalInt(x));
    case Convert::RealToReal: return typedReal(type.kind, child->evalReal(x));
    case Convert::ToVariant: return child->eval(x);
    case Convert::FromVariant:
    case Convert::Downcast: return convertDynamic(x.m, child->eval(x), type);
    }
    return Value();
}

qint64 ConvertNode::evalInt(Exec &x) const
{
    switch (op) {
    case Convert::RealToInt: return wrapTo(type.kind, truncateToInteger(child->evalReal(x)));
    case Convert::IntToInt: return wrapTo(type.kind, child->evalInt(x));
    // The other conversions build the full Value and read its integer member, so the target has to
    // be an integer kind.
    default: return eval(x).i;
    }
}

double ConvertNode::evalReal(Exec &x) const
{
    switch (op) {
    case Convert::IntToReal: {
        const double d = double(child->evalInt(x));
        // A Single must have float precision even when carried in a double: 16777217 becomes
        // 16777216.
        return type.kind == Kind::Single ? double(float(d)) : d;
    }
    case Convert::RealToReal: {
        const double d = child->evalReal(x);
        return type.kind == Kind::Single ? double(float(d)) : d;
    }
    default: return eval(x).d;
    }
}

bool ConvertNode::evalBool(Exec &x) const
{
    return eval(x).b;
}

QString ConvertNode::evalString(Exec &x) const
{
    return eval(x).s;
}

Value convertDynamic(Machine &m, const Value &v, const SType &target)
{
    // fault must not return: the lambda promises a Value but has no return statement.
    auto mismatch = [&]() -> Value {
        m.fault(Fault::TypeMismatch, QStringLiteral("A value of the wrong type was used where %1 is needed.").arg(target.name()));
    };
    if (target.isArray()) {
        if (v.kind == Kind::Nil || !v.ref)
            return Value();
        auto *arr = dynamic_cast<ArrayObj *>(v.ref.get());
        // Elements are not converted, so the element type and the rank must match exactly.
        if (!arr || arr->elementType != target.element() || arr->rank() != target.rank)
            return mismatch();
        return v;
    }
    switch (target.kind) {
    case Kind::Integer: case Kind::Int64:
        // A Date is the one heap kind let through to numbers and texts; Boolean and Color refuse
        // it.
        if (v.isHeapKind() && v.kind != Kind::Date)
            return mismatch();
        return typedInt(target.kind, wrapTo(target.kind, toInteger(v)));
    case Kind::Single: case Kind::Double:
        if (v.isHeapKind() && v.kind != Kind::Date)
            return mismatch();
        return typedReal(target.kind, toReal(v));
    case Kind::Boolean:
        if (v.isHeapKind())
            return mismatch();
        return Value::boolean(toBool(v));
    case Kind::String:
        if (v.isHeapKind() && v.kind != Kind::Date)
            return mismatch();
        return Value::string(toText(v));
    case Kind::Color:
        if (v.isHeapKind())
            return mismatch();
        return Value::color(toColorValue(v));
    case Kind::Date:
        if (v.isNil())
            return Value();
        if (v.kind != Kind::Date)
            return mismatch();
        return v;
    case Kind::Object: {
        if (v.isNil())
            return Value();
        auto *obj = dynamic_cast<InstanceObj *>(v.ref.get());
        // An instance of a subclass passes too, and v is returned unchanged, still referring to
        // the same object.
        if (!obj || !inheritsFrom(obj->cls.get(), target.cls))
            return mismatch();
        return v;
    }
    default:
        return v;
    }
}

DatePropNode::DatePropNode(ExprN d, DateProp p)
    : date(std::move(d)), prop(p)
{
    // These types must agree with the Values that eval builds for each property.
    switch (p) {
    case DateProp::TotalSeconds: type = SType::of(Kind::Double); break;
    case DateProp::ShortDate: case DateProp::LongDate: case DateProp::ShortTime:
    case DateProp::LongTime: case DateProp::SQLDateTime: type = SType::of(Kind::String); break;
    default: type = SType::of(Kind::Integer); break;
    }
}

// The table's names are in lower case because the key is lowered before the search. When nothing
// matches, prop and writable are left as they were.
bool DatePropNode::lookup(const QString &name, DateProp &prop, bool &writable)
{
    static const struct {
        const char *name;
        DateProp prop;
        bool writable;
    } table[] = {
        {"totalseconds", DateProp::TotalSeconds, true}, {"year", DateProp::Year, true},
        {"month", DateProp::Month, true}, {"day", DateProp::Day, true},
        {"hour", DateProp::Hour, true}, {"minute", DateProp::Minute, true},
        {"second", DateProp::Second, true}, {"dayofweek", DateProp::DayOfWeek, false},
        {"shortdate", DateProp::ShortDate, false}, {"longdate", DateProp::LongDate, false},
        {"shorttime", DateProp::ShortTime, false}, {"longtime", DateProp::LongTime, false},
        {"sqldatetime", DateProp::SQLDateTime, false},
    };
    const QString key = name.toLower();
    for (const auto &e : table) {
        if (key == QLatin1String(e.name)) {
            prop = e.prop;
            writable = e.writable;
            return true;
        }
    }
    return false;
}

Value DatePropNode::eval(Exec &x) const
{
    const Value v = date->eval(x);
    if (!v.ref)
        x.m.nilObject();
    const Date &d = static_cast<DateObj *>(v.ref.get())->date;
    switch (prop) {
    case DateProp::TotalSeconds: return Value::real(d.totalSeconds());
    case DateProp::Year: return Value::integer(d.year());
    case DateProp::Month: return Value::integer(d.month());
    case DateProp::Day: return Value::integer(d.day());
    case DateProp::Hour: return Value::integer(d.hour());
    case DateProp::Minute: return Value::integer(d.minute());
    case DateProp::Second: return Value::integer(d.second());
    case DateProp::DayOfWeek: return Value::integer(d.dayOfWeek());
    case DateProp::ShortDate: return Value::string(d.shortDate());
    case DateProp::LongDate: return Value::string(d.longDate());
    case DateProp::ShortTime: return Value::string(d.shortTime());
    case DateProp::LongTime: return Value::string(d.longTime());
    case DateProp::SQLDateTime: return Value::string(d.sqlDateTime());
    }
    return Value();
}

void DatePropNode::store(Exec &x, Value v) const
{
    // target shares the DateObj, so the change is seen through other references to it.
    const Value target = date->eval(x);
    if (!target.ref)
        x.m.nilObject();
    Date &d = static_cast<DateObj *>(target.ref.get())->date;
    if (prop == DateProp::TotalSeconds) {
        d.setTotalSeconds(toReal(v));
        return;
    }
    // All six parts are read first so that the other five survive the change of one.
    int parts[6] = {d.year(), d.month(), d.day(), d.hour(), d.minute(), d.second()};
    // Clamped before narrowing to int: 5000000000 would otherwise be cut to 705032704, and here
    // becomes 100000.
    const int n = int(std::clamp<qint64>(toInteger(v), -100000, 100000));
    switch (prop) {
    case DateProp::Year: parts[0] = n; break;
    case DateProp::Month: parts[1] = n; break;
    case DateProp::Day: parts[2] = n; break;
    case DateProp::Hour: parts[3] = n; break;
    case DateProp::Minute: parts[4] = n; break;
    case DateProp::Second: parts[5] = n; break;
    // The properties that the lookup table marks as not writable change nothing.
    default: return;
    }
    d = Date(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

} // namespace rbs
