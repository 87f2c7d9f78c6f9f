/*
 * Evaluates calls to script functions, host methods and built-ins, and makes objects, dates and
 * array literals. A script call builds a fresh frame: fill puts the caller's arguments in the
 * first slots, the result slot gets its default, Machine::invoke runs the body on the frame, and
 * writeBack then stores the ByRef slots into the caller's places. Host and built-in calls pass a
 * list of values instead, and a failure in a host method becomes a script fault.
 */
#include "scripting/engine/nodes_calls.h"

#include "scripting/engine/machine.h"

namespace rbs {

void CallArgs::fill(Exec &x, std::vector<Value> &frame) const
{
    for (int i = 0; i < fixedCount; ++i)
        frame[size_t(i)] = args[size_t(i)]->eval(x);
    if (!hasParamArray)
        return;
    // With fixedCount 1 and 4 arguments, n is 3: slot 1 gets an array with upper bound 2. Without
    // extra arguments the bound is -1 and the callee sees an empty array, not Nil.
    const qint64 n = qint64(args.size()) - fixedCount;
    auto arr = std::make_shared<ArrayObj>(paramArrayElement, std::vector<qint64>{n - 1});
    for (qint64 k = 0; k < n; ++k)
        arr->items[size_t(k)] = args[size_t(fixedCount + k)]->eval(x);
    frame[size_t(fixedCount)] = Value::heap(Kind::Array, arr);
}

void CallArgs::writeBack(Exec &x, std::vector<Value> &frame) const
{
    // Callers come here only after invoke has returned, so a call that throws writes nothing back.
    // When two ByRef arguments name the same variable, the later one wins. The cast relies on
    // byRef being set for places alone.
    for (int i = 0; i < fixedCount; ++i) {
        if (byRef[size_t(i)])
            static_cast<const LValueNode *>(args[size_t(i)].get())->store(x, std::move(frame[size_t(i)]));
    }
}

namespace {

void prepareResult(const FunctionSym &fn, std::vector<Value> &frame)
{
    // A function that never sets its result returns this default; a negative slot means there is
    // no result.
    if (fn.resultSlot >= 0)
        frame[size_t(fn.resultSlot)] = defaultValue(fn.result);
}

} // namespace

Value ScriptCallNode::eval(Exec &x) const
{
    InstanceObj *self = x.self;
    std::shared_ptr<HeapObject> holder;
    if (receiver) {
        Value r = receiver->eval(x);
        if (!r.ref)
            x.m.nilObject();
        // Keeps the object alive through the call, even if the script drops its own last reference
        // meanwhile.
        holder = std::move(r.ref);
        self = static_cast<InstanceObj *>(holder.get());
    }
    const FunctionSym *target = fn;
    if (dispatch == Dispatch::Virtual && self)
        target = self->cls->vtable[size_t(fn->vtableSlot)];
    // Sized from target, not fn: an override can need more slots than the method it replaces.
    std::vector<Value> frame(size_t(target->frameSize));
    call.fill(x, frame);
    prepareResult(*target, frame);
    Value result = x.m.invoke(*target, frame, self);
    call.writeBack(x, frame);
    return result;
}

NewObjectNode::NewObjectNode(const ClassSym *c, const FunctionSym *ctor, CallArgs a)
    : cls(c), constructor(ctor), call(std::move(a))
{
    type = SType::object(c);
}

Value NewObjectNode::eval(Exec &x) const
{
    // Field defaults run here, before the constructor's arguments are evaluated.
    InstancePtr object = x.m.newInstance(cls);
    if (constructor) {
        std::vector<Value> frame(size_t(constructor->frameSize));
        call.fill(x, frame);
        x.m.invoke(*constructor, frame, object.get());
        call.writeBack(x, frame);
    }
    return Value::heap(Kind::Object, object);
}

Value NewDateNode::eval(Exec &) const
{
    return Value::heap(Kind::Date, std::make_shared<DateObj>(Date::now()));
}

HostCallNode::HostCallNode(const HostMethod *m, std::vector<ExprN> a, std::vector<ExprN> r, const SType &result)
    : method(m), args(std::move(a)), rest(std::move(r))
{
    type = result;
}

namespace {

Value hostResult(const Variant &r, const SType &t)
{
    // The declared type decides, not what the Variant holds; a Nil date stays Nil instead of
    // becoming a DateObj.
    switch (t.kind) {
    case Kind::Void: return Value();
    case Kind::Integer: return Value::integer(r.toInteger());
    case Kind::Int64: return Value::int64(r.toInt64());
    case Kind::Single: return Value::single(r.toDouble());
    case Kind::Double: return Value::real(r.toDouble());
    case Kind::Boolean: return Value::boolean(r.toBoolean());
    case Kind::String: return Value::string(r.toString());
    case Kind::Color: return Value::color(r.toColor().rgb());
    case Kind::Date:
        return r.isNil() ? Value() : Value::heap(Kind::Date, std::make_shared<DateObj>(r.toDate()));
    default: return fromVariant(r);
    }
}

} // namespace

Value HostCallNode::eval(Exec &x) const
{
    std::vector<Value> values;
    values.reserve(args.size());
    for (const ExprN &a : args)
        values.push_back(a->eval(x));
    QStringList texts;
    for (const ExprN &r : rest)
        texts.push_back(r->evalString(x));
    Args a(values, texts);
    Variant result;
    try {
        result = method->function(a);
    } catch (const ScriptThrow &) {
        // Script exceptions and stops pass unchanged. Without these two handlers, the ones below
        // would turn StopRun into a Runtime fault, which a script could catch.
        throw;
    } catch (const StopRun &) {
        throw;
    } catch (const std::exception &e) {
        x.m.fault(Fault::Runtime, QStringLiteral("%1 failed: %2").arg(method->name, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        x.m.fault(Fault::Runtime, QStringLiteral("%1 failed.").arg(method->name));
    }
    // A host method can also report failure through Args without throwing; its result is then
    // dropped.
    if (a.failed())
        x.m.fault(Fault::Runtime, a.failure().isEmpty() ? QStringLiteral("%1 failed.").arg(method->name) : a.failure());
    return hostResult(result, type);
}

Value BuiltinCallNode::eval(Exec &x) const
{
    std::vector<Value> values;
    values.reserve(args.size());
    for (const ExprN &a : args)
        values.push_back(a->eval(x));
    // Unlike those of a host method, exceptions from a built-in are not translated here.
    return fn(x.m, values);
}

Value ArrayLiteralNode::eval(Exec &x) const
{
    // An empty literal gets the upper bound -1.
    auto arr = std::make_shared<ArrayObj>(type.element(), std::vector<qint64>{qint64(items.size()) - 1});
    for (size_t i = 0; i < items.size(); ++i)
        arr->items[i] = items[i]->eval(x);
    return Value::heap(Kind::Array, arr);
}

SType hostTypeToStatic(Type t)
{
    switch (t) {
    case Type::Nothing: return SType::of(Kind::Void);
    case Type::Integer: return SType::of(Kind::Integer);
    case Type::Int64: return SType::of(Kind::Int64);
    case Type::Single: return SType::of(Kind::Single);
    case Type::Double: return SType::of(Kind::Double);
    case Type::Boolean: return SType::of(Kind::Boolean);
    case Type::String: return SType::of(Kind::String);
    case Type::Color: return SType::of(Kind::Color);
    case Type::Variant: return SType::of(Kind::Variant);
    case Type::Date: return SType::of(Kind::Date);
    case Type::IntegerArray: return SType::of(Kind::Integer).arrayOf(1);
    }
    return SType::of(Kind::Variant);
}

} // namespace rbs
