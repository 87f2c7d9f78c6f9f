#pragma once
// The syntax tree the parser builds. It holds only what was written; the
// checker resolves names and types into the executable tree (nodes.h).
#include "scripting/engine/token.h"

#include <QString>
#include <memory>
#include <vector>

namespace rbs {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

// A written type: "Integer", "String()" (rank 1), "MyClass".
struct TypeSpec {
    QString name;
    int rank = 0;
    int line = 0;
    bool isSet() const { return !name.isEmpty(); }
};

enum class ExprKind {
    IntLit, RealLit, StringLit, ColorLit, BoolLit, NilLit,
    Name, Me, Self, Super,
    Member, // left.name
    Call,   // left(args): a call, an array element or a class cast
    Unary,  // op left
    Binary, // left op right
    New,    // New name(args)
    IsA,    // left IsA typeName
};

struct Expr {
    ExprKind kind = ExprKind::NilLit;
    int line = 0;
    int column = 0;
    QString name;         // Name, Member, New: the name written
    QString text;         // StringLit
    qint64 intValue = 0;  // IntLit, ColorLit, BoolLit (0/1)
    double realValue = 0; // RealLit
    Tok op = Tok::Eof;    // Unary, Binary
    ExprPtr left, right;
    std::vector<ExprPtr> args;
    TypeSpec typeName; // IsA
    bool parenthesized = false; // the whole expression stood in parentheses
};

enum class StmtKind {
    Dim, Const, Assign, Call, If, Select, For, ForEach, While, Do,
    Exit, Continue, Return, Try, Raise, Print, Redim,
};

struct DimName {
    QString name;
    int line = 0;
    bool isArray = false;        // written with parentheses
    std::vector<ExprPtr> bounds; // upper bounds; empty for "a()"
    int emptyRank = 0;           // "a(,)" without sizes
};

struct IfBranch {
    ExprPtr condition;
    Block body;
    int line = 0;
};

enum class CaseItemKind { Value, Range, Is };

struct CaseItem {
    CaseItemKind kind = CaseItemKind::Value;
    Tok op = Tok::Eq; // Is
    ExprPtr first, second;
};

struct CaseClause {
    std::vector<CaseItem> items; // empty for Case Else
    bool isElse = false;
    Block body;
    int line = 0;
};

struct CatchClause {
    QString name; // may be empty
    TypeSpec type;
    Block body;
    int line = 0;
};

struct Stmt {
    StmtKind kind = StmtKind::Call;
    int line = 0;

    // Dim / Const / Redim
    std::vector<DimName> names;
    TypeSpec type;
    bool isNew = false;          // Dim x As New C(args)
    std::vector<ExprPtr> newArgs;

    // Assign (target = value), Call (target [args]), Return, Raise, Print,
    // Const (value), While / Do conditions, For bounds, Select subject
    ExprPtr target, value;
    std::vector<ExprPtr> args; // call statement without parentheses
    bool bareCall = false;     // "Name a, b" written without parentheses

    // If
    std::vector<IfBranch> branches;
    Block elseBody;
    bool hasElse = false;

    // Select
    std::vector<CaseClause> cases;

    // For / ForEach
    QString variable;
    TypeSpec variableType;
    ExprPtr from, to, step;
    bool downTo = false;

    // While, Do, For, ForEach, Try
    Block body;
    ExprPtr untilBefore, untilAfter; // Do Until c / Loop Until c

    // Exit / Continue: the loop or method kind named, Tok::Eof when none
    Tok blockKind = Tok::Eof;

    // Try
    std::vector<CatchClause> catches;
    Block finallyBody;
    bool hasFinally = false;
};

enum class Access { Public, Protected, Private };

struct ParamDecl {
    QString name;
    TypeSpec type;
    bool byRef = false;
    bool optional = false;
    bool paramArray = false;
    ExprPtr defaultValue;
    int line = 0;
};

struct MethodDecl {
    bool isFunction = false;
    QString name;
    std::vector<ParamDecl> params;
    TypeSpec result;
    Block body;
    Access access = Access::Public;
    int line = 0;
};

struct PropertyDecl {
    StmtPtr dim; // a Dim statement
    Access access = Access::Public;
};

struct ClassDecl {
    QString name;
    TypeSpec base;
    std::vector<PropertyDecl> properties;
    std::vector<MethodDecl> methods;
    std::vector<StmtPtr> consts;
    int line = 0;
};

// A whole script: declarations may stand anywhere at the top level; the other
// top-level statements form the main program, run in order.
struct ScriptAst {
    std::vector<ClassDecl> classes;
    std::vector<MethodDecl> functions;
    std::vector<StmtPtr> consts;
    Block main;
};

} // namespace rbs
