#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Numbers, ValReadsTheLeadingNumberOfAText)
{
    struct Case {
        const char *text;
        double value;
    };
    const Case cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"-3", -3},
        {"+4", 4},
        {"12abc", 12},
        {"0012", 12},
        {"123456789012345", 123456789012345.0},
        {"12345678901234567", 12345678901234567.0},
        {"1.5", 1.5},
        {"5.", 5},
        {".5", 0.5},
        {"1e3", 1000},
        {"2E-1x", 0.2},
        {"&hFF", 255},
        {"&b101", 5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"d6", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Numbers::val(QString::fromUtf8(c.text)), c.value);
        // A piece of a longer text reads as the text alone would.
        const QString longer = QStringLiteral("[") + QString::fromUtf8(c.text) + QStringLiteral("]");
        // Starts as true so that the check below fails unless val itself writes false.
        bool overflow = true;
        // The view ends just before the "]", so val has to stop at the view's length and not at a
        // terminator.
        EXPECT_DOUBLE_EQ(Numbers::val(QStringView(longer).mid(1, longer.size() - 2), &overflow), c.value);
        EXPECT_FALSE(overflow);
    }
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(Numbers::val(QStringLiteral("-0"))));
}

TEST(Numbers, APieceOfATextTellsWhenItsNumberIsBeyondADouble)
{
    const QString huge = QStringLiteral("4d") + QString(400, u'1') + QStringLiteral("+2");
    bool overflow = false;
    // Skips "4d" and takes the 400 ones, a number near 1e399, while a double ends near 1.8e308.
    EXPECT_EQ(Numbers::val(QStringView(huge).mid(2, 400), &overflow), 0);
    EXPECT_TRUE(overflow);
    // This text still has "+2" behind the digits, and both ways of asking must agree.
    EXPECT_EQ(overflow, Numbers::valOverflows(huge.mid(2)));
}

TEST(Numbers, APlainDecimalReadsToTheSameDoubleAsTheGeneralReader)
{
    QStringList texts = {"1.1", "0.1", "0.3", "2.675", "-2.5", "-0.0", "007.50", "123456789.123456",
                         "99999999999999.9", "0.00000000000001", "1234567890123.45", "3.14159265358979",
                         "0.000000000000001", "1.5e2", "+1.25", "5."};
    // Every count of digits on either side of the point, from a fixed sequence.
    quint64 state = 88172645463325252ull;
    for (int i = 0; i < 5000; ++i) {
        // Three xorshift steps from a fixed seed give the same texts on every run, so a failure
        // can be repeated.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const int whole = 1 + int(state % 8);
        // Keeps both sides together within 15 digits: 8 whole digits leave at most 7 decimals, 1
        // leaves up to 14.
        const int fraction = 1 + int((state >> 8) % qMin(15 - whole, 14));
        // Short numbers are padded with zeros, so leading zeros are covered as well.
        QString text = QString::number((state >> 16) % 100000000).right(whole).rightJustified(whole, u'0');
        text += u'.' + QString::number((state >> 20) % 100000000000000ull).rightJustified(fraction, u'0').right(fraction);
        texts.append((state & 1) ? text : u'-' + text);
    }
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        bool ok = false;
        const double general = text.toDouble(&ok);
        ASSERT_TRUE(ok);
        const double read = Numbers::val(text);
        // Exact equality on purpose: EXPECT_DOUBLE_EQ would let the last bits differ.
        EXPECT_EQ(read, general);
        EXPECT_EQ(std::signbit(read), std::signbit(general));
    }
}
