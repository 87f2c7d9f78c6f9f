/*
 * Checks that RollHistory holds distinct rolls, oldest first, up to a limit of 20. Add reports
 * whether the text was taken in, and Rows gives what is held.
 */
#include "roller/rollhistory.h"

#include <gtest/gtest.h>

TEST(RollHistory, KeepsFirstSpellingIgnoresCaseAndSkipsEmptyText)
{
    RollHistory h;
    EXPECT_TRUE(h.Add(QStringLiteral("2d6+3")));
    EXPECT_FALSE(h.Add(QStringLiteral("2D6+3")));
    EXPECT_FALSE(h.Add(QString()));
    EXPECT_TRUE(h.Add(QStringLiteral("1d20")));
    EXPECT_EQ(h.Rows(), (QStringList{QStringLiteral("2d6+3"), QStringLiteral("1d20")}));
}

TEST(RollHistory, TwentyFirstRollDropsTheOldest)
{
    RollHistory h;
    // The texts 1d6 to 21d6 all differ, so the last one pushes out 1d6.
    for (int i = 1; i <= 21; ++i)
        h.Add(QStringLiteral("%1d6").arg(i));
    ASSERT_EQ(h.Rows().size(), 20);
    EXPECT_EQ(h.Rows().first(), QStringLiteral("2d6"));
    EXPECT_EQ(h.Rows().last(), QStringLiteral("21d6"));
    // A repeat of a row still held changes nothing, even at the limit.
    EXPECT_FALSE(h.Add(QStringLiteral("5D6")));
    EXPECT_EQ(h.Rows().first(), QStringLiteral("2d6"));
}
