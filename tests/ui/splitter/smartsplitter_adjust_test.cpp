// What the attached controls do when the bar moves: move, resize, centre,
// hide and show, and other bars following.
#include "ui/splitter/fakecontrols.h"

#include "core/prompts.h"

#include <gtest/gtest.h>

using Kind = SplitterControlKind;

namespace {

class SplitterAdjust : public ::testing::Test
{
protected:
    void SetUp() override { Prompts::ConsoleMessages().clear(); }

    // Grabs the bar at (4, 4) in its own coordinates and lets go where the drag ended. The
    // distance counts from where the bar stood at the press, and the release adds no second step.
    // A failed assertion here leaves only this helper, not the calling test.
    static void dragBy(FakeBar &bar, int dx, int dy)
    {
        ASSERT_TRUE(bar.model.handleMouseDown(4, 4));
        bar.model.handleMouseDrag(4 + dx, 4 + dy);
        bar.model.handleMouseUp(4 + dx, 4 + dy);
    }
};

} // namespace

TEST_F(SplitterAdjust, CollapsedPaneComesBackWithItsWidth)
{
    FakeWindow w(600, 400);
    auto pane = w.add(QStringLiteral("Pane"), Kind::ListBox, QRect(0, 0, 100, 400));
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(100, 0, 9, 400));
    // Set before handleOpen, because set-up works with the design offsets it finds.
    bar->model.MinLimitOffset = 50;
    bar->model.handleOpen();
    // The pane's left edge less the bar's thickness, 0 - 9, so at its limit the bar has moved just
    // past the pane's outer edge.
    ASSERT_EQ(bar->model.MinLimit, -9);

    // The drag asks for 100 - 100 = 0. That is only 9 from MinLimit, inside the offset of 50, so
    // the bar goes all the way to -9. The pane's width takes the same step of -109, from 100 to
    // -9, and is kept negative rather than cut to zero.
    dragBy(*bar, -100, 0);
    EXPECT_EQ(bar->left(), -9);
    EXPECT_TRUE(bar->model.collapsedAtMin());
    EXPECT_EQ(pane->width(), -9);
    EXPECT_FALSE(pane->visible());

    // From -9 the same 109 back gives 100 for both the bar and the pane's width. This works only
    // because the negative width was kept: starting from a width of 0, the pane would come back 9
    // too wide.
    dragBy(*bar, 109, 0);
    EXPECT_EQ(bar->left(), 100);
    EXPECT_EQ(pane->geometry(), QRect(0, 0, 100, 400));
    EXPECT_TRUE(pane->visible());
}

TEST_F(SplitterAdjust, ControlShownFromItsLeastVisibleSize)
{
    FakeWindow w(600, 400);
    auto pane = w.add(QStringLiteral("Pane"), Kind::ListBox, QRect(0, 0, 100, 400));
    auto hiddenOne = w.add(QStringLiteral("Hidden"), Kind::ListBox, QRect(0, 0, 100, 20));
    // Must come before set-up, since attaching records whether a control is normally visible from
    // its state at that moment.
    hiddenOne->shown = false;
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(100, 0, 9, 400));
    // A small offset keeps the bar from collapsing on the way, so it can stop at 49 and 50.
    bar->model.MinLimitOffset = 1;
    bar->model.handleOpen();
    bar->model.setAttachedControlMinSizeVisible(pane.get(), 50);
    // A least size of 1 would allow this control at both widths tried below, so only its not being
    // normally visible can keep it hidden.
    bar->model.setAttachedControlMinSizeVisible(hiddenOne.get(), 1);

    // 100 - 51 leaves 49, one short of the least visible size; the next drag of one pixel reaches
    // 50, which already counts as visible.
    dragBy(*bar, -51, 0);
    EXPECT_EQ(pane->width(), 49);
    EXPECT_FALSE(pane->visible());
    dragBy(*bar, 1, 0);
    EXPECT_EQ(pane->width(), 50);
    EXPECT_TRUE(pane->visible());
    EXPECT_FALSE(hiddenOne->visible()); // not normally visible: stays hidden at any size
}

