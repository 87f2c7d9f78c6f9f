/*
 * Tests operator nodes on their own, outside any expression: how a symbol or a number becomes an
 * operator code, what the operator does to two operands as arithmetic and as a comparison, and how
 * it is drawn. Each node is built straight from a symbol or a code and asked for a result, and the
 * recorded console then shows whether anything was reported. Messages pile up within a test, so a
 * check for an empty or exact console has to stand before the calls that add more.
 */
#include "evaltestsupport.h"

#include <cmath>
#include <limits>

namespace {

class ArithTest : public EvalTest
{
protected:
    static ArithPtr op(const QString &symbol) { return std::make_shared<ArithClass>(symbol, TablePtr(), Variant()); }
    static ArithPtr op(double code) { return std::make_shared<ArithClass>(code, TablePtr(), Variant()); }
};

TEST_F(ArithTest, SymbolsMapToCodesAndBack)
{
    const std::vector<std::pair<QString, int>> codes = {
        {"*", 1}, {"/", 2}, {"+", 3}, {"-", 4}, {"(", 5}, {")", 6}, {">>", 7}, {"<<", 8}, {"<>", 9},
        {"!=", 9}, {">=", 11}, {"<=", 12}, {"==", 13}, {"%", 14}, {"^", 15}, {"", -1}};
    for (const auto &[symbol, code] : codes) {
        SCOPED_TRACE(symbol.toStdString());
        EXPECT_EQ(op(symbol)->GetValue(), code);
        // Code 9 belongs to both "<>" and "!=" but reads back as only one of them, so the way back
        // is left out for "!=". The empty symbol does make the round trip, through -1.
        if (symbol != u"!=")
            EXPECT_EQ(op(double(code))->Symbol(), symbol);
    }
    EXPECT_EQ(op(9.0)->Symbol(), QStringLiteral("<>"));
    EXPECT_TRUE(console.empty()) << console.all().join(u'|').toStdString();
}

TEST_F(ArithTest, UnknownSymbolReportedAtConstructionAndGivesZero)
{
    const ArithPtr bad = op(QStringLiteral("&"));
    // Compared as a whole list before the node is used, since the two calls below add messages of
    // their own.
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("Unknown operator in ArithClass.GetValue()")});
    EXPECT_EQ(bad->HandleArith(2, 3), 0);
    EXPECT_FALSE(bad->HandleConditional(2, 2));
    EXPECT_TRUE(console.errors().contains(QStringLiteral("unkown operator in ArithClass.HandleArith()")));
    EXPECT_TRUE(console.errors().contains(QStringLiteral("ArithClass.HandleConditional()")));
}

TEST_F(ArithTest, CodeTenIsUnknownAndPassesTheRightOperand)
{
    const ArithPtr ten = op(10.0);
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("Unkown operator in ArithClass.SetSymbol")});
    EXPECT_EQ(ten->Symbol(), QString());
    // The right operand 9 comes back, not 0 as for an unknown symbol: a node built from an unknown
    // code ends up with the empty symbol, and that one passes the right operand on.
    EXPECT_EQ(ten->HandleArith(4, 9), 9);
    const StyledTextPtr text = shown(*ten);
    ASSERT_EQ(text->StyleRunCount(), 1);
    EXPECT_EQ(text->Text(), QString());
}

TEST_F(ArithTest, ConditionBranchEqualsReplacesTheValue)
{
    const ArithPtr set = op(QStringLiteral("="));
    EXPECT_TRUE(console.empty());
    // The old value 4 is dropped and 10 takes its place; unlike a truly unknown symbol, "=" is
    // accepted without a message.
    EXPECT_EQ(set->HandleArith(4, 10), 10);
    EXPECT_EQ(set->Symbol(), QStringLiteral("="));
}

