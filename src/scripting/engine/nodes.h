#pragma once
// The executable tree: what the checker builds and the evaluator walks.
// Every expression node knows its static type; a parent asks a child for the
// typed result that matches the child's type (evalInt for Integer and Int64,
// evalReal for Single and Double, evalBool, evalString) and never anything
// else, so hot paths run without boxing. Conversions are nodes of their own.
#include "scripting/engine/types.h"
#include "scripting/engine/values.h"

#include <memory>
#include <vector>

namespace rbs {

class Machine;
struct InstanceObj;

// One activation: the machine, the frame's locals and the object of a method.
struct Exec {
    Machine &m;
    Value *locals;
    InstanceObj *self;
};

struct ExprNode {
    SType type;
    int line = 0;

    virtual ~ExprNode() = default;
    virtual Value eval(Exec &x) const = 0;
    virtual qint64 evalInt(Exec &x) const { return toInteger(eval(x)); }
    virtual double evalReal(Exec &x) const { return toReal(eval(x)); }
    virtual bool evalBool(Exec &x) const { return toBool(eval(x)); }
    virtual QString evalString(Exec &x) const { return toText(eval(x)); }
    // A literal or folded constant: its value is known before the run.
    virtual bool isConstant() const { return false; }
};
using ExprN = std::unique_ptr<ExprNode>;

// A place that can be read and written: variable, field, array element.
struct LValueNode : ExprNode {
    virtual void store(Exec &x, Value v) const = 0;
    // Integer and Int64 places: stores without boxing.
    virtual void storeInt(Exec &x, qint64 v) const
    {
        store(x, type.kind == Kind::Int64 ? Value::int64(v) : Value::integer(v));
    }
};
using LValueN = std::unique_ptr<LValueNode>;

// True when the expression is a place an assignment or a ByRef argument can write.
inline bool isPlace(const ExprNode *e)
{
    return dynamic_cast<const LValueNode *>(e) != nullptr;
}

// How a statement ended: normally, by Return, or by Exit / Continue of a loop.
enum class Flow : quint8 {
    Normal, Return,
    ExitFor, ExitWhile, ExitDo, ExitLoop,
    ContinueFor, ContinueWhile, ContinueDo, ContinueLoop,
};

struct StmtNode {
    int line = 0;
    virtual ~StmtNode() = default;
    virtual Flow exec(Exec &x) const = 0;
};
using StmtN = std::unique_ptr<StmtNode>;

struct BlockNode : StmtNode {
    std::vector<StmtN> stmts;
    Flow exec(Exec &x) const override;
};

} // namespace rbs
