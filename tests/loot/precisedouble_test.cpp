// Exact decimal money: arithmetic cut toward zero, the text forms, the
// readers of typed text, and the 64-bit bound.
#include "lootfixture.h"

#include "model/xmlmodule.h"

#include <limits>
#include <random>

namespace {

// The class adds nothing to the fixture; it gives these tests a suite of their own.
class PreciseDoubleTest : public LootFixture
{
};

// The order of the arguments is turned round: New() takes the places first, while here the value
// leads, so num(1250, 2) is 12.50. Both are integers, so the compiler will not notice a swap.
PreciseDoublePtr num(qint64 value, qint32 places) { return PreciseDoubleClass::New(places, value); }

// A row for both the division and the multiplication table; the expected text is the result at two
// places.
struct BinaryCase {
    const char *name;
    PreciseDoublePtr a;
    PreciseDoublePtr b;
    QString expected;
};

TEST_F(PreciseDoubleTest, DivideCutsTheExactQuotientTowardZero)
{
    // The rows tell cutting apart from other roundings: -2 / 3 gives -0.66 where rounding down
    // would give -0.67, and 1 / 8 = 0.125 gives 0.12 where rounding half up would give 0.13.
    const std::vector<BinaryCase> cases = {
        {"10.00 / 3.00", num(1000, 2), num(300, 2), "3.33"},
        {"2.00 / 3.00", num(200, 2), num(300, 2), "0.66"},
        {"-2.00 / 3.00", num(-200, 2), num(300, 2), "-0.66"},
        {"1 / 8", num(1, 0), num(8, 0), "0.12"},
        {"123.45 / 7", num(12345, 2), num(7, 0), "17.63"},
        {"123.45 / -7", num(12345, 2), num(-7, 0), "-17.63"},
        {"-123.45 / -7", num(-12345, 2), num(-7, 0), "17.63"},
        {"1.00 / 0.10", num(100, 2), num(10, 2), "10.00"},
        {"0 / 3.00", num(0, 0), num(300, 2), "0.00"},
        // Beyond a double's sixteen digits the quotient stays exact.
        {"large / 3", num(9000000000000000001, 2), num(3, 0), "30000000000000000.00"},
        {"small / large", num(1, 0), num(9000000000000000000, 0), "0.00"},
    };
    for (const BinaryCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PreciseDoublePtr q = c.a->Divide(*c.b, 2);
        // Divide() can return null, so the pointer is checked before it is used.
        ASSERT_TRUE(q);
        EXPECT_EQ(q->ToString(), c.expected);
        EXPECT_FALSE(q->Overflowed());
    }
}

TEST_F(PreciseDoubleTest, MultiplyAddSubtractAndModulus)
{
    // 123.45 x 0.0500 is 6.1725 and is cut to 6.17; -0.125 x 3 is -0.375 and is cut to -0.37,
    // again toward zero.
    const std::vector<BinaryCase> products = {
        {"12.50 x 3", num(1250, 2), num(3, 0), "37.50"},
        {"37.50 x 0.2000", num(3750, 2), num(2000, 4), "7.50"},
        {"123.45 x 0.0500", num(12345, 2), num(500, 4), "6.17"},
        {"7.50 x 1.00", num(750, 2), num(100, 2), "7.50"},
        {"-0.125 x 3", num(-125, 3), num(3, 0), "-0.37"},
    };
    for (const BinaryCase &c : products) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a->Multiply(*c.b, 2)->ToString(), c.expected);
    }
    const auto a = num(750, 2);
    // A sum takes the larger number of places of its two operands, so the thousandth is kept.
    EXPECT_EQ(a->Add(*num(1, 3))->ToString(), "7.501");
    EXPECT_EQ(a->Subtract(*num(10, 0))->ToString(), "-2.50");
    EXPECT_EQ(a->Modulus(*num(200, 2))->ToString(), "1.50");
    // The remainder takes the sign of the number being divided, as the % operator does in C++.
    EXPECT_EQ(num(-750, 2)->Modulus(*num(200, 2))->ToString(), "-1.50");
    // The operands keep their places.
    EXPECT_EQ(a->mDecimalPlaces(), 2);
    // The calculations above must not have rescaled the operand while bringing both numbers to
    // common places.
    EXPECT_EQ(a->mValue(), 750);
}

