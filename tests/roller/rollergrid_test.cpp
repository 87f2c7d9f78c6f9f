/*
 * Checks the layout that RollerGrid::Compute derives from a window width, a button size and a row
 * count. A table of cases pins the column count, button width, outer edges and window height, and
 * two further tests ask for more and for fewer rows than the standard eight. Each test only
 * queries the Geometry value it got back, so no state passes between them.
 */
#include "roller/rollergrid.h"

#include <gtest/gtest.h>

namespace {

struct GridCase {
    int width, size, rows;
    int columns, buttonWidth, firstLeft, lastRight, windowHeight;
};

TEST(RollerGrid, ColumnsWidthsAndEdgesFollowWindowWidthAndButtonSize)
{
    const GridCase cases[] = {
        {1024, 100, 8, 5, 117, 149, 754, 188},
        {1280, 100, 8, 8, 103, 149, 1008, 188},
        {1024, 50, 8, 11, 50, 149, 749, 188},
        {1024, 304, 8, 1, 607, 149, 756, 188},   // one column
        {1024, 613, 8, 1, 607, 149, 756, 188},   // leaves no column: one
        {1024, 0, 8, 1, 607, 149, 756, 188},     // not positive: one
        {1024, -20, 8, 1, 607, 149, 756, 188},
        {1024, 100, 10, 5, 117, 149, 754, 232},
        {1024, 100, 0, 5, 117, 149, 754, 188 - 7 * 22},   // rows kept at 1
        {1024, 100, 500, 5, 117, 149, 754, 188 + 27 * 22}, // rows kept at 35
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " size " << c.size << " rows " << c.rows);
        const RollerGrid::Geometry g = RollerGrid::Compute(c.width, c.size, c.rows);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.buttonWidth, c.buttonWidth);
        EXPECT_EQ(g.buttonRect(0).left(), c.firstLeft);
        // The edge is the last left plus the button width, with 5 pixels between columns: 149 + 5
        // * 117 + 4 * 5 = 754.
        EXPECT_EQ(g.gridRightEdge(), c.lastRight);
        // Eight rows take 188 pixels and each row more or less changes that by 22, so 10 rows give
        // 232.
        EXPECT_EQ(g.windowHeight, c.windowHeight);
    }
}

TEST(RollerGrid, FiveColumnsSitAtTheirLeftsAndExtraRowsFollowTheStandardOnes)
{
    const RollerGrid::Geometry g = RollerGrid::Compute(1024, 100, 10);
    QList<int> lefts;
    for (int i = 0; i < g.columns; ++i)
        lefts.append(g.buttonRect(i).left());
    EXPECT_EQ(lefts, (QList<int>{149, 271, 393, 515, 637}));
    EXPECT_EQ(g.rightmostFirstRowIndex(), 4);
    // The standard rows stay at eight though ten are asked for: 5 * 8 - 1 = 39.
    EXPECT_EQ(g.lastStandardIndex(), 39);
    EXPECT_EQ(g.visibleCount(), 50);
    // Indices 40 to 49 are the two extra rows, 22 and 44 pixels below row 7.
    const int row7 = g.buttonRect(39).top();
    EXPECT_EQ(g.buttonRect(40).top(), row7 + 22);
    EXPECT_EQ(g.buttonRect(49).top(), row7 + 44);
    EXPECT_EQ(g.buttonRect(49).left(), 637);
    EXPECT_EQ(g.buttonRect(0).top(), 10);
    EXPECT_EQ(g.buttonRect(0).height(), 18);
}

TEST(RollerGrid, FewerRowsThanEightStillLayOutTheStandardRowsButShowFewer)
{
    const RollerGrid::Geometry g = RollerGrid::Compute(1024, 100, 3);
    EXPECT_EQ(g.laidOutCount(), 40);
    // Three rows of five show, while all 40 standard buttons keep their place in the layout.
    EXPECT_EQ(g.visibleCount(), 15);
    EXPECT_EQ(g.windowHeight, 188 - 5 * 22);
}

} // namespace
