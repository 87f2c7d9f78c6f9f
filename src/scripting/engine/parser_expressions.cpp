// Expression parsing by precedence climbing. Binding powers, lowest first:
//   Or Xor (1) < And (2) < Not (3, prefix) < comparisons Is IsA (4)
//   < + - (5) < * / \ Mod (6) < unary - (7) < ^ (8) < call, index, member
#include "scripting/engine/parser.h"

namespace rbs {

namespace {

// Lies between And (2) and the comparisons (4): "Not a = b" negates the comparison, while "Not a
// And b" negates a alone.
constexpr int kNotPower = 3;
// Lies above * and below ^: "-2 ^ 2" is read as -(2 ^ 2), and "-a * b" as (-a) * b.
constexpr int kNegatePower = 7;

int infixPower(Tok k)
{
    switch (k) {
    case Tok::Or: case Tok::Xor: return 1;
    case Tok::And: return 2;
    case Tok::Eq: case Tok::Ne: case Tok::Lt: case Tok::Gt: case Tok::Le: case Tok::Ge:
    case Tok::Is: case Tok::IsA: return 4;
    case Tok::Plus: case Tok::Minus: return 5;
    case Tok::Star: case Tok::Slash: case Tok::Backslash: case Tok::Mod: return 6;
    case Tok::Caret: return 8;
    // Zero marks a token that is no infix operator, which is how an expression ends at ")", ",",
    // To or Then.
    default: return 0;
    }
}

} // namespace

ExprPtr Parser::makeExpr(ExprKind kind, const Token &at)
{
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->line = at.line;
    e->column = at.column;
    return e;
}

// expression -> prefix { infixOperator expression }   (by binding power)
ExprPtr Parser::parseExpression(int minPower)
{
    // Counts before the check and uncounts on every exit, throws included, so the depth is back at
    // its old value for the next statement.
    struct Guard {
        int &depth;
        ~Guard() { --depth; }
    } guard{++mExpressionDepth};
    if (mExpressionDepth > kMaxExpressionDepth)
        fail(ErrTooDeep, QStringLiteral("The expression is nested too deeply."));

    ExprPtr left = parsePrefix();
    int operators = 0;
    while (true) {
        const Tok op = peek().kind;
        const int power = infixPower(op);
        // Equal power ends the right operand, which makes operators group to the left, ^ included.
        // In "8 - 3 - 2" the inner call gets power 5, reads 3 and stops at the second minus (5 <=
        // 5), giving (8 - 3) - 2 = 3.
        if (power == 0 || power <= minPower)
            return left;
        // A long run of operators builds a deep tree too: cap it like nesting.
        if (++operators > kMaxOperatorRun)
            fail(ErrTooDeep, QStringLiteral("The expression has too many operators."));
        const Token &opToken = advance();
        // The right side is a type name, not an expression. The loop goes on afterwards, so "x IsA
        // Item And y" still takes the And.
        if (op == Tok::IsA) {
            auto e = makeExpr(ExprKind::IsA, opToken);
            e->left = std::move(left);
            e->typeName = parseTypeSpec();
            left = std::move(e);
            continue;
        }
        auto e = makeExpr(ExprKind::Binary, opToken);
        e->op = op;
        e->left = std::move(left);
        e->right = parseExpression(power);
        left = std::move(e);
    }
}

// prefix -> ("-" | "+") expression | NOT expression | postfix
ExprPtr Parser::parsePrefix()
{
    if (check(Tok::Minus) || check(Tok::Plus) || check(Tok::Not)) {
        const Token &opToken = advance();
        auto e = makeExpr(ExprKind::Unary, opToken);
        e->op = opToken.kind;
        // The operand is read with the prefix's own power, not the caller's, so a sign can follow
        // an operator: in "2 ^ -1" the minus reads 1 with power 7.
        e->left = parseExpression(opToken.kind == Tok::Not ? kNotPower : kNegatePower);
        return e;
    }
    return parsePostfix(parsePrimary());
}

// primary -> literal | name | ME | SELF | SUPER | NIL | "(" expression ")" | NEW name ["(" arguments ")"]
ExprPtr Parser::parsePrimary()
{
    const Token &t = peek();
    ExprPtr e;
    // The token is only looked at here and consumed after the switch; New and "(" return early
    // because they move the cursor themselves.
    switch (t.kind) {
    case Tok::IntLiteral:
        e = makeExpr(ExprKind::IntLit, t);
        e->intValue = t.intValue;
        break;
    case Tok::RealLiteral:
        e = makeExpr(ExprKind::RealLit, t);
        e->realValue = t.realValue;
        break;
    case Tok::StringLiteral:
        e = makeExpr(ExprKind::StringLit, t);
        e->text = t.text;
        break;
    case Tok::ColorLiteral:
        e = makeExpr(ExprKind::ColorLit, t);
        e->intValue = t.intValue;
        break;
    case Tok::True: case Tok::False:
        e = makeExpr(ExprKind::BoolLit, t);
        e->intValue = t.kind == Tok::True ? 1 : 0;
        break;
    case Tok::Nil: e = makeExpr(ExprKind::NilLit, t); break;
    case Tok::Identifier:
        e = makeExpr(ExprKind::Name, t);
        e->name = t.text;
        break;
    case Tok::Me: e = makeExpr(ExprKind::Me, t); break;
    case Tok::Self: e = makeExpr(ExprKind::Self, t); break;
    case Tok::Super: e = makeExpr(ExprKind::Super, t); break;
    case Tok::New: return parseNew();
    case Tok::LParen: {
        advance();
        e = parseExpression();
        // No node is made for the parentheses; the flag on the inner expression is the only trace
        // of them.
        e->parenthesized = true;
        consume(Tok::RParen, ErrTooFewParens, QStringLiteral("A closing parenthesis is missing."));
        return e;
    }
    case Tok::RParen:
        fail(ErrTooManyParens, QStringLiteral("There is a closing parenthesis too many."));
    case Tok::Newline: case Tok::Eof:
        fail(ErrSyntax, QStringLiteral("An expression is expected before the end of the line."));
    case Tok::Forbidden:
        fail(ErrSyntax, QStringLiteral("\"%1\" is not part of the script language.").arg(t.text));
    default:
        fail(ErrSyntax, QStringLiteral("\"%1\" cannot start an expression.").arg(t.text));
    }
    advance();
    return e;
}

// postfix -> primary { "(" arguments ")" | "." name }
ExprPtr Parser::parsePostfix(ExprPtr expr)
{
    // The loop does not recurse, but each suffix wraps the tree one level deeper, hence the cap.
    for (int suffixes = 0;; ++suffixes) {
        if (suffixes > kMaxOperatorRun)
            fail(ErrTooDeep, QStringLiteral("The expression has too many parts."));
        if (check(Tok::LParen)) {
            expr = parseCallSuffix(std::move(expr));
        } else if (check(Tok::Dot)) {
            const Token &dot = advance();
            const Token &name = peek();
            // Reserved words are accepted as member names after a dot, by the same Tok order that
            // identifierText relies on.
            if (name.kind != Tok::Identifier && name.kind < Tok::And)
                fail(ErrSyntax, QStringLiteral("A member name is expected after \".\"."));
            advance();
            auto e = makeExpr(ExprKind::Member, dot);
            e->line = name.line;
            e->name = name.text;
            e->left = std::move(expr);
            expr = std::move(e);
        } else {
            return expr;
        }
    }
}

// callSuffix -> "(" arguments ")"
ExprPtr Parser::parseCallSuffix(ExprPtr callee)
{
    // Array indexing looks the same as a call here, so "a(1)" becomes a Call node either way.
    const Token &open = advance();
    auto e = makeExpr(ExprKind::Call, open);
    // Must be read before callee is moved from; afterwards the pointer is null.
    e->line = callee->line;
    e->left = std::move(callee);
    e->args = parseArguments();
    return e;
}

// arguments -> [ expression { "," expression } ] ")"
std::vector<ExprPtr> Parser::parseArguments()
{
    // The caller has already consumed "(". An empty list gives no arguments; after a comma an
    // argument is required.
    std::vector<ExprPtr> args;
    if (match(Tok::RParen))
        return args;
    do {
        args.push_back(parseExpression());
    } while (match(Tok::Comma));
    consume(Tok::RParen, ErrTooFewParens, QStringLiteral("A closing parenthesis is missing."));
    return args;
}

// new -> NEW name ["(" arguments ")"]
ExprPtr Parser::parseNew()
{
    const Token &at = advance();
    auto e = makeExpr(ExprKind::New, at);
    e->name = identifierText(QStringLiteral("a class"));
    // Taken here so that parsePostfix does not see the parentheses as a call on the new object.
    // "New Item" and "New Item()" both leave args empty.
    if (match(Tok::LParen))
        e->args = parseArguments();
    return e;
}

} // namespace rbs
