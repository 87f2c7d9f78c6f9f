// The term node itself: its keys, its text, its single computation, the
// condition block it cuts, the rounding of its value, the keys each kind of
// plain term leaves and the specials.
#include "termtestsupport.h"

#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"

namespace {

// Takes the term node through its life: made from text, computed when its value is first asked
// for, then read through its keys, its display and its die record. `term` makes a node without
// rolling, so draws may be fed after it is made but must be there before `GetValue`. Computing
// cuts the condition block, the dice set and the specials out of the text under "Calc" and fills
// the other keys. Tests that look at keys therefore ask for the value first.
class DiceValueTest : public TermTestBase
{
protected:
    static RollPtr rollKey(const DiceValuePtr &t, const char *key) { return t->Value(QLatin1String(key)).as<RollClass>(); }
    static double valueOf(const DiceValuePtr &t, const char *key)
    {
        // A key without a roll gives NaN, which equals no number, so a missing value can't pass
        // for an expected one.
        const RollPtr r = rollKey(t, key);
        return r ? r->GetValue() : qQNaN();
    }
    static Variant key(const DiceValuePtr &t, const char *name) { return t->Value(QLatin1String(name)); }
};

TEST_F(DiceValueTest, NewTermHoldsEveryKeyAtItsDefault)
{
    // Made without text and not computed, so that the keys still show what a new term starts with.
    const DiceValuePtr t = DiceValueClass::New(QStringLiteral("Other Set"), TablePtr());
    EXPECT_EQ(key(t, "RollType").toInteger(), 1);
    EXPECT_FALSE(key(t, "Calculated").toBoolean());
    EXPECT_EQ(key(t, "Round").toString(), QStringLiteral("Default"));
    EXPECT_EQ(key(t, "NormalType").toString(), QStringLiteral("Dice"));
    // -1 differs from anything a computed term leaves in the tests below: a number term sets both
    // of these keys to 0.
    EXPECT_EQ(key(t, "DiceType").toInteger(), -1);
    EXPECT_EQ(key(t, "NumDice").toInteger(), -1);
    EXPECT_EQ(key(t, "MinIndex").toInteger(), -1);
    // These keys are present with a nil value, which `HasKey` tells apart from a key that was
    // never made.
    for (const char *nilKey : {"Conditional", "Result", "GreaterThan", "LessThan", "NumDrop"}) {
        SCOPED_TRACE(nilKey);
        EXPECT_TRUE(t->HasKey(QLatin1String(nilKey)));
        EXPECT_TRUE(key(t, nilKey).isNil());
    }
    const RollPtr rolls[] = {rollKey(t, "Rolls"), rollKey(t, "LinkedRoll"), rollKey(t, "SetNum"),
                             rollKey(t, "ScriptResult")};
    for (const RollPtr &r : rolls) {
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->Empty());
        // Each roll leads back to the term that holds it.
        EXPECT_EQ(r->mParent().as<DiceValueClass>(), t);
    }
    // The four must be separate objects; a shared one would let a change under one key show under
    // another.
    EXPECT_NE(rolls[0], rolls[1]);
    EXPECT_NE(rolls[1], rolls[2]);
    EXPECT_NE(rolls[2], rolls[3]);
    // The dice set reaches the rolls that exist when it is set.
    EXPECT_EQ(t->DiceSet(), QStringLiteral("Other Set"));
    EXPECT_EQ(rolls[0]->DiceSet(), QStringLiteral("Other Set"));
    EXPECT_FALSE(t->HasConditional());
    EXPECT_TRUE(console.errors().isEmpty());
}

TEST_F(DiceValueTest, AddSymbolAppendsToTheText)
{
    const DiceValuePtr t = term(QStringLiteral("3"));
    t->AddSymbol(QStringLiteral("d"));
    t->AddSymbol(QStringLiteral("6"));
    EXPECT_EQ(key(t, "Calc").toString(), QStringLiteral("3d6"));
}

