#pragma once
// Builds the syntax tree from tokens. Each parse function carries a one-line
// grammar comment. A syntax error is reported once, the rest of its line is
// skipped and parsing resumes at the next statement; nesting deeper than the
// caps below is reported (error 5) instead of exhausting the stack.
#include "scripting/engine/ast.h"
#include "scripting/engine/diagnostics.h"

#include <vector>

namespace rbs {

class Parser
{
public:
    Parser(std::vector<Token> tokens, Diagnostics &diagnostics);
    ScriptAst parse();

    static constexpr int kMaxBlockDepth = 64;
    static constexpr int kMaxExpressionDepth = 96;
    static constexpr int kMaxOperatorRun = 400;

private:
    struct Abort {}; // unwinds to the statement being parsed after a report

    // token access
    const Token &peek(int ahead = 0) const;
    const Token &previous() const { return mTokens[mPos > 0 ? mPos - 1 : 0]; }
    bool check(Tok kind, int ahead = 0) const { return peek(ahead).kind == kind; }
    bool match(Tok kind);
    const Token &advance();
    const Token &consume(Tok kind, int errorNumber, const QString &message);
    bool atLineEnd() const { return check(Tok::Newline) || check(Tok::Eof); }
    void skipNewlines();
    void skipLine();
    void endOfStatement();
    [[noreturn]] void fail(int errorNumber, const QString &message);
    [[noreturn]] void failAt(int line, int errorNumber, const QString &message);
    void report(int line, int errorNumber, const QString &message);
    QString identifierText(const QString &what);

    // declarations (parser.cpp)
    void parseTopLevel(ScriptAst &script);
    bool startsDeclaration() const;
    Access parseAccess();
    MethodDecl parseMethod(Access access);
    void parseParameters(MethodDecl &method);
    ParamDecl parseParameter();
    ClassDecl parseClass();
    void parseClassMember(ClassDecl &cls);
    TypeSpec parseTypeSpec();
    bool isBlockEnd() const;
    bool isEnd(Tok what) const;
    void reportStrayLine();

    // statements (parser_statements.cpp)
    Block parseBlock();
    void parseStatementInto(Block &block);
    StmtPtr parseStatement(bool singleLine);
    void parseDimInto(Block &block);
    StmtPtr parseConst();
    StmtPtr parseRedim();
    StmtPtr parseIf();
    void parseSingleLineIf(Stmt &stmt);
    StmtPtr parseSelect();
    CaseItem parseCaseItem();
    StmtPtr parseFor();
    StmtPtr parseForEach(int line);
    void parseLoopBodyAndNext(Stmt &loop);
    StmtPtr parseWhile();
    StmtPtr parseDo();
    StmtPtr parseTry();
    StmtPtr parseExitOrContinue(StmtKind kind);
    StmtPtr parseSimple(StmtKind kind);
    StmtPtr parseAssignmentOrCall();

    // expressions (parser_expressions.cpp)
    ExprPtr parseExpression(int minPower = 0);
    ExprPtr parsePrefix();
    ExprPtr parsePrimary();
    ExprPtr parsePostfix(ExprPtr expr);
    ExprPtr parseCallSuffix(ExprPtr callee);
    std::vector<ExprPtr> parseArguments();
    ExprPtr parseNew();
    ExprPtr makeExpr(ExprKind kind, const Token &at);

    std::vector<Token> mTokens;
    Diagnostics &mDiagnostics;
    int mPos = 0;
    int mBlockDepth = 0;
    int mExpressionDepth = 0;
};

} // namespace rbs