// A vertical bar tolerates an overlap of 1 px and a horizontal bar one of 2 px before the control
// is hidden, and the rule is the same on both sides.
TEST_F(SplitterAdjust, FixedControlIsHiddenWhenTheBarCoversIt)
{
    struct Case {
        const char *name;
        bool verticalBar;
        bool minSide;
        int edge; // far edge of a min-side control, position of a max-side one
        bool visible;
    };
    // The bar's lead edge is at 200, its trail edge at 209.
    const Case cases[] = {
        {"vertical, min side, 1 px under the bar", true, true, 201, true},
        {"vertical, min side, 2 px under the bar", true, true, 202, false},
        {"horizontal, min side, 2 px under the bar", false, true, 202, true},
        {"horizontal, min side, 3 px under the bar", false, true, 203, false},
        {"vertical, max side, 1 px under the bar", true, false, 208, true},
        {"vertical, max side, 2 px under the bar", true, false, 207, false},
        {"horizontal, max side, 2 px under the bar", false, false, 207, true},
        {"horizontal, max side, 3 px under the bar", false, false, 206, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow w(600, 600);
        // The control is 50 long, so a min-side edge of 202 means a start of 152, and 152 + 50
        // reaches 2 px past the lead edge at 200. A max-side control starts at the edge itself:
        // 207 lies 2 px before the trail edge at 209. The starts also put each control on the
        // intended side, below 200 for the min side and above it for the max side.
        const int start = c.minSide ? c.edge - 50 : c.edge;
        auto control = w.add(QStringLiteral("Fixed"), Kind::Other,
                             c.verticalBar ? QRect(start, 100, 50, 20) : QRect(100, start, 20, 50));
        auto bar = c.verticalBar ? w.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 600))
                                 : w.addBar(QStringLiteral("Bar"), QRect(0, 200, 600, 9));
        bar->model.handleOpen();
        // Attaching a control a second time is ignored, so this call does no harm if set-up has
        // already taken the control as a neighbour.
        bar->model.attach(control);
        // Keeps the control where the case put it. A max-side control would otherwise be attached
        // as one that moves with the bar.
        bar->model.setAttachedControlShouldMove(control.get(), false);
        bar->model.behave();
        EXPECT_EQ(control->visible(), c.visible);
    }
}

TEST_F(SplitterAdjust, CentredControlStaysInTheMiddleOfItsPane)
{
    FakeWindow w(600, 400);
    auto left = w.add(QStringLiteral("Left"), Kind::ListBox, QRect(9, 0, 291, 300));
    auto right = w.add(QStringLiteral("Right"), Kind::ListBox, QRect(309, 0, 291, 300));
    // At y 350 the button lies 50 px below the bar's end at 300, too far to be attached as a
    // neighbour, so the Open handler attaches it by name.
    auto button = w.add(QStringLiteral("Send"), Kind::Other, QRect(10, 350, 81, 20));
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(300, 0, 9, 300));
    bar->model.MinLimitOffset = 1;
    bar->model.events.Open = [&] {
        bar->model.attachNearbyControls();
        bar->model.attach(button);
        bar->model.setAttachedControlShouldMove(button.get(), true); // centring wins over moving
        bar->model.setAttachedControlShouldCenter(button.get(), true);
    };
    bar->model.handleOpen();
    bar->model.behave();
    // Midway between MinLimit + thickness (9) and the bar (300), less half the width, truncated.
    EXPECT_EQ(button->left(), int(0 + 4.5 + 150 - 40.5));
    // The bar goes to 200, and the middle of 9..200 is 104.5; less 40.5 this gives 64, down from
    // 114 before the drag.
    dragBy(*bar, -100, 0);
    EXPECT_EQ(button->left(), int(0 + 4.5 + 100 - 40.5));
    EXPECT_TRUE(button->visible());
    bar->model.setAttachedControlShouldMove(button.get(), false);
    // The bar goes from 200 to 80, leaving 9..80, or 71 px, for a button 81 px wide. Centred
    // there, its right edge passes the bar's lead edge by more than the 1 px a vertical bar
    // tolerates.
    dragBy(*bar, -120, 0); // the pane is now narrower than the button: the bar covers it
    EXPECT_EQ(bar->left(), 80);
    EXPECT_FALSE(button->visible());

    // A max-side centred control centres between the bar's trail edge and MaxLimit.
    bar->model.attach(right);
    // Read here rather than written as a number, because the pane has followed two drags since it
    // was created with 291.
    const int width = right->width();
    bar->model.setAttachedControlShouldCenter(right.get(), true);
    // 89 is the trail edge, 80 + 9, and 600 is MaxLimit, so the space is 511 and its half 255.5.
    EXPECT_EQ(right->left(), int(89 + (600 - 80 - 9) / 2.0 - width / 2.0));
    // The left pane has given up the full 220 of both drags: 291 - 220 = 71, which again ends it
    // at the bar.
    EXPECT_EQ(left->width(), 71);
}

