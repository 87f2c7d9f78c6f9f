// Variable assignments in real rolls: what they store in the dice set, what a
// later roll reads, and what a top-level roll leaves for the dice roller.
#include "dice/sets/dicesetsfixture.h"

#include "dice/sets/cache_tempvariables.h"
#include "dice/eval/dicemodule.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"

namespace {

class RollVariablesTest : public DiceSetsRealEngineTest
{
protected:
    void SetUp() override
    {
        DiceSetsRealEngineTest::SetUp();
        DICE::SetRollerHooks({[this] { return diceRollerOpen; }, [this] { ++captionRefreshes; }, {}});
    }
    void TearDown() override
    {
        DICE::SetRollerHooks({});
        DiceSetsRealEngineTest::TearDown();
    }

    // The variable's value as the dice set hands it out, read afresh.
    static double variable(const QString &name)
    {
        const auto value = std::dynamic_pointer_cast<RollClass>(
            Cache_DiceSets::DiceSets_VariableValue(DiceSetNames::kDefaultSet, name, true, nullptr));
        return value ? value->GetValue() : -999;
    }

    bool diceRollerOpen = true;
    int captionRefreshes = 0;
};

TEST_F(RollVariablesTest, AssignmentStoresTheWholeExpressionInTheDiceSet)
{
    struct Case {
        const char *name;
        const char *variable;
        const char *before; // the variable's text before the roll; nullptr: no such variable
        const char *text;
        double value;
    };
    const Case cases[] = {
        {"new variable", "fresh", nullptr, "$fresh$ = 3", 3},
        {"replaced", "x", "10", "$x$ = 2*4", 8},
        // A compound assignment folds the variable in front of the right-hand
        // side without grouping it: x*2+3, not x*(2+3).
        {"times", "x", "4", "$x$ *= 2+3", 11},
        {"minus", "x", "4", "$x$ -= 2-1", 1},
        {"plus", "x", "4", "$x$ += 6", 10},
        {"only the first expression's value is the roll's", "x", "4", "$x$ = 5; 99", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.variable);
        const QString reference = u'$' + name + u'$';
        if (c.before)
            set()->Table_Value_Update(QStringLiteral("Variables"), name, QString::fromUtf8(c.before));
        EXPECT_EQ(roll(QString::fromUtf8(c.text))->GetValue(), c.value);
        EXPECT_EQ(variable(name), c.value);
        // A later roll sees the value stored.
        EXPECT_EQ(roll(reference)->GetValue(), c.value);
        EXPECT_EQ(roll(reference + QStringLiteral("+1"))->GetValue(), c.value + 1);
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

TEST_F(RollVariablesTest, AssignmentSeenByTheNextExpressionOfTheSameRoll)
{
    EXPECT_EQ(roll(QStringLiteral("$hp$ = 7; $hp$ -= 2; $hp$"))->GetValue(), 7);
    EXPECT_EQ(variable(QStringLiteral("hp")), 5);
}

TEST_F(RollVariablesTest, OnlyARollThatSetAVariableRefreshesTheRollerButtons)
{
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("x"), QStringLiteral("4"));
    struct Case {
        const char *text;
        int refreshes;
    };
    const Case cases[] = {
        {"2+3", 0},
        {"$x$", 0},          // reading a variable sets nothing
        {"$x$ == 4", 0},     // "==" is no assignment
        {"$x$ = 3", 1},
        {"$x$ += 1; $x$ += 1", 1}, // one refresh at the end of the roll
        {"2[$x$ += 1]", 1},  // the bracket's own top-level count roll does not end the roll
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        captionRefreshes = 0;
        DICE::Roll(QString::fromUtf8(c.text), DICE::RollTargetPtr(), false);
        EXPECT_EQ(captionRefreshes, c.refreshes);
        EXPECT_EQ(DICE::gDidSetVariable().IsUpdating(), c.refreshes > 0);
        // The temporary variable set of the roll is gone with it.
        EXPECT_TRUE(Cache_TempVariables::sequence().isEmpty());
    }
    // With the dice roller closed nothing is refreshed, but the mark stays for it.
    diceRollerOpen = false;
    captionRefreshes = 0;
    DICE::Roll(QStringLiteral("$x$ = 1"), DICE::RollTargetPtr(), false);
    EXPECT_EQ(captionRefreshes, 0);
    EXPECT_TRUE(DICE::gDidSetVariable().IsUpdating());
}

// A count read from a variable that holds not-a-number: a bracket's drop
// count drops nothing and its repetition count rolls the inside once.
TEST_F(RollVariablesTest, NotANumberDropOrBracketCountGivesAPlainResult)
{
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("n"), QStringLiteral("0/0"));
    const struct {
        const char *text;
        QList<int> draws;
        double value;
    } cases[] = {
        {"3[d6]~$n$", {2, 4, 6}, 12},
        {"$n$[d6]", {5, 2}, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        DICE::GetRandomizer().FeedDraws(c.draws);
        const RollPtr r = roll(QString::fromUtf8(c.text));
        EXPECT_EQ(r->GetValue(), c.value);
        StyledTextPtr shown;
        r->Show(shown, true, false);
        EXPECT_TRUE(shown->Text().endsWith(u'=' + QString::number(c.value))) << shown->Text().toStdString();
        DICE::GetRandomizer().ClearFedDraws();
    }
}

} // namespace
