// Limits, snap zones, collapse, the drag cycle and placing the bar by code.
#include "ui/splitter/splitwindowtest.h"

#include "core/prompts.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

using Kind = SplitterControlKind;

namespace {

// Drives a bar between a list and an edit field by mouse events and by calls, then checks where
// the bar and the two panes end up. The bar starts at 300, is 9 thick and can travel from 0 to
// 600. Offsets of 150 and 100 make snap zones at the two ends, so it rests freely from 150 to 500.
// Settings go in before handleOpen, which runs the set-up, and the distances reported by the Moved
// event are collected in moved. Some table tests call SetUp again to start a case from a new
// window.
class SplitterMotion : public SplitWindowTest
{
protected:
    void SetUp() override
    {
        splitWindow(QStringLiteral("Bar"));
        bar->model.MinLimitOffset = 150;
        bar->model.MaxLimitOffset = 100;
        bar->model.events.Moved = [this](int d) { moved.push_back(d); };
    }

    SmartSplitter &model() { return bar->model; }
    // A press at x 4 in the bar, a drag that puts the bar's left edge at `target`, and the release.
    void dragTo(int target)
    {
        ASSERT_TRUE(model().handleMouseDown(4, 10));
        // Mouse positions are relative to the bar, so the distance is counted from where the bar
        // stands now: from 300 to a target of 80 the pointer goes to 4 + 80 - 300 = -216.
        model().handleMouseDrag(4 + target - bar->left(), 10);
        model().handleMouseUp(4, 10);
    }

    std::vector<int> moved;
};

} // namespace

TEST_F(SplitterMotion, LimitsAreDerivedFromTheOutermostControls)
{
    model().handleOpen();
    // The list starts at 9, and the bar's far edge may go back as far as that: 9 - 9 = 0. At the
    // other end the bar's near edge may reach the field's far edge, 309 + 291 = 600.
    EXPECT_EQ(model().MinLimit, 0);
    EXPECT_EQ(model().MaxLimit, 600);
    EXPECT_EQ(model().rangeMin(), 0);
    EXPECT_EQ(model().rangeMax(), 600);
}

