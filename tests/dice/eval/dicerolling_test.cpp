/*
 * Tests the dice roller behind the engine: sums, exploding dice, bounds with rerolls, dropped
 * dice, and the limits that end in a console notice. Exact results come from draws fed in advance,
 * which are used up before the generator's own numbers; other tests check ranges or reset the
 * seed. Fed draws stay queued until used or cleared, so a test with several rolls has to clear
 * what is left over.
 */
#include "evaltestsupport.h"

namespace {

class DiceRollingTest : public EvalTest
{
protected:
    // Reads the faces from the record's "Rolls" entry in the order drawn, with dropped dice still
    // among them.
    static QList<double> dice(const BaseCalcPtr &record)
    {
        QList<double> out;
        for (const Variant &v : record->Value(QStringLiteral("Rolls")).as<VariantListClass>()->ListData)
            out.append(v.toDouble());
        return out;
    }
    // Bounds and drop counts are passed as rolls, so a result is set directly without calculating
    // any text.
    static RollPtr valued(double v)
    {
        RollPtr r = RollClass::New(TablePtr());
        r->SetResult(v);
        return r;
    }
    // A null bound or drop count means no such condition. The order here is greater-than,
    // less-than, drop, and swapping two would still compile, as all three have one type.
    static BaseCalcPtr rollDice(int n, int sides, const QString &kind, const RollPtr &gt = nullptr,
                                const RollPtr &lt = nullptr, const RollPtr &drop = nullptr)
    {
        return DICE::RollDiceValue(n, sides, gt, lt, drop, TablePtr(), kind);
    }
};

TEST_F(DiceRollingTest, PlainDiceSumAndStayInRange)
{
    for (int i = 0; i < 200; ++i) {
        const BaseCalcPtr r = rollDice(3, 6, QStringLiteral("Dice"));
        const QList<double> d = dice(r);
        ASSERT_EQ(d.size(), 3);
        double sum = 0;
        for (double v : d) {
            ASSERT_GE(v, 1);
            ASSERT_LE(v, 6);
            sum += v;
        }
        EXPECT_EQ(r->GetValue(), sum);
        EXPECT_EQ(r->Value(QStringLiteral("NumDrop")).toInteger(), 0);
    }
    EXPECT_EQ(DICE::RollDice(1, 1, nullptr, nullptr, nullptr, TablePtr(), QStringLiteral("Dice")), 1);
    EXPECT_TRUE(dice(rollDice(0, 6, QStringLiteral("Dice"))).isEmpty());
}

TEST_F(DiceRollingTest, MaximumAndMinimumAddDice)
{
    // The 6 among the first two dice adds a 6, that one adds another 6, and that adds a 3, which
    // ends the chain. The kind is matched in any letter case.
    feed({6, 2, 6, 6, 3, 1});
    EXPECT_EQ(dice(rollDice(2, 6, QStringLiteral("maximum"))), (QList<double>{6, 2, 6, 6, 3}));
    // The 1 was never drawn. Left in the queue it would become the first die of the next roll and
    // shift every face expected there.
    DICE::GetRandomizer().ClearFedDraws();
    feed({1, 4, 1, 5});
    EXPECT_EQ(dice(rollDice(2, 6, QStringLiteral("Minimum"))), (QList<double>{1, 4, 1, 5}));
}

TEST_F(DiceRollingTest, BoundsRerollUntilStrictlyBetween)
{
    // The first three draws add up to 10, which is not above the bound of 10. The next three make
    // 13 and are kept.
    feed({4, 3, 3, 6, 5, 2});
    const BaseCalcPtr r = rollDice(3, 6, QStringLiteral("Dice"), valued(10));
    EXPECT_EQ(dice(r), (QList<double>{6, 5, 2})); // the total of exactly 10 was rolled again
    DICE::GetRandomizer().ClearFedDraws();

    // One six-sided die can't exceed 20, so this shows that rerolling gives up at some point and
    // returns an ordinary face.
    const BaseCalcPtr never = rollDice(1, 6, QStringLiteral("Dice"), valued(20));
    EXPECT_GE(never->GetValue(), 1);
    EXPECT_LE(never->GetValue(), 6);
}

TEST_F(DiceRollingTest, DropCountTestsBoundsOnTheKeptDice)
{
    // One die is dropped before the bound of 9 is tested. 6, 1, 1 keeps 7 and is rolled again; 1,
    // 5, 6 keeps 11, although "Rolls" still lists the dropped 1.
    feed({6, 1, 1, 1, 5, 6});
    const BaseCalcPtr r = rollDice(3, 6, QStringLiteral("Dice"), valued(9), nullptr, valued(1));
    EXPECT_EQ(dice(r), (QList<double>{1, 5, 6}));
    EXPECT_EQ(r->GetValue(), 11);
    EXPECT_EQ(r->Value(QStringLiteral("NumDrop")).toInteger(), 1);
}

TEST_F(DiceRollingTest, OneSidedExplodingDieIsCappedWithMessage)
{
    // A one-sided die shows its maximum each time, so it would add dice without end. Reaching the
    // cap discards the dice rolled so far and gives 0.
    const BaseCalcPtr r = rollDice(3, 1, QStringLiteral("Maximum"));
    EXPECT_TRUE(dice(r).isEmpty());
    EXPECT_EQ(r->GetValue(), 0);
    // Must be an ASSERT, because first() on an empty list is invalid.
    ASSERT_EQ(console.notices().size(), 1);
    EXPECT_TRUE(console.notices().first().contains(QStringLiteral("at most 100000 dice")));
}

TEST_F(DiceRollingTest, AbsurdCountIsRefusedWithMessage)
{
    const BaseCalcPtr r = rollDice(2000000000, 6, QStringLiteral("Dice"));
    EXPECT_EQ(r->GetValue(), 0);
    EXPECT_EQ(console.notices().size(), 1);
}

TEST_F(DiceRollingTest, DiceWithoutSidesAreRefusedWithMessage)
{
    for (int sides : {0, -4}) {
        SCOPED_TRACE(sides);
        // A new check for each pass, so that the notice of the first side count isn't counted with
        // the second.
        ConsoleCheck fresh;
        EXPECT_EQ(rollDice(2, sides, QStringLiteral("Dice"))->GetValue(), 0);
        ASSERT_EQ(fresh.notices().size(), 1);
        EXPECT_TRUE(fresh.notices().first().contains(QStringLiteral("at least one side")));
    }
    EXPECT_EQ(DICE::GetRandomDiceValue(0), 0);
}

TEST_F(DiceRollingTest, ManyDiceAreNoUserFacingError)
{
    EXPECT_EQ(dice(rollDice(101, 2, QStringLiteral("Dice"))).size(), 101);
    EXPECT_TRUE(console.empty());
}

TEST_F(DiceRollingTest, SeededGeneratorRepeats)
{
    DICE::GetRandomizer().SetSeed(1234.5);
    const QList<double> first = dice(rollDice(10, 20, QStringLiteral("Dice")));
    DICE::GetRandomizer().SetSeed(1234.5);
    EXPECT_EQ(dice(rollDice(10, 20, QStringLiteral("Dice"))), first);
}

// A set of dice is drawn in one batch: the same numbers, fed draws first, as
// drawing the dice one at a time; the dice "m" adds come after the set.
TEST_F(DiceRollingTest, DiceOfASetAreTheDrawsOneAtATimeWouldGive)
{
    Randomizer &random = DICE::GetRandomizer();
    // The reference the batch is compared with: one InRange call per die from the same generator.
    const auto oneByOne = [&](int n, int sides) {
        QList<double> out;
        for (int i = 0; i < n; ++i)
            out.append(random.InRange(1, sides));
        return out;
    };
    // The last entry is the largest 32-bit int, where adding 1 to the side count would overflow.
    for (const int sides : {1, 6, 7, 100, 2147483647}) {
        SCOPED_TRACE(sides);
        random.SetSeed(77.25);
        const QList<double> expected = oneByOne(50, sides);
        random.SetSeed(77.25);
        EXPECT_EQ(dice(rollDice(50, sides, QStringLiteral("Dice"))), expected);
    }
    // Fed 6, 9 (a six) and 2: the two sixes add two dice, drawn from the
    // generator after the set.
    random.SetSeed(3);
    // Looks ahead at the first two numbers of seed 3; seeding again winds the generator back. The
    // fed draws take nothing from it, so the added dice must be these two.
    const QList<double> added = oneByOne(2, 6);
    random.SetSeed(3);
    random.FeedDraws({6, 9, 2});
    const QList<double> all = dice(rollDice(3, 6, QStringLiteral("Maximum")));
    // An added die may itself be a six and add more, so the size is only a lower limit and just
    // the first five faces are compared.
    ASSERT_GE(all.size(), 5);
    EXPECT_EQ(all.mid(0, 5), (QList<double>{6, 6, 2} + added));
}

} // namespace
