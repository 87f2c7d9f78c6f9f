#pragma once
// Turns the syntax tree into the executable tree: resolves every name to a
// slot, field, function, host method or built-in; checks types, inserts
// conversions and chooses overloads before anything runs. Errors carry the
// numbers of the host's error table; checking goes on after an error (an
// expression that failed has the Error type and silences what follows), so
// one compilation reports every fault it can find.
#include "scripting/engine/ast.h"
#include "scripting/engine/builtins.h"
#include "scripting/engine/diagnostics.h"
#include "scripting/engine/host_context.h"
#include "scripting/engine/nodes.h"
#include "scripting/engine/symbols.h"

#include <QHash>
#include <memory>

namespace rbs {

class Checker
{
public:
    Checker(const ScriptAst &ast, std::shared_ptr<HostContext> host, Diagnostics &diagnostics);
    std::shared_ptr<Program> check();

private:
    // ---- declarations (checker.cpp)
    void declareFaultClasses();
    ClassSym *addClass(const QString &name, const ClassSym *base, const ClassDecl *decl, int line);
    void declareClasses();
    bool resolveBase(ClassSym *cls, std::vector<ClassSym *> &visiting);
    void layoutClass(ClassSym *cls);
    void declareFunctions();
    FunctionSym *makeFunction(const MethodDecl &decl, const ClassSym *owner);
    static bool sameParameters(const FunctionSym &a, const FunctionSym &b);
    SType resolveType(const TypeSpec &spec);
    void checkBodies();
    void checkFunctionBody(FunctionSym *fn, const Block &body);
    void checkFieldDefaults(ClassSym *cls);

    // ---- constants (checker_constants.cpp)
    struct GlobalConst {
        const Stmt *decl = nullptr;
        int state = 0; // 0 new, 1 resolving, 2 done, 3 failed
        SType type;
        Value value;
    };
    bool globalConstant(GlobalConst &c);
    bool foldConstant(const Expr &e, Value &value, SType &type);
    bool foldBinary(Tok op, Value a, SType ta, Value b, SType tb, Value &value, SType &type);
    bool constantOf(const Stmt &decl, SType &type, Value &value);
    static Value convertConstant(const Value &v, const SType &target);

    // ---- names and scopes (checker.cpp)
    struct Local {
        QString key;
        SType type;
        int slot = -1;
        bool isConst = false;
        Value value;
    };
    void pushScope() { mScopeStarts.push_back(mLocals.size()); }
    void popScope();
    void clearLocals();
    Local *findLocal(const QString &name);
    Local *declareLocal(const QString &name, const SType &type, int line);
    int newSlot() { return mNextSlot++; }

    // ---- statements (checker_statements.cpp)
    std::unique_ptr<BlockNode> checkBlock(const Block &block);
    void checkStatement(const Stmt &s, BlockNode &out);
    void checkDim(const Stmt &s, BlockNode &out);
    StmtN checkAssign(const Stmt &s);
    StmtN checkCallStatement(const Stmt &s);
    StmtN checkIf(const Stmt &s);
    StmtN checkSelect(const Stmt &s);
    StmtN checkFor(const Stmt &s);
    StmtN checkForEach(const Stmt &s);
    StmtN checkLoop(const Stmt &s);
    StmtN checkJump(const Stmt &s);
    StmtN checkReturn(const Stmt &s);
    StmtN checkTry(const Stmt &s);
    StmtN checkRedim(const Stmt &s);
    ExprN loopVariable(const Stmt &s, bool &declared);
    ExprN condition(const Expr &e);
    std::unique_ptr<BlockNode> loopBody(const Block &body, Tok kind);

