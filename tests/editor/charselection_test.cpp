#include "editortestsupport.h"

#include "editor/charselection.h"

#include <gtest/gtest.h>

namespace {

using EditorTest::red;
using EditorTest::blue;
const Color green(0, 255, 0);

CharSelectionPtr range(int from, int to, Color color, int startLine = 0, int endLine = 0)
{
    return std::make_shared<CharSelection>(from, to - from, startLine, endLine, color);
}

QString spans(const CharSelectionManager &m)
{
    QString out;
    // Every colour but red prints as b, so green would look like blue. The one case that uses
    // green expects it to be removed.
    for (const CharSelectionPtr &r : m.SelectionsForLine(0))
        out += QStringLiteral("[%1,%2)%3 ").arg(r->offset).arg(r->EndOffset()).arg(r->SelectionColor == red ? 'r' : 'b');
    return out.trimmed();
}

TEST(DataRange, HalfOpenSpan)
{
    DataRange r(10, 5);
    EXPECT_TRUE(r.inRange(10));
    EXPECT_TRUE(r.inRange(14));
    EXPECT_FALSE(r.inRange(9));
    EXPECT_FALSE(r.inRange(15));
    EXPECT_EQ(r.EndOffset(), 15);
    // An empty span does not even contain its own start.
    EXPECT_FALSE(DataRange(3, 0).inRange(3));
}

TEST(CharSelection, OverlapClasses)
{
    struct Case {
        int s0, s1, o0, o1, result;
    };
    // The first pair is the range asked, the second the one it is compared with. Against 10-20,
    // both 5-15 and 10-15 give 4, while 20-30 only touches the excluded end and gives 0.
    const Case cases[] = {{10, 15, 10, 15, 7}, {10, 15, 10, 20, 6}, {12, 20, 10, 20, 3}, {12, 14, 10, 20, 2},
                          {10, 20, 12, 25, 1}, {10, 20, 12, 14, 5}, {10, 20, 5, 15, 4},  {10, 20, 10, 15, 4},
                          {10, 20, 20, 30, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(range(c.s0, c.s1, red)->OverlapsSelection(*range(c.o0, c.o1, red)), c.result)
            << c.s0 << "-" << c.s1 << " vs " << c.o0 << "-" << c.o1;
}

TEST(CharSelectionManager, AddingKeepsRangesFreeOfOverlaps)
{
    struct Case {
        const char *name;
        std::vector<CharSelectionPtr> before;
        CharSelectionPtr added;
        const char *after;
    };
    const Case cases[] = {
        {"touching ranges stay apart", {range(0, 5, red)}, range(5, 10, red), "[0,5)r [5,10)r"},
        {"same colour merges", {range(0, 5, red)}, range(3, 8, red), "[0,8)r"},
        {"other colour is trimmed", {range(0, 5, blue)}, range(3, 8, red), "[0,3)b [3,8)r"},
        {"inside another colour splits it", {range(0, 10, blue)}, range(3, 6, red), "[0,3)b [6,10)b [3,6)r"},
        {"covering removes", {range(2, 4, blue), range(6, 8, green)}, range(0, 10, red), "[0,10)r"},
        {"bridging merges both", {range(0, 3, red), range(6, 9, red)}, range(2, 7, red), "[0,9)r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CharSelectionManager m;
        for (const auto &r : c.before)
            m.AddSelection(r);
        // The manager returns the very object passed in. On a merge it is this object that grows
        // and the older range that goes.
        EXPECT_EQ(m.AddSelection(c.added), c.added);
        EXPECT_EQ(spans(m), QString::fromUtf8(c.after));
    }
}

TEST(CharSelectionManager, LinesFollowTheCuts)
{
    CharSelectionManager m;
    auto blueRange = range(0, 5, blue, 0, 2);
    m.AddSelection(blueRange);
    auto redRange = range(3, 8, red, 1, 3);
    m.AddSelection(redRange);
    EXPECT_EQ(blueRange->EndLine, 1);
    auto merged = m.AddSelection(range(7, 12, red, 3, 5));
    EXPECT_EQ(merged->offset, 3);
    EXPECT_EQ(merged->StartLine, 1);
    EXPECT_EQ(merged->EndLine, 5);
    EXPECT_EQ(m.SelectionsForLine(4).size(), 1u);
    EXPECT_EQ(m.SelectionsForLine(1).size(), 2u);
}

TEST(CharSelectionManager, EmptyRangeIsRefusedAndClearEmpties)
{
    CharSelectionManager m;
    m.AddSelection(range(0, 5, red));
    // A refused range gives null and leaves the stored ranges alone, even though offset 3 lies
    // inside one.
    EXPECT_EQ(m.AddSelection(range(3, 3, red)), nullptr);
    EXPECT_EQ(m.SelectionCount(), 1);
    m.Clear();
    EXPECT_EQ(m.SelectionCount(), 0);
    EXPECT_TRUE(m.SelectionsForLine(0).empty());
}

} // namespace