TEST_F(ArithTest, Arithmetic)
{
    struct Case {
        const char *symbol;
        double a, b, expected;
    };
    // The remainder works on whole numbers cut towards zero: 7.9 % 2.5 is 7 % 2 = 1. Its sign
    // follows the left operand, and a right operand of 0 gives the left one back. The lowest
    // 32-bit integer with -1 needs care, because that remainder overflows in plain C++ int
    // arithmetic; the answer must be 0.
    const std::vector<Case> cases = {
        {"+", 2, 3, 5}, {"-", 2, 3, -1}, {"*", 2, 3, 6}, {"/", 7, 2, 3.5}, {"^", 2, 10, 1024}, {"^", 9, 0.5, 3},
        {"%", 7, 3, 1}, {"%", -7, 3, -1}, {"%", 7, -3, 1}, {"%", 5, 0, 5}, {"%", 7.9, 2.5, 1},
        {"%", -2147483648.0, -1, 0}, {"", 4, 9, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_DOUBLE_EQ(op(QString::fromLatin1(c.symbol))->HandleArith(c.a, c.b), c.expected);
    }
    EXPECT_TRUE(std::isinf(op(QStringLiteral("/"))->HandleArith(5, 0)));
    EXPECT_TRUE(std::isnan(op(QStringLiteral("/"))->HandleArith(0, 0)));
    EXPECT_TRUE(console.empty());
}

TEST_F(ArithTest, ComparisonsIncludingNotANumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *symbol;
        bool oneTwo, twoTwo, withNaN;
    };
    // With NaN on the left, "<=" is true while ">=" is false, so "<=" behaves as "not greater" and
    // cannot be replaced by a plain C++ <=, which would give false.
    const std::vector<Case> cases = {{"==", false, true, false}, {">>", false, false, false},
                                     {"<<", true, false, false}, {"<>", true, false, true},
                                     {"!=", true, false, true},  {">=", false, true, false},
                                     {"<=", true, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.symbol);
        const ArithPtr o = op(QString::fromLatin1(c.symbol));
        EXPECT_EQ(o->HandleConditional(1, 2), c.oneTwo);
        EXPECT_EQ(o->HandleConditional(2, 2), c.twoTwo);
        EXPECT_EQ(o->HandleConditional(nan, 2), c.withNaN);
    }
    EXPECT_FALSE(op(QStringLiteral("+"))->HandleConditional(1, 1));
    // The list holds this one message, which also proves that the comparisons in the loop reported
    // nothing.
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("ArithClass.HandleConditional()")});
}

TEST_F(ArithTest, DisplayColours)
{
    const ArithPtr plus = op(QStringLiteral("+"));
    StyledTextPtr text = shown(*plus);
    ASSERT_EQ(text->StyleRunCount(), 1);
    EXPECT_EQ(text->StyleRun(0)->Text(), QStringLiteral("+"));
    EXPECT_EQ(text->StyleRun(0)->Size(), 12);
    EXPECT_EQ(text->StyleRun(0)->TextColor(), Color(0, 0, 0));
    plus->SetUnderline(true);
    EXPECT_EQ(shown(*plus)->StyleRun(0)->TextColor(), Color(0x00, 0x66, 0x00));
    plus->Drop(true);
    // The underline is still set here, so grey for a dropped operator wins over the green of an
    // underlined one.
    EXPECT_EQ(shown(*plus)->StyleRun(0)->TextColor(), Color(0x88, 0x88, 0x88));
    EXPECT_FALSE(shown(*plus)->StyleRun(0)->Bold());
}

TEST_F(ArithTest, OperatorValueListHoldsCodeAndNode)
{
    const ArithPtr times = op(QStringLiteral("*"));
    const VariantListPtr items = times->RollVariantList();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->ListData.at(0).as<BaseXMLObj>()->Value(QStringLiteral("DataType")).toString(),
              QStringLiteral("RollResultValue"));
    EXPECT_EQ(items->ListData.at(0).as<BaseXMLObj>()->Value(QStringLiteral("Data")).toDouble(), 1);
    // The second item is the very node that was asked, not a copy of it.
    EXPECT_EQ(items->ListData.at(1).as<BaseXMLObj>()->Value(QStringLiteral("Data")).as<ArithClass>(), times);
}

} // namespace