    // ---- expressions (checker_expressions.cpp)
    ExprN checkExpr(const Expr &e);          // must give a value
    ExprN checkName(const Expr &e);
    ExprN checkMember(const Expr &e);
    ExprN checkUnary(const Expr &e);
    ExprN checkBinary(const Expr &e);
    ExprN binary(Tok op, ExprN a, ExprN b, int line);
    ExprN checkNew(const Expr &e);
    ExprN checkIsA(const Expr &e);
    ExprN checkMeOrSelf(const Expr &e);
    ExprN coerce(ExprN e, const SType &target, int errorNumber);
    ExprN errorNode(int line);
    ExprN constant(const SType &t, const Value &v, int line);

    // ---- calls (checker_calls.cpp)
    enum class CallUse { Value, Statement, Assign };
    ExprN checkCall(const Expr &callee, std::vector<ExprN> args, int line, CallUse use, bool hadParens);
    ExprN callOnName(const Expr &callee, std::vector<ExprN> &args, int line, CallUse use, bool hadParens);
    ExprN callOnMember(const Expr &callee, std::vector<ExprN> &args, int line, CallUse use, bool hadParens);
    ExprN callArrayMethod(ExprN array, const QString &name, std::vector<ExprN> &args, int line);
    ExprN elementOf(ExprN array, std::vector<ExprN> &indices, int line);
    ExprN callFunctions(const std::vector<FunctionSym *> &fns, std::vector<ExprN> &args, int line, ExprN receiver, bool isSuper);
    ExprN callHost(const std::vector<std::unique_ptr<HostMethod>> &methods, std::vector<ExprN> &args, int line, CallUse use);
    ExprN callBuiltins(const std::vector<const BuiltinDef *> &defs, std::vector<ExprN> &args, int line);
    ExprN callSpecialBuiltin(const QString &name, std::vector<ExprN> &args, int line, bool &handled);
    ExprN construct(const ClassSym *cls, std::vector<ExprN> &args, int line);
    std::vector<ExprN> checkArgs(const std::vector<ExprPtr> &args);

    struct ParamView {
        SType type;
        bool optional = false;
        bool paramArray = false;
        bool byRef = false;
        Value defaultValue;
    };
    int pickOverload(const std::vector<std::vector<ParamView>> &candidates, const std::vector<ExprN> &args, int line);
    std::vector<ExprN> bindArgs(const std::vector<ParamView> &params, std::vector<ExprN> &args, int line);
    static std::vector<ParamView> viewOf(const FunctionSym &fn);
    static std::vector<ParamView> viewOf(const HostMethod &m);
    static std::vector<ParamView> viewOf(const BuiltinDef &d);

    // ---- members of classes (checker_members.cpp)
    const FieldSym *findField(const ClassSym *cls, const QString &name, const ClassSym **owner = nullptr) const;
    std::vector<FunctionSym *> findMethods(const ClassSym *cls, const QString &name) const;
    const std::pair<SType, Value> *findClassConstant(const ClassSym *cls, const QString &name) const;
    void checkAccess(Access access, bool isMethod, int line);
    ExprN memberOfObject(ExprN object, const QString &name, int line, bool objectIsMe);
    const ClassSym *classNamed(const QString &name) const;

    void error(int line, int number, const QString &message);

    const ScriptAst &mAst;
    std::shared_ptr<HostContext> mHost;
    Diagnostics &mDiagnostics;
    std::shared_ptr<Program> mProgram;

    QHash<QString, ClassSym *> mClasses;
    std::vector<ClassSym *> mClassOrder; // bases before subclasses
    QHash<QString, std::vector<FunctionSym *>> mFunctions;
    QHash<QString, GlobalConst> mConsts;

    // the function being checked
    FunctionSym *mFunction = nullptr;
    const ClassSym *mClass = nullptr;
    std::vector<Local> mLocals;
    // Folded name to the positions in mLocals of its declarations, innermost
    // last: a look-up costs the same however many names a scope holds.
    QHash<QString, std::vector<size_t>> mLocalIndex;
    std::vector<size_t> mScopeStarts;
    std::vector<Tok> mLoops;
    int mNextSlot = 0;
};

} // namespace rbs
