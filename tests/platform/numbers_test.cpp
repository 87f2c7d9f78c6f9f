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
        bool overflow = true;
        EXPECT_DOUBLE_EQ(Numbers::val(QStringView(longer).mid(1, longer.size() - 2), &overflow), c.value);
        EXPECT_FALSE(overflow);
    }
    EXPECT_TRUE(std::signbit(Numbers::val(QStringLiteral("-0"))));
}

TEST(Numbers, APieceOfATextTellsWhenItsNumberIsBeyondADouble)
{
    const QString huge = QStringLiteral("4d") + QString(400, u'1') + QStringLiteral("+2");
    bool overflow = false;
    EXPECT_EQ(Numbers::val(QStringView(huge).mid(2, 400), &overflow), 0);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(overflow, Numbers::valOverflows(huge.mid(2)));
}
