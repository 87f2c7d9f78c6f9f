#pragma once
// Calls: script functions and methods, host methods, built-in functions,
// object creation and array literals.
#include "scripting/engine/host_context.h"
#include "scripting/engine/nodes.h"
#include "scripting/engine/symbols.h"

namespace rbs {

// The arguments of a call to a script function, one per parameter after
// defaults were filled in; a ParamArray's arguments are packed at run time.
struct CallArgs {
    std::vector<ExprN> args;
    std::vector<bool> byRef;      // per fixed argument: written back after the call
    int fixedCount = 0;           // arguments before the ParamArray
    bool hasParamArray = false;
    SType paramArrayElement;

    void fill(Exec &x, std::vector<Value> &frame) const;
    void writeBack(Exec &x, std::vector<Value> &frame) const;
};

enum class Dispatch { Static, Virtual };

struct ScriptCallNode : ExprNode {
    const FunctionSym *fn;
    CallArgs call;
    ExprN receiver; // the object of a method call; null calls on Me (or a plain function)
    Dispatch dispatch = Dispatch::Static;
    ScriptCallNode(const FunctionSym *f, CallArgs a) : fn(f), call(std::move(a)) { type = f->result; }
    Value eval(Exec &x) const override;
};

struct NewObjectNode : ExprNode {
    const ClassSym *cls;
    const FunctionSym *constructor; // may be null
    CallArgs call;
    NewObjectNode(const ClassSym *c, const FunctionSym *ctor, CallArgs a);
    Value eval(Exec &x) const override;
};

struct NewDateNode : ExprNode {
    NewDateNode() { type = SType::of(Kind::Date); }
    Value eval(Exec &x) const override;
};

struct HostCallNode : ExprNode {
    const HostMethod *method;
    std::vector<ExprN> args; // one per declared parameter, ParamArray excluded
    std::vector<ExprN> rest; // the ParamArray's texts
    HostCallNode(const HostMethod *m, std::vector<ExprN> a, std::vector<ExprN> r, const SType &result);
    Value eval(Exec &x) const override;
};

using BuiltinFn = Value (*)(Machine &m, std::vector<Value> &args);

struct BuiltinCallNode : ExprNode {
    BuiltinFn fn;
    std::vector<ExprN> args;
    BuiltinCallNode(BuiltinFn f, std::vector<ExprN> a, const SType &result) : fn(f), args(std::move(a)) { type = result; }
    Value eval(Exec &x) const override;
};

struct ArrayLiteralNode : ExprNode {
    std::vector<ExprN> items;
    ArrayLiteralNode(std::vector<ExprN> i, const SType &arrayType) : items(std::move(i)) { type = arrayType; }
    Value eval(Exec &x) const override;
};

// The host type that a script type stands for, and back.
SType hostTypeToStatic(Type t);

} // namespace rbs
