/*
 * Evaluates the operators of a script expression. Where the operand types are known beforehand, a
 * node reads its operands through evalInt, evalReal, evalString or evalBool, and eval boxes the
 * result; VariantOpNode instead evaluates both operands to Values and picks the operation from
 * their kinds. Both routes share integerOp, realOp and compareResult, so wrapping and integer
 * division by zero behave alike in each. Errors go to the Machine's fault, which must not return,
 * since the code after a check relies on it.
 */
#include "scripting/engine/nodes_operators.h"

#include "scripting/engine/machine.h"

#include <cmath>

namespace rbs {

namespace {

// Takes the bits as unsigned because signed overflow is undefined in C++. Integer keeps the low 32
// bits and extends their sign, so 2147483647 + 1 gives -2147483648; Int64 wraps at 64 bits.
qint64 wrap(Kind k, quint64 v)
{
    return k == Kind::Integer ? qint64(qint32(quint32(v))) : qint64(v);
}

bool compareResult(BinOp op, int c)
{
    switch (op) {
    case BinOp::Eq: case BinOp::Is: return c == 0;
    case BinOp::Ne: return c != 0;
    case BinOp::Lt: return c < 0;
    case BinOp::Gt: return c > 0;
    case BinOp::Le: return c <= 0;
    case BinOp::Ge: return c >= 0;
    default: return false;
    }
}

template<class T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

qint64 integerOp(Machine &m, Kind k, BinOp op, qint64 a, qint64 b)
{
    const quint64 ua = quint64(a), ub = quint64(b);
    switch (op) {
    case BinOp::Add: return wrap(k, ua + ub);
    case BinOp::Sub: return wrap(k, ua - ub);
    case BinOp::Mul: return wrap(k, ua * ub);
    case BinOp::IntDiv:
    case BinOp::Mod:
        if (b == 0)
            m.fault(Fault::DivideByZero, QStringLiteral("Division by zero."));
        if (b == -1) // the one quotient that overflows; the remainder is 0
            return op == BinOp::Mod ? 0 : wrap(k, 0 - ua);
        // C++ division truncates toward zero, so -7 divided by 2 is -3 and the remainder is -1.
        return wrap(k, quint64(op == BinOp::Mod ? a % b : a / b));
    default: return 0;
    }
}

// IntDiv and Mod would fall to the default and give 0, so callers send those to integerOp. A zero
// divisor raises no fault here, unlike there.
double realOp(BinOp op, double a, double b)
{
    switch (op) {
    case BinOp::Add: return a + b;
    case BinOp::Sub: return a - b;
    case BinOp::Mul: return a * b;
    case BinOp::Div: return a / b;
    case BinOp::Pow: return std::pow(a, b);
    default: return 0;
    }
}

bool isIntKind(Kind k) { return k == Kind::Integer || k == Kind::Int64; }

} // namespace

void checkTextLength(Machine &m, qsizetype length)
{
    if (length > kMaxTextLength)
        m.fault(Fault::Runtime, QStringLiteral("A text grew beyond %1 characters.").arg(kMaxTextLength));
}

qint64 IntArithNode::evalInt(Exec &x) const
{
    const qint64 a = left->evalInt(x);
    const qint64 b = right->evalInt(x);
    return integerOp(x.m, type.kind, op, a, b);
}

Value IntArithNode::eval(Exec &x) const
{
    const qint64 v = evalInt(x);
    return type.kind == Kind::Int64 ? Value::int64(v) : Value::integer(v);
}

double RealArithNode::evalReal(Exec &x) const
{
    const double a = left->evalReal(x);
    const double b = right->evalReal(x);
    const double r = realOp(op, a, b);
    // A Single is computed as a Double and rounded at the end: 16777216 + 1 gives 16777217, which
    // float rounds to 16777216.
    return type.kind == Kind::Single ? double(float(r)) : r;
}

Value RealArithNode::eval(Exec &x) const
{
    const double v = evalReal(x);
    return type.kind == Kind::Single ? Value::single(v) : Value::real(v);
}

QString ConcatNode::evalString(Exec &x) const
{
    QString a = left->evalString(x);
    const QString b = right->evalString(x);
    checkTextLength(x.m, a.size() + b.size());
    a += b;
    return a;
}

CompareNode::CompareNode(BinOp o, CompareKind k, ExprN l, ExprN r)
    : BinaryNode(o, std::move(l), std::move(r), SType::of(Kind::Boolean)), kind(k)
{
}

bool CompareNode::evalBool(Exec &x) const
{
    int c = 0;
    switch (kind) {
    case CompareKind::Int: c = threeWay(left->evalInt(x), right->evalInt(x)); break;
    case CompareKind::Real: {
        const double a = left->evalReal(x), b = right->evalReal(x);
        // threeWay returns 0 when neither side is less, so a NaN would look equal to everything.
        // Here it makes Ne true and the other comparisons false.
        if (std::isnan(a) || std::isnan(b))
            return op == BinOp::Ne;
        c = threeWay(a, b);
        break;
    }
    case CompareKind::String:
        c = left->evalString(x).compare(right->evalString(x), Qt::CaseInsensitive);
        break;
    case CompareKind::Bool: c = threeWay(int(left->evalBool(x)), int(right->evalBool(x))); break;
    case CompareKind::Color: c = threeWay(toColorValue(left->eval(x)), toColorValue(right->eval(x))); break;
    case CompareKind::Reference: {
        // Both Values stay alive during the test, so two temporary objects can't share an address.
        // References have no order: 1 just means different, and two null references are equal.
        const Value a = left->eval(x), b = right->eval(x);
        c = a.ref == b.ref ? 0 : 1;
        break;
    }
    }
    return compareResult(op, c);
}

bool LogicNode::evalBool(Exec &x) const
{
    switch (op) {
    case BinOp::And: return left->evalBool(x) && right->evalBool(x);
    case BinOp::Or: return left->evalBool(x) || right->evalBool(x);
    default: return left->evalBool(x) != right->evalBool(x);
    }
}

int compareValues(const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber()) {
        // Integers are compared exactly. As Doubles, 9007199254740993 and 9007199254740992 would
        // be equal.
        if (isIntKind(a.kind) && isIntKind(b.kind))
            return threeWay(a.i, b.i);
        return threeWay(toReal(a), toReal(b));
    }
    // One text is enough to compare both sides as texts, where "10" sorts before "9". This
    // precedes the nil test, so nil against a text goes through toText.
    if (a.kind == Kind::String || b.kind == Kind::String) {
        if (a.isHeapKind() || b.isHeapKind())
            return 1;
        return toText(a).compare(toText(b), Qt::CaseInsensitive);
    }
    if (a.isNil() || b.isNil())
        return a.isNil() && b.isNil() ? 0 : 1;
    if (a.isHeapKind() || b.isHeapKind())
        return a.ref == b.ref ? 0 : 1;
    return threeWay(toReal(a), toReal(b));
}