TEST_F(SplitterMotion, DragIntoSnapZoneStopsOrCollapses)
{
    struct Case {
        const char *name;
        bool stopAtMin, stopAtMax;
        int target;
        int expected;
        bool collapsedMin, collapsedMax;
    };
    // Half of the min zone is 75 and half of the max zone is 600 - 50 = 550. A bar let go on a
    // midpoint or on its inner side returns to the offset, 150 or 500; one pixel further out it
    // collapses onto the limit. The stop flags turn that collapse into a stop at the offset.
    const Case cases[] = {
        {"inner half of min zone", false, false, 80, 150, false, false},
        {"exactly at half the min zone", false, false, 75, 150, false, false},
        {"outer half of min zone", false, false, 74, 0, true, false},
        {"outer half, stop at min offset", true, false, 74, 150, false, false},
        {"inner half, stop at min offset", true, false, 80, 150, false, false},
        {"free position", false, false, 250, 250, false, false},
        {"inner half of max zone", false, false, 540, 500, false, false},
        {"exactly at half the max zone", false, false, 550, 500, false, false},
        {"outer half of max zone", false, false, 551, 600, false, true},
        {"outer half, stop at max offset", false, true, 590, 500, false, false},
        {"past the min limit", false, false, -50, 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case must not inherit the position or the collapse of the one before, so the window is
        // built anew.
        SetUp();
        model().StopAtMinOffset = c.stopAtMin;
        model().StopAtMaxOffset = c.stopAtMax;
        model().handleOpen();
        dragTo(c.target);
        EXPECT_EQ(bar->left(), c.expected);
        EXPECT_EQ(model().collapsedAtMin(), c.collapsedMin);
        EXPECT_EQ(model().collapsedAtMax(), c.collapsedMax);
    }
}

TEST_F(SplitterMotion, LiveDragMovesPanesAtEachStep)
{
    model().handleOpen();
    ASSERT_TRUE(model().handleMouseDown(4, 10));
    model().handleMouseDrag(4 - 20, 10); // bar to 280
    // The pointer position is the same as before, but the bar has moved under it, so it means
    // another 20 to the left.
    model().handleMouseDrag(4 - 20, 10); // bar to 260: the grabbed point stays under the pointer
    model().handleMouseDrag(4, 10);      // no motion, no event
    model().handleMouseUp(4, 10);
    EXPECT_EQ(moved, (std::vector<int>{-20, -20}));
    EXPECT_EQ(bar->left(), 260);
    // The list starts at 9 and ends at the bar, 260 - 9 = 251. The field begins behind the bar at
    // 269 and keeps its far edge at 600.
    EXPECT_EQ(list->width(), 251);
    EXPECT_EQ(edit->left(), 269);
    EXPECT_EQ(edit->width(), 331);
    EXPECT_FALSE(model().dragging());
}

TEST_F(SplitterMotion, DeferredDragMovesPanesOnceAtRelease)
{
    model().DisableLiveDrag = true;
    model().handleOpen();
    ASSERT_TRUE(model().handleMouseDown(4, 10));
    model().handleMouseDrag(4 - 20, 10);
    model().handleMouseDrag(4 - 20, 10);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(bar->left(), 260);
    EXPECT_EQ(list->width(), 291); // panes wait for the release
    model().handleMouseUp(4, 10);
    // The two steps are reported as one distance, from the press to the release.
    EXPECT_EQ(moved, (std::vector<int>{-40}));
    EXPECT_EQ(list->width(), 251);
    EXPECT_EQ(edit->left(), 269);

    moved.clear();
    ASSERT_TRUE(model().handleMouseDown(4, 10)); // a click without motion
    model().handleMouseUp(4, 10);
    // In this mode a release raises Moved even when nothing moved, with a distance of 0.
    EXPECT_EQ(moved, (std::vector<int>{0}));
}

TEST_F(SplitterMotion, CollapseIsKeptThroughBehaveAndLeftByADragInward)
{
    model().handleOpen();
    // 560 is past the midpoint of 550, so the bar goes on to 600.
    dragTo(560);
    ASSERT_TRUE(model().collapsedAtMax());
    ASSERT_EQ(bar->left(), 600);

    // The window widens; the window moves the field's far edge with it and calls behave.
    window.w = 650;
    edit->w += 50;
    // The max limit is derived again from the field's far edge, and a collapsed bar goes with it
    // instead of staying at 600.
    model().behave();
    EXPECT_EQ(model().MaxLimit, 650);
    EXPECT_EQ(bar->left(), 650);
    EXPECT_TRUE(model().collapsedAtMax());

    dragTo(650); // a click
    EXPECT_EQ(bar->left(), 650);
    EXPECT_TRUE(model().collapsedAtMax());
    // The max zone now begins at 650 - 100 = 550, so 400 is a free position and ends the collapse.
    dragTo(400);
    EXPECT_EQ(bar->left(), 400);
    EXPECT_FALSE(model().collapsedAtMax());
}

TEST_F(SplitterMotion, UnderivedMaxFollowsTheWindowsGrowth)
{
    FakeWindow w(600, 400);
    auto left = w.add(QStringLiteral("Left"), Kind::ListBox, QRect(9, 0, 291, 400));
    auto b = w.addBar(QStringLiteral("Bar"), QRect(300, 0, 9, 400));
    b->model.handleOpen();
    // Nothing stands to the right of this bar, so the window's edge takes the place of a control:
    // 600 - 9 = 591.
    EXPECT_EQ(b->model.MaxLimit, 591);
    w.w = 700;
    b->model.behave();
    EXPECT_EQ(b->model.MaxLimit, 691);
    b->model.setMaxLimit(500);
    w.w = 650;
    b->model.behave();
    // A limit set by code follows the window too. It was 200 from the right edge of 700, and 650 -
    // 200 = 450.
    EXPECT_EQ(b->model.MaxLimit, 450);
}

TEST_F(SplitterMotion, BehaveWithLiveDragRaisesMovedZero)
{
    model().handleOpen();
    model().behave();
    EXPECT_EQ(moved, (std::vector<int>{0}));
    EXPECT_EQ(bar->left(), 300);
}

TEST_F(SplitterMotion, StayProportionalFollowsTheWindow)
{
    model().StayProportional = true;
    model().handleOpen();
    ASSERT_DOUBLE_EQ(model().proportion(), 0.5);
    window.w = 800;
    edit->w += 200;
    model().behave();
    // Half of the new range from 0 to 800. The field had to be widened first, because the max
    // limit comes from its far edge.
    EXPECT_EQ(bar->left(), 400);
    EXPECT_EQ(edit->left(), 409);
    EXPECT_EQ(edit->width(), 391);
}

TEST_F(SplitterMotion, SetProportion)
{
    struct Case {
        const char *name;
        Variant value;
        bool warnings;
        int expected;
        bool message;
    };
    // A proportion of the range 0 to 600 goes through the same snap zones as a drag: 0.2 gives
    // 120, which lies in the inner half of the min zone and becomes 150. Of the integers only 0
    // and 1 are tried as accepted values; 2, a text or a Boolean leaves the bar at 300.
    const Case cases[] = {
        {"half as a double", Variant(0.5), true, 300, false},
        {"integer 1 reaches the max end", Variant(qint32(1)), true, 600, false},
        {"integer 0 collapses at the min end", Variant(qint32(0)), true, 0, false},
        {"a single", Variant(0.25f), true, 150, false},
        {"within the min snap zone", Variant(0.2), false, 150, false},
        {"integer 2 with warnings", Variant(qint32(2)), true, 300, true},
        {"a text with warnings", Variant(QStringLiteral("7")), true, 300, true},
        {"a text without warnings", Variant(QStringLiteral("7")), false, 300, false},
        {"a Boolean", Variant(true), false, 300, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        model().handleOpen();
        // This has to follow handleOpen, since the set-up switches the warnings off.
        model().showWarningsDialogs = c.warnings;
        model().setProportion(c.value);
        EXPECT_EQ(bar->left(), c.expected);
        EXPECT_EQ(edit->left(), c.expected + 9);
        EXPECT_FALSE(model().StayProportional);
        EXPECT_GE(model().proportion(), 0.0);
        EXPECT_LE(model().proportion(), 1.0);
        if (c.message)
            EXPECT_EQ(Prompts::ConsoleMessages(),
                      QStringList{QStringLiteral(
                          "The value type passed to the SmartSplitter 'Bar' method 'setProportion' is not a single "
                          "or double.\n\nProportion must be referenced as a single or double - double is preferred "
                          "as that is how it is referenced internally.")});
        else
            EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty());
    }
}

TEST_F(SplitterMotion, SetProportionOneReadsOneOnlyWhenTheBarReachesTheEnd)
{
    model().StopAtMaxOffset = true;
    model().handleOpen();
    model().setProportion(Variant(qint32(1)));
    EXPECT_EQ(bar->left(), 500);
    // The proportion is read back from where the bar stands, not from the value that was asked
    // for.
    EXPECT_DOUBLE_EQ(model().proportion(), 500.0 / 600.0);
}

TEST_F(SplitterMotion, SetPositionAndReset)
{
    model().handleOpen();
    model().setPosition(200);
    EXPECT_EQ(bar->left(), 200);
    EXPECT_EQ(list->width(), 191);
    EXPECT_EQ(moved, (std::vector<int>{-100}));
    model().resetPosition();
    // Reset returns to the position the bar had when it was opened.
    EXPECT_EQ(bar->left(), 300);
    EXPECT_EQ(list->width(), 291);
}

TEST_F(SplitterMotion, SetPositionWithDeferredDragMovesPanesWithoutMoved)
{
    model().DisableLiveDrag = true;
    model().handleOpen();
    model().setPosition(200);
    EXPECT_EQ(bar->left(), 200);
    EXPECT_EQ(list->width(), 191);
    EXPECT_EQ(edit->left(), 209);
    // Deferring affects only the drag: the panes follow a call at once, but here no Moved is
    // raised.
    EXPECT_TRUE(moved.empty());
}

TEST_F(SplitterMotion, ResetKeepsDistanceFromTheRightForARightLockedBar)
{
    bar->lockR = true;
    model().handleOpen();
    window.w = 700;
    edit->w += 100;
    model().behave();
    model().setPosition(250);
    model().resetPosition();
    // At opening the bar was 600 - 300 = 300 from the right edge. A bar locked to the right keeps
    // that distance, so in a window of 700 it returns to 400.
    EXPECT_EQ(bar->left(), 400);
}

TEST_F(SplitterMotion, OffsetsFromControlsAndNumbers)
{
    model().handleOpen();
    model().setMinLimitOffset(-5);
    EXPECT_EQ(model().MinLimitOffset, 0);
    auto marker = window.add(QStringLiteral("Marker"), Kind::Other, QRect(100, 0, 20, 20));
    model().setMinLimitOffset(*marker);
    // The offset puts the bar's near edge at the marker's far edge, 100 + 20, counted from a min
    // limit of 0.
    EXPECT_EQ(model().MinLimitOffset, 120);
    model().setMaxLimitOffset(*marker);
    // Here the bar's far edge is to meet the marker's near edge: 600 - 509 = 91, and 91 + 9 = 100.
    EXPECT_EQ(model().MaxLimitOffset, 600 + 9 - 100);
}

TEST_F(SplitterMotion, CrossedLimitsEndAtTheMax)
{
    model().MinLimit = 400;
    model().MaxLimit = 350;
    model().MinLimitOffset = 1;
    model().MaxLimitOffset = 1;
    model().handleOpen();
    model().setPosition(100);
    // With the min limit above the max no position satisfies both, and the max wins.
    EXPECT_EQ(bar->left(), 350);
}

TEST_F(SplitterMotion, ConcealedOrDisabledBarShowsNoSplitterCursor)
{
    std::vector<SmartSplitter::Cursor> cursors;
    // The recorder is in place before handleOpen so that cursor calls made during the set-up are
    // in the list as well.
    model().view.setCursor = [&](SmartSplitter::Cursor c) { cursors.push_back(c); };
    model().handleOpen();
    model().handleMouseEnter();
    model().setConceal(true);
    model().handleMouseEnter();
    EXPECT_FALSE(model().handleMouseDown(4, 10));
    EXPECT_FALSE(model().dragging());
    model().setConceal(false);
    bar->isEnabled = false;
    model().handleMouseEnter();
    using C = SmartSplitter::Cursor;
    EXPECT_EQ(cursors, (std::vector<C>{C::SplitEastWest, C::SplitEastWest, C::Arrow, C::Arrow}));
}

TEST_F(SplitterMotion, HorizontalBarMovesAlongY)
{
    FakeWindow w(400, 600);
    auto top = w.add(QStringLiteral("Top"), Kind::ListBox, QRect(0, 9, 400, 291));
    auto bottom = w.add(QStringLiteral("Bottom"), Kind::EditField, QRect(0, 309, 400, 291));
    bottom->multi = true;
    auto b = w.addBar(QStringLiteral("Bar"), QRect(0, 300, 400, 9));
    b->model.handleOpen();
    ASSERT_TRUE(b->model.handleMouseDown(100, 4));
    b->model.handleMouseDrag(100, 4 + 50);
    // The release still carries y 54 although the bar has moved. The bar stays at 350, so the
    // release adds no further motion.
    b->model.handleMouseUp(100, 4 + 50);
    EXPECT_EQ(b->top(), 350);
    EXPECT_EQ(top->height(), 341);
    EXPECT_EQ(bottom->geometry(), QRect(0, 359, 400, 241));
}