TEST_F(PreciseDoubleTest, DivisionAndModulusByZeroAreReportedAndGiveNil)
{
    // The divisor counts as zero whatever its places. Callers get a message and a null pointer,
    // not an exception, so they have to test the result.
    EXPECT_EQ(num(5, 0)->Divide(*num(0, 2), 2), nullptr);
    EXPECT_EQ(num(5, 0)->Modulus(*num(0, 0)), nullptr);
    EXPECT_EQ(TestConsole::Errors(), (QStringList{"Divide by 0", "Modulus by 0"}));
}

TEST_F(PreciseDoubleTest, CompareIgnoresPlaces)
{
    EXPECT_EQ(num(25, 1)->Compare(*num(250, 2)), 0);
    EXPECT_EQ(num(1, 2)->Compare(*num(0, 0)), 1);
    EXPECT_EQ(num(-1, 2)->Compare(*num(0, 0)), -1);
    // Negative places stand for trailing zeros: 12 at -1 places is 120.
    EXPECT_EQ(num(12, -1)->Compare(*num(120, 0)), 0);
}

TEST_F(PreciseDoubleTest, TextForms)
{
    struct Case {
        qint64 value;
        qint32 places;
        QString text;
    };
    // Small values need zeros filled in after the point (5 at three places is 0.005), and the sign
    // must survive when the whole part is zero. 4294967296 is 2 to the 32nd, which a 32-bit step
    // on the way would turn into 0.
    const std::vector<Case> cases = {
        {1250, 2, "12.50"}, {5, 3, "0.005"}, {-5, 2, "-0.05"}, {-12, 2, "-0.12"}, {0, 2, "0.00"},
        {12, -1, "120"},    {-7, 0, "-7"},   {0, 0, "0"},       {4294967296LL, 0, "4294967296"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(num(c.value, c.places)->ToString(), c.text);
    }
    const auto n = num(1999, 3);
    // Asking for text at other places cuts or pads only the text; the number keeps its three
    // places, as checked below.
    EXPECT_EQ(n->ToString_SpecificPlaces(2), "1.99");
    EXPECT_EQ(num(-1999, 3)->ToString_SpecificPlaces(2), "-1.99");
    EXPECT_EQ(num(5, 0)->ToString_SpecificPlaces(2), "5.00");
    EXPECT_EQ(n->mDecimalPlaces(), 3);
    // Resizing, by contrast, changes the number itself: 1999 at three places becomes 199 at two,
    // and the last digit is gone for good.
    n->ResizeDecimalPlaces(2);
    EXPECT_EQ(n->ToString(), "1.99");
}

TEST_F(PreciseDoubleTest, ReadersTakeSignDigitsAndOnePointThenStop)
{
    struct Case {
        QString text;
        qint64 value;
        qint32 places;
    };
    // Value and places are checked separately because the typed places are kept: "12.50" is 1250
    // at two places. A point with no digits after it adds no places, a blank after the sign is
    // skipped, and text without a leading number reads as zero.
    const std::vector<Case> cases = {
        {"12.345", 12345, 3}, {"-12.5", -125, 1}, {"- 3.25 ", -325, 2}, {"", 0, 0},    {".5", 5, 1},
        {"5.", 5, 0},         {"7", 7, 0},        {"abc", 0, 0},        {"12abc", 12, 0},
        // Trailing blanks are trimmed, a second point and a grouping comma end the number.
        {"12.50 ", 1250, 2},  {"1.2.3", 12, 1},   {"1,000.00", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto n = LootModule::DoubleStringToPreciseDouble(c.text);
        EXPECT_EQ(n->mValue(), c.value);
        EXPECT_EQ(n->mDecimalPlaces(), c.places);
        EXPECT_FALSE(n->Overflowed());
    }
    // Odd input is read as far as it goes without a message, which matters because fields are read
    // while someone is still typing.
    EXPECT_TRUE(TestConsole::All().isEmpty());
}

TEST_F(PreciseDoubleTest, PercentagesReadAsFractionsAtFourPlaces)
{
    // The percent sign is optional, so "20" and "20%" both give 0.2000. Four places hold two
    // decimals of a percentage: 12.345% is 0.12345 and is cut to 0.1234.
    const std::vector<std::pair<QString, QString>> cases = {
        {"20%", "0.2000"}, {"5%", "0.0500"}, {"12.5%", "0.1250"}, {"12.345%", "0.1234"},
        {"-5%", "-0.0500"}, {"20", "0.2000"}, {"12.5 %", "0.1250"}, {" 50 % ", "0.5000"}, {"", "0.0000"},
    };
    for (const auto &[input, expected] : cases) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(LootModule::PercentStringToPreciseDouble(input)->ToString(), expected);
    }
}

TEST_F(PreciseDoubleTest, ResultsBeyondTheBoundStopThereAndAreFlagged)
{
    const qint64 max = std::numeric_limits<qint64>::max();
    const auto forty = LootModule::DoubleStringToPreciseDouble(QString(40, u'9'));
    EXPECT_EQ(forty->mValue(), max);
    EXPECT_TRUE(forty->Overflowed());
    const auto negative = LootModule::DoubleStringToPreciseDouble(u'-' + QString(40, u'9') + QStringLiteral(".5"));
    // The lower bound is -max, one above the smallest 64-bit value. That keeps the range
    // symmetric, so changing the sign of a value in it cannot overflow.
    EXPECT_EQ(negative->mValue(), -max);
    EXPECT_TRUE(negative->Overflowed());

    const auto big = num(max, 0);
    // Holding the largest value is not an overflow; the flag marks a result that would have gone
    // past it.
    EXPECT_FALSE(big->Overflowed());
    // The sum stays at the bound. Further down max is subtracted from it again, and the result
    // stays flagged even though it would fit, because the lost part cannot be recovered.
    const auto sum = big->Add(*num(1, 0));
    EXPECT_EQ(sum->mValue(), max);
    EXPECT_TRUE(sum->Overflowed());
    EXPECT_EQ(num(-max, 0)->Subtract(*num(5, 0))->mValue(), -max);
    EXPECT_TRUE(big->Multiply(*num(3, 0), 2)->Overflowed());
    // Dividing by 0.0001 multiplies the value by 10000, so a quotient can pass the bound as well.
    EXPECT_TRUE(num(max, 2)->Divide(*num(1, 4), 2)->Overflowed());
    // A flag carries into every result computed from the number.
    EXPECT_TRUE(sum->Subtract(*num(max, 0))->Overflowed());
    // Places far beyond any amount neither hang nor wrap.
    EXPECT_EQ(num(5, 100000)->ToString_SpecificPlaces(2), "0.00");
    EXPECT_TRUE(num(5, -100000)->Multiply(*num(1, 0), 2)->Overflowed());
}

// Each product and quotient at p places is the exact value cut toward zero:
// checked by cross-multiplication in 128 bits.
TEST_F(PreciseDoubleTest, SeededProductsAndQuotientsAreExactCuts)
{
    using i128 = __int128;
    // A fixed seed makes a failing round repeatable.
    std::mt19937_64 random(20261215);
    // These ranges keep results inside 64 bits. A product is at most 10^12 and gains at most six
    // zeros; a dividend of 10^6 gains at most twelve. Both end at 10^18, below the bound of about
    // 9.2 x 10^18, so wider ranges would break the overflow assertion below.
    std::uniform_int_distribution<qint64> values(-1000000LL, 1000000LL);
    std::uniform_int_distribution<int> places(0, 6);
    // Works in 128 bits and returns 1 for an exponent of zero or less.
    auto pow10 = [](int n) {
        i128 p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    };
    auto abs128 = [](i128 v) { return v < 0 ? -v : v; };
    for (int round = 0; round < 2000; ++round) {
        const qint64 av = values(random), bv = values(random);
        const int ap = places(random), bp = places(random), p = places(random);
        SCOPED_TRACE(std::to_string(round));
        const auto a = num(av, ap), b = num(bv, bp);

        // a*b at ap+bp places; the result r at p places.
        const auto product = a->Multiply(*b, p);
        const i128 exact = i128(av) * bv;
        const i128 r = product->mValue();
        ASSERT_FALSE(product->Overflowed());
        // With fewer places wanted than the exact product has, r must be the last step not beyond
        // it. For 123.45 x 0.0500 at two places the scale is 10000 and r is 617: 6170000 <=
        // 6172500 < 6180000. Magnitudes are compared, so one test serves both signs.
        if (ap + bp >= p) {
            const i128 scale = pow10(ap + bp - p);
            EXPECT_TRUE(abs128(r) * scale <= abs128(exact) && abs128(exact) < (abs128(r) + 1) * scale);
        } else {
            // With as many places or more there is nothing to cut, and the product merely gains
            // zeros.
            EXPECT_TRUE(r == exact * pow10(p - ap - bp));
        }
        // A small negative product may be cut to zero, which has no sign; in the other cases the
        // sign must match.
        EXPECT_TRUE(r == 0 || (r < 0) == (exact < 0));

        // Divide() returns null for a zero divisor, and the lines below use the result.
        if (bv == 0)
            continue;
        // a/b at p places: |r| * |b| <= |a| * 10^s < (|r| + 1) * |b|, s = p - ap + bp.
        const auto quotient = a->Divide(*b, p);
        const i128 q = quotient->mValue();
        const int s = p - ap + bp;
        // A power of ten with a negative exponent would be a fraction, so it moves to the other
        // side. For 1.000000 / 3 at no places s is -6, the divisor side becomes 3000000, and q = 0
        // passes as 0 <= 1000000 < 3000000.
        const i128 lhs = abs128(i128(av)) * pow10(std::max(s, 0));
        const i128 den = abs128(i128(bv)) * pow10(std::max(-s, 0));
        EXPECT_TRUE(abs128(q) * den <= lhs && lhs < (abs128(q) + 1) * den);
        EXPECT_TRUE(q == 0 || (q < 0) == ((av < 0) != (bv < 0)));
    }
}

TEST_F(PreciseDoubleTest, WrittenAndReadBackKeepsValueAndPlaces)
{
    const auto n = num(-123456789012345LL, 7);
    // The copy comes back as the general data type, so the cast also checks that the right class
    // was created.
    const auto copy = std::dynamic_pointer_cast<PreciseDoubleClass>(XMLmodule::DuplicateThroughXML(n));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->mValue(), n->mValue());
    EXPECT_EQ(copy->mDecimalPlaces(), 7);
    // The file holds the unscaled integer, with the places stored apart from it, so no decimal
    // text has to be parsed on reading.
    EXPECT_TRUE(n->ToXMLString().contains("<Value Type=\"Long\">-123456789012345</Value>"));
}

