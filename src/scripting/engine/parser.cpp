/*
 * Turns the token list into a ScriptAst: the top-level loop sorts what it meets into classes,
 * constants, functions and loose main statements. The parse functions share one cursor, mPos, and
 * look ahead through peek without moving it. A syntax error is reported and then thrown as Abort;
 * the nearest catch around a statement, clause, member or top-level item skips to the line end,
 * and parsing goes on from there. A block stops in front of a terminator without consuming it, so
 * the construct that opened the block must check for its own ending.
 */
#include "scripting/engine/parser.h"

namespace rbs {

namespace {
// A script with more errors than this is hopeless; stop flooding the host.
constexpr int kMaxReportedErrors = 500;
}

Parser::Parser(std::vector<Token> tokens, Diagnostics &diagnostics)
    : mTokens(std::move(tokens)), mDiagnostics(diagnostics)
{
    // The list must end in Eof: peek falls back on the last token, and the skipping and block
    // loops stop there. This relies on a default-built Token being of kind Eof.
    if (mTokens.empty() || mTokens.back().kind != Tok::Eof)
        mTokens.push_back(Token());
}

const Token &Parser::peek(int ahead) const
{
    const size_t i = size_t(mPos + ahead);
    return i < mTokens.size() ? mTokens[i] : mTokens.back();
}

bool Parser::match(Tok kind)
{
    if (!check(kind))
        return false;
    advance();
    return true;
}

const Token &Parser::advance()
{
    // The cursor stops on the last token. With [A, Eof] the first advance moves to Eof and returns
    // A; a second one stays there and returns A again.
    if (mPos + 1 < int(mTokens.size()))
        ++mPos;
    return previous();
}

const Token &Parser::consume(Tok kind, int errorNumber, const QString &message)
{
    if (check(kind))
        return advance();
    fail(errorNumber, message);
}

void Parser::report(int line, int errorNumber, const QString &message)
{
    // The cap silences further messages but does not stop parsing; failAt still throws once it is
    // reached.
    if (mDiagnostics.count() < kMaxReportedErrors)
        mDiagnostics.report(line, errorNumber, message);
}

void Parser::fail(int errorNumber, const QString &message)
{
    failAt(peek().line, errorNumber, message);
}

void Parser::failAt(int line, int errorNumber, const QString &message)
{
    report(line, errorNumber, message);
    throw Abort{};
}

void Parser::skipNewlines()
{
    while (check(Tok::Newline))
        advance();
}

void Parser::skipLine()
{
    // The Newline itself stays in place. When the error sits on the line end, nothing is skipped
    // here.
    while (!atLineEnd())
        advance();
}

// endOfStatement -> NEWLINE | EOF
void Parser::endOfStatement()
{
    if (atLineEnd())
        return;
    if (check(Tok::RParen))
        fail(ErrTooManyParens, QStringLiteral("There is a closing parenthesis too many."));
    fail(ErrSyntax, QStringLiteral("Unexpected %1 after the end of the statement.").arg(peek().text));
}

QString Parser::identifierText(const QString &what)
{
    if (check(Tok::Identifier))
        return advance().text;
    // Depends on the order of Tok: kinds from And onwards count as reserved words, so a new
    // punctuation kind must go before And. parsePostfix uses the same boundary.
    if (peek().kind >= Tok::And)
        fail(ErrReservedWord, QStringLiteral("\"%1\" is a reserved word and cannot name %2.").arg(peek().text, what));
    fail(ErrSyntax, QStringLiteral("A name is expected for %1.").arg(what));
}

ScriptAst Parser::parse()
{
    ScriptAst script;
    parseTopLevel(script);
    return script;
}

bool Parser::startsDeclaration() const
{
    // Looks past modifiers without consuming them. A plain Const does not count because it may
    // stand inside a method body, but "Private Const" does and so ends an unclosed body.
    int i = 0;
    while (check(Tok::Private, i) || check(Tok::Public, i) || check(Tok::Protected, i))
        ++i;
    const Tok k = peek(i).kind;
    return k == Tok::Sub || k == Tok::Function || k == Tok::Class || (i > 0 && k == Tok::Const);
}

// A terminator of some enclosing construct: the owner decides whether it is its own.
bool Parser::isBlockEnd() const
{
    switch (peek().kind) {
    case Tok::Eof: case Tok::End: case Tok::Next: case Tok::Wend: case Tok::Loop:
    case Tok::Else: case Tok::ElseIf: case Tok::Case: case Tok::Catch: case Tok::Finally:
        return true;
    default:
        // A new Sub, Function or Class ends the block too, so a method without its End does not
        // swallow the next one.
        return startsDeclaration();
    }
}

// isEnd(X) -> END X
bool Parser::isEnd(Tok what) const
{
    return check(Tok::End) && check(what, 1);
}

// Needs a token other than Newline or Eof at the cursor; consuming that line is what moves the
// callers' loops forward.
void Parser::reportStrayLine()
{
    report(peek().line, ErrSyntax, QStringLiteral("\"%1\" does not close anything here.").arg(peek().text));
    skipLine();
}

// script -> { classDecl | methodDecl | constDecl | statement }
void Parser::parseTopLevel(ScriptAst &script)
{
    while (true) {
        skipNewlines();
        if (check(Tok::Eof))
            return;
        try {
            // Must come before the isBlockEnd test, which is also true for declarations.
            if (startsDeclaration()) {
                const Access access = parseAccess();
                if (check(Tok::Class))
                    script.classes.push_back(parseClass());
                else if (check(Tok::Const))
                    script.consts.push_back(parseConst());
                else
                    script.functions.push_back(parseMethod(access));
            } else if (check(Tok::Const)) {
                script.consts.push_back(parseConst());
            } else if (isBlockEnd()) {
                reportStrayLine();
            } else {
                parseStatementInto(script.main);
            }
        } catch (const Abort &) {
            skipLine();
        }
    }
}

// access -> { PRIVATE | PUBLIC | PROTECTED }
Access Parser::parseAccess()
{
    // Public is the default, so a Public token is consumed without changing anything. With
    // "Private Protected" the later word wins.
    Access access = Access::Public;
    while (true) {
        if (match(Tok::Private))
            access = Access::Private;
        else if (match(Tok::Protected))
            access = Access::Protected;
        else if (!match(Tok::Public))
            return access;
    }
}

// methodDecl -> (SUB | FUNCTION) name [ "(" params ")" ] [AS type] NEWLINE block END (SUB | FUNCTION)
MethodDecl Parser::parseMethod(Access access)
{
    MethodDecl method;
    method.access = access;
    method.isFunction = advance().kind == Tok::Function;
    method.line = previous().line;
    method.name = identifierText(QStringLiteral("a method"));
    if (match(Tok::LParen))
        parseParameters(method);
    if (method.isFunction) {
        consume(Tok::As, ErrSyntax, QStringLiteral("A function needs \"As\" and its result type."));
        method.result = parseTypeSpec();
    }
    endOfStatement();
    const Tok kind = method.isFunction ? Tok::Function : Tok::Sub;
    // parseBlock also returns at terminators that belong to nothing here, such as a lone Next.
    // Such a line is reported and the next part is appended, so the body stays in one piece.
    while (true) {
        Block part = parseBlock();
        for (auto &s : part)
            method.body.push_back(std::move(s));
        if (isEnd(kind)) {
            advance();
            advance();
            endOfStatement();
            return method;
        }
        // The End is missing: the method is kept with what was read, and the token is left for the
        // caller to handle.
        if (check(Tok::Eof) || startsDeclaration() || isEnd(Tok::Class)) {
            report(method.line, ErrSyntax, QStringLiteral("\"%1\" is missing its \"End %2\".")
                                               .arg(method.name, tokenName(kind)));
            return method;
        }
        reportStrayLine();
    }
}

// params -> [ param { "," param } ] ")"
void Parser::parseParameters(MethodDecl &method)
{
    if (match(Tok::RParen))
        return;
    do {
        method.params.push_back(parseParameter());
    } while (match(Tok::Comma));
    consume(Tok::RParen, ErrTooFewParens, QStringLiteral("The parameter list needs its closing parenthesis."));
}

// param -> { BYREF | BYVAL | OPTIONAL | PARAMARRAY } name ["()"] AS type ["=" expression]
ParamDecl Parser::parseParameter()
{
    ParamDecl p;
    p.line = peek().line;
    while (true) {
        if (match(Tok::ByRef))
            p.byRef = true;
        else if (match(Tok::Optional))
            p.optional = true;
        else if (match(Tok::ParamArray))
            p.paramArray = true;
        else if (!match(Tok::ByVal))
            break;
    }
    p.name = identifierText(QStringLiteral("a parameter"));
    int rank = 0;
    if (match(Tok::LParen)) {
        rank = 1;
        while (match(Tok::Comma))
            ++rank;
        consume(Tok::RParen, ErrTooFewParens, QStringLiteral("The array parameter needs \")\"."));
    }
    consume(Tok::As, ErrSyntax, QStringLiteral("Parameter \"%1\" needs \"As\" and its type.").arg(p.name));
    p.type = parseTypeSpec();
    // Brackets after the name and after the type add up: "a() As Integer()" gives 1 + 1 = 2.
    p.type.rank += rank;
    if (match(Tok::Eq)) {
        p.defaultValue = parseExpression();
        p.optional = true;
    }
    return p;
}

// type -> name [ "(" { "," } ")" ]
TypeSpec Parser::parseTypeSpec()
{
    TypeSpec t;
    t.line = peek().line;
    if (check(Tok::Identifier)) {
        t.name = advance().text;
    } else {
        fail(ErrSyntax, QStringLiteral("A type name is expected here."));
    }
    // Takes the parenthesis only when ")" or "," follows, so "(5)" is left to the caller. "(,)"
    // starts at 1 and its one comma makes the rank 2.
    if (check(Tok::LParen) && (check(Tok::RParen, 1) || check(Tok::Comma, 1))) {
        advance();
        t.rank = 1;
        while (match(Tok::Comma))
            ++t.rank;
        consume(Tok::RParen, ErrTooFewParens, QStringLiteral("The array type needs \")\"."));
    }
    return t;
}

// classDecl -> CLASS name NEWLINE [INHERITS name NEWLINE] { member } END CLASS
ClassDecl Parser::parseClass()
{
    ClassDecl cls;
    cls.line = advance().line;
    cls.name = identifierText(QStringLiteral("a class"));
    endOfStatement();
    while (true) {
        skipNewlines();
        if (isEnd(Tok::Class)) {
            advance();
            advance();
            endOfStatement();
            return cls;
        }
        if (check(Tok::Eof) || check(Tok::Class)) {
            report(cls.line, ErrSyntax, QStringLiteral("Class \"%1\" is missing its \"End Class\".").arg(cls.name));
            return cls;
        }
        // Caught per member, so a bad line costs that member and not the class.
        try {
            parseClassMember(cls);
        } catch (const Abort &) {
            skipLine();
        }
    }
}

// member -> INHERITS name | [access] (DIM ... | name AS type | CONST ... | methodDecl)
void Parser::parseClassMember(ClassDecl &cls)
{
    if (match(Tok::Inherits)) {
        cls.base = parseTypeSpec();
        if (check(Tok::Comma))
            fail(ErrSyntax, QStringLiteral("A class inherits from one class only."));
        endOfStatement();
        return;
    }
    const Access access = parseAccess();
    if (check(Tok::Sub) || check(Tok::Function)) {
        cls.methods.push_back(parseMethod(access));
    } else if (check(Tok::Const)) {
        cls.consts.push_back(parseConst());
    } else if (check(Tok::Dim) || (check(Tok::Identifier) && (check(Tok::As, 1) || check(Tok::LParen, 1)))) {
        // Dim is optional for a property, as parseDimInto accepts both forms. One line can yield
        // several statements, one per "As" group, and each becomes a property with the same
        // access.
        Block dims;
        parseDimInto(dims);
        for (auto &d : dims)
            cls.properties.push_back({std::move(d), access});
    } else if (isBlockEnd()) {
        reportStrayLine();
    } else {
        fail(ErrSyntax, QStringLiteral("A class holds properties, constants and methods only."));
    }
}

} // namespace rbs
