/*
 * Runs the counter logic against cells of the current dice set and reads the outcome back from the
 * stored counter value, the text shown and the error console. Cells are written with setCell, then
 * the logic is called with display() as its target, and an empty shown() proves that nothing was
 * put on view. Draws for real dice are queued with feed before the call that rolls them, so the
 * expected totals are fixed.
 */
#include "rollertestsupport.h"

#include "dice/sets/dicesetvariableaccess.h"

namespace {

using CounterLogic::ArrowExpression;

// An empty step text becomes 1, so "12" with a down arrow and no step gives "12- (1)". The
// brackets keep a step such as 1d4 together as one term behind the sign.
TEST(CounterExpressions, ArrowAndResetTexts)
{
    EXPECT_EQ(ArrowExpression(QStringLiteral("5"), true, QStringLiteral("1d4")), QStringLiteral("5+ (1d4)"));
    EXPECT_EQ(ArrowExpression(QStringLiteral("12"), false, QString()), QStringLiteral("12- (1)"));
    EXPECT_EQ(CounterLogic::ResetExpression(QStringLiteral("10")), QStringLiteral("10 \"Reset Counter\""));
}

class CounterLogicTest : public RollerTest
{
protected:
    // The variable of the counter at index as the dice set keeps it, or "".
    static QString storedName(int index)
    {
        return Cache_DiceSets::DiceSets_CurDiceSet()->GetVariableNameForCounterFromIndex(index);
    }
};

TEST_F(CounterLogicTest, NeverSetCounterShowsZero)
{
    setCell(2, QStringLiteral("Button Style"), Variant(QStringLiteral("Counter")));
    EXPECT_EQ(CounterLogic::VariableGet(2), QStringLiteral("0"));
    EXPECT_EQ(CounterLogic::VariableGetDouble(2), 0.0);
}

// The value runs 3, then 4 by the empty up step, then 2, as the down step 1d6 draws the queued 2.
// The spaces around the name are dropped before it becomes part of the variable's name.
TEST_F(CounterLogicTest, ArrowsAddTheirStepAndShowTheRoll)
{
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("  Hits  ")));
    setCell(0, QStringLiteral("Down Arrow Roll"), Variant(QStringLiteral("1d6")));
    CounterLogic::VariableSet(0, QStringLiteral("3"), false, display());
    EXPECT_TRUE(shown().isEmpty());
    ASSERT_TRUE(CounterLogic::PushArrow(true, 0, display())); // empty step: 1
    EXPECT_EQ(CounterLogic::VariableGet(0), QStringLiteral("4"));
    EXPECT_FALSE(shown().isEmpty());
    feed({2});
    ASSERT_TRUE(CounterLogic::PushArrow(false, 0, display()));
    EXPECT_EQ(CounterLogic::VariableGet(0), QStringLiteral("2"));
    EXPECT_EQ(storedName(0), QStringLiteral("CounterValue_Hits"));
}

// Without a name the index is padded to three digits, so button 7 keeps its value under
// CounterValue_007.
TEST_F(CounterLogicTest, UnnamedCounterKeepsItsValueUnderItsPaddedIndex)
{
    setCell(7, QStringLiteral("Dice Roll"), Variant(QStringLiteral("5")));
    CounterLogic::VariableSet(7, QStringLiteral("9"), false, display());
    const BaseXMLObjPtr value = Cache_DiceSets::DiceSets_VariableValue(
        QStringLiteral("Default Set"), QStringLiteral("CounterValue_007"), true, TablePtr());
    ASSERT_TRUE(std::dynamic_pointer_cast<RollClass>(value));
    EXPECT_EQ(std::dynamic_pointer_cast<RollClass>(value)->GetValue(), 9.0);
}

// The reset roll carries the label "Reset Counter" for the display; that label must not reach the
// stored value, from which later arrows count on.
TEST_F(CounterLogicTest, ResetShowsItsRollButStoresOnlyTheNumber)
{
    setCell(1, QStringLiteral("Dice Roll"), Variant(QStringLiteral("10")));
    CounterLogic::VariableSet(1, QStringLiteral("3"), false, display());
    ASSERT_TRUE(CounterLogic::Reset(1, display()));
    EXPECT_TRUE(shown().contains(QStringLiteral("10"))) << shown().toStdString();
    EXPECT_EQ(CounterLogic::VariableGet(1), QStringLiteral("10"));
    const QString stored = Cache_DiceSets::DiceSets_CurDiceSet()->Table_Variables()->ValueForKey_ByKeyPos(0, QStringLiteral("Value")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Reset")));
}

TEST_F(CounterLogicTest, ResetOfNegativeIndexReportsAndChangesNothing)
{
    EXPECT_FALSE(CounterLogic::Reset(-1, display()));
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("DiceRollerW.Reset_Counter : index out of bounds")});
    EXPECT_TRUE(shown().isEmpty());
}

// The steps build on each other: the counter goes from 5 to 7, to 0 and to 9. The text is passed
// by reference and comes back as the value to show in the field.
TEST_F(CounterLogicTest, TypedValues)
{
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Gold")));
    CounterLogic::VariableSet(0, QStringLiteral("5"), false, display());

    QString text = QStringLiteral("5");
    EXPECT_FALSE(CounterLogic::EvaluateTypedText(0, text, display())); // unchanged: nothing rolled

    text = QStringLiteral("7.0"); // a number written otherwise still counts
    EXPECT_TRUE(CounterLogic::EvaluateTypedText(0, text, display()));
    EXPECT_EQ(text, QStringLiteral("7"));
    EXPECT_TRUE(shown().isEmpty());

    text = QStringLiteral("   ");
    EXPECT_TRUE(CounterLogic::EvaluateTypedText(0, text, display()));
    EXPECT_EQ(text, QStringLiteral("0"));
    EXPECT_TRUE(shown().isEmpty());

    // The two queued draws make 4 + 5 = 9. Only this entry holds dice, so it is the only one that
    // is shown as a roll.
    feed({4, 5});
    text = QStringLiteral("2d6");
    EXPECT_TRUE(CounterLogic::EvaluateTypedText(0, text, display()));
    EXPECT_EQ(text, QStringLiteral("9"));
    EXPECT_FALSE(shown().isEmpty());
}

} // namespace
