/*
 * Checks a nesting counter: a start adds one, an end takes one away, and updating is on while the
 * count is above zero. An end without a start is reported, yet the count still drops, so a later
 * start or ClearUpdating has to make up for it.
 */
#include "model/updatingtrackerclass.h"
#include "model/consolecheck.h"

#include <gtest/gtest.h>

namespace {

const QString kBelowZero = QStringLiteral("UpdatingTrackerClass.EndUpdating : updateCount < 0");

TEST(UpdatingTrackerClass, NestedStartsNeedMatchingEnds)
{
    ConsoleCheck console;
    UpdatingTrackerClass t;
    EXPECT_FALSE(t.IsUpdating());
    t.StartUpdating();
    t.StartUpdating();
    t.EndUpdating();
    EXPECT_TRUE(t.IsUpdating());
    t.EndUpdating();
    EXPECT_FALSE(t.IsUpdating());
    EXPECT_TRUE(console.empty());
}

TEST(UpdatingTrackerClass, EndBelowZeroIsReportedAndKept)
{
    ConsoleCheck console;
    UpdatingTrackerClass t;
    t.EndUpdating();
    EXPECT_EQ(console.errors(), QStringList{kBelowZero});
    EXPECT_FALSE(t.IsUpdating());
    t.StartUpdating(); // back at 0
    EXPECT_FALSE(t.IsUpdating());
    t.StartUpdating();
    EXPECT_TRUE(t.IsUpdating());
}

TEST(UpdatingTrackerClass, EveryEndBelowZeroReportsAgain)
{
    ConsoleCheck console;
    UpdatingTrackerClass t;
    t.EndUpdating();
    t.EndUpdating();
    EXPECT_EQ(console.errors(), (QStringList{kBelowZero, kBelowZero}));
}

TEST(UpdatingTrackerClass, ClearResetsWhateverTheCount)
{
    ConsoleCheck console;
    UpdatingTrackerClass t;
    for (int i = 0; i < 5; ++i)
        t.StartUpdating();
    t.ClearUpdating();
    EXPECT_FALSE(t.IsUpdating());
    t.StartUpdating();
    EXPECT_TRUE(t.IsUpdating());

    t.ClearUpdating();
    t.EndUpdating();
    t.EndUpdating();
    // The two ends have left the count below zero; clearing lifts it back to 0, so a single start
    // is enough to be updating again.
    t.ClearUpdating();
    t.StartUpdating();
    EXPECT_TRUE(t.IsUpdating());
}

} // namespace
