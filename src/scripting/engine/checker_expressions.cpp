// Expressions: names, members, operators and conversions.
#include "scripting/engine/checker.h"

#include "scripting/engine/nodes_calls.h"
#include "scripting/engine/nodes_operators.h"
#include "scripting/engine/nodes_values.h"

namespace rbs {

namespace {

// A token outside the table comes out as BinOp::Is, so the caller must pass a binary operator.
BinOp binOpOf(Tok op)
{
    switch (op) {
    case Tok::Plus: return BinOp::Add;
    case Tok::Minus: return BinOp::Sub;
    case Tok::Star: return BinOp::Mul;
    case Tok::Slash: return BinOp::Div;
    case Tok::Backslash: return BinOp::IntDiv;
    case Tok::Mod: return BinOp::Mod;
    case Tok::Caret: return BinOp::Pow;
    case Tok::Eq: return BinOp::Eq;
    case Tok::Ne: return BinOp::Ne;
    case Tok::Lt: return BinOp::Lt;
    case Tok::Gt: return BinOp::Gt;
    case Tok::Le: return BinOp::Le;
    case Tok::Ge: return BinOp::Ge;
    case Tok::And: return BinOp::And;
    case Tok::Or: return BinOp::Or;
    case Tok::Xor: return BinOp::Xor;
    default: return BinOp::Is;
    }
}

bool isComparison(Tok op)
{
    return op == Tok::Eq || op == Tok::Ne || op == Tok::Lt || op == Tok::Gt || op == Tok::Le || op == Tok::Ge;
}

// Decides whether comparing two references makes sense. Nil goes with anything, arrays need the
// very same type, and of two classes one must inherit from the other, as otherwise no object could
// belong to both.
bool related(const SType &a, const SType &b)
{
    if (a.kind == Kind::Nil || b.kind == Kind::Nil)
        return true;
    if (a.isArray() || b.isArray())
        return a == b;
    if (a.kind == Kind::Object && b.kind == Kind::Object)
        return inheritsFrom(a.cls, b.cls) || inheritsFrom(b.cls, a.cls);
    return a.kind == b.kind;
}

} // namespace

// Stands in for an expression that could not be checked. Code that receives it tests
// type.isError() and stays quiet, so one mistake does not set off a chain of messages. The node
// reports nothing itself.
ExprN Checker::errorNode(int line)
{
    auto n = std::make_unique<ConstNode>(SType::of(Kind::Error), Value());
    n->line = line;
    return n;
}

// The result answers isConstant(), after which coerce and checkUnary cast it to ConstNode and go
// on computing while checking.
ExprN Checker::constant(const SType &t, const Value &v, int line)
{
    auto n = std::make_unique<ConstNode>(t, v);
    n->line = line;
    return n;
}

// Turns a syntax expression into a typed node and never returns null, so callers read the type at
// once. A method without a result is refused here; call statements go straight to checkCall
// instead, which is how they may use such a method.
ExprN Checker::checkExpr(const Expr &e)
{
    ExprN n;
    switch (e.kind) {
    case ExprKind::IntLit:
        // Uses the same 32-bit test as foldConstant, so a literal has the same type in a Const as
        // in any other expression.
        return constant(SType::of(e.intValue == qint64(qint32(e.intValue)) ? Kind::Integer : Kind::Int64),
                        e.intValue == qint64(qint32(e.intValue)) ? Value::integer(e.intValue) : Value::int64(e.intValue), e.line);
    case ExprKind::RealLit: return constant(SType::of(Kind::Double), Value::real(e.realValue), e.line);
    case ExprKind::StringLit: return constant(SType::of(Kind::String), Value::string(e.text), e.line);
    case ExprKind::BoolLit: return constant(SType::of(Kind::Boolean), Value::boolean(e.intValue != 0), e.line);
    case ExprKind::ColorLit: return constant(SType::of(Kind::Color), Value::color(quint32(e.intValue)), e.line);
    case ExprKind::NilLit: return constant(SType::of(Kind::Nil), Value(), e.line);
    case ExprKind::Name: n = checkName(e); break;
    case ExprKind::Me: case ExprKind::Self: n = checkMeOrSelf(e); break;
    case ExprKind::Super:
        // Only a bare Super gets here: checkMember looks for Super on its left before checking
        // that side, and a call passes its left side to checkCall unchecked.
        error(e.line, mClass ? ErrSyntax : ErrSuperOutsideClass, QStringLiteral("\"Super\" must be followed by a method."));
        return errorNode(e.line);
    case ExprKind::Member: n = checkMember(e); break;
    case ExprKind::Call: n = checkCall(*e.left, checkArgs(e.args), e.line, CallUse::Value, true); break;
    case ExprKind::Unary: n = checkUnary(e); break;
    case ExprKind::Binary: n = checkBinary(e); break;
    case ExprKind::New: n = checkNew(e); break;
    case ExprKind::IsA: n = checkIsA(e); break;
    }
    if (!n)
        return errorNode(e.line);
    if (n->type.kind == Kind::Void) {
        error(e.line, ErrNoReturnValue, QStringLiteral("This method does not return a value."));
        return errorNode(e.line);
    }
    // A node that already carries a line keeps it, so later messages point at the inner
    // expression.
    if (n->line == 0)
        n->line = e.line;
    return n;
}

// Me and Self give the same node. Its type is the class being checked, so members are looked up
// from there even when the object belongs to a derived class at run time.
ExprN Checker::checkMeOrSelf(const Expr &e)
{
    if (!mClass) {
        if (e.kind == ExprKind::Me)
            error(e.line, ErrMeOutsideClass, QStringLiteral("\"Me\" is only known inside a class."));
        else
            error(e.line, ErrSelfOutsideClass, QStringLiteral("\"Self\" is only known inside a class."));
        return errorNode(e.line);
    }
    return std::make_unique<MeNode>(SType::object(mClass));
}

// Searches from the inside out: locals, fields, class constants, global constants. The first match
// wins, so a local hides a field of the same name. A name found nowhere is tried as a call without
// arguments, and checkCall deals with it from there.
ExprN Checker::checkName(const Expr &e)
{
    if (Local *l = findLocal(e.name)) {
        if (l->isConst)
            return constant(l->type, l->value, e.line);
        return std::make_unique<LocalNode>(l->type, l->slot);
    }
    if (mClass) {
        const ClassSym *owner = nullptr;
        if (const FieldSym *f = findField(mClass, e.name, &owner))
            return std::make_unique<SelfFieldNode>(f->type, f->index);
        if (const auto *c = findClassConstant(mClass, e.name))
            return constant(c->first, c->second, e.line);
    }
    auto it = mConsts.find(foldName(e.name));
    if (it != mConsts.end()) {
        // The failure was reported when the constant was folded, so only an error node is
        // returned.
        if (!globalConstant(it.value()))
            return errorNode(e.line);
        return constant(it->type, it->value, e.line);
    }
    return checkCall(e, {}, e.line, CallUse::Value, false);
}

// Super and class names have to be recognised before the left side is checked as an expression,
// because neither is a value. After that the type of the left side decides where the member is
// looked up.
ExprN Checker::checkMember(const Expr &e)
{
    if (e.left->kind == ExprKind::Super)
        return checkCall(e, {}, e.line, CallUse::Value, false);
    // A local or a field with the name of a class hides the class. Once the name does mean a
    // class, only its constants can be reached through it.
    if (e.left->kind == ExprKind::Name && !findLocal(e.left->name) && !(mClass && findField(mClass, e.left->name))) {
        if (const ClassSym *cls = classNamed(e.left->name)) {
            if (const auto *c = findClassConstant(cls, e.name))
                return constant(c->first, c->second, e.line);
            error(e.line, ErrUndefined, QStringLiteral("Class \"%1\" has no constant \"%2\".").arg(cls->name, e.name));
            return errorNode(e.line);
        }
    }
    ExprN object = checkExpr(*e.left);
    const SType t = object->type;
    if (t.isError())
        return object;
    const QString key = foldName(e.name);
    // Members of arrays are left to checkCall, which works from the syntax expression; the node
    // checked above served only to learn the type and is dropped.
    if (t.isArray())
        return checkCall(e, {}, e.line, CallUse::Value, false);
    if (t.kind == Kind::Object)
        return memberOfObject(std::move(object), e.name, e.line, e.left->kind == ExprKind::Me || e.left->kind == ExprKind::Self);
    if (t.kind == Kind::Date) {
        DateProp prop;
        bool writable = false;
        if (DatePropNode::lookup(e.name, prop, writable)) {
            auto node = std::make_unique<DatePropNode>(std::move(object), prop);
            // Kept on the node because checkAssign later refuses to assign to a date property that
            // is not writable.
            node->writable = writable;
            return node;
        }
    }
    if (t.kind == Kind::Color) {
        // The shift is the position of the part in a colour laid out as RRGGBB: for FF8000 a shift
        // of 8 reaches the green part, 80. The value -1 marks an unknown name and leads to the
        // error below.
        const int shift = key == u"red" ? 16 : key == u"green" ? 8 : key == u"blue" ? 0 : -1;
        if (shift >= 0)
            return std::make_unique<ColorPartNode>(std::move(object), shift);
    }
    error(e.line, ErrUndefined, QStringLiteral("%1 has no member \"%2\".").arg(t.name(), e.name));
    return errorNode(e.line);
}

ExprN Checker::checkUnary(const Expr &e)
{
    ExprN a = checkExpr(*e.left);
    const SType t = a->type;
    if (t.isError())
        return a;
    if (e.op == Tok::Not) {
        // A Variant is accepted here and gets a conversion to Boolean that runs with the script.
        if (t.isScalar(Kind::Boolean) || t.isVariant())
            return std::make_unique<NotNode>(coerce(std::move(a), SType::of(Kind::Boolean), ErrLogicNeedsBoolean));
        error(e.line, ErrLogicNeedsBoolean, QStringLiteral("\"Not\" needs a Boolean."));
        return errorNode(e.line);
    }
    if (!t.isNumeric() && !t.isVariant()) {
        error(e.line, ErrTypeMismatch, QStringLiteral("A sign needs a number, not %1.").arg(t.name()));
        return errorNode(e.line);
    }
    if (e.op == Tok::Plus)
        return a;
    // Negating at once keeps -5 a constant, so coerce can still convert it without a node that
    // works at run time.
    if (a->isConstant() && t.isNumeric()) {
        Value v = static_cast<ConstNode &>(*a).value;
        if (t.isIntegral())
            v.i = t.kind == Kind::Integer ? qint64(qint32(0 - quint32(v.i))) : qint64(0 - quint64(v.i));
        else
            v.d = -v.d;
        return constant(t, v, e.line);
    }
    return std::make_unique<NegateNode>(std::move(a));
}

// Both sides are checked before they are combined, so mistakes in either one are reported.
ExprN Checker::checkBinary(const Expr &e)
{
    ExprN a = checkExpr(*e.left);
    ExprN b = checkExpr(*e.right);
    return binary(e.op, std::move(a), std::move(b), e.line);
}

// Takes checked nodes instead of syntax, which lets checkSelect build its tests with it too. The
// order of the cases matters: errors, arrays, logic, Variants, references, numbers, then equal
// kinds. Each step relies on the earlier ones having returned for their types.
ExprN Checker::binary(Tok op, ExprN a, ExprN b, int line)
{
    const SType ta = a->type, tb = b->type;
    if (ta.isError() || tb.isError())
        return errorNode(line);
    const BinOp bop = binOpOf(op);
    const bool logic = op == Tok::And || op == Tok::Or || op == Tok::Xor;
    if (ta.isArray() || tb.isArray()) {
        // For arrays Is and = mean the same, namely whether both sides are one array; the contents
        // are not compared. Both therefore become Eq on references.
        if ((op == Tok::Is || op == Tok::Eq || op == Tok::Ne) && related(ta, tb))
            return std::make_unique<CompareNode>(op == Tok::Ne ? BinOp::Ne : BinOp::Eq, CompareKind::Reference, std::move(a), std::move(b));
        error(line, ErrWholeArrayInExpression, QStringLiteral("A whole array cannot be used in an expression."));
        return errorNode(line);
    }
    if (logic) {
        const bool ok = (ta.isScalar(Kind::Boolean) || ta.isVariant()) && (tb.isScalar(Kind::Boolean) || tb.isVariant());
        if (!ok) {
            error(line, ErrLogicNeedsBoolean, QStringLiteral("\"%1\" needs Boolean operands.").arg(tokenName(op)));
            return errorNode(line);
        }
        return std::make_unique<LogicNode>(bop, coerce(std::move(a), SType::of(Kind::Boolean), ErrLogicNeedsBoolean),
                                           coerce(std::move(b), SType::of(Kind::Boolean), ErrLogicNeedsBoolean));
    }
    const bool variant = ta.isVariant() || tb.isVariant();
    // The operator is carried into a Variant node, with both sides turned into Variants. A
    // comparison is typed Boolean so that it can serve as a condition; other results stay Variant.
    // A Variant beside an object is left for the reference case below.
    if (variant && ta.kind != Kind::Object && tb.kind != Kind::Object) {
        const SType result = isComparison(op) || op == Tok::Is ? SType::of(Kind::Boolean) : SType::of(Kind::Variant);
        return std::make_unique<VariantOpNode>(bop, coerce(std::move(a), SType::of(Kind::Variant), ErrTypeMismatch),
                                               coerce(std::move(b), SType::of(Kind::Variant), ErrTypeMismatch), result);
    }
    // When variant is still true at this point, the other side is an object, since the remaining
    // Variant pairs returned above.
    if (op == Tok::Is || ta.isReference() || tb.isReference() || variant) {
        if ((op == Tok::Is || op == Tok::Eq || op == Tok::Ne) && (ta.isReference() || ta.isVariant())
            && (tb.isReference() || tb.isVariant()) && (related(ta, tb) || variant))
            return std::make_unique<CompareNode>(op == Tok::Ne ? BinOp::Ne : BinOp::Eq, CompareKind::Reference, std::move(a), std::move(b));
        // Comparing unsuitable types counts as a mismatch, while arithmetic on references counts
        // as an operator that does not exist.
        error(line, op == Tok::Is || isComparison(op) ? ErrTypeMismatch : ErrUndefinedOperator,
              QStringLiteral("\"%1\" cannot be used with %2 and %3.").arg(tokenName(op), ta.name(), tb.name()));
        return errorNode(line);
    }
    if (ta.isNumeric() && tb.isNumeric()) {
        if (isComparison(op)) {
            // Two integers are compared as integers even when their widths differ, because going
            // through Double would lose digits of large Int64 values.
            if (ta.isIntegral() && tb.isIntegral())
                return std::make_unique<CompareNode>(bop, CompareKind::Int, std::move(a), std::move(b));
            const SType d = SType::of(Kind::Double);
            // One real side makes both Double: 3 < 3.5 compares 3.0 with 3.5. The 0 tells coerce
            // to report nothing.
            return std::make_unique<CompareNode>(bop, CompareKind::Real, coerce(std::move(a), d, 0), coerce(std::move(b), d, 0));
        }
        // These two operators work on whole numbers, so real operands are converted before
        // dividing. One Int64 operand makes the whole operation Int64.
        if (op == Tok::Backslash || op == Tok::Mod) {
            const SType t = SType::of(ta.kind == Kind::Int64 || tb.kind == Kind::Int64 ? Kind::Int64 : Kind::Integer);
            return std::make_unique<IntArithNode>(bop, coerce(std::move(a), t, 0), coerce(std::move(b), t, 0), t);
        }
        SType t = numericResult(ta, tb);
        // Only two Single operands escape the Double result; two integers do not, so 7 / 2 gives
        // 3.5.
        if (op == Tok::Slash && !(ta.kind == Kind::Single && tb.kind == Kind::Single))
            t = SType::of(Kind::Double);
        if (op == Tok::Caret)
            t = SType::of(Kind::Double);
        // With division and powers already made Double, an integral type is left only for sums,
        // differences and products.
        if (t.isIntegral())
            return std::make_unique<IntArithNode>(bop, coerce(std::move(a), t, 0), coerce(std::move(b), t, 0), t);
        return std::make_unique<RealArithNode>(bop, coerce(std::move(a), t, 0), coerce(std::move(b), t, 0), t);
    }
    if (ta.kind == tb.kind) {
        if (ta.kind == Kind::String && op == Tok::Plus)
            return std::make_unique<ConcatNode>(BinOp::Concat, std::move(a), std::move(b), ta);
        if (ta.kind == Kind::String && isComparison(op))
            return std::make_unique<CompareNode>(bop, CompareKind::String, std::move(a), std::move(b));
        if (ta.kind == Kind::Boolean && isComparison(op))
            return std::make_unique<CompareNode>(bop, CompareKind::Bool, std::move(a), std::move(b));
        // Colours have no order, so only equality and inequality are defined for them.
        if (ta.kind == Kind::Color && (op == Tok::Eq || op == Tok::Ne))
            return std::make_unique<CompareNode>(bop, CompareKind::Color, std::move(a), std::move(b));
        error(line, ErrUndefinedOperator, QStringLiteral("\"%1\" is not defined for %2.").arg(tokenName(op), ta.name()));
        return errorNode(line);
    }
    error(line, ErrTypeMismatch, QStringLiteral("\"%1\" cannot combine %2 and %3.").arg(tokenName(op), ta.name(), tb.name()));
    return errorNode(line);
}

// The arguments are checked first, so mistakes in them show even when the class turns out to be
// unknown. Date is tested before the script classes and is built by a node of its own.
ExprN Checker::checkNew(const Expr &e)
{
    std::vector<ExprN> args = checkArgs(e.args);
    if (foldName(e.name) == u"date") {
        if (!args.empty())
            error(e.line, ErrTooManyParams, QStringLiteral("\"New Date\" takes no arguments."));
        return std::make_unique<NewDateNode>();
    }
    const ClassSym *cls = classNamed(e.name);
    if (!cls) {
        // Resolving the name as a type tells a known type that has no objects, such as Integer,
        // from a name that is no type. The latter comes back as Error and gets no message here.
        const SType t = resolveType(TypeSpec{e.name, 0, e.line});
        if (!t.isError())
            error(e.line, ErrCannotNew, QStringLiteral("\"New\" cannot make a %1.").arg(t.name()));
        return errorNode(e.line);
    }
    return construct(cls, args, e.line);
}

ExprN Checker::checkIsA(const Expr &e)
{
    ExprN a = checkExpr(*e.left);
    const SType t = resolveType(e.typeName);
    if (a->type.isError() || t.isError())
        return errorNode(e.line);
    if (!t.isScalar(Kind::Object)) {
        error(e.line, ErrNoSuchClass, QStringLiteral("\"IsA\" needs a class name."));
        return errorNode(e.line);
    }
    // Nil and Variant pass: the class of a Variant's content is known only at run time. Whether
    // the two classes are related is not tested.
    if (!a->type.isScalar(Kind::Object) && !a->type.isVariant() && a->type.kind != Kind::Nil) {
        error(e.line, ErrTypeMismatch, QStringLiteral("\"IsA\" tests objects only."));
        return errorNode(e.line);
    }
    return std::make_unique<IsANode>(std::move(a), t.cls);
}

// Gives back a node of the target type, the node itself when nothing has to change, or an error
// node when no conversion exists. An errorNumber of 0 suppresses the message. Callers test the
// result's type before they rely on it.
ExprN Checker::coerce(ExprN e, const SType &target, int errorNumber)
{
    const SType from = e->type;
    // An error on either side returns the node untouched, so that a mistake reported earlier is
    // not reported again.
    if (from.isError() || target.isError() || from == target)
        return e;
    const int cost = conversionCost(from, target);
    if (cost < 0) {
        if (errorNumber != 0) {
            // A whole array where a single value is needed has its own error number, which takes
            // the place of the caller's.
            const int number = (from.isArray() && !target.isArray()) ? ErrWholeArrayInExpression : errorNumber;
            error(e->line, number, QStringLiteral("%1 cannot be used where %2 is needed.").arg(from.name(), target.name()));
        }
        return errorNode(e->line);
    }
    const int line = e->line;
    // Nil takes on the target type as an empty constant, so later code sees the type it asked for.
    if (from.kind == Kind::Nil)
        return constant(target, Value(), line);
    // Numeric constants are converted now: a Double variable that starts with 1 gets the constant
    // 1.0 and no conversion node.
    if (e->isConstant() && from.isNumeric() && target.isNumeric())
        return constant(target, convertConstant(static_cast<ConstNode &>(*e).value, target), line);
    if (target.isVariant())
        return std::make_unique<ConvertNode>(Convert::ToVariant, std::move(e), target);
    if (from.isVariant())
        return std::make_unique<ConvertNode>(Convert::FromVariant, std::move(e), target);
    if (from.isIntegral() && target.isReal())
        return std::make_unique<ConvertNode>(Convert::IntToReal, std::move(e), target);
    if (from.isReal() && target.isIntegral())
        return std::make_unique<ConvertNode>(Convert::RealToInt, std::move(e), target);
    if (from.isIntegral() && target.isIntegral())
        return std::make_unique<ConvertNode>(Convert::IntToInt, std::move(e), target);
    if (from.isReal() && target.isReal())
        return std::make_unique<ConvertNode>(Convert::RealToReal, std::move(e), target);
    return e; // an object seen as one of its base classes: same value
}

} // namespace rbs
