#pragma once
// Arrays: creation with a size cap, the array methods and UBound.
#include "scripting/engine/nodes.h"

namespace rbs {

// An array larger than this ends the run instead of exhausting memory.
constexpr qint64 kMaxArrayElements = 4 * 1024 * 1024;

void checkArraySize(Machine &m, const std::vector<qint64> &upperBounds);
std::shared_ptr<ArrayObj> makeArray(Machine &m, const SType &element, const std::vector<qint64> &upperBounds);

// A new array of the given upper bounds (field defaults, Dim of a sized array).
struct NewArrayNode : ExprNode {
    std::vector<ExprN> bounds;
    NewArrayNode(const SType &arrayType, std::vector<ExprN> b) : bounds(std::move(b)) { type = arrayType; }
    Value eval(Exec &x) const override;
};

enum class ArrayOp { Append, Insert, Remove, IndexOf, Pop, Sort, Shuffle };

struct ArrayMethodNode : ExprNode {
    ArrayOp op;
    ExprN array;
    std::vector<ExprN> args;
    ArrayMethodNode(ArrayOp o, ExprN a, std::vector<ExprN> args, const SType &result);
    Value eval(Exec &x) const override;
};

struct ArrayBoundNode : ExprNode {
    ExprN array;
    ExprN dimension; // may be null: the first
    ArrayBoundNode(ExprN a, ExprN d) : array(std::move(a)), dimension(std::move(d)) { type = SType::of(Kind::Integer); }
    Value eval(Exec &x) const override { return Value::integer(evalInt(x)); }
    qint64 evalInt(Exec &x) const override;
};

} // namespace rbs
