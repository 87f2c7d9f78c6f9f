// Terms that read the dice sets: linked button rolls and dice-set variables,
// rolled by the real engine, with the dice-set qualifier and the depth limit
// of buttons that roll one another.
#include "dice/sets/dicesetsfixture.h"
#include "dice/sets/fakerolls.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/eval/dicemodule.h"
#include "dice/terms/dicevalueclass.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/termsetup.h"
#include "dice/sets/dicesetclass.h"
#include "dice/eval/evalservices_p.h"
#include "tables/tableclass.h"

namespace {

// Buttons and variables have to be in the set's tables before the roll is made, so the tests call
// addButton or define first and roll() afterwards.
class TermSetsTest : public DiceSetsRealEngineTest
{
protected:
    static void addButton(const QString &name, const QString &roll)
    {
        const TablePtr buttons = set()->Table_Buttons();
        // AppendRow returns the index of the new row, and both cells are filled through it. The
        // name is not looked up first, so a repeated name would ask for a second row.
        const int row = buttons->AppendRow(false);
        buttons->SetValueForKey_ByKeyPos(row, name, QStringLiteral("Dice Roll Name"));
        buttons->SetValueForKey_ByKeyPos(row, roll, QStringLiteral("Dice Roll"));
    }
    static void define(const QString &name, const QString &text)
    {
        set()->Table_Value_Update(QStringLiteral("Variables"), name, text);
    }
    static DiceValuePtr firstTerm(const RollPtr &r)
    {
        // Goes from the roll's first calculator through its "PrintOrder" list to the first entry.
        // No step checks for null or for an empty list, so the roll must have at least one parsed
        // term.
        const auto calculator = r->Calculators()->First().as<BaseXMLObj>();
        return calculator->Value(QStringLiteral("PrintOrder")).as<VariantListClass>()->First().as<DiceValueClass>();
    }
    static QString shownText(const RollPtr &r)
    {
        StyledTextPtr text;
        r->Show(text, true, false);
        return text->Text();
    }
    static Variant key(const DiceValuePtr &t, const char *name) { return t->Value(QLatin1String(name)); }
};

TEST_F(TermSetsTest, LinkedButtonRollsTheButtonsText)
{
    addButton(QStringLiteral("Big Attack"), QStringLiteral("1d20+2"));
    // One draw is enough for 1d20: 15, and the button's own +2 makes 17. The button's text is
    // computed inside the term, so the term's own "Calc" stays empty.
    DICE::GetRandomizer().FeedDraws({15});
    const RollPtr r = roll(QStringLiteral("_Big Attack_ x"));
    const DiceValuePtr t = firstTerm(r);
    EXPECT_EQ(r->GetValue(), 17);
    EXPECT_EQ(key(t, "RollType").toInteger(), DiceValueClass::KindLinkedRoll);
    EXPECT_EQ(key(t, "LinkedRollName").toString(), QStringLiteral("Big Attack"));
    EXPECT_EQ(key(t, "Calc").toString(), QString());
    EXPECT_EQ(shownText(r), QStringLiteral("1d20(15)\n+2=17"));

    // Dropping the term after the roll takes the button's working out of the shown text and leaves
    // the reference as it was typed.
    t->Drop(true);
    EXPECT_EQ(shownText(r), QStringLiteral("_Big Attack_"));
}

TEST_F(TermSetsTest, AButtonSectionBeforeAVariableMakesALink)
{
    addButton(QStringLiteral("a"), QStringLiteral("3"));
    define(QStringLiteral("b"), QStringLiteral("5"));
    const DiceValuePtr t = firstTerm(roll(QStringLiteral("$b$_a_")));
    // The result is the button's 3, neither the variable's 5 nor the sum 8.
    EXPECT_EQ(t->GetValue(), 3);
    EXPECT_EQ(key(t, "RollType").toInteger(), DiceValueClass::KindLinkedRoll);
}

TEST_F(TermSetsTest, VariableTakesItsValueOnEveryCall)
{
    define(QStringLiteral("hp"), QStringLiteral("12"));
    const RollPtr r = roll(QStringLiteral("$hp$*2"));
    EXPECT_EQ(r->GetValue(), 24);
    const DiceValuePtr t = firstTerm(r);
    EXPECT_EQ(key(t, "RollType").toInteger(), DiceValueClass::KindVariable);
    EXPECT_EQ(t->GetValue(), 12);
    // The second call guards against a value that is added up again each time it is read, which
    // would give 24.
    EXPECT_EQ(t->GetValue(), 12);
    EXPECT_EQ(roll(QStringLiteral("-$hp$"))->GetValue(), -12);
}

TEST_F(TermSetsTest, ConditionOnAReferenceChangesItsFirstValue)
{
    addButton(QStringLiteral("Attack"), QStringLiteral("10"));
    // The bound is inclusive: the button gives 10, 10 >= 10 holds, and 10 + 100 makes 110.
    EXPECT_EQ(roll(QStringLiteral("_Attack_ if >= 10 then +100 end"))->GetValue(), 110);
}

TEST_F(TermSetsTest, UnknownDiceSetGivesAnEmptyRoll)
{
    define(QStringLiteral("hp"), QStringLiteral("12"));
    const RollPtr r = roll(QStringLiteral("$hp$@Nowhere@"));
    // hp exists with 12, but not in the set named by the qualifier. The roll still comes back as
    // an object, with value 0 and a console message.
    EXPECT_EQ(r->GetValue(), 0);
    EXPECT_EQ(firstTerm(r)->DiceSet(), QStringLiteral("Nowhere"));
    EXPECT_FALSE(console().isEmpty());
}

TEST_F(TermSetsTest, ButtonsThatRollEachOtherStopWithAMessage)
{
    addButton(QStringLiteral("Ping"), QStringLiteral("1+_Pong_"));
    addButton(QStringLiteral("Pong"), QStringLiteral("1+_Ping_"));
    const RollPtr r = roll(QStringLiteral("_Ping_"));
    EXPECT_EQ(r->GetValue(), 0); // the whole chain cut at the limit counts 0
    // One message for the whole chain, although every level of it is a roll of its own.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains(QStringLiteral("goes through more than 64")));
}

} // namespace
