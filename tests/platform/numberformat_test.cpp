/*
 * Checks the text NumberFormat::Format makes of a double and a mask, and where the decimal
 * separator in that text comes from. The separator is a static setting that the tests share, so
 * the fixture pins it to a point before each test and drops it afterwards; the expected strings
 * can then be literals on a machine of any locale. One table runs the masks through Format, and
 * the smaller tests cover the separator, values that are not finite, and limits on length. The
 * locale test also changes Qt's default locale and has to put it back itself.
 */
#include "platform/numberformat.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class NumberFormatTest : public ::testing::Test
{
protected:
    // With no separator set, a German default locale would turn the expected "10.0" into "10,0".
    void SetUp() override { NumberFormat::SetDecimalSeparator(QStringLiteral(".")); }
    void TearDown() override { NumberFormat::SetDecimalSeparator(QString()); }
};

struct MaskCase {
    const char *name;
    double value;
    const char *mask;
    const char *expected;
};

TEST_F(NumberFormatTest, MasksTheProgramUses)
{
    // A 0 in a mask forces a digit and a # allows one: 1 under "#000" gives "001", while 1000
    // keeps all its digits. Rounding comes before optional places are dropped, so 2.97 under "#.#"
    // becomes 3.0 and then "3", without its point. The sign is judged after rounding too: -0.04
    // gives "0".
    const std::vector<MaskCase> cases = {
        // Integers.
        {"integer", 42, "-#", "42"},
        {"negative integer", -42, "-#", "-42"},
        {"zero integer", 0, "-#", "0"},
        {"integer rounds", 41.7, "-#", "42"},
        {"large integer", 9007199254740992.0, "-#", "9007199254740992"},
        // Plain Doubles: one to sixteen decimals.
        {"double whole", 10, "-#.0###############", "10.0"},
        {"double half", 2.5, "-#.0###############", "2.5"},
        {"double noise hidden", 0.1, "-#.0###############", "0.1"},
        {"double third", 1.0 / 3, "-#.0###############", "0.3333333333333333"},
        {"double negative fraction", -0.5, "-#.0###############", "-0.5"},
        {"double zero", 0, "-#.0###############", "0.0"},
        {"xml real", 1.25, "-#.0##############", "1.25"},
        // Noise shown: up to 34 decimals from the exact value.
        {"noise of 0.1", 0.1, "-0.0#################################", "0.1000000000000000055511151231257827"},
        {"noise of 0.1 + 0.2", 0.1 + 0.2, "-0.0#################################", "0.3000000000000000444089209850062616"},
        {"whole under noise mask", 5, "-0.0#################################", "5.0"},
        // Fallback: at most 13 decimals, last one rounded.
        {"third fallback", 1.0 / 3, "-0.0############", "0.3333333333333"},
        {"two thirds rounded", 2.0 / 3, "-0.0############", "0.6666666666667"},
        {"exact expansion kept", 12345678901234.56, "-0.0############", "12345678901234.560546875"},
        {"minus stays", -0.1, "-0.0############", "-0.1"},
        // Dice results: exactly 35 decimals, so callers cut instead of rounding.
        {"roll result", 2.05, "-#.00000000000000000000000000000000000", "2.04999999999999982236431605997495353"},
        {"roll negative", -2.5, "-#.00000000000000000000000000000000000", "-2.50000000000000000000000000000000000"},
        {"roll zero", 0, "-#.00000000000000000000000000000000000", "0.00000000000000000000000000000000000"},
        // Fixed decimals and padded integers.
        {"file size", 1.0009765625, "0.00", "1.00"},
        {"file size kilobytes", 1024.0, "0.0", "1024.0"},
        {"bytes", 1024, "####", "1024"},
        {"decimal probe", 8.8, "0.0", "8.8"},
        {"trash number", 1, "#000", "001"},
        {"trash number wide", 1000, "#000", "1000"},
        {"counter index", 5, "000", "005"},
        {"two digits", 7, "00", "07"},
        {"percentage", 50, "###", "50"},
        {"percentage rounds", 49.6, "###", "50"},
        // One optional decimal: the carried value of a dice term.
        {"one decimal", 2.26, "#.#", "2.3"},
        {"one decimal rounds to whole", 2.97, "#.#", "3"},
        {"negative keeps its sign without -", -1.5, "#.#", "-1.5"},
        {"whole", 3, "#", "3"},
        {"version", 1.2, "#.0", "1.2"},
        // Signs and literals.
        {"rounds to zero has no sign", -0.04, "-#.#", "0"},
        {"no thousands separators", 1234567, "#,###", "1234567"},
        {"literal suffix", 50, "###%", "50%"},
    };
    for (const auto &c : cases) {
        // Every row fails at the same expectation, so the row's name is what tells them apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberFormat::Format(c.value, QString::fromLatin1(c.mask)), QString::fromLatin1(c.expected));
    }
}

TEST_F(NumberFormatTest, WritesTheSystemDecimalSeparator)
{
    // Only the output changes: masks go on writing their decimal place as a point, whatever the
    // separator is.
    NumberFormat::SetDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(NumberFormat::Format(8.8, "0.0"), "8,8");
    EXPECT_EQ(NumberFormat::Format(-2.5, "-#.0###"), "-2,5");
    EXPECT_EQ(NumberFormat::Format(3, "-#.0###"), "3,0");
}

TEST_F(NumberFormatTest, SeparatorFollowsTheLocaleUntilSet)
{
    // A default-constructed QLocale copies the current default, so this must come before the first
    // setDefault.
    const QLocale old;
    // Drops the point set by SetUp; while that is set, the locale is not asked.
    NumberFormat::SetDecimalSeparator(QString());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberFormat::DecimalSeparator(), ",");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(NumberFormat::DecimalSeparator(), ".");
    // The default locale is now the American one, whose separator is a point, so a comma here can
    // only come from the setting.
    NumberFormat::SetDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(NumberFormat::DecimalSeparator(), ",");
    QLocale::setDefault(old);
}

TEST_F(NumberFormatTest, NonFiniteValuesGiveTheirNames)
{
    // The mask's places are ignored for these values; only the minus of negative infinity is kept.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::infinity(), "-#.0"), "INF");
    EXPECT_EQ(NumberFormat::Format(-std::numeric_limits<double>::infinity(), "-#.0"), "-INF");
    EXPECT_EQ(NumberFormat::Format(std::nan(""), "-#.0"), "NAN");
}

TEST_F(NumberFormatTest, HugeMasksAndValuesStayBounded)
{
    // 1e300 has a leading digit and 300 more, and none may be cut from the whole part.
    EXPECT_EQ(NumberFormat::Format(1e300, "-#").size(), 301);
    const QString manyPlaces = "0." + QString(5000, u'0');
    // The mask asks for 5000 decimals but 400 are written; the 2 counts the "0." before them.
    EXPECT_EQ(NumberFormat::Format(0.5, manyPlaces).size(), 2 + 400);
}

} // namespace
