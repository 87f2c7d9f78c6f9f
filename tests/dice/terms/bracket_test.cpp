// Bracket terms: counts, repetitions, drops, bounds with their attempt
// limit, conditions on the total, method keywords and the dice-set qualifier.
#include "termtestsupport.h"

#include "dice/eval/calculator.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"

namespace {

// Feeds known draws to the random source, evaluates bracket terms and checks both their value and
// the keys they leave behind. A test feeds before it evaluates; `roll` runs a whole roll from
// which `firstTerm` picks the term, while `term` makes one directly. The "Rolls" key holds a roll
// with one calculator per repetition, and the helpers read the repetitions' values, order and drop
// marks from there. The random source is reached through `DICE::GetRandomizer()` and shared, so
// draws left over from one evaluation can reach the next.
class BracketTest : public TermTestBase
{
protected:
    static RollPtr rollKey(const DiceValuePtr &t, const char *key) { return t->Value(QLatin1String(key)).as<RollClass>(); }
    static Variant key(const DiceValuePtr &t, const char *name) { return t->Value(QLatin1String(name)); }
    // The values of the repetitions in the order the term keeps them.
    static QList<double> repetitions(const DiceValuePtr &t)
    {
        QList<double> values;
        // A term without a roll under this key gives an empty list.
        if (const RollPtr rolls = rollKey(t, "Rolls"))
            for (const Variant &c : rolls->Calculators()->ListData)
                values.append(c.as<Calculator>()->GetValue());
        return values;
    }
    static int droppedRepetitions(const DiceValuePtr &t)
    {
        int n = 0;
        // Dropped repetitions stay in the list with a mark, so its length does not tell how many
        // were dropped.
        for (const Variant &c : rollKey(t, "Rolls")->Calculators()->ListData)
            n += c.as<Calculator>()->Dropped() ? 1 : 0;
        return n;
    }
    // The next draw of the random source; shows how many fed draws were used.
    static int nextDraw() { return DICE::GetRandomizer().InRange(1, 6); }
};

TEST_F(BracketTest, GroupsAreOneRepetition)
{
    for (const char *text : {"(2d6+1)", "[2d6+1]"}) {
        SCOPED_TRACE(text);
        feed({3, 4});
        const DiceValuePtr t = firstTerm(roll(QLatin1String(text)));
        EXPECT_EQ(t->GetValue(), 8);
        EXPECT_EQ(rollKey(t, "SetNum")->GetValue(), 1);
        EXPECT_EQ(key(t, "MethodName").toString(), QString());
        // One entry of 8, from 3 + 4 + 1: the repetition is the whole inside of the bracket, not a
        // single die.
        EXPECT_EQ(repetitions(t), QList<double>{8});
    }
}

TEST_F(BracketTest, RepetitionsAreTotalledAndKeptHighestFirst)
{
    // Fed out of order, so that keeping them as drawn would not pass for sorting.
    feed({2, 6, 4});
    const DiceValuePtr t = firstTerm(roll(QStringLiteral("3[d6]")));
    EXPECT_EQ(t->GetValue(), 12);
    EXPECT_EQ(repetitions(t), (QList<double>{6, 4, 2}));
    EXPECT_EQ(rollKey(t, "SetNum")->GetValue(), 3);

    // A count of 0 is raised to 1: one die is rolled, and "SetNum" reads 1 as well.
    feed({4});
    const DiceValuePtr none = firstTerm(roll(QStringLiteral("0[d6]")));
    EXPECT_EQ(none->GetValue(), 4);
    EXPECT_EQ(rollKey(none, "SetNum")->GetValue(), 1);
}

TEST_F(BracketTest, DropsTheLowestRepetitions)
{
    struct Case {
        QString text;
        double value;
        int dropped;
    };
    // The draws total 18. Dropping one takes the 3 and leaves 15. Dropping nine stops short of the
    // last repetition, so the 6 stays and three are dropped. A negative count drops nothing.
    const QList<Case> cases{{"4[d6]~1", 15, 1}, {"4[d6]~9", 6, 3}, {"4[d6]~-2", 18, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        feed({3, 6, 5, 4});
        const DiceValuePtr t = term(c.text); // made directly: "-" reaches the drop count
        EXPECT_EQ(t->GetValue(), c.value);
        EXPECT_EQ(droppedRepetitions(t), c.dropped);
        // Keeps the cases apart: a draw that was not used would become the first die of the next
        // case.
        DICE::GetRandomizer().ClearFedDraws();
    }
}

TEST_F(BracketTest, BoundsRollEveryRepetitionAgain)
{
    // 6+6 = 12 does not pass >12; 6+6+1 does.
    feed({6, 6, 0, 6, 6, 1});
    // No d6 rolls a 0, but a fed draw is taken as it is; here it puts the first total exactly on
    // the bound, which is strict.
    const DiceValuePtr t = firstTerm(roll(QStringLiteral("3[d6]>12")));
    EXPECT_EQ(t->GetValue(), 13);
    EXPECT_FALSE(key(t, "GaveUp").toBoolean());

    // Both bounds must hold in the same attempt.
    feed({1, 1, 6, 6, 2, 2});
    // The totals are 2, 12 and 4. The first breaks >3 and the second breaks <6, so the third
    // attempt is the one kept.
    const DiceValuePtr both = firstTerm(roll(QStringLiteral("2[d6]>3<6")));
    EXPECT_EQ(both->GetValue(), 4);
}

TEST_F(BracketTest, ImpossibleBoundsGiveUpAfterThreeHundredThirtyFourAttempts)
{
    // Three repetitions per attempt, stopping once more than 1000 were rolled.
    feed(QList<int>(334 * 3, 1) + QList<int>{6});
    // After 333 attempts 999 repetitions are rolled, which is not yet past 1000, so one more
    // attempt follows and ends at 1002. The extra 6 is fed to show where the rolling stopped.
    const RollPtr r = roll(QStringLiteral("3[d6]>20"));
    const DiceValuePtr t = firstTerm(r);
    // The last attempt still counts: 1 + 1 + 1, though it does not meet the bound.
    EXPECT_EQ(t->GetValue(), 3);
    EXPECT_TRUE(key(t, "GaveUp").toBoolean());
    // One attempt more would have taken this 6.
    EXPECT_EQ(nextDraw(), 6);
    // The message names the limit of 1000, not the 1002 repetitions rolled.
    EXPECT_TRUE(shownText(r).endsWith(QStringLiteral("\n -- Gave up after 1000 rolls. --\n")));
}

TEST_F(BracketTest, ConditionAppliesAfterDroppingAndBeforeTheBounds)
{
    // Attempt 1: 2 and 1, 1 dropped: 2, no bonus, fails >12.
    // Attempt 2: 6 and 1, 1 dropped: 6, +10: 16 passes.
    feed({2, 1, 6, 1});
    const DiceValuePtr t = term(QStringLiteral("2[d6]~1>12 if >= 5 then +10 end"));
    // The 6 left after dropping could not pass >12 by itself, so the bonus must be in the total
    // before the bound is checked.
    EXPECT_EQ(t->GetValue(), 16);
    ASSERT_TRUE(t->HasConditional());
    EXPECT_TRUE(key(t, "Conditional").as<RollCondition>()->GetConditionResult());
}

TEST_F(BracketTest, RoundingKeywords)
{
    struct Case {
        QString text;
        double value;
        QString round;
    };
    // 7/2 is 3.5, which "Round" takes up to 4 and "Default" leaves alone. The keyword is found in
    // either case and kept as it was typed. In the last row three ones make 3, and the bound of
    // 100 causes no further attempts.
    const QList<Case> cases{{"ceil[7/2]", 4, "ceil"},
                            {"Floor[7/2]", 3, "Floor"},
                            {"Round[7/2]", 4, "Round"},
                            {"Default[7/2]", 3.5, "Default"},
                            {"Floor[3d6]>100", 3, "Floor"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Just the 3d6 case needs draws. They are all 1, so leftovers cannot change a later
        // result.
        feed({1, 1, 1});
        const DiceValuePtr t = firstTerm(roll(c.text));
        EXPECT_EQ(t->GetValue(), c.value);
        EXPECT_EQ(key(t, "Round").toString(), c.round);
        EXPECT_EQ(key(t, "MethodName").toString(), c.round);
        EXPECT_TRUE(key(t, "GreaterThan").isNil()); // a method ignores the specials of its tail
        EXPECT_FALSE(key(t, "GaveUp").toBoolean());
        EXPECT_EQ(rollKey(t, "SetNum")->GetValue(), 1);
    }
}

TEST_F(BracketTest, DisplayKeywords)
{
    feed({1, 1, 1});
    const DiceValuePtr hide = firstTerm(roll(QStringLiteral("Hide[3d6]>10")));
    // Three ones can't exceed 10, yet they stand after a single attempt, because the bound behind
    // the bracket is not read.
    EXPECT_EQ(hide->GetValue(), 3);
    EXPECT_EQ(key(hide, "MethodName").toString(), QStringLiteral("Hide"));
    EXPECT_TRUE(key(hide, "GreaterThan").isNil());

    // Nothing is fed, so the value is random; the test looks at the flag and the name instead.
    const DiceValuePtr only = firstTerm(roll(QStringLiteral("ResultOnly[d20]")));
    EXPECT_TRUE(key(only, "ResultOnlyOnly").toBoolean());
    EXPECT_EQ(key(only, "MethodName").toString(), QStringLiteral("ResultOnly"));
}

TEST_F(BracketTest, StripKeywordsStripTheTermAndItsRepetitions)
{
    struct Case {
        const char *keyword;
        bool textsLeft, soundsLeft;
    };
    const QList<Case> cases{
        {"StripSounds", true, false}, {"StripComments", false, true}, {"NumbersOnly", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyword);
        // One text and one sound sit inside the bracket, another pair behind it. The inner pair
        // belongs to the repetition and the outer to the term, so stripping has to reach both
        // levels.
        const RollPtr r = roll(QLatin1String(c.keyword) + QStringLiteral("[2 \"in\" #a.wav#]\"out\" #b.wav#"));
        EXPECT_EQ(r->GetValue(), 2);
        // A null list and an empty one both mean that no sound is left.
        EXPECT_EQ(r->RollSounds() && !r->RollSounds()->IsEmpty(), c.soundsLeft);
        const VariantListPtr texts = r->RollStrings();
        EXPECT_EQ(texts && texts->Implode(QString()).contains(QStringLiteral("in")), c.textsLeft);
        EXPECT_EQ(texts && texts->Implode(QString()).contains(QStringLiteral("out")), c.textsLeft);
    }
}

TEST_F(BracketTest, DiceSetQualifierReachesCountRepetitionsAndCondition)
{
    const DiceValuePtr t = firstTerm(roll(QStringLiteral("2[d6]@Other Set@ if >= 2 then +1 end")));
    t->GetValue();
    EXPECT_EQ(t->DiceSet(), QStringLiteral("Other Set"));
    // The qualifier is cut out of the term's text once it has been read.
    EXPECT_FALSE(key(t, "Calc").toString().contains(u'@'));
    EXPECT_EQ(rollKey(t, "SetNum")->DiceSet(), QStringLiteral("Other Set"));
    const auto calculators = rollKey(t, "Rolls")->Calculators();
    // Asserted, since the next check takes the first calculator from the list.
    ASSERT_EQ(calculators->Count(), 2);
    EXPECT_EQ(calculators->First().as<Calculator>()->DiceSet(), QStringLiteral("Other Set"));
    EXPECT_EQ(key(t, "Conditional").as<RollCondition>()->DiceSet(), QStringLiteral("Other Set"));
}

TEST_F(BracketTest, UnclosedBracketComputesNothing)
{
    const DiceValuePtr t = term(QStringLiteral("3[d6"));
    EXPECT_EQ(t->GetValue(), 0);
    EXPECT_TRUE(key(t, "Result").isNil());
    // Not even the count 3 in front of the bracket is read.
    EXPECT_TRUE(rollKey(t, "SetNum")->Empty());
    EXPECT_TRUE(rollKey(t, "Rolls")->Empty());
}

TEST_F(BracketTest, TextEndingInScriptClosesAtTheFirstBracket)
{
    // Closed at the first "]", the inside is "[2", which is worth nothing.
    const DiceValuePtr t = term(QStringLiteral("XScript[[2]+1]"));
    EXPECT_EQ(t->GetValue(), 0);
    EXPECT_EQ(key(t, "MethodName").toString(), QString());
    const DiceValuePtr nested = term(QStringLiteral("X[[2]+1]"));
    // Here the brackets are matched in pairs, so the inside is "[2]+1". The X in front is no
    // keyword and does not change the value.
    EXPECT_EQ(nested->GetValue(), 3);
}

TEST_F(BracketTest, DirectiveBeforeTheBracketAppliesToTheTerm)
{
    feed({2, 6, 4});
    const DiceValuePtr t = term(QStringLiteral(":Sort=Ascending:3[d6]"));
    EXPECT_EQ(t->GetValue(), 12);
    // The directive changes the order in which repetitions are kept, not their total.
    EXPECT_EQ(repetitions(t), (QList<double>{2, 4, 6}));
    // With the section beside it a keyword is no keyword.
    const DiceValuePtr keyword = term(QStringLiteral(":Sort=a:Floor[7/2]"));
    // As a keyword, "Floor" would have made this 3.
    EXPECT_EQ(keyword->GetValue(), 3.5);
}

TEST_F(BracketTest, TheConditionFollowsTheDirectivesOfTheTermsOwnSections)
{
    // The condition's five dice show in the order the term's directive asks
    // for, in a bracket term as in a plain one.
    feed({4, 3, 1, 5, 2, 6});
    // The first 4 goes to the term's own die and the next five draws to the condition. The bracket
    // form below rolls two dice of its own and so gets two 4s first.
    const QString plain = shownText(roll(QStringLiteral("1d6 :Sort=Ascending: if 1 == 1 then +5d6 end")));
    feed({4, 4, 3, 1, 5, 2, 6});
    const QString bracket = shownText(roll(QStringLiteral("2[1d6] :Sort=Ascending: if 1 == 1 then +5d6 end")));
    // The condition's dice include no 4, so the term's own dice cannot be mistaken for part of
    // this run.
    const QString ascending = QStringLiteral("1, 2, 3, 5, 6");
    EXPECT_TRUE(plain.contains(ascending)) << plain.toStdString();
    EXPECT_TRUE(bracket.contains(ascending)) << bracket.toStdString();
}

TEST_F(BracketTest, TooManyRepetitionsAreRefusedWithAMessage)
{
    // One more than the 100,000 allowed. The term is refused as a whole instead of being cut down
    // to the cap.
    const DiceValuePtr t = term(QStringLiteral("100001[1]"));
    EXPECT_EQ(t->GetValue(), 0);
    EXPECT_TRUE(rollKey(t, "Rolls")->Empty());
    ASSERT_EQ(console.notices().size(), 1);
    EXPECT_TRUE(console.notices().first().startsWith(QStringLiteral("Too many repetitions")));
}

TEST_F(BracketTest, NestedCountsCannotMultiplyPastTheCapOfOneTerm)
{
    // Lowered from 100,000 so that reaching it is quick: 3 + 3 x 400
    // repetitions would pass 1,000; the rest are not made, the user is told once.
    TermHelpers::SetRepetitionCap(1000);
    const RollPtr r = roll(QStringLiteral("3[400[1]]"));
    // The cap outlives the roll, so it must be reset before the last check, which needs 1203
    // repetitions.
    TermHelpers::SetRepetitionCap(0);
    // The three outer repetitions use up part of the cap. That leaves 997 inner ones worth 1 each:
    // 400 + 400 + 197.
    EXPECT_EQ(r->GetValue(), 1000 - 3);
    EXPECT_EQ(console.notices().filter(QStringLiteral("Too many repetitions")).size(), 1);
    EXPECT_EQ(roll(QStringLiteral("3[400[1]]"))->GetValue(), 1200); // the next term starts afresh
}

TEST_F(BracketTest, DeepNestingReportsErrorNotCrash)
{
    // 300 levels go past the limit of 256, and the whole term is then worth 0 with a single error.
    const QString text = QString(300, u'[') + QStringLiteral("1") + QString(300, u']');
    EXPECT_EQ(term(text)->GetValue(), 0);
    ASSERT_EQ(console.errors().size(), 1);
    EXPECT_TRUE(console.errors().first().contains(QStringLiteral("nests more than 256 terms")));
    // The depth is counted afresh for the next term, so three levels work right after the failure.
    EXPECT_EQ(term(QStringLiteral("[[[2]]]"))->GetValue(), 2);
}

} // namespace