TEST_F(DiceValueTest, ComputedOnceOnTheFirstValue)
{
    const DiceValuePtr t = term(QStringLiteral("1d6"));
    // Fed after the term was made, which works because making it rolls nothing.
    feed({3, 5});
    EXPECT_EQ(t->GetValue(), 3);
    EXPECT_TRUE(key(t, "Calculated").toBoolean());
    EXPECT_EQ(t->GetValue(), 3);
    EXPECT_EQ(DICE::GetRandomizer().InRange(1, 6), 5); // the second draw was never taken
}

TEST_F(DiceValueTest, DoConditionalCutsTheFirstBlockAndWhatFollows)
{
    struct Case {
        QString text, keeps, block;
    };
    // A block runs from its "if" to the matching "end", in either case, with inner blocks counted.
    // What stands before it stays, with its trailing blank, and what follows it is thrown away:
    // the second block after "2" is lost. Without an "end" nothing is cut, and an "if" inside
    // quotes does not start a block.
    const QList<Case> cases{
        {"1d20+2", "1d20+2", ""},
        {"1d20 if 1d20 >> 10 then +5 else -5 end", "1d20 ", "if 1d20 >> 10 then +5 else -5 end"},
        {"if 1 >> 0 then =5 else =3 end ", "", "if 1 >> 0 then =5 else =3 end"},
        {"1d20 if 1d20 >> 10 then +5", "1d20 if 1d20 >> 10 then +5", ""},
        {"2 if 1 == 1 then +1 end if 2 == 2 then +2 end", "2 ", "if 1 == 1 then +1 end"},
        {"3 IF 1 == 1 THEN if 2 >= 1 then +1 end ELSE 0 END", "3 ", "IF 1 == 1 THEN if 2 >= 1 then +1 end ELSE 0 END"},
        {"\"if only\" 4", "\"if only\" 4", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The term starts with no text, so whatever "Calc" holds afterwards was put there by
        // `DoConditional`.
        const DiceValuePtr t = term(QString());
        // The call shortens its argument in place, so it gets a copy.
        QString text = c.text;
        EXPECT_EQ(t->DoConditional(text), c.block);
        EXPECT_EQ(text, c.keeps);
        EXPECT_EQ(key(t, "Calc").toString(), c.keeps);
    }
}

TEST_F(DiceValueTest, RoundingOfTheValue)
{
    struct Case {
        const char *round;
        double value, expected;
    };
    // Ceil and Floor go up and down, not towards or away from zero: -3.2 becomes -3 and -4. The
    // mode is recognised in either case.
    const QList<Case> cases{{"Ceil", 3.2, 4},   {"Ceil", -3.2, -3},     {"Floor", 3.7, 3}, {"Floor", -3.2, -4},
                            {"floor", 3.7, 3}, {"Default", 3.5, 3.5}, {"Round", 3.4, 3}, {"Round", 3.6, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.round);
        const DiceValuePtr t = term(QString());
        // Marked as computed by hand, so `GetValue` skips the rolling and just rounds the result
        // of the record set below.
        t->SetValue(QStringLiteral("Calculated"), true);
        t->SetValue(QStringLiteral("Round"), QLatin1String(c.round));
        const RollResultPtr record = RollResult::New(TablePtr());
        record->SetResult(c.value);
        t->SetValue(QStringLiteral("Result"), record);
        EXPECT_DOUBLE_EQ(t->GetValue(), c.expected);
    }
    EXPECT_TRUE(console.errors().isEmpty());

    const DiceValuePtr t = term(QString());
    t->SetValue(QStringLiteral("Calculated"), true);
    // An unknown mode is reported and the value stays as it was, 2.5.
    t->SetValue(QStringLiteral("Round"), QStringLiteral("Sideways"));
    const RollResultPtr record = RollResult::New(TablePtr());
    record->SetResult(2.5);
    t->SetValue(QStringLiteral("Result"), record);
    EXPECT_EQ(t->GetValue(), 2.5);
    EXPECT_EQ(console.errors(), QStringList{"DiceValueClass.GetValue_Override : Unkonwn rounding type"});
}

TEST_F(DiceValueTest, UnknownKindIsReportedAndWorthNothing)
{
    const DiceValuePtr t = term(QStringLiteral("5"));
    // No kind of term has this number, so each request below reaches its fallback.
    t->SetValue(QStringLiteral("RollType"), qint32(9));
    EXPECT_EQ(t->GetValue(), 0);
    // Starts as null. `Show` supplies a text even when it has no runs to add, and the next check
    // relies on that.
    StyledTextPtr text;
    t->Show(text, true, false);
    EXPECT_EQ(text->StyleRunCount(), 0);
    EXPECT_EQ(t->RollSounds(), nullptr);
    t->StripComments();
    // One error for each of the four requests, in the order they were made.
    EXPECT_EQ(console.errors(),
              (QStringList{"What other types are there? DiceValueClass.GetValue_Override()",
                           "What other types are there?  DiceValueClass.Show_Override()",
                           "What other types are there?  DiceValueClass.RollSounds_Override()",
                           "DiceValueClass.StripComments_Override : What other types are there?  "
                           "DiceValueClass.RollSounds_Override()"}));
}

TEST_F(DiceValueTest, DiceTermKeys)
{
    struct Case {
        QString text;
        const char *normalType;
        double numDice, diceType;
        bool defaultNum, defaultType;
    };
    // A missing count or a count of 0 becomes 1 and is flagged as default; a missing type becomes
    // 20. The letter "m" gives the kind "Maximum" and "n" gives "Minimum", but a "d" in the same
    // text wins: "2m3d6" is plain dice with count 2 and type 6.
    const QList<Case> cases{
        {"3d6", "Dice", 3, 6, false, false},     {"3D6", "Dice", 3, 6, false, false},
        {"d6", "Dice", 1, 6, true, false},       {"3d", "Dice", 3, 20, false, true},
        {"d", "Dice", 1, 20, true, true},        {"0d6", "Dice", 1, 6, true, false},
        {"4m6", "Maximum", 4, 6, false, false}, {"4n6", "Minimum", 4, 6, false, false},
        {"2m3d6", "Dice", 2, 6, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const DiceValuePtr t = term(c.text);
        // The value is random here, as nothing was fed. It is asked for because computing fills
        // the keys.
        t->GetValue();
        EXPECT_EQ(key(t, "NormalType").toString(), QLatin1String(c.normalType));
        EXPECT_EQ(key(t, "NumDice").toDouble(), c.numDice);
        EXPECT_EQ(key(t, "DiceType").toDouble(), c.diceType);
        EXPECT_EQ(key(t, "DefaultNumDice").toBoolean(), c.defaultNum);
        EXPECT_EQ(key(t, "DefaultDiceType").toBoolean(), c.defaultType);
        EXPECT_FALSE(key(t, "GaveUp").toBoolean());
        EXPECT_EQ(key(t, "RollType").toInteger(), 1);
    }
}

TEST_F(DiceValueTest, ComputedNegativeCountBecomesOneDie)
{
    // One minus negates the term; the second is read as the count -2.
    const DiceValuePtr t = term(QStringLiteral("--2d6"));
    // Two draws are on offer, but a single die is rolled. It takes the 5, and the outer minus
    // makes it -5.
    feed({5, 6});
    EXPECT_EQ(t->GetValue(), -5);
    EXPECT_EQ(key(t, "NumDice").toDouble(), 1);
    // Not flagged as default, unlike the count of 0 in "0d6", although both end up as one die.
    EXPECT_FALSE(key(t, "DefaultNumDice").toBoolean());
}

TEST_F(DiceValueTest, NegativeDropCountDropsNothing)
{
    const DiceValuePtr t = term(QStringLiteral("2d6~-2"));
    feed({4, 2});
    EXPECT_EQ(t->GetValue(), 6);
    // Stored as 0, not as the -2 that was typed, so 4 and 2 both count.
    EXPECT_EQ(valueOf(t, "NumDrop"), 0);
}

TEST_F(DiceValueTest, NumberTermKeys)
{
    // Without dice there is nothing to drop, so "~7" is worth 7 and leaves "NumDrop" nil. Unknown
    // letters and quoted text are both worth 0; "StringOnly" tells them apart.
    for (const char *text : {"7", "~7", "abc", "\"only text\""}) {
        SCOPED_TRACE(text);
        const DiceValuePtr t = term(QLatin1String(text));
        const double expected = text[0] == 'a' || text[0] == '"' ? 0 : 7;
        EXPECT_EQ(t->GetValue(), expected);
        EXPECT_EQ(key(t, "NumDice").toDouble(), 0);
        EXPECT_EQ(key(t, "DiceType").toDouble(), 0);
        EXPECT_TRUE(key(t, "NumDrop").isNil());
        EXPECT_EQ(key(t, "StringOnly").toBoolean(), text[0] == '"');
        // Even a term worth 0 has a die record.
        ASSERT_TRUE(key(t, "Result").as<RollResult>());
    }
}

TEST_F(DiceValueTest, DiceSetQualifier)
{
    const DiceValuePtr t = term(QStringLiteral("2d8@Other Set@"));
    feed({3, 4});
    EXPECT_EQ(t->GetValue(), 7);
    EXPECT_EQ(t->DiceSet(), QStringLiteral("Other Set"));
    EXPECT_EQ(key(t, "Calc").toString(), QStringLiteral("2d8"));
    // The set named in the text is passed on to the die record as well as the term.
    EXPECT_EQ(key(t, "Result").as<RollResult>()->DiceSet(), QStringLiteral("Other Set"));

    // Only the first pair counts; the second stays and leaves no dice letter.
    const DiceValuePtr twice = term(QStringLiteral("@A@@B@"));
    EXPECT_EQ(twice->GetValue(), 0);
    EXPECT_EQ(twice->DiceSet(), QStringLiteral("A"));
    EXPECT_EQ(key(twice, "Calc").toString(), QStringLiteral("@B@"));
}

TEST_F(DiceValueTest, SpecialsAreCutAndRolledOnce)
{
    struct Case {
        QString text;
        double greater, less, drop; // NaN: absent
        QString keeps;
    };
    const double none = qQNaN();
    // The three specials may come in any order, and each is cut from the text. A ">" or "<"
    // followed by "=", or a doubled ">", is no bound, and a valid bound behind it is not read
    // either: "3d6>=5>2" stays whole. Of two equal signs the first counts, so ">5>7" keeps 5 and
    // the rest is dropped. A ">" with nothing behind it is a bound of 0.
    const QList<Case> cases{
        {"3d6", none, none, none, "3d6"},
        {"3d6>5<16~1", 5, 16, 1, "3d6"},
        {"3d6~1<16>5", 5, 16, 1, "3d6"},
        {"3d6<16~1>5", 5, 16, 1, "3d6"},
        {"4d6~1", none, none, 1, "4d6"},
        {"3d6>=10", none, none, none, "3d6>=10"},
        {"3d6<=10", none, none, none, "3d6<=10"},
        {"3d6>=5>2", none, none, none, "3d6>=5>2"},
        {"3d6>>5", none, none, none, "3d6>>5"},
        {"3d6>5>7", 5, none, none, "3d6"},
        {"3d6>", 0, none, none, "3d6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const DiceValuePtr t = term(c.text);
        // Three sixes meet the bounds at the first attempt: 18 passes >5, and with one die dropped
        // 12 lies between 5 and 16.
        feed({6, 6, 6});
        t->GetValue();
        const auto check = [&](const char *name, double expected) {
            // NaN stands for an absent key. It needs its own branch because NaN does not even
            // equal itself.
            if (std::isnan(expected))
                EXPECT_TRUE(key(t, name).isNil()) << name;
            else
                EXPECT_EQ(valueOf(t, name), expected) << name;
        };
        check("GreaterThan", c.greater);
        check("LessThan", c.less);
        check("NumDrop", c.drop);
        EXPECT_EQ(key(t, "Calc").toString(), c.keeps);
        // A draw left over here would be the first die of the next case.
        DICE::GetRandomizer().ClearFedDraws();
    }
}

TEST_F(DiceValueTest, GaveUpOnlyWhenTheLastTotalBreaksABound)
{
    // One d6 can't pass 20, so the attempts run out and the last total is kept. No draws are fed,
    // which is why the check is for 6 at most.
    const DiceValuePtr never = term(QStringLiteral("1d6>20"));
    EXPECT_LE(never->GetValue(), 6);
    EXPECT_TRUE(key(never, "GaveUp").toBoolean());
    const DiceValuePtr met = term(QStringLiteral("1d6>2"));
    // The 1 and the 2 fail, since 2 is not more than 2; the third attempt meets the bound.
    feed({1, 2, 3});
    EXPECT_EQ(met->GetValue(), 3);
    EXPECT_FALSE(key(met, "GaveUp").toBoolean());
}

TEST_F(DiceValueTest, ConditionOnAPlainTerm)
{
    const DiceValuePtr t = term(QStringLiteral("1d20 if >= 15 then +5 end"));
    feed({17});
    // The comparison has no left side, so it uses the term's own total: 17 >= 15 adds 5.
    EXPECT_EQ(t->GetValue(), 22);
    EXPECT_TRUE(t->HasConditional());
    EXPECT_EQ(key(t, "Calc").toString(), QStringLiteral("1d20 "));

    // A block without an operator is no condition; the user is told.
    const DiceValuePtr bad = term(QStringLiteral("1d20 if 1d20 > 10 then +5 end"));
    feed({12, 15});
    // The term's own die takes the first draw and stays 12, with no bonus from the refused block.
    EXPECT_EQ(bad->GetValue(), 12);
    EXPECT_FALSE(bad->HasConditional());
    ASSERT_EQ(console.notices().size(), 1);
    EXPECT_TRUE(console.notices().first().startsWith(
        QStringLiteral("An 'if ... then ... else ... end statement must use a valid operator")));
}

TEST_F(DiceValueTest, SoundNamesStayPlainFileNames)
{
    // The name after the last slash is kept, and ".." leaves no name at all, so three sounds in
    // the text give two in the list.
    const DiceValuePtr t = term(QStringLiteral("2 #../../secret.wav# #sub/dir/hit.wav# #..#"));
    t->GetValue();
    const VariantListPtr sounds = t->RollSounds();
    ASSERT_TRUE(sounds);
    QStringList names;
    for (const Variant &v : sounds->ListData)
        names.append(v.toString());
    EXPECT_EQ(names, (QStringList{"secret.wav", "hit.wav"}));
}

// A term keeps what it rolled aside and makes its die record when the
// record is first asked for: it must be the record the roll would have made
// at once, with every mark the term passed on, and the same one from then on.
TEST_F(DiceValueTest, DieRecordAskedForIsTheOneTheRollMadeAndStaysTheSame)
{
    struct Case {
        QString text;
        QList<int> draws;
        int drop; // -1: a number, no dice
        double value;
    };
    // Dropping the 1 leaves 3 + 5 + 6 = 14. In "-3d6" the dice make 8 and the sign turns it into
    // -8. In "2d6~5" more dice are dropped than rolled and the total is 0, unlike a bracket term,
    // which keeps its last repetition.
    const QList<Case> cases{
        {"4d6~1", {3, 5, 1, 6}, 1, 14}, {"2", {}, -1, 2}, {"-3d6", {2, 2, 4}, 0, -8}, {"2d6~5", {4, 4}, 5, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const DiceValuePtr t = term(c.text);
        feed(c.draws);
        EXPECT_EQ(t->GetValue(), c.value);
        // The marks and the dice set are put on the term before its record is asked for, so a
        // record made later has to take them over.
        t->Drop(true);
        t->SetUnderline(true);
        t->SetDiceSet(QStringLiteral("Other Set"));

        // The record to compare with is built by hand, step by step: dice, total with drops,
        // result, then the marks.
        const RollResultPtr eager = RollResult::New(TablePtr());
        // A number rolled no dice, so its record gets a result and nothing else.
        if (c.drop >= 0) {
            eager->AppendDice(std::vector<int>(c.draws.begin(), c.draws.end()));
            eager->DoTotal(c.drop, nullptr);
        }
        // Follows `DoTotal`, because the dice do not know the sign: for "-3d6" they total 8 while
        // the term is worth -8.
        eager->SetResult(c.value);
        eager->Drop(true);
        eager->SetUnderline(true);
        eager->SetDiceSet(QStringLiteral("Other Set"));

        const RollResultPtr made = key(t, "Result").as<RollResult>();
        ASSERT_TRUE(made);
        // Comparing the XML text checks the two records as a whole, without naming each mark. The
        // parent is checked separately below.
        EXPECT_EQ(made->ToXMLString(), eager->ToXMLString());
        EXPECT_EQ(made->mParent().as<DiceValueClass>(), t);
        // Asking again must return the same object; a new one would lose changes made to the
        // first.
        EXPECT_EQ(key(t, "Result").as<RollResult>(), made);
        // From now on the term reads its record, whoever changes it.
        made->SetResult(20);
        EXPECT_EQ(t->GetValue(), 20);
    }
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(u'|').toStdString();
}

TEST_F(DiceValueTest, TermWhoseBagIsMadeBeforeItsValueHoldsItsDieRecordInTheBag)
{
    const DiceValuePtr t = term(QStringLiteral("2d6"));
    ASSERT_TRUE(t->HasKey(QStringLiteral("Result"))); // the bag is made now
    feed({3, 4});
    EXPECT_EQ(t->GetValue(), 7);
    // Read straight from the bag. Going through `Value` could make the record on request and hide
    // that it was not stored there.
    const auto record = t->properties->value(QStringLiteral("Result")).as<RollResult>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetValue(), 7);
    EXPECT_EQ(record->GetRolls()->Count(), 2);
}

TEST_F(DiceValueTest, TermShowsAlikeWhetherItsDieRecordWasAskedForOrNot)
{
    struct Case {
        QString text;
        QList<int> draws;
    };
    // In "5d6~2" the 1 and one of three equal 2s are dropped, so both ways must agree on which 2
    // is marked. The other rows cover a plain number, a condition, a count and type of 0, and the
    // maximum kind.
    const QList<Case> cases{{"4d6~1", {3, 5, 1, 6}},
                            {"5d6~2", {2, 6, 2, 1, 2}},
                            {"2", {}},
                            {"3d6 if >= 10 then +5 end", {6, 5, 1}},
                            {"0d0", {7}},
                            {"10m10", {10, 3, 10, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString shownAs[2];
        // The first pass shows the term without asking for its record, the second asks before
        // showing. Each makes a new term and feeds the same draws again.
        for (int askFirst = 0; askFirst < 2; ++askFirst) {
            const DiceValuePtr t = term(c.text);
            feed(c.draws);
            t->GetValue();
            if (askFirst)
                ASSERT_TRUE(key(t, "Result").as<RollResult>());
            // The same term is shown twice, so the drop mark also has to take effect after a first
            // display. The "#" keeps the two displays apart in the joined text.
            for (const bool dropped : {false, true}) {
                t->Drop(dropped);
                StyledTextPtr text;
                t->Show(text, true, false);
                shownAs[askFirst] += TermTest::notation(text) + u'#';
            }
        }
        EXPECT_EQ(shownAs[1], shownAs[0]);
        // Dice are shown with a parenthesis and a plain number without one, so a display that left
        // out its dice in both passes would still be noticed.
        EXPECT_EQ(shownAs[0].contains(u'('), !c.draws.isEmpty());
    }
}

} // namespace