TEST_F(PreciseDoubleTest, NumberSeenThroughItsPropertiesIsTheSameNumber)
{
    // A computed number shows its value and places as properties, in order.
    const auto product = num(1250, 2)->MultiplyByInteger(3, 2);
    EXPECT_EQ(product->Value(QStringLiteral("Value")).toInt64(), 3750);
    EXPECT_EQ(product->Value(QStringLiteral("DecimalPlaces")).toInteger(), 2);
    EXPECT_EQ(product->Keys()->ListData.at(0).toString(), QStringLiteral("DecimalPlaces"));
    EXPECT_EQ(product->Keys()->ListData.at(1).toString(), QStringLiteral("Value"));
    // A property set by name is what the number then computes with.
    product->SetValue(QStringLiteral("Value"), qint64(5));
    // Only the value was replaced; the two places remained, so 5 now means 0.05. Had the number
    // kept a separate copy of its value, it would still read 37.50.
    EXPECT_EQ(product->ToString(), QStringLiteral("0.05"));
    // Cutting 0.05 to no places leaves 0, and the property must follow the change made through the
    // method.
    product->ResizeDecimalPlaces(0);
    EXPECT_EQ(product->Value(QStringLiteral("DecimalPlaces")).toInteger(), 0);
    EXPECT_EQ(product->ToString(), QStringLiteral("0"));
    // Equal numbers compare equal as data objects, however they were made.
    const auto read = PreciseDoubleClass::New(0, 0);
    ASSERT_TRUE(read->FromXMLString(num(3750, 2)->ToXMLString()));
    EXPECT_TRUE(read->Equals_BaseXMLObj(*num(3750, 2)));
    EXPECT_FALSE(read->Equals_BaseXMLObj(*num(3751, 2)));
    // The same digits at three places are 3.750, so the places have to take part in the
    // comparison.
    EXPECT_FALSE(read->Equals_BaseXMLObj(*num(3750, 3)));
    EXPECT_EQ(read->ToString(), QStringLiteral("37.50"));
}

TEST_F(PreciseDoubleTest, ReadNumberKeepsAPropertyItDoesNotKnow)
{
    // The extra property is put inside a valid number's XML, directly after its value.
    const QString text = num(1250, 2)->ToXMLString().replace(
        QStringLiteral("</Value>"), QStringLiteral("</Value><Note Type=\"String\">kept</Note>"));
    const auto read = PreciseDoubleClass::New(0, 0);
    ASSERT_TRUE(read->FromXMLString(text));
    EXPECT_EQ(read->ToString(), QStringLiteral("12.50"));
    // The unknown property survives reading and writing, so saving does not drop data this class
    // has no use for.
    EXPECT_EQ(read->Value(QStringLiteral("Note")).toString(), QStringLiteral("kept"));
    EXPECT_TRUE(read->ToXMLString().contains(QStringLiteral("kept")));
}

} // namespace
