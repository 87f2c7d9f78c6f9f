// Conditions: the comparison, the branch applied to the carried value, the
// parts kept for display, the display itself and the node requests.
#include "termtestsupport.h"

#include "dice/eval/arithclass.h"
#include "dice/terms/rollcondition.h"

namespace {

// Builds conditions straight from their block text, with no term around them, and checks the
// outcome, the parts kept and the display. `Setup` splits the block, makes the comparison and
// settles which branch is taken; `Calculate` then applies that branch to the value it is given.
// The parts are read back through their keys. The display is compared as a line of runs joined by
// "|", each with a colour letter before its colon and a "/" when it is italic.
class ConditionTest : public TermTestBase
{
protected:
    // The condition is returned even when `Setup` refuses the block, so that a test can look at
    // what was kept of it.
    static RollConditionPtr setUp(const QString &block, double carried, bool *usable = nullptr)
    {
        const RollConditionPtr c = RollCondition::New(TablePtr());
        const bool ok = c->Setup(QStringLiteral("Default Set"), block, carried);
        if (usable)
            *usable = ok;
        return c;
    }
    static Variant key(const RollConditionPtr &c, const char *name) { return c->Value(QLatin1String(name)); }
    static RollPtr rollKey(const RollConditionPtr &c, const char *name) { return key(c, name).as<RollClass>(); }
    // The default argument is made anew on each call, so separate displays do not run together. A
    // text passed in is added to instead.
    static QString show(const RollConditionPtr &c, const StyledTextPtr &into = StyledText::create())
    {
        StyledTextPtr text = into;
        c->Show(text, true, false);
        return TermTest::notation(text);
    }
};

TEST_F(ConditionTest, BranchesApplyToTheCarriedValue)
{
    struct Case {
        QString block;
        double carried, expected;
    };
    // Without a left side the carried value is compared: 17 >= 15 holds and gives 17 + 5 = 22,
    // while 12 fails and stays 12. A branch without an operator replaces the value. "-2"
    // subtracts, so 4 becomes 2; setting a negative value takes "=-2". ">>" and "<<" are the
    // strict comparisons. A missing right side is not filled with the carried value, as 3 >= 10
    // would fail. An absent "else" leaves the value alone, but an empty one gives 0.
    const QList<Case> cases{
        {"if >= 15 then +5 end", 17, 22},
        {"if >= 15 then +5 end", 12, 12},
        {"if >= 15 then 20 else 0 end", 17, 20},
        {"if >= 15 then 20 else 0 end", 12, 0},
        {"if == 4 then =10 end", 4, 10},
        {"if == 4 then =-2 end", 4, -2},
        {"if == 4 then -2 end", 4, 2},
        {"if 3 << 2 then +1 else *2 end", 5, 10},
        {"if 3 >> 2 then /2 end", 7, 3.5},
        {"IF >= 15 THEN +5 END", 17, 22},
        {"if >= 15 then + 5 end", 17, 22},
        {"if 3 >= then +1 end", 10, 11},
        {"if 2 >= 1 end", 5, 5},
        {"if 2 >= 1 then else 7 end", 5, 5},
        {"if 1 >= 2 then 7 else end", 5, 0},
        {"if 3 != 4 then +1 end", 1, 2},
        {"if 3 <> 4 then +1 end", 1, 2},
        // Split at the first operator of the list (">>"), not the leftmost.
        {"if 5 >> 3 == 1 then =1 else =0 end", 9, 1},
        // A whole carried value comes back unchanged, a fraction with one decimal.
        {"if 1 >= 2 then +1 end", 12, 12},
        {"if 1 >= 2 then +1 end", 7.5, 7.5},
        // The outer "else" is the one after the inner block.
        {"if 1 == 1 then if 2 >= 1 then +1 end else 0 end", 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block.toStdString());
        bool usable = false;
        const RollConditionPtr condition = setUp(c.block, c.carried, &usable);
        EXPECT_TRUE(usable);
        // The value passed here is the one `Setup` got, which the comparison may already have
        // used.
        EXPECT_DOUBLE_EQ(condition->Calculate(c.carried), c.expected);
    }
    // Empty branches and a missing right side are accepted without a message.
    EXPECT_TRUE(console.all().isEmpty());
}

TEST_F(ConditionTest, TheBranchNotTakenIsKeptAsItsText)
{
    // The comparison holds, so the "else" branch is not rolled. Its operator is split off, which
    // leaves "3" as a plain string and "-" under its own key.
    const RollConditionPtr held = setUp(QStringLiteral("if 1 == 1 then +1 else -3 end"), 0);
    EXPECT_TRUE(held->GetConditionResult());
    EXPECT_EQ(key(held, "FalseValue").toString(), QStringLiteral("3"));
    EXPECT_TRUE(key(held, "FalseValue").isString());
    EXPECT_EQ(key(held, "FalseOperator").as<ArithClass>()->Symbol(), QStringLiteral("-"));
    EXPECT_EQ(rollKey(held, "TrueValue")->GetValue(), 1);
    EXPECT_TRUE(key(held, "HasFalseValue").toBoolean());

    const RollConditionPtr failed = setUp(QStringLiteral("if 1 == 2 then *4 end"), 6);
    EXPECT_FALSE(failed->GetConditionResult());
    EXPECT_EQ(key(failed, "TrueValue").toString(), QStringLiteral("4"));
    EXPECT_FALSE(key(failed, "HasFalseValue").toBoolean());
    EXPECT_EQ(rollKey(failed, "FalseValue")->GetValue(), 6); // the carried value, rolled

    // A missing "then" leaves both its value and its operator nil, while the comparison's own
    // operator is still kept.
    const RollConditionPtr emptyThen = setUp(QStringLiteral("if 2 >= 1 end"), 5);
    EXPECT_TRUE(key(emptyThen, "TrueValue").isNil());
    EXPECT_TRUE(key(emptyThen, "TrueOperator").isNil());
    EXPECT_EQ(key(emptyThen, "ConditionOperator").as<ArithClass>()->Symbol(), QStringLiteral(">="));
}

TEST_F(ConditionTest, BlocksThatCannotBeUsed)
{
    // Starts as true, so the false below must come from `Setup`.
    bool usable = true;
    // A single ">" is not among the operators. The block is refused before a left value is stored,
    // and the user gets a notice, not an error.
    const RollConditionPtr noOperator = setUp(QStringLiteral("if 1d20 > 10 then +5 end"), 3, &usable);
    EXPECT_FALSE(usable);
    EXPECT_TRUE(key(noOperator, "ConditionLeftValue").isNil());
    ASSERT_EQ(console.notices().size(), 1) << console.notices().join(u'|').toStdString();
    EXPECT_EQ(console.notices().first(),
              QStringLiteral("An 'if ... then ... else ... end statement must use a valid operator from the "
                             "following list: \n != <> >> << == <= >="));

    // The templates' bare comparison is still computed, only not usable.
    const RollConditionPtr bare = setUp(QStringLiteral("3 >> 2"), 0, &usable);
    EXPECT_FALSE(usable);
    EXPECT_TRUE(bare->GetConditionResult());
}

TEST_F(ConditionTest, MisuseIsReported)
{
    // `Setup` was never called, so there are no values to compare. `Calculate` then hands back the
    // 5 it was given, and each of the two calls reports one error.
    const RollConditionPtr fresh = RollCondition::New(TablePtr());
    EXPECT_EQ(fresh->GetValue(), 0);
    EXPECT_EQ(fresh->Calculate(5), 5);
    EXPECT_EQ(console.errors(),
              (QStringList{"Don't use RollCondition.getvalue().  Use RollCondition.Calculate instead().",
                           "Error: either left or right value = nil in RollCondition.Calculate()"}));
}

TEST_F(ConditionTest, DisplayOfTheBranchTakenAndNotTaken)
{
    // Held, with an else part: the then branch green, the else branch grey.
    const RollConditionPtr held = setUp(QStringLiteral("if 3 >= 1 then +5 else -2 end"), 0);
    held->Calculate(0);
    // The branch taken was rolled and shows upright. The other one is still text, so its 2 is
    // italic.
    EXPECT_EQ(show(held), "k:IF |k:3|k: >= |k:1|g: THEN |g:+|g:5|y: ELSE |y:-|y/:2|k: END ");

    // Held without a then part: the left value stands in, green and italic.
    EXPECT_EQ(show(setUp(QStringLiteral("if 3 >= 1 then end"), 0)), "k:IF |k:3|k: >= |k:1|g: THEN |g/: + 3|k: END ");

    // Failed: an empty then text, grey; no else part shown, its value marked.
    const RollConditionPtr failed = setUp(QStringLiteral("if 1 >= 3 then end"), 4);
    EXPECT_EQ(show(failed), "k:IF |k:1|k: >= |k:3|y: THEN |y/:|k: END ");
    EXPECT_TRUE(rollKey(failed, "FalseValue")->DoUnderline());

    // After other runs the keyword gets its leading blank.
    auto text = StyledText::create();
    // In the displays above, "IF" comes first and has no blank before it; this run puts something
    // in front.
    text->AppendStyleRun(StyleRun(QStringLiteral("7")));
    EXPECT_TRUE(show(held, text).startsWith(QStringLiteral("k:7|k: IF |")));
}

TEST_F(ConditionTest, DisplayOfDroppedAndMarkedConditions)
{
    const RollConditionPtr c = setUp(QStringLiteral("if 3 >= 1 then +5 else -2 end"), 0);
    // Dropping greys every run, including the branch that was taken.
    c->Drop(true);
    EXPECT_EQ(show(c), "y:IF |y:3|y: >= |y:1|y: THEN |y:+|y:5|y: ELSE |y:-|y/:2|y: END ");
    // On a dropped condition the mark turns "IF", the operator and "END" green, but both compared
    // values and the branches stay grey.
    c->SetUnderline(true);
    EXPECT_EQ(show(c), "g:IF |y:3|g: >= |y:1|y: THEN |y:+|y:5|y: ELSE |y:-|y/:2|g: END ");
    // With the drop gone and the mark still set, the compared values and the taken branch are
    // green. The "else" part stays grey because it was not taken.
    c->Drop(false);
    EXPECT_EQ(show(c), "g:IF |g:3|g: >= |g:1|g: THEN |g:+|g:5|y: ELSE |y:-|y/:2|g: END ");
    // With both marks cleared the display is back to its first form. The left value is checked
    // too, as the marks are passed down to the parts and must be taken back there.
    c->SetUnderline(false);
    EXPECT_EQ(show(c), "k:IF |k:3|k: >= |k:1|g: THEN |g:+|g:5|y: ELSE |y:-|y/:2|k: END ");
    EXPECT_FALSE(rollKey(c, "ConditionLeftValue")->DoUnderline());
    EXPECT_FALSE(rollKey(c, "ConditionLeftValue")->Dropped());
}

TEST_F(ConditionTest, RequestsReachTheParts)
{
    // Each part has a sound of its own, which shows the parts that are asked: left side, right
    // side and the taken branch, in that order. The sound of the "else" branch is left out.
    const RollConditionPtr c =
        setUp(QStringLiteral("if 1 #a.wav# == 1 #b.wav# then 2 #c.wav# \"yes\" else 3 #d.wav# end"), 0);
    const VariantListPtr sounds = c->RollSounds();
    ASSERT_TRUE(sounds);
    EXPECT_EQ(sounds->Implode(QStringLiteral(",")), QStringLiteral("a.wav,b.wav,c.wav"));
    EXPECT_TRUE(c->RollStrings()->Implode(QStringLiteral(",")).contains(QStringLiteral("yes")));
    // No scripts gives a null list, not an empty one.
    EXPECT_EQ(c->RollScripts(true), nullptr);

    // The dice set goes to the operators too, and also to those of the branch not taken.
    c->SetDiceSet(QStringLiteral("Other Set"));
    EXPECT_EQ(rollKey(c, "ConditionRightValue")->DiceSet(), QStringLiteral("Other Set"));
    EXPECT_EQ(key(c, "FalseOperator").as<ArithClass>()->DiceSet(), QStringLiteral("Other Set"));

    c->StripSounds();
    // Once stripped, the list is null, the same answer as for a condition that never had a sound.
    EXPECT_EQ(c->RollSounds(), nullptr);
    c->StripComments();
    EXPECT_FALSE(c->RollStrings()->Implode(QString()).contains(QStringLiteral("yes")));

    const RollConditionPtr silent = setUp(QStringLiteral("if 1 == 1 then 2 end"), 0);
    EXPECT_EQ(silent->RollSounds(), nullptr);
}

} // namespace
