#pragma once
// Statement nodes of the executable tree.
#include "scripting/engine/nodes.h"

namespace rbs {

struct ExprStmtNode : StmtNode {
    ExprN expr;
    explicit ExprStmtNode(ExprN e) : expr(std::move(e)) {}
    Flow exec(Exec &x) const override;
};

struct AssignNode : StmtNode {
    ExprN target; // an LValueNode
    ExprN value;  // already of the target's type
    bool integral;
    AssignNode(ExprN t, ExprN v);
    Flow exec(Exec &x) const override;
};

// "s = s + a + b" for a String local s: the parts are appended to s in
// place, so a loop of appends takes linear time, not quadratic. Another
// variable that shares the old text keeps it (the append copies then).
struct AppendNode : StmtNode {
    int slot;
    ExprN value;                           // the whole concatenation, owning the parts
    std::vector<const ExprNode *> parts;   // what follows s, in order
    // The append for that assignment, or nil when it is not of this form.
    static std::unique_ptr<AppendNode> match(const ExprN &target, ExprN &value);
    Flow exec(Exec &x) const override;
};

// Dim: gives the variable its first value (an initializer, a new array or
// the type's default) each time the statement runs.
struct DimNode : StmtNode {
    int slot;
    SType type;
    ExprN init;
    std::vector<ExprN> bounds; // a sized array
    Flow exec(Exec &x) const override;
};

struct IfNode : StmtNode {
    std::vector<std::pair<ExprN, std::unique_ptr<BlockNode>>> branches;
    std::unique_ptr<BlockNode> elseBlock; // may be null
    Flow exec(Exec &x) const override;
};

// The subject is stored in a hidden local; each Case item was compiled into a
// Boolean test of that local.
struct SelectNode : StmtNode {
    int subjectSlot;
    ExprN subject;
    struct Clause {
        std::vector<ExprN> tests; // empty: Case Else
        std::unique_ptr<BlockNode> body;
    };
    std::vector<Clause> clauses;
    Flow exec(Exec &x) const override;
};

struct ForNode : StmtNode {
    ExprN variable; // an LValueNode of a numeric type
    ExprN from, to, step;
    bool downTo = false;
    std::unique_ptr<BlockNode> body;
    Flow exec(Exec &x) const override;

private:
    template<class Number, class Read, class Limit, class Advance>
    Flow count(Exec &x, Number stepValue, Read read, Limit limit, Advance advance) const;
};

struct ForEachNode : StmtNode {
    ExprN variable; // an LValueNode
    ExprN array;
    bool convert = false; // the element type differs from the variable's
    std::unique_ptr<BlockNode> body;
    Flow exec(Exec &x) const override;
};

struct WhileNode : StmtNode {
    ExprN condition;
    std::unique_ptr<BlockNode> body;
    Flow exec(Exec &x) const override;
};

struct DoNode : StmtNode {
    ExprN untilBefore, untilAfter;
    std::unique_ptr<BlockNode> body;
    Flow exec(Exec &x) const override;
};

// Exit, Continue and Exit Sub / Function: a fixed flow.
struct JumpNode : StmtNode {
    Flow flow;
    explicit JumpNode(Flow f) : flow(f) {}
    Flow exec(Exec &) const override { return flow; }
};

struct ReturnNode : StmtNode {
    ExprN value;
    int resultSlot = -1;
    Flow exec(Exec &x) const override;
};

struct TryNode : StmtNode {
    std::unique_ptr<BlockNode> body;
    struct Catch {
        const ClassSym *cls = nullptr; // null catches every exception
        int slot = -1;                  // the named variable, or -1
        std::unique_ptr<BlockNode> body;
    };
    std::vector<Catch> catches;
    std::unique_ptr<BlockNode> finallyBlock; // may be null
    Flow exec(Exec &x) const override;

private:
    void runFinallyAndRethrow(Exec &x) const;
};

struct RaiseNode : StmtNode {
    ExprN exception;
    Flow exec(Exec &x) const override;
};

struct PrintNode : StmtNode {
    ExprN text; // may be null
    Flow exec(Exec &x) const override;
};

struct RedimNode : StmtNode {
    ExprN array; // an LValueNode of an array type
    std::vector<ExprN> bounds;
    Flow exec(Exec &x) const override;
};

} // namespace rbs