Value VariantOpNode::eval(Exec &x) const
{
    const Value a = left->eval(x);
    const Value b = right->eval(x);
    switch (op) {
    case BinOp::Eq: case BinOp::Ne: case BinOp::Lt: case BinOp::Gt: case BinOp::Le: case BinOp::Ge:
    case BinOp::Is:
        return Value::boolean(compareResult(op, compareValues(a, b)));
    // Both operands have been evaluated above, so unlike in LogicNode the right one always runs.
    case BinOp::And: return Value::boolean(toBool(a) && toBool(b));
    case BinOp::Or: return Value::boolean(toBool(a) || toBool(b));
    case BinOp::Xor: return Value::boolean(toBool(a) != toBool(b));
    default: break;
    }
    if (a.isHeapKind() || b.isHeapKind() || a.kind == Kind::Nil || b.kind == Kind::Nil) {
        if (!(op == BinOp::Add && (a.kind == Kind::String || b.kind == Kind::String)))
            x.m.fault(Fault::TypeMismatch, QStringLiteral("This operator cannot be used with these values."));
    }
    // Two texts are joined, so "1" + "2" is "12". A text with a number passes on to the real
    // arithmetic at the end.
    if (op == BinOp::Add && a.kind == Kind::String && b.kind == Kind::String) {
        checkTextLength(x.m, a.s.size() + b.s.size());
        return Value::string(a.s + b.s);
    }
    if (op == BinOp::Concat) {
        const QString s = toText(a) + toText(b);
        checkTextLength(x.m, s.size());
        return Value::string(s);
    }
    const bool ints = isIntKind(a.kind) && isIntKind(b.kind);
    // An Int64 on either side widens the result; two Integers still wrap at 32 bits. Div and Pow
    // are left out so that 7 / 2 gives 3.5.
    if (ints && op != BinOp::Div && op != BinOp::Pow) {
        const Kind k = a.kind == Kind::Int64 || b.kind == Kind::Int64 ? Kind::Int64 : Kind::Integer;
        const qint64 v = integerOp(x.m, k, op, a.i, b.i);
        return k == Kind::Int64 ? Value::int64(v) : Value::integer(v);
    }
    if (op == BinOp::IntDiv || op == BinOp::Mod)
        return Value::int64(integerOp(x.m, Kind::Int64, op, toInteger(a), toInteger(b)));
    return Value::real(realOp(op, toReal(a), toReal(b)));
}

Value NegateNode::eval(Exec &x) const
{
    if (type.kind == Kind::Integer)
        return Value::integer(evalInt(x));
    if (type.kind == Kind::Int64)
        return Value::int64(evalInt(x));
    if (type.kind == Kind::Variant) {
        const Value v = child->eval(x);
        // The value keeps its own kind, so a Variant Integer stays an Integer, and negating
        // -2147483648 wraps back to itself.
        if (v.kind == Kind::Integer || v.kind == Kind::Int64) {
            Value r = v;
            r.i = wrap(v.kind, 0 - quint64(v.i));
            return r;
        }
        if (!v.isNumber() && v.kind != Kind::String)
            x.m.fault(Fault::TypeMismatch, QStringLiteral("Only numbers can be negated."));
        return Value::real(-toReal(v));
    }
    const double d = evalReal(x);
    return type.kind == Kind::Single ? Value::single(d) : Value::real(d);
}

qint64 NegateNode::evalInt(Exec &x) const
{
    return wrap(type.kind, 0 - quint64(child->evalInt(x)));
}

bool IsANode::evalBool(Exec &x) const
{
    // v keeps the object alive while its class is read. A null reference or an object that is no
    // InstanceObj fails the cast and gives False.
    const Value v = child->eval(x);
    auto *obj = dynamic_cast<InstanceObj *>(v.ref.get());
    return obj && inheritsFrom(obj->cls.get(), cls);
}

} // namespace rbs
