// Statement parsing: one statement per line, blocks up to the terminator of
// their construct. A construct whose terminator is missing reports its own
// error number at its first line and leaves the foreign terminator in place.
#include "scripting/engine/parser.h"

namespace rbs {

namespace {

// These kinds read past their own closing words, so parseStatementInto must not ask for a line end
// after them. When a terminator is missing, the cursor stands on a foreign one and that check
// would report a second error.
bool isCompound(StmtKind k)
{
    switch (k) {
    case StmtKind::If: case StmtKind::Select: case StmtKind::For: case StmtKind::ForEach:
    case StmtKind::While: case StmtKind::Do: case StmtKind::Try:
        return true;
    default:
        return false;
    }
}

StmtPtr makeStmt(StmtKind kind, int line)
{
    auto s = std::make_unique<Stmt>();
    s->kind = kind;
    s->line = line;
    return s;
}

// Keeps the block depth balanced on every exit, errors included.
struct DepthGuard {
    int &depth;
    explicit DepthGuard(int &d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

} // namespace

// block -> { statement NEWLINE }   (ends before a terminator of any enclosing construct)
Block Parser::parseBlock()
{
    DepthGuard guard(mBlockDepth);
    // The outermost block counts too: a method body is level 1, which leaves room for 63 nested
    // blocks inside it. The guard has to exist before this can throw.
    if (mBlockDepth > kMaxBlockDepth)
        fail(ErrTooDeep, QStringLiteral("Blocks are nested too deeply."));
    Block block;
    while (true) {
        skipNewlines();
        if (isBlockEnd())
            return block;
        parseStatementInto(block);
    }
}

void Parser::parseStatementInto(Block &block)
{
    // Recovery point for statements: an Abort that gets this far costs this one statement, and the
    // block goes on with the next line.
    try {
        // Dim is handled apart because one line can add several statements, while parseStatement
        // returns exactly one.
        if (check(Tok::Dim)) {
            parseDimInto(block);
            endOfStatement();
            return;
        }
        StmtPtr stmt = parseStatement(false);
        // Taken before the move, which leaves stmt null.
        const bool compound = isCompound(stmt->kind);
        // Stored before the line end is checked, so trailing text is reported without losing the
        // statement.
        block.push_back(std::move(stmt));
        if (!compound)
            endOfStatement();
    } catch (const Abort &) {
        skipLine();
    }
}

// statement -> dim | const | redim | if | select | for | while | do | try | exit | continue
//            | return | raise | print | assignOrCall
StmtPtr Parser::parseStatement(bool singleLine)
{
    const Token &t = peek();
    // The rejected kinds need lines of their own or declare names; what is left ends on the same
    // line, so Else can follow.
    if (singleLine) {
        switch (t.kind) {
        case Tok::Dim: case Tok::If: case Tok::Select: case Tok::For: case Tok::While:
        case Tok::Do: case Tok::Try: case Tok::Const:
            fail(ErrSyntax, QStringLiteral("\"%1\" cannot stand in a one-line If.").arg(t.text));
        default: break;
        }
    }
    switch (t.kind) {
    case Tok::Const: return parseConst();
    case Tok::Redim: return parseRedim();
    case Tok::If: return parseIf();
    case Tok::Select: return parseSelect();
    case Tok::For: return parseFor();
    case Tok::While: return parseWhile();
    case Tok::Do: return parseDo();
    case Tok::Try: return parseTry();
    case Tok::Exit: return parseExitOrContinue(StmtKind::Exit);
    case Tok::Continue: return parseExitOrContinue(StmtKind::Continue);
    case Tok::Return: return parseSimple(StmtKind::Return);
    case Tok::Raise: return parseSimple(StmtKind::Raise);
    case Tok::Print: return parseSimple(StmtKind::Print);
    case Tok::Identifier: case Tok::Me: case Tok::Self: case Tok::Super:
        return parseAssignmentOrCall();
    case Tok::Forbidden:
        fail(ErrSyntax, QStringLiteral("\"%1\" is not part of the script language.").arg(t.text));
    case Tok::Colon:
        fail(ErrSyntax, QStringLiteral("Write one statement per line; \":\" does not join statements."));
    case Tok::Unknown:
        fail(ErrSyntax, QStringLiteral("Unexpected character \"%1\".").arg(t.text));
    default:
        fail(ErrSyntax, QStringLiteral("A statement cannot start with \"%1\".").arg(t.text));
    }
}

// dim -> [DIM] dimGroup { "," dimGroup }
// dimGroup -> dimName { "," dimName } AS ([NEW] type ["(" arguments ")"] | type) ["=" expression]
void Parser::parseDimInto(Block &block)
{
    // Optional, since class properties may be written without the keyword.
    match(Tok::Dim);
    // Each pass reads one group with a shared type. "Dim a, b As Integer, c As String" gives two
    // statements: a and b as Integer, then c as String. The comma after a is taken by the inner
    // loop, the one after Integer by this one.
    do {
        auto stmt = makeStmt(StmtKind::Dim, peek().line);
        do {
            DimName n;
            n.line = peek().line;
            n.name = identifierText(QStringLiteral("a variable"));
            if (match(Tok::LParen)) {
                n.isArray = true;
                // "a(,)" has no bounds and gets emptyRank 2, one more than its commas; "a(3, 4)"
                // stores two bound expressions instead.
                if (check(Tok::Comma) || check(Tok::RParen)) {
                    n.emptyRank = 1;
                    while (match(Tok::Comma))
                        ++n.emptyRank;
                } else {
                    do {
                        n.bounds.push_back(parseExpression());
                    } while (match(Tok::Comma));
                }
                consume(Tok::RParen, ErrTooFewParens, QStringLiteral("The array size needs \")\"."));
            }
            stmt->names.push_back(std::move(n));
        } while (match(Tok::Comma));
        consume(Tok::As, ErrSyntax, QStringLiteral("\"Dim\" needs \"As\" and a type."));
        if (match(Tok::New)) {
            stmt->isNew = true;
            stmt->type.line = peek().line;
            // parseTypeSpec would not do here: it would read the "()" of "As New Item()" as an
            // array of rank 1 instead of an empty argument list.
            stmt->type.name = identifierText(QStringLiteral("a class"));
            if (match(Tok::LParen))
                stmt->newArgs = parseArguments();
        } else {
            stmt->type = parseTypeSpec();
        }
        if (match(Tok::Eq)) {
            try {
                stmt->value = parseExpression();
            } catch (const Abort &) {
                block.push_back(std::move(stmt)); // keep the variable declared
                // The statement went in without a value; the rethrow makes the caller skip the
                // rest of the line.
                throw;
            }
        }
        block.push_back(std::move(stmt));
    } while (match(Tok::Comma));
}

// const -> CONST name [AS type] "=" expression
StmtPtr Parser::parseConst()
{
    // Shared by top level, classes and blocks. The result has the shape of a Dim with one name;
    // without "As" its type is left unset.
    auto stmt = makeStmt(StmtKind::Const, advance().line);
    DimName n;
    n.line = peek().line;
    n.name = identifierText(QStringLiteral("a constant"));
    stmt->names.push_back(std::move(n));
    if (match(Tok::As))
        stmt->type = parseTypeSpec();
    consume(Tok::Eq, ErrSyntax, QStringLiteral("A constant needs \"=\" and its value."));
    stmt->value = parseExpression();
    return stmt;
}

// redim -> REDIM postfix "(" expression { "," expression } ")"
StmtPtr Parser::parseRedim()
{
    auto stmt = makeStmt(StmtKind::Redim, advance().line);
    // The array and its new size are read as an ordinary call and then split: for "Redim a.b(5)"
    // the target becomes a.b and the argument 5. Of several suffixes, the last one is the size.
    ExprPtr target = parsePostfix(parsePrimary());
    if (target->kind != ExprKind::Call || target->args.empty())
        failAt(stmt->line, ErrSyntax, QStringLiteral("\"Redim\" needs an array and its new size."));
    stmt->target = std::move(target->left);
    stmt->args = std::move(target->args);
    return stmt;
}

// if -> IF expression THEN (statement [ELSE statement] | NEWLINE block
//       { ELSEIF expression THEN NEWLINE block } [ELSE NEWLINE block] END [IF])
StmtPtr Parser::parseIf()
{
    auto stmt = makeStmt(StmtKind::If, advance().line);
    IfBranch first;
    first.line = stmt->line;
    // Reported without throwing, so that the body and "End If" still pair up; the condition stays
    // null in the tree.
    if (check(Tok::Then) || atLineEnd())
        report(stmt->line, ErrIfWithoutCondition, QStringLiteral("\"If\" needs a condition."));
    else
        first.condition = parseExpression();
    if (!match(Tok::Then)) {
        if (!atLineEnd())
            fail(ErrMissingThen, QStringLiteral("\"Then\" is expected after the condition."));
        // The line ends here, so the block form is assumed and its body is still read.
        report(stmt->line, ErrMissingThen, QStringLiteral("\"Then\" is expected after the condition."));
    }
    stmt->branches.push_back(std::move(first));
    if (!atLineEnd()) {
        parseSingleLineIf(*stmt);
        return stmt;
    }
    stmt->branches.back().body = parseBlock();
    while (true) {
        if (match(Tok::ElseIf)) {
            IfBranch b;
            b.line = previous().line;
            if (check(Tok::Then) || atLineEnd())
                report(b.line, ErrIfWithoutCondition, QStringLiteral("\"ElseIf\" needs a condition."));
            else
                b.condition = parseExpression();
            if (!match(Tok::Then))
                report(b.line, ErrMissingThen, QStringLiteral("\"Then\" is expected after the condition."));
            endOfStatement();
            b.body = parseBlock();
            stmt->branches.push_back(std::move(b));
        } else if (!stmt->hasElse && match(Tok::Else)) {
            stmt->hasElse = true;
            if (!atLineEnd())
                parseStatementInto(stmt->elseBody); // "Else If ..." opens a nested If
            // The nested If of an "Else If" line closes with its own "End If", so the outer one
            // needs another. Lines after it still belong to this Else and are appended.
            Block rest = parseBlock();
            for (auto &s : rest)
                stmt->elseBody.push_back(std::move(s));
        } else if (isEnd(Tok::If) || (check(Tok::End) && (check(Tok::Newline, 1) || check(Tok::Eof, 1)))) {
            advance();
            // A bare End closes an If only when the line ends after it, so "End Sub" is left to
            // the method. That is why the If token is optional here.
            match(Tok::If);
            endOfStatement();
            return stmt;
        } else {
            report(stmt->line, ErrMissingEndIf, QStringLiteral("This If has no \"End If\"."));
            return stmt;
        }
    }
}

// singleLineIf -> statement [ELSE statement]
void Parser::parseSingleLineIf(Stmt &stmt)
{
    // The statement must stop in front of Else by itself: parseSimple and parseAssignmentOrCall
    // test for it when no value or argument follows.
    stmt.branches.back().body.push_back(parseStatement(true));
    if (match(Tok::Else)) {
        stmt.hasElse = true;
        stmt.elseBody.push_back(parseStatement(true));
    }
    // Checked here because parseStatementInto leaves out the check for an If.
    endOfStatement();
}

// select -> SELECT CASE expression NEWLINE { CASE (ELSE | caseItem { "," caseItem }) NEWLINE block } END SELECT
StmtPtr Parser::parseSelect()
{
    auto stmt = makeStmt(StmtKind::Select, advance().line);
    consume(Tok::Case, ErrSyntax, QStringLiteral("\"Select\" is followed by \"Case\"."));
    stmt->value = parseExpression();
    endOfStatement();
    skipNewlines();
    while (!check(Tok::Case) && !isBlockEnd())
        reportStrayLine(), skipNewlines();
    bool sawElse = false;
    while (match(Tok::Case)) {
        CaseClause clause;
        clause.line = previous().line;
        // Reported, but the clause is still read and kept, so that the Select finds its "End
        // Select".
        if (sawElse)
            report(clause.line, ErrCaseAfterElse, QStringLiteral("No Case may follow \"Case Else\"."));
        // A bad item is handled here: the clause keeps the items read so far and its body. An
        // Abort that left this function would drop the whole Select and leave its later Case lines
        // without an owner.
        try {
            if (match(Tok::Else)) {
                clause.isElse = true;
                sawElse = true;
            } else {
                do {
                    clause.items.push_back(parseCaseItem());
                } while (match(Tok::Comma));
            }
            endOfStatement();
        } catch (const Abort &) {
            skipLine();
        }
        clause.body = parseBlock();
        stmt->cases.push_back(std::move(clause));
    }
    if (isEnd(Tok::Select)) {
        advance();
        advance();
        endOfStatement();
    } else {
        report(stmt->line, ErrMissingEndSelect, QStringLiteral("This Select Case has no \"End Select\"."));
    }
    return stmt;
}

// caseItem -> IS comparison expression | expression [TO expression]
CaseItem Parser::parseCaseItem()
{
    CaseItem item;
    if (match(Tok::Is)) {
        item.kind = CaseItemKind::Is;
        // The operator is read by hand because parseExpression cannot start with one: "Case Is >=
        // 10" stores Ge as the operator and 10 as first.
        const Tok op = peek().kind;
        if (op != Tok::Eq && op != Tok::Ne && op != Tok::Lt && op != Tok::Gt && op != Tok::Le && op != Tok::Ge)
            fail(ErrSyntax, QStringLiteral("\"Case Is\" needs a comparison."));
        advance();
        item.op = op;
        item.first = parseExpression();
        return item;
    }
    item.first = parseExpression();
    // To is no infix operator, so the expression stops in front of it: "Case 1 To 5" gives first 1
    // and second 5.
    if (match(Tok::To)) {
        item.kind = CaseItemKind::Range;
        item.second = parseExpression();
    }
    return item;
}

// for -> FOR name [AS type] "=" expression (TO | DOWNTO) expression [STEP expression] NEWLINE block NEXT [name]
StmtPtr Parser::parseFor()
{
    const int line = advance().line;
    if (match(Tok::Each))
        return parseForEach(line);
    auto stmt = makeStmt(StmtKind::For, line);
    stmt->variable = identifierText(QStringLiteral("the loop variable"));
    if (match(Tok::As))
        stmt->variableType = parseTypeSpec();
    consume(Tok::Eq, ErrSyntax, QStringLiteral("\"For\" needs \"=\" and a start value."));
    stmt->from = parseExpression();
    if (match(Tok::DownTo))
        stmt->downTo = true;
    else
        consume(Tok::To, ErrSyntax, QStringLiteral("\"For\" needs \"To\" or \"DownTo\"."));
    stmt->to = parseExpression();
    if (match(Tok::Step))
        stmt->step = parseExpression();
    endOfStatement();
    parseLoopBodyAndNext(*stmt);
    return stmt;
}

// forEach -> FOR EACH name [AS type] IN expression NEWLINE block NEXT [name]
StmtPtr Parser::parseForEach(int line)
{
    auto stmt = makeStmt(StmtKind::ForEach, line);
    stmt->variable = identifierText(QStringLiteral("the loop variable"));
    if (match(Tok::As))
        stmt->variableType = parseTypeSpec();
    consume(Tok::In, ErrSyntax, QStringLiteral("\"For Each\" needs \"In\" and an array."));
    stmt->value = parseExpression();
    endOfStatement();
    parseLoopBodyAndNext(*stmt);
    return stmt;
}

// loopEnd -> block NEXT [name]
void Parser::parseLoopBodyAndNext(Stmt &loop)
{
    loop.body = parseBlock();
    // The loop is kept even without its Next, and the token found instead is left to an outer
    // construct.
    if (!match(Tok::Next)) {
        report(loop.line, ErrMissingNext, QStringLiteral("This For loop has no \"Next\"."));
        return;
    }
    if (check(Tok::Identifier)) {
        const Token &name = advance();
        // A wrong name is reported, yet this Next still closes the loop. Case is ignored, so "Next
        // I" closes "For i".
        if (name.text.compare(loop.variable, Qt::CaseInsensitive) != 0)
            report(name.line, ErrNextMismatch, QStringLiteral("\"Next %1\" does not match \"For %2\".").arg(name.text, loop.variable));
    }
    endOfStatement();
}

// while -> WHILE expression NEWLINE block WEND
StmtPtr Parser::parseWhile()
{
    auto stmt = makeStmt(StmtKind::While, advance().line);
    stmt->value = parseExpression();
    endOfStatement();
    stmt->body = parseBlock();
    if (match(Tok::Wend))
        endOfStatement();
    else
        report(stmt->line, ErrMissingWend, QStringLiteral("This While loop has no \"Wend\"."));
    return stmt;
}

// do -> DO [UNTIL expression] NEWLINE block LOOP [UNTIL expression]
StmtPtr Parser::parseDo()
{
    auto stmt = makeStmt(StmtKind::Do, advance().line);
    // The two Until conditions are stored apart and both may be present; with neither, both stay
    // null.
    if (match(Tok::Until))
        stmt->untilBefore = parseExpression();
    endOfStatement();
    stmt->body = parseBlock();
    if (!match(Tok::Loop)) {
        report(stmt->line, ErrMissingLoop, QStringLiteral("This Do loop has no \"Loop\"."));
        return stmt;
    }
    if (match(Tok::Until))
        stmt->untilAfter = parseExpression();
    endOfStatement();
    return stmt;
}

// try -> TRY NEWLINE block { CATCH [name [AS type]] NEWLINE block } [FINALLY NEWLINE block] END TRY
StmtPtr Parser::parseTry()
{
    auto stmt = makeStmt(StmtKind::Try, advance().line);
    endOfStatement();
    stmt->body = parseBlock();
    while (check(Tok::Catch) && !stmt->hasFinally) {
        CatchClause c;
        c.line = advance().line;
        // Same local recovery as for a Case header: the clause and its body survive a faulty line.
        try {
            if (check(Tok::Identifier)) {
                c.name = advance().text;
                if (match(Tok::As))
                    c.type = parseTypeSpec();
            }
            endOfStatement();
        } catch (const Abort &) {
            skipLine();
        }
        c.body = parseBlock();
        stmt->catches.push_back(std::move(c));
    }
    if (match(Tok::Finally)) {
        stmt->hasFinally = true;
        endOfStatement();
        stmt->finallyBody = parseBlock();
    }
    if (isEnd(Tok::Try)) {
        advance();
        advance();
        endOfStatement();
    } else {
        report(stmt->line, ErrMissingEndTry, QStringLiteral("This Try has no \"End Try\"."));
    }
    return stmt;
}

// exit -> EXIT [FOR | WHILE | DO | SUB | FUNCTION];  continue -> CONTINUE [FOR | WHILE | DO]
StmtPtr Parser::parseExitOrContinue(StmtKind kind)
{
    auto stmt = makeStmt(kind, advance().line);
    const Tok k = peek().kind;
    const bool loopKind = k == Tok::For || k == Tok::While || k == Tok::Do;
    // Continue takes no Sub or Function: the word is left in place and the line-end check that
    // follows reports it.
    const bool methodKind = kind == StmtKind::Exit && (k == Tok::Sub || k == Tok::Function);
    if (loopKind || methodKind) {
        stmt->blockKind = k;
        advance();
    }
    return stmt;
}

// return -> RETURN [expression];  raise -> RAISE expression;  print -> PRINT [expression]
StmtPtr Parser::parseSimple(StmtKind kind)
{
    auto stmt = makeStmt(kind, advance().line);
    // Raise reads its value unconditionally, so a bare Raise is reported by parsePrimary. The
    // other kinds may go without one, also before the Else of a one-line If.
    if (kind == StmtKind::Raise || !(atLineEnd() || check(Tok::Else)))
        stmt->value = parseExpression();
    return stmt;
}

// assignOrCall -> postfix ("=" expression | [expression { "," expression }])
StmtPtr Parser::parseAssignmentOrCall()
{
    const int line = peek().line;
    // parseExpression would take "=" as a comparison and leave no assignment to find. In "a = b =
    // c" the first "=" assigns, and the value is the comparison b = c.
    ExprPtr target = parsePostfix(parsePrimary());
    if (match(Tok::Eq)) {
        auto stmt = makeStmt(StmtKind::Assign, line);
        stmt->target = std::move(target);
        stmt->value = parseExpression();
        return stmt;
    }
    auto stmt = makeStmt(StmtKind::Call, line);
    // A complete call such as "Foo" or "Foo(1)": the whole expression is the target and stmt->args
    // stays empty, with any arguments inside the Call node.
    if (atLineEnd() || check(Tok::Else)) {
        stmt->target = std::move(target);
        return stmt;
    }
    // From here on the arguments stand without enclosing parentheses and go into stmt->args; the
    // target is the callee alone.
    stmt->bareCall = true;
    if (target->kind == ExprKind::Call && check(Tok::Comma)) {
        // "Name (a), b": the parentheses belonged to the first argument.
        if (target->args.size() != 1)
            fail(ErrSyntax, QStringLiteral("Unexpected \",\" after the call."));
        // "Foo (a), b" was first read as the call Foo(a). The a is moved out before target becomes
        // Foo, since that assignment destroys the Call node; after the comma, b follows as the
        // second argument.
        target->args.front()->parenthesized = true;
        stmt->args.push_back(std::move(target->args.front()));
        target = std::move(target->left);
        advance();
    } else if (target->kind == ExprKind::Call || check(Tok::RParen)) {
        if (check(Tok::RParen))
            fail(ErrTooManyParens, QStringLiteral("There is a closing parenthesis too many."));
        // "Foo (1) + 2" ends here, because the call is already closed. "Foo -1" does not: without
        // parentheses the target is a plain name, and -1 is read as its argument.
        fail(ErrSyntax, QStringLiteral("Unexpected \"%1\" after the call.").arg(peek().text));
    }
    stmt->target = std::move(target);
    do {
        stmt->args.push_back(parseExpression());
    } while (match(Tok::Comma));
    return stmt;
}

} // namespace rbs
