/*
 * Pins down the texts made from numbers and the numbers read back from texts. The roll formatter
 * depends on two preferences, so its tests hold a TestPreferences object and mostly go through
 * rollResult, which sets both before formatting. Expected values are spelled out in tables, chosen
 * around binary rounding noise, sign handling and the limits of the integer types. Several tests
 * also require that the console stays empty, so a right text with a stray message still fails.
 */
#include "core/xmlpreferences.h"
#include "model/consolecheck.h"
#include "model/numberformatting.h"
#include "model/testpreferences.h"
#include "platform/numberformat.h"

#include <cmath>

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace StringManipulation;

// One value with its expected text per setting. Zero places has a single column because the smart
// setting makes no difference there.
struct RollCase {
    double x;
    const char *places0;
    const char *places2Smart;
    const char *places2Plain;
    const char *places4Smart;
    const char *places4Plain;
};

// Writes both preferences on each call, so a result does not depend on the settings left by the
// call before.
QString rollResult(double x, int places, bool smart)
{
    XMLPreferences::SetPrefInteger(QStringLiteral("ResultDecimalPlaces"), places, false);
    XMLPreferences::SetPrefBoolean(QStringLiteral("SmartDecimalFormatter"), smart, false);
    return FormatRollResult(x);
}

TEST(FormatRollResult, RoundsToTheDecimalPlacesItShowsAndShowsTheWholePartWithoutDecimals)
{
    TestPreferences prefs;
    ConsoleCheck console;
    // With decimals the value is rounded, so 7.126 at two places gives 7.13, while without
    // decimals 2.75 is cut to 2. Smart formatting drops trailing zeros: 0.4 at two places is "0.4"
    // instead of "0.40". A value that rounds to a whole number loses its decimals in both modes,
    // and -0.001 at two places becomes "0" without a minus sign.
    const std::vector<RollCase> cases = {
        {2.75, "2", "2.75", "2.75", "2.75", "2.7500"},
        {3.9999999999, "4", "4", "4", "4", "4"}, // a ten-billionth short: noise, whatever the places
        {10, "10", "10", "10", "10", "10"},
        {7.126, "7", "7.13", "7.13", "7.126", "7.1260"},
        {2.05, "2", "2.05", "2.05", "2.05", "2.0500"},
        {-2.75, "-2", "-2.75", "-2.75", "-2.75", "-2.7500"},
        {0, "0", "0", "0", "0", "0"},
        {0.4, "0", "0.4", "0.40", "0.4", "0.4000"},
        {-0.001, "0", "0", "0", "-0.001", "-0.0010"},
        {-12, "-12", "-12", "-12", "-12", "-12"},
        {123456789012345, "123456789012345", "123456789012345", "123456789012345", "123456789012345",
         "123456789012345"},
    };
    for (const RollCase &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(rollResult(c.x, 0, true), QLatin1String(c.places0));
        EXPECT_EQ(rollResult(c.x, 0, false), QLatin1String(c.places0));
        EXPECT_EQ(rollResult(c.x, 2, true), QLatin1String(c.places2Smart));
        EXPECT_EQ(rollResult(c.x, 2, false), QLatin1String(c.places2Plain));
        EXPECT_EQ(rollResult(c.x, 4, true), QLatin1String(c.places4Smart));
        EXPECT_EQ(rollResult(c.x, 4, false), QLatin1String(c.places4Plain));
    }
    EXPECT_TRUE(console.empty());
}

