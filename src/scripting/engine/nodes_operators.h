#pragma once
// Operator nodes, one class per operand category so that each evaluates its
// operands through the typed path.
#include "scripting/engine/nodes.h"

namespace rbs {

enum class BinOp { Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Xor, Is };

struct BinaryNode : ExprNode {
    BinOp op;
    ExprN left, right;
    BinaryNode(BinOp o, ExprN l, ExprN r, const SType &t) : op(o), left(std::move(l)), right(std::move(r)) { type = t; }
};

// Integer and Int64 arithmetic; Integer results wrap to 32 bits.
struct IntArithNode : BinaryNode {
    using BinaryNode::BinaryNode;
    Value eval(Exec &x) const override;
    qint64 evalInt(Exec &x) const override;
};

// Single and Double arithmetic, "/" and "^".
struct RealArithNode : BinaryNode {
    using BinaryNode::BinaryNode;
    Value eval(Exec &x) const override;
    double evalReal(Exec &x) const override;
};

struct ConcatNode : BinaryNode {
    using BinaryNode::BinaryNode;
    Value eval(Exec &x) const override { return Value::string(evalString(x)); }
    QString evalString(Exec &x) const override;
};

// Comparisons of two operands of one category; strings ignore letter case.
enum class CompareKind { Int, Real, String, Bool, Color, Reference };

struct CompareNode : BinaryNode {
    CompareKind kind;
    CompareNode(BinOp o, CompareKind k, ExprN l, ExprN r);
    Value eval(Exec &x) const override { return Value::boolean(evalBool(x)); }
    bool evalBool(Exec &x) const override;
};

// And and Or stop as soon as the result is known.
struct LogicNode : BinaryNode {
    LogicNode(BinOp o, ExprN l, ExprN r) : BinaryNode(o, std::move(l), std::move(r), SType::of(Kind::Boolean)) {}
    Value eval(Exec &x) const override { return Value::boolean(evalBool(x)); }
    bool evalBool(Exec &x) const override;
};

// Any operator with a Variant operand: decided by the values' kinds.
struct VariantOpNode : BinaryNode {
    using BinaryNode::BinaryNode;
    Value eval(Exec &x) const override;
};

struct NegateNode : ExprNode {
    ExprN child;
    NegateNode(ExprN c) : child(std::move(c)) { type = child->type; }
    Value eval(Exec &x) const override;
    qint64 evalInt(Exec &x) const override;
    double evalReal(Exec &x) const override { return -child->evalReal(x); }
};

struct NotNode : ExprNode {
    ExprN child;
    NotNode(ExprN c) : child(std::move(c)) { type = SType::of(Kind::Boolean); }
    Value eval(Exec &x) const override { return Value::boolean(evalBool(x)); }
    bool evalBool(Exec &x) const override { return !child->evalBool(x); }
};

struct IsANode : ExprNode {
    ExprN child;
    const ClassSym *cls;
    IsANode(ExprN c, const ClassSym *k) : child(std::move(c)), cls(k) { type = SType::of(Kind::Boolean); }
    Value eval(Exec &x) const override { return Value::boolean(evalBool(x)); }
    bool evalBool(Exec &x) const override;
};

// Texts longer than this end the run instead of exhausting memory.
constexpr qsizetype kMaxTextLength = 16 * 1024 * 1024;
void checkTextLength(Machine &m, qsizetype length);

// The comparison of two values of any kinds, as Variants compare: numbers by
// value, texts ignoring case, objects by identity. Returns <0, 0 or >0.
int compareValues(const Value &a, const Value &b);

} // namespace rbs
