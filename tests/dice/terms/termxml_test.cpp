// A computed roll with terms, conditions and die records written to XML and
// read back: same value, same working, same document, nothing computed again.
#include "termtestsupport.h"

#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "model/variants.h"

namespace {

class TermXmlTest : public TermTestBase
{
};

TEST_F(TermXmlTest, ComputedRollRoundTripsWithTermsConditionsAndResults)
{
    feed({6, 1, 5, 3, 2, 4, 5, 1, 2, 3, 3});
    const RollPtr original = roll(QStringLiteral("4d6~1 if >= 10 then +2 else -1 end; 2[d6]>3 \"note\" #bell.wav#; "
                                                 "-(1+2); ResultOnly[d4]; 3d6>2d6; Floor[7/2]"));
    const QString xml = original->ToXMLString();
    for (const char *tag : {"\"DiceValue\"", "\"RollCondition\"", "\"RollResult\"", "\"Roll\"", "\"Calculator\""})
        EXPECT_TRUE(xml.contains(QLatin1String(tag))) << tag;

    const RollPtr copy = RollClass::New(TablePtr());
    ASSERT_TRUE(copy->FromXMLString(xml));
    EXPECT_EQ(copy->ToXMLString(), xml);
    EXPECT_EQ(copy->GetValue(), original->GetValue());
    EXPECT_EQ(copy->Calculators()->Count(), 6);
    EXPECT_EQ(shown(copy), shown(original));

    const DiceValuePtr first = firstTerm(copy);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->HasConditional());
    EXPECT_TRUE(first->Value(QStringLiteral("Conditional")).as<RollCondition>()->GetConditionResult());
    EXPECT_EQ(first->Value(QStringLiteral("Result")).as<RollResult>()->GetRolls()->Count(), 4);
    feed({6});
    EXPECT_EQ(first->GetValue(), firstTerm(original)->GetValue()); // read back computed: not rolled again
    EXPECT_EQ(DICE::GetRandomizer().InRange(1, 6), 6);
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(u'|').toStdString();
}

TEST_F(TermXmlTest, CopyOfATermIsANewTermWithTheSameKeys)
{
    feed({2, 5});
    const DiceValuePtr original = term(QStringLiteral("2d6 if >= 5 then +1 end"));
    EXPECT_EQ(original->GetValue(), 8);
    const auto copy = Variants::VariantDuplicate(Variant(original)).as<DiceValueClass>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->Value(QStringLiteral("Calc")).toString(), QStringLiteral("2d6 "));
    EXPECT_TRUE(copy->HasConditional());
    EXPECT_EQ(copy->GetValue(), 8);
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(u'|').toStdString();
}

// The nested rolls of a term are made when first asked for; whenever that
// is, they must hold what they would have held from the start.
TEST_F(TermXmlTest, NestedRollsMadeLateHoldWhatTheTermGaveThem)
{
    feed({4, 2});
    const DiceValuePtr plain = term(QStringLiteral("2d6"));
    EXPECT_EQ(plain->GetValue(), 6);
    plain->Drop(true);
    plain->SetUnderline(true);
    plain->SetDiceSet(QStringLiteral("Other Set"));

    const auto rolls = plain->Value(QStringLiteral("Rolls")).as<RollClass>();
    ASSERT_TRUE(rolls);
    EXPECT_TRUE(rolls->Empty());
    EXPECT_TRUE(rolls->Dropped());
    EXPECT_TRUE(rolls->DoUnderline());
    EXPECT_EQ(rolls->DiceSet(), QStringLiteral("Other Set"));
    EXPECT_EQ(rolls->mParent().as<DiceValueClass>(), plain);
    const auto linked = plain->Value(QStringLiteral("LinkedRoll")).as<RollClass>();
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->DiceSet(), QStringLiteral("Other Set"));
    EXPECT_FALSE(linked->Dropped()); // the drop mark reaches "Rolls" only
    for (const char *key : {"SetNum", "ScriptResult"}) {
        const auto nested = plain->Value(QLatin1String(key)).as<RollClass>();
        ASSERT_TRUE(nested) << key;
        EXPECT_NE(nested->DiceSet(), QStringLiteral("Other Set")) << key;
        EXPECT_EQ(nested->mParent().as<DiceValueClass>(), plain) << key;
    }

    // A term written before anything asked for its rolls writes them all, and
    // a copy compares equal to it.
    feed({3});
    const DiceValuePtr fresh = term(QStringLiteral("1d6"));
    EXPECT_EQ(fresh->GetValue(), 3);
    const QString xml = fresh->ToXMLString();
    EXPECT_EQ(xml.count(QLatin1String("\"Roll\"")), 4) << xml.toStdString();
    const auto copy = Variants::VariantDuplicate(Variant(fresh)).as<DiceValueClass>();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(Variants::VariantEquals(Variant(copy), Variant(fresh)));
    EXPECT_EQ(copy->ToXMLString(), xml);
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(u'|').toStdString();
}

} // namespace

// A bound, drop count or count roll that is a plain number is made when it is
// first read, perhaps long after the roll, when another dice set is current:
// it must be the roll the term computed then, whether the whole document or
// the one key is read first.
TEST_F(TermXmlTest, PlainSpecialsAndCountsReadLaterAreTheRollsOfTheirTime)
{
    const QString then = QStringLiteral("Other Set");
    const struct {
        const char *text;
        const char *key;
    } cases[] = {
        {"4d6~1", "NumDrop"}, {"2d20~1+5", "NumDrop"}, {"3d6>4<17", "LessThan"}, {"3[d6]~7", "NumDrop"},
        {"(1d8+3)*2", "SetNum"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const auto rollThen = [&] {
            DICE::GetRandomizer().SetSeed(11);
            return roll(text);
        };
        QString expected;
        {
            const EvalServices::CurrentSetAsItWas current(then);
            expected = rollThen()->ToXMLString();
        }
        ASSERT_TRUE(expected.contains(then));

        RollPtr late;
        RollPtr byKey;
        {
            const EvalServices::CurrentSetAsItWas current(then);
            late = rollThen();
            byKey = rollThen();
        }
        EXPECT_EQ(late->ToXMLString(), expected);

        const DiceValuePtr first = firstTerm(byKey);
        ASSERT_TRUE(first);
        const auto nested = first->Value(QLatin1String(c.key)).as<RollClass>();
        ASSERT_TRUE(nested);
        EXPECT_EQ(first->Value(QLatin1String(c.key)).as<RollClass>(), nested); // made once
        EXPECT_EQ(nested->mParent().as<DiceValueClass>(), first);
        EXPECT_EQ(byKey->ToXMLString(), expected);
    }
    EXPECT_TRUE(console.errors().isEmpty()) << console.errors().join(u'|').toStdString();
}
