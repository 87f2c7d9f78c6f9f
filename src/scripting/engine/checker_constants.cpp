// Constants: folded while checking, so that a constant costs nothing at run
// time. A constant may name other constants, in any order; a cycle is
// reported instead of recursing.
#include "scripting/engine/checker.h"

#include <cmath>

namespace rbs {

namespace {

bool isInt(const SType &t) { return t.isIntegral(); }

bool isRealValue(const Value &v) { return v.kind == Kind::Single || v.kind == Kind::Double; }

// The folding code works on the 64-bit payload whatever the type, so the result is labelled here
// with the kind that the type asks for.
Value intValue(const SType &t, qint64 v)
{
    return t.kind == Kind::Int64 ? Value::int64(v) : Value::integer(v);
}

} // namespace

// Reads the payload by the kind of v: v.d for a real, v.i for anything else. A numeric target
// therefore needs a numeric v. Callers see to that first, constantOf through conversionCost and
// coerce by testing that both types are numeric.
Value Checker::convertConstant(const Value &v, const SType &target)
{
    // A constant declared as Variant keeps the value's own kind: its type says Variant while the
    // value stays, for example, an Integer.
    if (target.isArray() || target.isVariant() || target.isError())
        return v;
    switch (target.kind) {
    // A real constant converts as the running script converts a real.
    case Kind::Integer: return Value::integer(isRealValue(v) ? truncateToInteger(v.d) : v.i);
    case Kind::Int64: return Value::int64(isRealValue(v) ? truncateToInteger(v.d) : v.i);
    case Kind::Single: return Value::single(toReal(v));
    case Kind::Double: return Value::real(toReal(v));
    default: return v;
    }
}

// The state field makes each declaration fold at most once: 1 while it is being folded, 2 when
// type and value are ready, 3 when it failed. Take A = B + 1 and B = A. A enters state 1 and folds
// B, B enters state 1 and folds A again, and that second visit finds state 1, reports the cycle
// and sets A to 3.
bool Checker::globalConstant(GlobalConst &c)
{
    if (c.state == 2)
        return true;
    if (c.state == 3)
        return false;
    if (c.state == 1) {
        error(c.decl->line, ErrConstNeedsConstant, QStringLiteral("Constant \"%1\" is defined in terms of itself.").arg(c.decl->names[0].name));
        c.state = 3;
        return false;
    }
    // Has to be set before the fold, because foldConstant can come back to this same constant
    // through a name.
    c.state = 1;
    const bool ok = constantOf(*c.decl, c.type, c.value);
    // A cycle found during the fold has already moved the state to 3, and that verdict must not be
    // overwritten.
    if (c.state == 1)
        c.state = ok ? 2 : 3;
    return c.state == 2;
}

// Serves both global constants and Const statements inside code. Without a declared type the
// constant takes the type of its value.
bool Checker::constantOf(const Stmt &decl, SType &type, Value &value)
{
    if (!foldConstant(*decl.value, value, type)) {
        // Error in type means the fold ended on a constant whose own failure has been reported, so
        // no second message is added.
        if (!type.isError())
            error(decl.line, ErrConstNeedsConstant, QStringLiteral("A constant must be given a constant value."));
        return false;
    }
    if (decl.type.isSet()) {
        const SType declared = resolveType(decl.type);
        if (declared.isError())
            return false;
        // Arrays are refused separately, since convertConstant would hand the value back unchanged
        // and the constant would claim an array type without holding an array.
        if (conversionCost(type, declared) < 0 || declared.isArray()) {
            error(decl.line, ErrIncompatibleAssign, QStringLiteral("The value does not fit type %1.").arg(declared.name()));
            return false;
        }
        value = convertConstant(value, declared);
        type = declared;
    }
    return true;
}

// Folds depth first and returns false for whatever cannot be computed while checking, such as
// calls, New and Nil. The outputs count only when it returns true, except that type may be set to
// Error for a failed global constant.
bool Checker::foldConstant(const Expr &e, Value &value, SType &type)
{
    switch (e.kind) {
    case ExprKind::IntLit:
        // The round trip through 32 bits shows whether the literal fits: 2147483647 survives and
        // is an Integer, 2147483648 does not and becomes an Int64.
        type = SType::of(e.intValue == qint64(qint32(e.intValue)) ? Kind::Integer : Kind::Int64);
        value = intValue(type, e.intValue);
        return true;
    case ExprKind::RealLit: type = SType::of(Kind::Double); value = Value::real(e.realValue); return true;
    case ExprKind::StringLit: type = SType::of(Kind::String); value = Value::string(e.text); return true;
    case ExprKind::BoolLit: type = SType::of(Kind::Boolean); value = Value::boolean(e.intValue != 0); return true;
    case ExprKind::ColorLit: type = SType::of(Kind::Color); value = Value::color(quint32(e.intValue)); return true;
    case ExprKind::Name: {
        if (Local *l = findLocal(e.name)) {
            // A variable hides outer constants of the same name, so the search stops here instead
            // of going on to the class or the globals.
            if (!l->isConst)
                return false;
            type = l->type;
            value = l->value;
            return true;
        }
        if (const auto *c = findClassConstant(mClass, e.name)) {
            type = c->first;
            value = c->second;
            return true;
        }
        auto it = mConsts.find(foldName(e.name));
        if (it == mConsts.end())
            return false;
        if (!globalConstant(it.value())) {
            type = SType::of(Kind::Error); // already reported
            return false;
        }
        type = it->type;
        value = it->value;
        return true;
    }
    case ExprKind::Unary: {
        if (!foldConstant(*e.left, value, type))
            return false;
        if (e.op == Tok::Not && type.isScalar(Kind::Boolean)) {
            value.b = !value.b;
            return true;
        }
        if (e.op == Tok::Plus && type.isNumeric())
            return true;
        if (e.op == Tok::Minus && isInt(type)) {
            // Negated as unsigned because signed overflow is undefined in C++; the smallest 64-bit
            // number simply comes back as itself.
            value = intValue(type, qint64(0 - quint64(value.i)));
            return true;
        }
        if (e.op == Tok::Minus && type.isReal()) {
            value.d = -value.d;
            return true;
        }
        return false;
    }
    case ExprKind::Binary: {
        Value a, b;
        SType ta, tb;
        if (!foldConstant(*e.left, a, ta) || !foldConstant(*e.right, b, tb))
            return false;
        return foldBinary(e.op, a, ta, b, tb, value, type);
    }
    default:
        return false;
    }
}

// Handles joined strings, Boolean logic and arithmetic. Comparisons are not folded and return
// false, which constantOf turns into an error.
bool Checker::foldBinary(Tok op, Value a, SType ta, Value b, SType tb, Value &value, SType &type)
{
    if (ta.isScalar(Kind::String) && tb.isScalar(Kind::String) && op == Tok::Plus) {
        type = ta;
        value = Value::string(a.s + b.s);
        return true;
    }
    if (ta.isScalar(Kind::Boolean) && tb.isScalar(Kind::Boolean) && (op == Tok::And || op == Tok::Or || op == Tok::Xor)) {
        type = ta;
        value = Value::boolean(op == Tok::And ? a.b && b.b : op == Tok::Or ? a.b || b.b : a.b != b.b);
        return true;
    }
    if (!ta.isNumeric() || !tb.isNumeric())
        return false;
    const SType common = numericResult(ta, tb);
    if (isInt(common) && (op == Tok::Plus || op == Tok::Minus || op == Tok::Star || op == Tok::Backslash || op == Tok::Mod)) {
        const quint64 x = quint64(a.i), y = quint64(b.i);
        // A zero divisor has no result, and the smallest 64-bit number divided by -1 does not fit
        // in 64 bits.
        if ((op == Tok::Backslash || op == Tok::Mod) && (b.i == 0 || b.i == -1))
            return false;
        const quint64 r = op == Tok::Plus ? x + y : op == Tok::Minus ? x - y : op == Tok::Star ? x * y
                        : quint64(op == Tok::Mod ? a.i % b.i : a.i / b.i);
        type = common;
        value = intValue(common, qint64(r));
        return true;
    }
    const double x = toReal(a), y = toReal(b);
    // Division and powers give a Double even for two integers, so 7 / 2 is 3.5.
    type = op == Tok::Slash || op == Tok::Caret ? SType::of(Kind::Double) : common;
    switch (op) {
    case Tok::Plus: value = Value::real(x + y); break;
    case Tok::Minus: value = Value::real(x - y); break;
    case Tok::Star: value = Value::real(x * y); break;
    case Tok::Slash: value = Value::real(x / y); break;
    case Tok::Caret: value = Value::real(std::pow(x, y)); break;
    default: return false;
    }
    // The arithmetic ran in double precision; this brings the result back to the common type, for
    // example Single.
    value = convertConstant(value, type);
    return true;
}

} // namespace rbs
