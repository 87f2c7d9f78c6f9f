/*
 * Checks how a calculated expression is turned into styled text. The tests build a Calculator with
 * calc, render it with shown, then compare the joined text or the colour, weight and size of
 * single runs. Several tests keep one calculator and render it again after changing a preference
 * or a mark, so their statements depend on the order they stand in.
 */
#include "evaltestsupport.h"

#include "core/xmlpreferences.h"

namespace {

const Color kGrey(0x88, 0x88, 0x88);
const Color kGreen(0x00, 0x66, 0x00);
const Color kBlack(0, 0, 0);
const Color kRed(0xFF, 0x00, 0x00);

class CalculatorDisplayTest : public EvalTest
{
protected:
    // The preference outlives a single test, so it goes back to true here, before the base class
    // takes the data folder down.
    void TearDown() override
    {
        XMLPreferences::SetPrefBoolean(QStringLiteral("DiceRollSeparate"), true, false);
        EvalTest::TearDown();
    }
    // Counts from the end, so 0 is the total and 1 the "=" before it, however long the working is.
    // fromEnd must stay below the run count.
    static StyleRunPtr lastRun(const StyledTextPtr &text, int fromEnd = 0)
    {
        return text->StyleRun(text->StyleRunCount() - 1 - fromEnd);
    }
};

TEST_F(CalculatorDisplayTest, SeparatorBeforeOperatorAndTotalAfter)
{
    const CalculatorPtr c = calc(QStringLiteral("2+3"));
    const StyledTextPtr text = shown(*c);
    EXPECT_EQ(text->Text(), QStringLiteral("2\n+3=5"));
    EXPECT_EQ(lastRun(text, 1)->Text(), QStringLiteral("="));
    EXPECT_EQ(lastRun(text, 1)->TextColor(), kBlack);
    EXPECT_EQ(lastRun(text)->TextColor(), kRed);
    EXPECT_TRUE(lastRun(text)->Bold());
    EXPECT_EQ(lastRun(text)->Size(), 12);

    // The calculator is not computed again: the preference is read at display time and swaps the
    // newline before the operator for a space.
    XMLPreferences::SetPrefBoolean(QStringLiteral("DiceRollSeparate"), false, false);
    EXPECT_EQ(shown(*c)->Text(), QStringLiteral("2 +3=5"));
    EXPECT_EQ(shown(*c, false)->Text(), QStringLiteral("2 +3"));
}

TEST_F(CalculatorDisplayTest, SingleTermShowsNoSeparatorOrTotal)
{
    const CalculatorPtr c = calc(QStringLiteral("7"));
    EXPECT_EQ(shown(*c)->Text(), QStringLiteral("7"));
    // Even without any expression, Show must create the text object, since shown starts from a
    // null pointer that is dereferenced here.
    const auto empty = std::make_shared<Calculator>(TablePtr(), Variant());
    EXPECT_EQ(shown(*empty)->StyleRunCount(), 0);
}

TEST_F(CalculatorDisplayTest, TemplatesReplaceTheWorkingUnlessIgnored)
{
    const CalculatorPtr c = calc(QStringLiteral(":Template=Hit!:2+3"));
    EXPECT_FALSE(shown(*c)->Text().contains(QStringLiteral("=5")));
    EXPECT_TRUE(shown(*c)->Text().contains(QStringLiteral("Hit!")));
    EXPECT_EQ(shown(*c, true, true)->Text(), QStringLiteral("2\n+3=5"));
}

TEST_F(CalculatorDisplayTest, DroppedAndMarkedColours)
{
    const CalculatorPtr c = calc(QStringLiteral("2+3"));
    c->Drop(true);
    StyledTextPtr text = shown(*c);
    EXPECT_EQ(lastRun(text, 1)->TextColor(), kGrey);
    EXPECT_EQ(lastRun(text)->TextColor(), kGrey);
    EXPECT_FALSE(lastRun(text)->Bold());
    // Dropping the calculator passes the mark down to its nodes. Index 0 of the print order is the
    // term 2, index 1 the operator with its operand.
    const auto op = c->PrintOrder()->ListData.at(1).as<ArithClass>();
    EXPECT_TRUE(op->Dropped());
    EXPECT_TRUE(c->PrintOrder()->ListData.at(0).as<BaseCalcClass>()->Dropped());

    // The underline colour wins over the grey of a dropped expression, but the total stays without
    // bold until the drop is taken back.
    c->SetUnderline(true);
    text = shown(*c);
    EXPECT_EQ(lastRun(text, 1)->TextColor(), kGreen);
    EXPECT_EQ(lastRun(text)->TextColor(), kGreen);
    EXPECT_FALSE(lastRun(text)->Bold());

    c->Drop(false);
    text = shown(*c);
    EXPECT_EQ(lastRun(text)->TextColor(), kGreen);
    EXPECT_TRUE(lastRun(text)->Bold());
    // Run 1 is the separator between "2" and "+", which takes the marking colour too.
    EXPECT_EQ(text->StyleRun(1)->Text(), QStringLiteral("\n"));
    EXPECT_EQ(text->StyleRun(1)->TextColor(), kGreen);
}

TEST_F(CalculatorDisplayTest, SoundsAndCommentsCollectedFromTerms)
{
    // The same sound on two terms is listed twice, once per term. NumbersOnly then empties both
    // the sounds and the strings.
    const CalculatorPtr c = calc(QStringLiteral("1#a#\"x\"+2#a#"));
    const VariantListPtr sounds = c->RollSounds();
    ASSERT_EQ(sounds->Count(), 2);
    EXPECT_EQ(sounds->ListData.at(0).toString(), QStringLiteral("a"));
    EXPECT_EQ(sounds->ListData.at(1).toString(), QStringLiteral("a"));
    EXPECT_EQ(c->RollStrings()->Count(), 1);
    c->NumbersOnly();
    EXPECT_EQ(c->RollSounds()->Count(), 0);
    EXPECT_EQ(c->RollStrings()->Count(), 0);
}

TEST_F(CalculatorDisplayTest, DiceSetReachesEveryNode)
{
    const CalculatorPtr c = calc(QStringLiteral("1+2"));
    // The set is changed after the calculation, so it has to be handed on to nodes that already
    // exist.
    c->SetDiceSet(QStringLiteral("Other"));
    for (const Variant &item : c->PrintOrder()->ListData)
        EXPECT_EQ(item.as<BaseCalcClass>()->DiceSet(), QStringLiteral("Other"));
}

} // namespace
