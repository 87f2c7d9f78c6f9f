/*
 * Pins down the order that Variants::VariantCompare gives to two values, and the list sort that
 * has to agree with it. The answer is -1, 0 or 1, and a pair that cannot be ordered properly is
 * also noted on the console. Tests that watch the console therefore create a ConsoleCheck first
 * and read it right after the comparisons it should judge. FakeOrdered, FakeNote and FakeRoll
 * supply the object values.
 */
#include "model/consolecheck.h"
#include "model/valuefakes.h"
#include "model/variants.h"

#include <gtest/gtest.h>

namespace {

struct OrderCase {
    const char *name;
    Variant lhs;
    Variant rhs;
    // -1 puts lhs before rhs, 1 puts it after, and 0 means neither comes first, as for 3 and 3.0.
    int expected;
};

TEST(VariantCompare, OrdersByOneRule)
{
    ConsoleCheck console;
    // Several rows would turn out differently under a simpler rule: "10" against 9 compared as
    // text would give -1, and "apple" against "Banana" by character code would give 1. Color(10,
    // 20, 30) comes before Color(0, 21, 30) on green although its red is larger.
    const std::vector<OrderCase> cases = {
        {"Integer 3 with Double 3.0", qint32(3), 3.0, 0},
        {"Integer 2 before Double 2.5", qint32(2), 2.5, -1},
        {"text read as a number", "10", qint32(9), 1},
        {"texts differing in letter case", "sword", "SWORD", 0},
        {"lower-case a before upper-case B", "apple", "Banana", -1},
        {"texts in dictionary order", "b", "a", 1},
        {"True after False", true, false, 1},
        {"False before True", false, true, -1},
        {"True against Integer 0", true, qint32(0), 1},
        {"nil before 5", Variant(), qint32(5), -1},
        {"nil after -5", Variant(), qint32(-5), 1},
        {"blue decides before red", Color(0, 0, 1), Color(255, 0, 0), 1},
        {"green decides before red", Color(10, 20, 30), Color(0, 21, 30), -1},
        {"red decides last", Color(1, 5, 5), Color(2, 5, 5), -1},
        {"dates half a second apart", Date(10.0), Date(10.5), -1},
        {"later date after", Date(11.0), Date(10.5), 1},
        {"Int64 values", qint64(1) << 40, (qint64(1) << 40) + 1, -1},
        {"Int64 against Integer", qint64(7), qint32(3), 1},
        {"Singles", 1.5f, 0.5f, 1},
        {"two nils", Variant(), Variant(), 0},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Variants::VariantCompare(c.lhs, c.rhs), c.expected);
    }
    EXPECT_TRUE(console.empty());
}

TEST(VariantCompare, CalculatorsAndDieRecordsByValue)
{
    ConsoleCheck console;
    const auto calc = [](double v) { return Variant(std::make_shared<FakeOrdered>(QStringLiteral("Calculator"), v)); };
    const auto die = [](double v) { return Variant(std::make_shared<FakeOrdered>(QStringLiteral("RollResult"), v)); };
    EXPECT_EQ(Variants::VariantCompare(calc(2), calc(5)), -1);
    EXPECT_EQ(Variants::VariantCompare(die(4), die(3)), 1);
    EXPECT_EQ(Variants::VariantCompare(calc(4), calc(4)), 0);
    EXPECT_EQ(Variants::VariantCompare(die(4), die(4)), 0);
    EXPECT_TRUE(console.empty());

    // By value, 2 against 5 would give -1, so the 0 shows that differing kinds are not compared by
    // value.
    EXPECT_EQ(Variants::VariantCompare(calc(2), die(5)), 0);
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("Invalid objects found in VariantCompare()")});
}

TEST(VariantCompare, OtherObjectsAreReportedUnlessTheSame)
{
    ConsoleCheck console;
    auto note = std::make_shared<FakeNote>("a");
    EXPECT_EQ(Variants::VariantCompare(note, note), 0);
    EXPECT_TRUE(console.empty());
    // The second note is another object, so its equal text does not spare it the report.
    EXPECT_EQ(Variants::VariantCompare(note, std::make_shared<FakeNote>("a")), 0);
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("Invalid objects found in VariantCompare()")});
}

TEST(VariantCompare, MixedKindsGoThroughNumbers)
{
    ConsoleCheck console;
    // A roll counts as its value against a number.
    EXPECT_EQ(Variants::VariantCompare(std::make_shared<FakeRoll>(7.5), qint32(7)), 1);
    EXPECT_TRUE(console.empty());
    // A colour has no number: reported and counted as 0.
    EXPECT_EQ(Variants::VariantCompare(Color(255, 255, 255), qint32(1)), -1);
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("Variant Color to Integer needs implemented")});
}

TEST(VariantCompare, SortsAListOfMixedNumbersAndColours)
{
    auto list = std::make_shared<VariantListClass>(QList<Variant>{2.5, qint32(1), qint32(3), 0.5, qint32(2)});
    list->Sort(false);
    QList<double> sorted;
    for (const Variant &v : list->ListData)
        sorted.append(v.toDouble());
    EXPECT_EQ(sorted, (QList<double>{0.5, 1, 2, 2.5, 3}));

    // Starts in the wrong order, because blue weighs more than red, so a sort that did nothing
    // would fail.
    auto colours = std::make_shared<VariantListClass>(QList<Variant>{Color(0, 0, 255), Color(255, 0, 0)});
    colours->Sort(false);
    EXPECT_EQ(colours->ListData.at(0).toColor(), Color(255, 0, 0));
}

} // namespace
