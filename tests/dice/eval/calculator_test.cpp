/*
 * Tests whole expressions, from text to value. An assignment is taken off the front, the rest is
 * split into terms and operators in PrintOrder, and evaluation runs over two stacks, Vals and Ops,
 * which can be read afterwards. Several tests read these lists in different orders, because an
 * expression computed on a new node fills its bag of properties only when it is read, and the
 * result must not depend on which key comes first. The others give a text and compare the pieces,
 * the value or the marks left on the node.
 */
#include "evaltestsupport.h"

#include <cmath>

namespace {

class CalculatorTest : public EvalTest
{
protected:
    // An expression computed as a roll computes it: on a node just made.
    static CalculatorPtr calcNew(const QString &text)
    {
        // The node must be new for CalculateNew; the tests that calculate again on a used node go
        // through Calculate.
        auto c = std::make_shared<Calculator>(TablePtr(), Variant());
        c->CalculateNew(QStringLiteral("Default Set"), text, false);
        return c;
    }
};

TEST_F(CalculatorTest, PrecedenceTable)
{
    // Ranking differs from common arithmetic. "^" binds loosest: 2^3*2 is 2^6 = 64, 2*3^2 is 6^2 =
    // 36 and 1+2^2 is 3^2 = 9. "%" ranks with plus and minus, taken from the left, so 10-4%3 is
    // 6%3 = 0. Equal ranks go from the left, as in 10-2-3 = 5. An operator with nothing after it
    // is ignored, and an empty text gives 0.
    const std::vector<std::pair<QString, double>> cases = {
        {"2+3*4", 14}, {"10-2-3", 5}, {"8/2/2", 2},  {"6/2*3", 9}, {"2^3*2", 64}, {"2*3^2", 36},
        {"1+2^2", 9},  {"7%4+1", 4},  {"10-4%3", 0}, {"2+", 2},    {"", 0},       {"2 - -3", 5},
        {"-3", -3},    {"2*-3", -6},  {"(2+3)*4", 20}};
    for (const auto &[text, value] : cases) {
        SCOPED_TRACE(text.toStdString());
        const CalculatorPtr c = calc(text);
        EXPECT_DOUBLE_EQ(c->GetValue(), value);
        // The stored property has to agree with the accessor, since the two are read by different
        // routes.
        EXPECT_DOUBLE_EQ(c->Value(QStringLiteral("Result")).toDouble(), value);
    }
    EXPECT_TRUE(console.empty()) << console.all().join(u'|').toStdString();
}

TEST_F(CalculatorTest, DivisionByZero)
{
    EXPECT_TRUE(std::isinf(calc(QStringLiteral("5/0"))->GetValue()));
    EXPECT_TRUE(std::isnan(calc(QStringLiteral("0/0"))->GetValue()));
    EXPECT_EQ(calc(QStringLiteral("7%0"))->GetValue(), 7);
}

TEST_F(CalculatorTest, AfterEvaluationValsHoldTheValueAndOpsTheTrailingOperator)
{
    const CalculatorPtr trailing = calc(QStringLiteral("2+"));
    EXPECT_EQ(trailing->Value(QStringLiteral("Vals")).as<VariantListClass>()->Count(), 1);
    // The plus has no right operand, so it is never applied and stays on the stack, while the
    // value 2 remains alone in Vals.
    EXPECT_EQ(trailing->Value(QStringLiteral("Ops")).as<VariantListClass>()->Count(), 1);
    const CalculatorPtr full = calc(QStringLiteral("1+2*3-4"));
    EXPECT_EQ(full->Value(QStringLiteral("Ops")).as<VariantListClass>()->Count(), 0);
    EXPECT_EQ(full->GetValue(), 3);
}

TEST_F(CalculatorTest, AnOperatorIsOneNodeWhereverItIsReadFrom)
{
    const CalculatorPtr c = calcNew(QStringLiteral("2+"));
    // Set before any operator has been read, so the mark has to reach operators that are handed
    // out later.
    c->SetUnderline(true);
    // The operator left on the stack, read before the order itself.
    const VariantListPtr ops = c->Value(QStringLiteral("Ops")).as<VariantListClass>();
    const VariantListPtr order = c->Value(QStringLiteral("PrintOrder")).as<VariantListClass>();
    ASSERT_EQ(ops->Count(), 1);
    ASSERT_EQ(order->Count(), 2);
    const auto op = order->ListData.at(1).as<ArithClass>();
    ASSERT_TRUE(op);
    // Ops was read first, yet it must hold the same node as the order. With two separate nodes, a
    // later mark would reach only one of them.
    EXPECT_EQ(ops->First().as<ArithClass>(), op);
    EXPECT_EQ(c->PrintOrder()->ListData.at(1).as<ArithClass>(), op);
    // The operator's parent is the print order, even though it was first reached through the
    // stack.
    EXPECT_EQ(op->mParent().as<VariantListClass>(), order);
    EXPECT_EQ(op->Value(QStringLiteral("Symbol")).toString(), QStringLiteral("+"));
    EXPECT_TRUE(op->Value(QStringLiteral("DoUnderline")).toBoolean());
    EXPECT_FALSE(op->Value(QStringLiteral("Dropped")).toBoolean());
    // Told after it was read, the node itself answers.
    c->Drop(true);
    EXPECT_TRUE(op->Dropped());
}

TEST_F(CalculatorTest, ABagReadDirectlyHoldsTheWholeOrder)
{
    const CalculatorPtr c = calcNew(QStringLiteral("2*3+"));
    ASSERT_TRUE(c->HasKey(QStringLiteral("PrintOrder"))); // makes the bag, asking for no key's value
    // Goes to the properties directly, past Value(), so nothing on the way can fill in the order;
    // it must be whole already, with 2, *, 3 and + in their places.
    const auto order = c->properties->value(QStringLiteral("PrintOrder")).as<VariantListClass>();
    ASSERT_TRUE(order);
    ASSERT_EQ(order->Count(), 4);
    EXPECT_EQ(order->ListData.at(1).as<ArithClass>()->Symbol(), QStringLiteral("*"));
    EXPECT_EQ(order->ListData.at(3).as<ArithClass>()->Symbol(), QStringLiteral("+"));
    EXPECT_EQ(order->ListData.at(2).as<BaseXMLObj>()->mParent().as<VariantListClass>(), order);
    // What was left on the stacks reaches the bag as soon as it is read.
    const auto ops = c->Value(QStringLiteral("Ops")).as<VariantListClass>();
    ASSERT_EQ(ops->Count(), 1);
    EXPECT_EQ(ops->First().as<ArithClass>(), order->ListData.at(3).as<ArithClass>());
    // 2*3 has been worked out to 6, and only the plus is left waiting in Ops.
    EXPECT_EQ(c->Value(QStringLiteral("Vals")).as<VariantListClass>()->First().toDouble(), 6);
}

TEST_F(CalculatorTest, CalculatingAgainStartsFromEmptyStacks)
{
    const CalculatorPtr c = calc(QStringLiteral("2+"));
    // Fetched anew at each use, so the checks do not rely on a list kept from before the
    // recalculation.
    const auto vals = [&] { return c->Value(QStringLiteral("Vals")).as<VariantListClass>(); };
    const auto ops = [&] { return c->Value(QStringLiteral("Ops")).as<VariantListClass>(); };
    ASSERT_EQ(ops()->Count(), 1);
    // The plus left over from "2+" and its value 2 must be gone before this starts; kept, they
    // would add to the counts or mix into 3*4-5 = 7.
    EXPECT_EQ(c->Calculate(QStringLiteral("Default Set"), QStringLiteral("3*4-5"), false), 7);
    ASSERT_EQ(vals()->Count(), 1);
    EXPECT_EQ(vals()->First().toDouble(), 7);
    EXPECT_EQ(ops()->Count(), 0);
    EXPECT_EQ(c->Calculate(QStringLiteral("Default Set"), QStringLiteral("6"), false), 6);
    ASSERT_EQ(vals()->Count(), 1);
    EXPECT_EQ(vals()->First().toDouble(), 6);
    EXPECT_EQ(ops()->Count(), 0);
}

TEST_F(CalculatorTest, DiceAreRolledOnceLeftToRight)
{
    // The three values differ so that order shows: rolling the last die first would give (5+6)*3 +
    // 2 = 35.
    feed({2, 5, 6});
    const CalculatorPtr c = calc(QStringLiteral("2d6*3+1d6"));
    EXPECT_EQ(c->GetValue(), 27); // (2+5)*3 + 6
}

struct TokenCase {
    const char *name;
    QString text;
    // An operator node is written as "op:" and its symbol; a term is written as it stands, blanks
    // included.
    QStringList order;
};

TEST_F(CalculatorTest, TokeniserRewritesAndSplits)
{
    const QString q = QStringLiteral("\"");
    // A minus at the start or after an operator belongs to the number, even across a blank.
    // Operators inside brackets, variables, table references and if blocks do not split the text.
    // An opening bracket or dollar with no partner keeps the rest as one term, so "[2d6+1" stays
    // whole. Parentheses outside brackets turn into brackets, and single quotes into double ones.
    const std::vector<TokenCase> cases = {
        {"parentheses", "(2+3)*4", {"[2+3]", "op:*", "4"}},
        {"script call", "Script(foo, 3)", {"Script[foo, 3]"}},
        {"nested parenthesis in a script call", "Script(a(1))", {"Script[a(1]]"}},
        {"parentheses in brackets stay", "[x(y)]", {"[x(y)]"}},
        {"single quotes", "'big hit' 2d6", {q + "big hit" + q + " 2d6"}},
        {"sign", "-3", {"-3"}},
        {"sign after operator", "2*-3", {"2", "op:*", "-3"}},
        {"sign after blank term", "2 - -3", {"2 ", "op:-", " -3"}},
        {"variable with operator inside", "1d20+$str mod$", {"1d20", "op:+", "$str mod$"}},
        {"table reference", "|" + q + "a|b" + q + "|*2", {"|" + q + "a|b" + q + "|", "op:*", "2"}},
        {"if block", "if $x$ >> 3 then +2 else +1 end + 1", {"if $x$ >> 3 then +2 else +1 end ", "op:+", " 1"}},
        {"unbalanced bracket", "[2d6+1", {"[2d6+1"}},
        {"unbalanced variable", "$x+1", {"$x+1"}},
        {"trailing operator", "2+", {"2", "op:+"}},
        {"empty", "", {}},
        {"comparison stays in the term", "1d20>10", {"1d20>10"}},
        {"count and bracket", "3[2d6]", {"3[2d6]"}},
        {"directive block opens a run", ":Sort=a:2d6+1", {":Sort=a:2d6", "op:+", "1"}},
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto node = std::make_shared<Calculator>(TablePtr(), Variant());
        // Only splits the text; nothing is calculated and no dice are rolled.
        node->SetupPrintOrder(c.text);
        EXPECT_EQ(printOrderTexts(*node), c.order);
    }
}

struct AssignCase {
    const char *name;
    QString text;
    QString remaining;
    QString variable;
    // The operator in front of "=" in a compound assignment, and empty for a plain one.
    QString type;
};

TEST_F(CalculatorTest, AssignmentAtTheFront)
{
    // A compound assignment is rewritten by putting the operator between the variable and the
    // rest, without brackets: "$x$ *= 2+3" becomes "$x$*2+3", which for x = 4 is 11. Only a name
    // between dollars can be assigned, "==" is left alone as a comparison, and a second assignment
    // stays in the remaining text.
    const std::vector<AssignCase> cases = {
        {"plain", "$x$ = 2d6", "2d6", "x", ""},
        {"compound", "$x$+=1", "$x$+1", "x", "+"},
        {"compound with spaces", "$x$ *= 2+3", "$x$*2+3", "x", "*"},
        {"equality is no assignment", "3 == 3", "3 == 3", "", ""},
        {"equality of a variable", "$x$ == 3", "$x$ == 3", "", ""},
        {"no dollars", "x = 5", "x = 5", "", ""},
        {"first assignment only", "$a$ = $b$ = 3", "$b$ = 3", "a", ""},
        {"nothing after =", "$x$ =", "", "x", ""},
    };
    for (const AssignCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto node = std::make_shared<Calculator>(TablePtr(), Variant());
        EXPECT_EQ(node->GetVariableSetting(c.text), c.remaining);
        EXPECT_EQ(node->Value(QStringLiteral("SetVariable")).toString(), c.variable);
        EXPECT_EQ(node->Value(QStringLiteral("SetVariable_Type")).toString(), c.type);
    }
}

TEST_F(CalculatorTest, EmptyAssignmentHasEmptyPrintOrder)
{
    const CalculatorPtr c = calc(QStringLiteral("$x$ ="));
    EXPECT_TRUE(c->PrintOrder()->IsEmpty());
    EXPECT_EQ(c->GetValue(), 0);
}

TEST_F(CalculatorTest, SoundOnlyExpression)
{
    EXPECT_TRUE(calc(QStringLiteral("#bell#"))->IsA_Sound());
    // A value beside the sound is enough to make it an ordinary expression again.
    EXPECT_FALSE(calc(QStringLiteral("#bell# 2"))->IsA_Sound());
}

TEST_F(CalculatorTest, TemplateDirectiveRendersAfterTheValue)
{
    const CalculatorPtr c = calc(QStringLiteral(":Template=Hit!:3"));
    EXPECT_EQ(c->GetValue(), 3);
    const auto rendered = c->Value(QStringLiteral("ShowStyledTexts")).as<VariantListClass>();
    // The block is cut out before the value is worked out, so 3 is unaffected and the template's
    // text arrives as one separate styled piece.
    ASSERT_EQ(rendered->Count(), 1);
    EXPECT_TRUE(rendered->First().as<StyledText>()->Text().contains(QStringLiteral("Hit!")));
}

TEST_F(CalculatorTest, ValueBeforeCalculationIsZero)
{
    const auto fresh = std::make_shared<Calculator>(TablePtr(), Variant());
    EXPECT_EQ(fresh->GetValue(), 0);
    // An expression starts with a whole number 0 as its Result, not nil, so reading it before any
    // calculation is allowed.
    EXPECT_EQ(fresh->Value(QStringLiteral("Result")).type(), Variant::TypeInteger);
}

} // namespace
