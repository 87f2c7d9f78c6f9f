// The guards of dice rolling against runaway and senseless input: rerolls
// for bounds that stop at the cap of dice, filled-in counts and sides, and
// not-a-number counts and operands that give a plain result.
#include "dice/terms/termtestsupport.h"

#include "dice/eval/arithclass.h"
#include "dice/sets/rollvalues.h"
#include "model/variantlistclass.h"
#include "platform/dictionary.h"

#include <limits>
#include <set>

namespace {

using SafetyLimitsTest = TermTestBase;

const QString kGaveUp1000 = QStringLiteral("\n -- Gave up after 1000 rolls. --\n");

TEST_F(SafetyLimitsTest, RerollsStoppedAtTheDiceCapSayHowManyRollsWereMade)
{
    // 2000 dice a set cannot reach 100000: the rerolls stop once 1,000,000
    // dice were rolled, after 500 sets, and the notice says so.
    const RollPtr big = roll(QStringLiteral("2000d6>100000"));
    EXPECT_GE(big->GetValue(), 2000);
    EXPECT_LE(big->GetValue(), 12000);
    EXPECT_TRUE(shownText(big).endsWith(QStringLiteral("\n -- Gave up after 500 rolls. --\n")));
    // A stored roll keeps the count for the other participants' display.
    const RollPtr copy = RollClass::New(TablePtr());
    ASSERT_TRUE(copy->FromXMLString(big->ToXMLString()));
    EXPECT_TRUE(shownText(copy).endsWith(QStringLiteral("\n -- Gave up after 500 rolls. --\n")));
    // A small set rerolls the full 1000 times.
    EXPECT_TRUE(shownText(roll(QStringLiteral("1d4>10"))).endsWith(kGaveUp1000));
    EXPECT_TRUE(console.errors().isEmpty());
}

TEST_F(SafetyLimitsTest, RefusedDiceShowTheRefusalNotAGaveUpNotice)
{
    const RollPtr r = roll(QStringLiteral("200000d6>5"));
    EXPECT_EQ(r->GetValue(), 0);
    EXPECT_FALSE(shownText(r).contains(QStringLiteral("Gave up")));
    ASSERT_EQ(console.all().size(), 1);
    EXPECT_TRUE(console.all().first().contains(QStringLiteral("Too many dice")));
}

TEST_F(SafetyLimitsTest, HugeCountsOfAddingDiceAreRefusedLikeHugeCountsOfPlainDice)
{
    for (const char *text : {"2147483647m1", "2147483648m", "2147483647n1", "200000d6"}) {
        SCOPED_TRACE(text);
        Prompts::ConsoleMessages().clear();
        const RollPtr r = roll(QString::fromUtf8(text));
        EXPECT_EQ(r->GetValue(), 0);
        ASSERT_EQ(console.all().size(), 1);
        EXPECT_TRUE(console.all().first().contains(QStringLiteral("Too many dice")));
    }
}

TEST_F(SafetyLimitsTest, NumberTooLargeForADoubleIsReportedAndCountsAsZero)
{
    const QString huge(400, u'1');
    for (const QString &text : {huge, QStringLiteral("2+") + huge, QStringLiteral("[") + huge + QStringLiteral("]+2")}) {
        SCOPED_TRACE(text.left(8).toStdString());
        Prompts::ConsoleMessages().clear();
        EXPECT_EQ(roll(text)->GetValue(), 2 * int(text != huge));
        ASSERT_EQ(console.all().size(), 1);
        EXPECT_TRUE(console.all().first().startsWith(QStringLiteral("Number too large: 11111111111111111111...")));
    }
}

TEST_F(SafetyLimitsTest, OneRollHasOneBudgetOfWorkWhateverItsText)
{
    // Each repetition could roll a million dice for its bound: the roll
    // stops once a million were rolled in all, and says so once.
    const RollPtr r = roll(QStringLiteral("40[1000d6>9999]"));
    EXPECT_GE(r->GetValue(), 1000);
    ASSERT_EQ(console.all().size(), 1);
    EXPECT_TRUE(console.all().first().startsWith(QStringLiteral("This roll asks for more work than one roll may do")));
    // The next roll has a budget of its own.
    Prompts::ConsoleMessages().clear();
    feed({3, 4});
    EXPECT_EQ(roll(QStringLiteral("2d6"))->GetValue(), 7);
    EXPECT_TRUE(console.all().isEmpty());
}

TEST_F(SafetyLimitsTest, ManySetsOfRerollsWithinTheCapAreAllRolled)
{
    // A rerolled die costs the roll one die: a hundred small sets each
    // reroll the full thousand times, well within one roll's work.
    const RollPtr r = roll(QStringLiteral("100[1d4>10]"));
    EXPECT_GE(r->GetValue(), 100);
    EXPECT_LE(r->GetValue(), 400);
    EXPECT_EQ(shownText(r).count(kGaveUp1000.trimmed()), 100);
    EXPECT_TRUE(console.all().isEmpty());
}

TEST_F(SafetyLimitsTest, AMillionRerolledDiceEndWithTheBudgetsMessage)
{
    // Forty repetitions that could each reroll a million dice: the first
    // rolls its million, the second what the budget leaves, and the roll
    // ends there with one message and the dice of the sets that stand.
    const RollPtr r = roll(QStringLiteral("3+1/040[1000d6>6999]"));
    EXPECT_GT(r->GetValue(), 3 + 1.0 / 12000);
    EXPECT_LT(r->GetValue(), 3 + 1.0 / 2000);
    ASSERT_EQ(console.all().size(), 1);
    EXPECT_TRUE(console.all().first().startsWith(QStringLiteral("This roll asks for more work than one roll may do")));
}

TEST_F(SafetyLimitsTest, RepeatedDiceOfRolledSidesEndWithTheBudgetsMessage)
{
    // Each repetition rolls and shows a thousand dice for the sides of one
    // die: about half the forty repetitions fit in the budget, and the roll
    // counts what those rolled.
    const RollPtr r = roll(QStringLiteral("40[1d[01003d6]]"));
    ASSERT_EQ(console.all().size(), 1);
    EXPECT_TRUE(console.all().first().startsWith(QStringLiteral("This roll asks for more work than one roll may do")));
    EXPECT_GT(r->GetValue(), 0);
}

// The nodes of the roll's tree that the roll holds when it has ended.
int nodesHeld(const Variant &value, std::set<const void *> &seen)
{
    const ObjectPtr object = value.toObject();
    if (!object || !seen.insert(object.get()).second)
        return 0;
    int nodes = 0;
    if (const auto list = std::dynamic_pointer_cast<VariantListClass>(object)) {
        for (const Variant &item : list->ListData)
            nodes += nodesHeld(item, seen);
    } else if (const auto data = std::dynamic_pointer_cast<BaseXMLObj>(object)) {
        nodes += std::dynamic_pointer_cast<BaseCalcClass>(object) ? 1 : 0;
        if (data->properties)
            for (const Variant &item : data->properties->values())
                nodes += nodesHeld(item, seen);
    }
    return nodes;
}

TEST_F(SafetyLimitsTest, RollsThatMakeManyNodesEndWithTheBudgetsMessage)
{
    // Few dice each, but every repetition builds a nested roll: the nodes
    // count against the budget, so such a roll stops with the budget's
    // message long before it holds more nodes than the budget pays for.
    const char *texts[] = {"40[1000d[31d6]]", "100[100[100[1]]]", "30[d[1000[2]]]"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        Prompts::ConsoleMessages().clear();
        const RollPtr r = roll(QString::fromUtf8(text));
        ASSERT_EQ(console.all().size(), 1);
        EXPECT_TRUE(console.all().first().startsWith(QStringLiteral("This roll asks for more work than one roll may do")));
        std::set<const void *> seen;
        // A few nodes are made past the budget before the roll sees it spent.
        EXPECT_LE(nodesHeld(Variant(r), seen), RollValues::kRollWorkBudget / RollValues::kRollNodeWork + 1000);
    }
}

TEST_F(SafetyLimitsTest, LongRollsOfManyTermsStayWithinTheBudget)
{
    // A roll of thousands of terms, as long as anyone types or a table
    // builds, is made whole.
    QString text = QStringLiteral("1d6");
    for (int i = 1; i < 5000; ++i)
        text += i % 2 ? QStringLiteral("+1d6") : QStringLiteral("-2");
    const RollPtr r = roll(text);
    EXPECT_GE(r->GetValue(), 2500 - 2 * 2499);
    EXPECT_LE(r->GetValue(), 2500 * 6 - 2 * 2499);
    EXPECT_TRUE(console.all().isEmpty());
}

TEST_F(SafetyLimitsTest, MissingCountOrSidesShowTheFilledInValue)
{
    const struct {
        const char *text;
        QList<int> draws;
        double value;
        const char *shownStart;
    } cases[] = {
        {"3d0", {4, 17, 20}, 41, "3d20("},
        {"0d6", {5}, 5, "1d6("},
        {"d8", {7}, 7, "1d8("},
        {"2d", {1, 2}, 3, "2d20("},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        feed(c.draws);
        const RollPtr r = roll(QString::fromUtf8(c.text));
        EXPECT_EQ(r->GetValue(), c.value);
        EXPECT_TRUE(shownText(r).startsWith(QString::fromUtf8(c.shownStart))) << shownText(r).toStdString();
    }
    EXPECT_TRUE(console.all().isEmpty());
}

TEST_F(SafetyLimitsTest, RemainderOfNotANumberCountsItAsZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto remainder = std::make_shared<ArithClass>(QStringLiteral("%"), TablePtr(), Variant());
    EXPECT_EQ(remainder->HandleArith(nan, 3), 0);
    EXPECT_EQ(remainder->HandleArith(7, nan), 7); // as 7%0
    EXPECT_EQ(remainder->HandleArith(nan, nan), 0);
    EXPECT_EQ(roll(QStringLiteral("0/0%3"))->GetValue(), 0);
    EXPECT_TRUE(console.all().isEmpty());
}

TEST_F(SafetyLimitsTest, NotANumberDropCountOfADiceSetDropsNothing)
{
    const RollPtr drop = RollClass::New(TablePtr());
    drop->SetResult(std::numeric_limits<double>::quiet_NaN());
    feed({1, 6, 3, 5});
    EXPECT_EQ(DICE::RollDice(4, 6, nullptr, nullptr, drop, TablePtr(), QStringLiteral("Dice")), 15);
    EXPECT_TRUE(console.all().isEmpty());
}

} // namespace