// Without decimals the whole part is cut toward zero (halving dice rounds
// down), but only after the noise of binary fractions is gone.
TEST(FormatRollResult, WithoutDecimalsNoiseBelowAWholeNumberShowsTheWholeNumber)
{
    TestPreferences prefs;
    ConsoleCheck console;
    // 0.1 has no exact binary form, so adding it up leaves a sum slightly off the whole number.
    // Cutting that sum directly would show 0 instead of 1.
    double tenTenths = 0;
    for (int i = 0; i < 10; ++i)
        tenTenths += 0.1; // 0.9999999999999999
    double thirtyTenths = 0;
    for (int i = 0; i < 30; ++i)
        thirtyTenths += 0.1;
    // The rows fix how close counts as noise: 3.999999999 is a billionth short and is cut to 3,
    // while 3.9999999999 in the table above, ten times closer, becomes 4. Results between -1 and 0
    // show as "0", never "-0".
    const struct {
        const char *name;
        double x;
        const char *expected;
    } cases[] = {
        {"noise below three", 2.9999999999999996, "3"},
        {"ten steps of 0.1", tenTenths, "1"},
        {"thirty steps of 0.1", thirtyTenths, "3"},
        {"0.1 + 0.2 stays below one", 0.1 + 0.2, "0"},
        {"noise above three", 3.0000000000000004, "3"},
        {"a half is cut", 3.5, "3"},
        {"a billionth short is cut", 3.999999999, "3"},
        {"noise below minus three", -2.9999999999999996, "-3"},
        {"a negative half is cut toward zero", -3.5, "-3"},
        {"negative noise below zero", -1e-12, "0"},
        {"minus a half", -0.5, "0"},
        {"minus zero", -0.0, "0"},
        {"large with noise", 1234567.8999999999, "1234567"},
        {"large with noise below a whole", 99999.99999999999, "100000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rollResult(c.x, 0, true), QLatin1String(c.expected));
    }
    EXPECT_TRUE(console.empty());
}

TEST(FormatRollResult, DefaultsShowWholeNumbers)
{
    TestPreferences prefs;
    // Neither preference is set here, so this covers the defaults: no decimals, and 7.9 is cut,
    // not rounded to 8.
    EXPECT_EQ(FormatRollResult(7.9), QStringLiteral("7"));
    EXPECT_EQ(FormatRollResult(123456789.5), QStringLiteral("123456789"));
}

// A roll of «0/0» or «1/0» shows its value without an internal error.
TEST(FormatRollResult, NotANumberAndInfinityShowWithoutAnError)
{
    TestPreferences prefs;
    ConsoleCheck console;
    for (const int places : {0, 2}) {
        for (const double x :
             {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
            const QString text = rollResult(x, places, true);
            // The expected text comes from NumberFormat itself, so the test asks for the same
            // output without fixing its spelling. The check for empty text below keeps two empty
            // results from passing as equal.
            EXPECT_EQ(text, NumberFormat::Format(x, QStringLiteral("-#.0"))) << x;
            EXPECT_FALSE(text.isEmpty());
        }
    }
    EXPECT_TRUE(console.empty());
}

TEST(FormatRollResult, UsesTheSystemDecimalCharacter)
{
    // The decimal character is given to the preferences object, and both the smart and the plain
    // form must use it.
    TestPreferences prefs(QStringLiteral(","));
    EXPECT_EQ(rollResult(2.5, 2, true), QStringLiteral("2,5"));
    EXPECT_EQ(rollResult(2.5, 2, false), QStringLiteral("2,50"));
}

TEST(FormatRollResult, NegativePlacesCountAsNone)
{
    TestPreferences prefs;
    EXPECT_EQ(rollResult(123.456, -2, true), QStringLiteral("123"));
    // The number of places has a ceiling: asking for 99 gives far fewer digits.
    EXPECT_EQ(rollResult(1.5, 99, false), QStringLiteral("1.50000000000000000000000000000000000"));
}

TEST(FormatDouble_sm, DropsTheNoiseOfBinaryFractions)
{
    TestPreferences prefs;
    struct Case {
        const char *name;
        double x;
        const char *expected;
    };
    // The second argument is 5 in each call, yet 1/3 shows more than five decimals, so it is no
    // limit on them. 0.1 + 0.2 is stored as 0.30000000000000004 and must show as "0.3". Runs of
    // nines have to carry, even into a new leading digit: 999.9999999999999 becomes "1000.0". A
    // whole result keeps one decimal.
    const std::vector<Case> cases = {
        {"0.1", 0.1, "0.1"},
        {"0.1 + 0.2", 0.1 + 0.2, "0.3"},
        {"0.3 - 0.1", 0.3 - 0.1, "0.2"},
        {"2.675", 2.675, "2.675"},
        {"4.35 * 100", 4.35 * 100, "435.0"},
        {"nines carry", 19.999999999999996, "20.0"},
        {"carry out of the first digit", 999.9999999999999, "1000.0"},
        {"zeros reach the point", 3.0000000000000004, "3.0"},
        {"whole number", 5, "5.0"},
        {"1/3", 1.0 / 3, "0.3333333333333"},
        {"2/3", 2.0 / 3, "0.6666666666667"},
        {"100/3", 100.0 / 3, "33.3333333333333"},
        {"long fallback", 12345678901234.56, "12345678901234.560546875"},
        {"negative", -0.1, "-0.1"},
        {"negative carry", -999.9999999999999, "-1000.0"},
        {"zero", 0, "0.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatDouble_sm(c.x, 5), QLatin1String(c.expected));
    }
}

TEST(FormatIntegerAndDouble, PlainTexts)
{
    TestPreferences prefs;
    EXPECT_EQ(FormatInteger(0), QStringLiteral("0"));
    EXPECT_EQ(FormatInteger(-42), QStringLiteral("-42"));
    // The smallest 32-bit value has no positive counterpart in that type, so dropping the sign by
    // negating it would overflow.
    EXPECT_EQ(FormatInteger(std::numeric_limits<qint32>::min()), QStringLiteral("-2147483648"));
    EXPECT_EQ(FormatDouble(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(FormatDouble(3), QStringLiteral("3.0"));
    EXPECT_EQ(FormatDouble(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(FormatDouble(0.1), QStringLiteral("0.1"));
}

TEST(Int64Texts, BothWaysAndTheReaderTakesASignAndDigitsOnly)
{
    EXPECT_EQ(FormatInteger64(0), QStringLiteral("0"));
    EXPECT_EQ(FormatInteger64(-123), QStringLiteral("-123"));
    EXPECT_EQ(FormatInteger64(9007199254740992LL), QStringLiteral("9007199254740992"));
    EXPECT_EQ(FormatInteger64(std::numeric_limits<qint64>::max()), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(FormatInteger64(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));

    struct Case {
        const char *text;
        qint64 expected;
    };
    // Reading stops at the first character that does not fit, so "12a" gives 12 and a leading
    // blank gives 0. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through
    // double would change it. Numbers too large for the type stop at its limits instead of
    // wrapping.
    const std::vector<Case> cases = {
        {"-123", -123}, {"+5", 5}, {"7 ", 7}, {"", 0}, {"-", 0}, {"12a", 12}, {"1.5", 1}, {" 7", 0}, {"--7", 0},
        {"9007199254740993", 9007199254740993LL}, {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"99999999999999999999", std::numeric_limits<qint64>::max()},
        {"-99999999999999999999", std::numeric_limits<qint64>::min()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValInt64(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(HexStrToInt, ReadsTheLastEightDigits)
{
    ConsoleCheck console;
    struct Case {
        const char *text;
        qint32 expected;
    };
    // A character that is no hex digit counts as a zero digit and does not end the number: "1G" is
    // read as 10 hex, which is 16. Eight F digits fill all 32 bits and give -1.
    const std::vector<Case> cases = {
        {"FF", 255}, {"ff", 255}, {"00ff00", 65280}, {"1G", 16}, {"7FFFFFFF", 2147483647}, {"FFFFFFFF", -1}, {"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexStrToInt(QString::fromLatin1(c.text)), c.expected);
    }
    EXPECT_TRUE(console.empty());

    // The leading 1 is dropped and 23456789 hex remains, which is 591751049. The excess length
    // causes a notice, not an error, so the check for an empty console has to come before this
    // call.
    EXPECT_EQ(HexStrToInt(QStringLiteral("123456789")), 591751049);
    EXPECT_EQ(console.notices(), QStringList{QStringLiteral("str is longer than an integer in HexStrToInt().  The "
                                                            "result will probably not fit in the integer return value")});
    EXPECT_TRUE(console.errors().isEmpty());
}

} // namespace