TEST_F(SplitterAdjust, ControlPushedOutOfItsGroupBoxIsHiddenButABarInsideIsNot)
{
    FakeWindow w(600, 400);
    auto group = w.add(QStringLiteral("Group"), Kind::GroupBox, QRect(300, 0, 300, 400));
    auto inside = w.add(QStringLiteral("Inside"), Kind::Other, QRect(500, 20, 99, 20), group.get());
    auto innerBar = w.addBar(QStringLiteral("Inner"), QRect(450, 100, 150, 9), group.get());
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    bar->model.events.Open = [&] {
        bar->model.attach(inside);
        bar->model.attach(innerBar);
        // A crossing bar is attached as one that resizes. With that off it moves at its full width
        // of 150, so its right edge really does leave the group.
        bar->model.setAttachedControlShouldResize(innerBar.get(), false);
    };
    bar->model.handleOpen();
    // The group itself is not attached and stays at 300..600 while its contents move. One pixel
    // brings the control's right edge from 599 to 600, and the second brings it to 601, which
    // hides it. The inner bar then ends at 602 and is still shown.
    dragBy(*bar, 1, 0);
    EXPECT_EQ(inside->geometry(), QRect(501, 20, 99, 20)); // right edge 600 = the group's
    EXPECT_TRUE(inside->visible());
    dragBy(*bar, 1, 0);
    EXPECT_EQ(inside->left(), 502);
    EXPECT_FALSE(inside->visible());
    EXPECT_EQ(innerBar->left(), 452);
    EXPECT_TRUE(innerBar->visible());
}

TEST_F(SplitterAdjust, DragMakesParallelBarsBehaveButAResizeDoesNot)
{
    FakeWindow w(600, 400);
    auto left = w.add(QStringLiteral("Left"), Kind::ListBox, QRect(0, 0, 300, 400));
    auto middle = w.add(QStringLiteral("Middle"), Kind::ListBox, QRect(309, 0, 141, 400));
    auto parallel = w.addBar(QStringLiteral("Parallel"), QRect(450, 0, 9, 400));
    auto crossing = w.addBar(QStringLiteral("Crossing"), QRect(309, 200, 141, 9));
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(300, 0, 9, 400));
    int parallelMoves = 0, crossingMoves = 0;
    parallel->model.events.Moved = [&](int) { ++parallelMoves; };
    crossing->model.events.Moved = [&](int) { ++crossingMoves; };
    bar->model.events.Open = [&] {
        bar->model.attach(left);
        bar->model.attach(middle);
        bar->model.attach(parallel);
        bar->model.attach(crossing);
    };
    // Each bar is set up while all three stand at their first positions, so the limits checked
    // below come from the undragged layout.
    bar->model.handleOpen();
    parallel->model.handleOpen();
    crossing->model.handleOpen();
    ASSERT_EQ(parallel->model.minAttached(), middle.get());
    // The middle pane's left edge less the bar's thickness, 309 - 9.
    ASSERT_EQ(parallel->model.MinLimit, 300);

    // The bar goes to 250 and takes the parallel bar along, 450 - 50 = 400. The middle pane now
    // starts at 259, so the parallel bar's MinLimit becomes 259 - 9 = 250. The crossing bar gains
    // the 50 px given up, 141 + 50 = 191, without being told that it moved.
    dragBy(*bar, -50, 0);
    EXPECT_EQ(parallel->left(), 400);
    EXPECT_EQ(parallel->model.MinLimit, 250); // re-derived from the middle pane just moved
    EXPECT_EQ(parallelMoves, 1);
    EXPECT_EQ(crossingMoves, 0);
    EXPECT_EQ(crossing->width(), 191);

    // With no drag under way, behave() adjusts the attached controls but does not make the
    // parallel bar report a move, so the count stays at 1.
    bar->model.behave();
    EXPECT_EQ(parallelMoves, 1);
}

TEST_F(SplitterAdjust, StepThatChangesNothingWritesNoProperty)
{
    FakeWindow w(600, 400);
    auto left = w.add(QStringLiteral("Left"), Kind::ListBox, QRect(9, 0, 291, 400));
    auto right = w.add(QStringLiteral("Right"), Kind::EditField, QRect(309, 0, 291, 400));
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(300, 0, 9, 400));
    bar->model.handleOpen();
    // Lets the first adjustment settle anything set-up left open, so that the count taken next is
    // a fair starting point.
    bar->model.behave();
    const int before = left->writes + right->writes;
    bar->model.behave();
    // A press and release without movement runs the whole drag path with a distance of zero. Since
    // the fakes count even equal values, the model has to compare before it writes.
    ASSERT_TRUE(bar->model.handleMouseDown(4, 4));
    bar->model.handleMouseDrag(4, 4);
    bar->model.handleMouseUp(4, 4);
    EXPECT_EQ(left->writes + right->writes, before);
}
