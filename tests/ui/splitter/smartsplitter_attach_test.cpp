// Which controls a bar attaches, with which flags, and how misuse is met.
#include "ui/splitter/fakecontrols.h"

#include "core/prompts.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

using Kind = SplitterControlKind;

namespace {

class SplitterAttach : public ::testing::Test
{
protected:
    void SetUp() override { Prompts::ConsoleMessages().clear(); }

    // A vertical bar at x 200..209, y 100..300, set up with nothing attached.
    std::shared_ptr<FakeBar> openBar(FakeWindow &w)
    {
        auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200));
        // Set-up has not run when this returns; the handler switches the warnings on when it does.
        // A handler that attaches nothing does not stop set-up from attaching neighbours, as the
        // tests that call handleOpen() on this bar rely on. It captures a plain pointer because a
        // shared one, held by the bar's own model, would keep the bar alive for ever.
        bar->model.events.Open = [b = bar.get()] { b->model.showWarningsDialogs = true; };
        return bar;
    }
    // entryOf() gives a null pointer for a control that is not attached, which becomes false here.
    static bool attached(const FakeBar &bar, const SplitterControlPtr &c) { return bar.model.entryOf(c.get()); }
};

} // namespace

TEST_F(SplitterAttach, NearbyControlsWithinToleranceAreAttached)
{
    struct Case {
        const char *name;
        QRect geometry;
        bool attached;
    };
    // The bar covers x 200..209 and y 100..300, and 4 px is the last distance that still counts,
    // both across the bar and past its ends. For example 100 + 96 = 196 is 4 short of 200 and
    // attached, while 100 + 95 = 195 is not. In the cases about the ends, the control touches the
    // bar's side, so only the distance along the bar decides.
    const Case cases[] = {
        {"right edge 4 px left of the bar", QRect(100, 100, 96, 200), true},
        {"right edge 5 px left of the bar", QRect(100, 100, 95, 200), false},
        {"left edge 4 px right of the bar", QRect(213, 100, 50, 200), true},
        {"left edge 5 px right of the bar", QRect(214, 100, 50, 200), false},
        {"ends 4 px above the bar's top", QRect(100, 0, 100, 96), true},
        {"ends 5 px above the bar's top", QRect(100, 0, 100, 95), false},
        {"starts 4 px below the bar's bottom", QRect(209, 304, 100, 50), true},
        {"starts 5 px below the bar's bottom", QRect(209, 305, 100, 50), false},
        {"spans beyond both ends", QRect(209, 50, 100, 400), true},
        {"faces but far away along the bar", QRect(209, 400, 100, 50), false},
    };
    // Each case gets its own window, so the control is the only candidate and no earlier
    // attachment can affect the result.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow w(600, 400);
        auto control = w.add(QStringLiteral("C"), Kind::Other, c.geometry);
        auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200));
        bar->model.handleOpen();
        EXPECT_EQ(attached(*bar, control), c.attached);
    }
}

TEST_F(SplitterAttach, SideIsChosenByLeftEdgeAndEqualLeftGoesToTheMaxSide)
{
    FakeWindow w(600, 400);
    // Both controls end at y 10, far above the bar's top at 100, so they are attached only by the
    // explicit calls below.
    auto before = w.add(QStringLiteral("Before"), Kind::Other, QRect(150, 0, 10, 10));
    auto same = w.add(QStringLiteral("Same"), Kind::Other, QRect(200, 0, 10, 10));
    auto bar = openBar(w);
    bar->model.attach(before);
    bar->model.attach(same);
    // `behind` marks the min side: 150 is less than the bar's 200. A control there keeps its place
    // when the bar moves, while one on the max side moves along, and that includes the one
    // starting at exactly 200.
    EXPECT_TRUE(bar->model.entryOf(before.get())->behind);
    EXPECT_FALSE(bar->model.entryOf(before.get())->shouldMove);
    const auto *entry = bar->model.entryOf(same.get());
    EXPECT_FALSE(entry->behind);
    EXPECT_TRUE(entry->shouldMove);
}

TEST_F(SplitterAttach, OutermostControlsBecomeMinAndMaxAttached)
{
    FakeWindow w(600, 400);
    auto a = w.add(QStringLiteral("A"), Kind::Other, QRect(50, 100, 150, 50));
    auto b = w.add(QStringLiteral("B"), Kind::Other, QRect(20, 150, 180, 50));
    auto c = w.add(QStringLiteral("C"), Kind::Other, QRect(20, 200, 180, 50)); // same edge: B stays
    auto d = w.add(QStringLiteral("D"), Kind::Other, QRect(209, 100, 300, 50));
    auto e = w.add(QStringLiteral("E"), Kind::Other, QRect(209, 150, 100, 50));
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200));
    // Set-up attaches all five, since each touches the bar. On the min side the smallest left edge
    // wins, 20 against 50, and a tie keeps the control found first. On the max side the farthest
    // right edge wins, 209 + 300 = 509 against 309.
    bar->model.handleOpen();
    EXPECT_EQ(bar->model.minAttached(), b.get());
    EXPECT_EQ(bar->model.maxAttached(), d.get());

    bar->model.setMaxAttachedControl(nullptr, true); // changes nothing
    EXPECT_EQ(bar->model.maxAttached(), d.get());
    // With true, a control replaces the present one only if it reaches farther out, and E ends at
    // 309 against D's 509. With false it is taken without that comparison.
    bar->model.setMaxAttachedControl(e, true); // not farther out
    EXPECT_EQ(bar->model.maxAttached(), d.get());
    bar->model.setMaxAttachedControl(e, false);
    EXPECT_EQ(bar->model.maxAttached(), e.get());
    // With false, null is taken as well and leaves the bar with no control for that limit; with
    // true, null was ignored above.
    bar->model.setMinAttachedControl(nullptr, false);
    EXPECT_EQ(bar->model.minAttached(), nullptr);
}

TEST_F(SplitterAttach, SuggestionsByKind)
{
    struct Case {
        const char *name;
        Kind kind;
        bool verticalBar;
        // The values are bits and can be added together: 1 | 4 is a multi-line control with a
        // horizontal scroll bar.
        int extras; // 1 multi-line, 2 vertical scroll bar, 4 horizontal scroll bar, 8 locked on both sides
        int minSize;
        bool resize;
        int offset;
    };
    // Kind alone does not settle the suggestion; the bar's direction and the control's state count
    // too. A horizontal bar changes heights, so a single-line edit field keeps its size there and
    // a multi-line one is resized. A scroll bar raises the offset, from 60 to 80 for an edit field
    // beside a vertical bar. Locks on both sides make a button resizable, which it is not
    // otherwise.
    const Case cases[] = {
        {"list box, vertical", Kind::ListBox, true, 0, 20, true, 86},
        {"list box, horizontal", Kind::ListBox, false, 0, 20, true, 30},
        {"list box with h-scroll, horizontal", Kind::ListBox, false, 4, 20, true, 66},
        {"check box, vertical", Kind::CheckBox, true, 0, 18, false, 60},
        {"radio button, horizontal", Kind::RadioButton, false, 0, 2, false, 30},
        {"edit field with v-scroll, vertical", Kind::EditField, true, 2, 20, true, 80},
        {"edit field, vertical", Kind::EditField, true, 0, 20, true, 60},
        {"single-line edit field, horizontal", Kind::EditField, false, 0, 2, false, 30},
        {"multi-line edit field with h-scroll, horizontal", Kind::EditField, false, 1 | 4, 2, true, 46},
        {"pop-up menu, vertical", Kind::PopupMenu, true, 0, 18, true, 40},
        {"pop-up menu, horizontal", Kind::PopupMenu, false, 0, 2, false, 30},
        {"static text, vertical", Kind::StaticText, true, 0, 2, false, 40},
        {"multi-line static text, horizontal", Kind::StaticText, false, 1, 2, true, 30},
        {"group box", Kind::GroupBox, true, 0, 28, true, 100},
        {"page panel", Kind::PagePanel, false, 0, 28, true, 100},
        {"tab panel", Kind::TabPanel, true, 0, 28, true, 140},
        {"canvas", Kind::Canvas, true, 0, 2, true, 30},
        {"placard", Kind::Placard, false, 0, 2, true, 30},
        {"push button", Kind::Other, true, 0, 2, false, 30},
        {"push button locked on both sides", Kind::Other, true, 8, 2, true, 30},
        {"push button locked on both sides, horizontal", Kind::Other, false, 8, 2, true, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow w(600, 600);
        auto bar = c.verticalBar ? w.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400))
                                 : w.addBar(QStringLiteral("Bar"), QRect(0, 200, 400, 9));
        // Set-up runs while the window holds nothing but the bar, so the offset read at the end
        // comes from the one control attached afterwards.
        bar->model.handleOpen();
        // At (300, 300) the control is past a bar at 200 in either direction. It therefore lands
        // on the max side, and it is MaxLimitOffset that gets raised.
        auto control = w.add(QStringLiteral("C"), c.kind, QRect(300, 300, 50, 50));
        // The state has to be in place before attach(), which reads it to choose the suggestions.
        control->multi = c.extras & 1;
        control->vScroll = c.extras & 2;
        control->hScroll = c.extras & 4;
        // Sets all four locks, so a bar of either direction finds both of the sides it looks at
        // locked.
        control->lockL = control->lockR = control->lockT = control->lockB = c.extras & 8;
        bar->model.attach(control);
        const auto *entry = bar->model.entryOf(control.get());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->minSizeVisible, c.minSize);
        EXPECT_EQ(entry->shouldResize, c.resize);
        EXPECT_EQ(bar->model.MaxLimitOffset, c.offset);
    }
}

TEST_F(SplitterAttach, ParallelBarMovesWithoutResizingAndCrossingBarResizes)
{
    FakeWindow w(600, 600);
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    auto parallel = w.addBar(QStringLiteral("Parallel"), QRect(209, 0, 9, 400));
    auto crossing = w.addBar(QStringLiteral("Crossing"), QRect(209, 100, 300, 9));
    bar->model.handleOpen();
    // A parallel bar keeps its thickness and is only moved, while a crossing bar has to grow or
    // shrink to go on spanning the space beside this one. Both touch the bar's trail edge at 209,
    // so set-up has attached them.
    EXPECT_FALSE(bar->model.entryOf(parallel.get())->shouldResize);
    EXPECT_TRUE(bar->model.entryOf(crossing.get())->shouldResize);
}

TEST_F(SplitterAttach, DesignOffsetIsKeptAndUnsetOffsetIsRaised)
{
    // Zero counts as unset and is raised to the 140 suggested for a tab panel; a design value of
    // 150 stays as it is.
    for (int design : {0, 150}) {
        SCOPED_TRACE(design);
        FakeWindow w(600, 400);
        w.add(QStringLiteral("Tabs"), Kind::TabPanel, QRect(209, 100, 300, 200));
        auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200));
        // Must be set before handleOpen(), since set-up attaches the tab panel and settles the
        // offset then.
        bar->model.MaxLimitOffset = design;
        bar->model.handleOpen();
        EXPECT_EQ(bar->model.MaxLimitOffset, design == 0 ? 140 : 150);
    }
}

TEST_F(SplitterAttach, OnlyControlsOnTheBarsOwnPageAreAttached)
{
    FakeWindow w(600, 400);
    auto tabs = w.add(QStringLiteral("Tabs"), Kind::TabPanel, QRect(0, 0, 600, 400));
    auto samePage = w.add(QStringLiteral("Same"), Kind::ListBox, QRect(10, 100, 190, 200), tabs.get());
    auto otherPage = w.add(QStringLiteral("Other"), Kind::ListBox, QRect(209, 100, 190, 200), tabs.get());
    // The bar sits on page 0 of the same tab panel, which is the default page. This control and
    // the one on the window touch the bar exactly as a neighbour would, so only page and parent
    // can keep them out.
    otherPage->page = 1;
    auto onWindow = w.add(QStringLiteral("Outside"), Kind::ListBox, QRect(209, 100, 190, 200));
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200), tabs.get());
    bar->model.handleOpen();
    EXPECT_TRUE(attached(*bar, samePage));
    EXPECT_FALSE(attached(*bar, otherPage));
    EXPECT_FALSE(attached(*bar, onWindow));
}

TEST_F(SplitterAttach, ContainerBringsItsControlsOnEveryPageUnlessTheWindowSaysNo)
{
    for (bool notEmbedded : {false, true}) {
        SCOPED_TRACE(notEmbedded);
        FakeWindow w(600, 400);
        auto tabs = w.add(QStringLiteral("Tabs"), Kind::TabPanel, QRect(209, 100, 300, 200));
        // At x 220 this is 11 px from the trail edge at 209, beyond the 4 px for neighbours, so it
        // can be attached only by way of its container. The same holds for the group and the
        // control inside it.
        auto page0 = w.add(QStringLiteral("P0"), Kind::Other, QRect(220, 120, 50, 20), tabs.get());
        auto group = w.add(QStringLiteral("Group"), Kind::GroupBox, QRect(220, 150, 100, 100), tabs.get());
        group->page = 1;
        // Two levels down, so attaching the tab panel has to go on through the group. The group's
        // own page 1 does not matter: a container brings its contents from every page.
        auto inGroup = w.add(QStringLiteral("InGroup"), Kind::Other, QRect(230, 170, 50, 20), group.get());
        auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200));
        // The Open handler runs before set-up attaches the neighbours, which is why the flag can
        // still take effect here.
        bar->model.events.Open = [&] { bar->model.doNotAttachEmbeddedControls = notEmbedded; };
        bar->model.handleOpen();
        EXPECT_TRUE(attached(*bar, tabs));
        EXPECT_EQ(attached(*bar, page0), !notEmbedded);
        EXPECT_EQ(attached(*bar, group), !notEmbedded);
        EXPECT_EQ(attached(*bar, inGroup), !notEmbedded);
        // Without embedded controls there are no entries for them, and entryOf() would give null.
        if (!notEmbedded) {
            // Embedded controls on the max side travel with their container.
            EXPECT_FALSE(bar->model.entryOf(page0.get())->shouldMove);
            // A group box is normally suggested as resizable; being embedded on the max side
            // overrides that.
            EXPECT_FALSE(bar->model.entryOf(group.get())->shouldResize);
        }
    }
}

TEST_F(SplitterAttach, EmbeddedControlOnMinSideResizesOnlyWhenItReachesItsContainersFarEdge)
{
    FakeWindow w(600, 400);
    // Its far edge is 10 + 190 = 200. A list box inside is resizable by kind, so for the two below
    // only the distance to that edge decides: 20 + 176 = 196 is near enough and 20 + 175 = 195 is
    // not.
    auto group = w.add(QStringLiteral("Group"), Kind::GroupBox, QRect(10, 100, 190, 200));
    auto reaching = w.add(QStringLiteral("Reaching"), Kind::ListBox, QRect(20, 110, 176, 50), group.get());
    auto shortOne = w.add(QStringLiteral("Short"), Kind::ListBox, QRect(20, 170, 175, 50), group.get());
    auto button = w.add(QStringLiteral("Button"), Kind::Other, QRect(20, 230, 180, 20), group.get());
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200));
    bar->model.handleOpen();
    EXPECT_TRUE(bar->model.entryOf(reaching.get())->shouldResize);  // 4 px short of the far edge
    EXPECT_FALSE(bar->model.entryOf(shortOne.get())->shouldResize); // 5 px short
    EXPECT_FALSE(bar->model.entryOf(button.get())->shouldResize);   // reaches it, but buttons keep their size
}

TEST_F(SplitterAttach, HiddenAndNonRectangleControls)
{
    FakeWindow w(600, 400);
    auto hidden = w.add(QStringLiteral("Hidden"), Kind::ListBox, QRect(10, 100, 190, 200));
    // A hidden control is attached all the same, but recorded as not normally visible, so that
    // later moves of the bar do not bring it into view.
    hidden->shown = false;
    auto timer = w.add(QStringLiteral("Timer"), Kind::Other, QRect(209, 100, 10, 10));
    // The control touches the bar's trail edge and would be attached if it had a rectangle.
    timer->rect = false;
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200));
    bar->model.handleOpen();
    ASSERT_TRUE(attached(*bar, hidden));
    EXPECT_FALSE(bar->model.entryOf(hidden.get())->normallyVisible);
    EXPECT_FALSE(attached(*bar, timer));
}

TEST_F(SplitterAttach, CentreAndResizeFlagsCancelEachOther)
{
    FakeWindow w(600, 400);
    auto list = w.add(QStringLiteral("List"), Kind::ListBox, QRect(209, 100, 300, 200));
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 100, 9, 200));
    bar->model.handleOpen();
    // The list box starts out resizable. Turning one flag on turns the other off, so the last call
    // wins; the calls switch to centring, back to resizing and to centring again to show both
    // directions.
    bar->model.setAttachedControlShouldCenter(list.get(), true);
    bar->model.setAttachedControlShouldResize(list.get(), true);
    EXPECT_TRUE(bar->model.entryOf(list.get())->shouldResize);
    EXPECT_FALSE(bar->model.entryOf(list.get())->shouldCenter);
    bar->model.setAttachedControlShouldCenter(list.get(), true);
    EXPECT_FALSE(bar->model.entryOf(list.get())->shouldResize);
    EXPECT_TRUE(bar->model.entryOf(list.get())->shouldCenter);
}

TEST_F(SplitterAttach, UnAttachContainerTakesItsControlsAndKeepsTheLimitControl)
{
    FakeWindow w(600, 400);
    auto group = w.add(QStringLiteral("Group"), Kind::GroupBox, QRect(10, 100, 190, 200));
    auto inside = w.add(QStringLiteral("Inside"), Kind::Other, QRect(20, 120, 50, 20), group.get());
    auto right = w.add(QStringLiteral("Right"), Kind::Other, QRect(209, 100, 50, 20));
    auto bar = openBar(w);
    bar->model.handleOpen();
    // The group, the control inside it and the one on the right.
    ASSERT_EQ(bar->model.attachedControls().size(), 3u);
    // Removes the group and what it contains, without a warning since the group was attached. The
    // sizes are asserted first because the next line indexes the list.
    bar->model.unAttach(group.get(), false);
    ASSERT_EQ(bar->model.attachedControls().size(), 1u);
    EXPECT_EQ(bar->model.attachedControls()[0].control, right);
    // Detaching does not work out the limits again, so the group goes on bounding the bar although
    // it no longer follows it.
    EXPECT_EQ(bar->model.minAttached(), group.get()); // limits still count it
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty());
    // Detaching leaves the control where it was.
    EXPECT_EQ(inside->geometry(), QRect(20, 120, 50, 20));
}

TEST_F(SplitterAttach, MisuseChangesNothingAndWarnsOnlyWhenAsked)
{
    FakeWindow w(600, 400);
    auto list = w.add(QStringLiteral("List"), Kind::ListBox, QRect(10, 100, 190, 200));
    auto line = w.add(QStringLiteral("Line1"), Kind::Line, QRect(209, 100, 50, 1));
    auto stranger = w.add(QStringLiteral("Stranger"), Kind::Other, QRect(400, 10, 50, 20));
    auto bar = openBar(w);
    bar->model.handleOpen(); // attaches the list beside it
    // Drops anything logged during set-up, so the checks below see only the messages of the calls
    // under test.
    Prompts::ConsoleMessages().clear();
    const auto before = bar->model.attachedControls().size();

    // Null, a line and the bar itself are turned away silently, even though openBar() has warnings
    // switched on.
    bar->model.attach(nullptr);
    bar->model.attach(line);
    bar->model.attach(std::static_pointer_cast<SplitterControl>(bar));
    EXPECT_EQ(bar->model.attachedControls().size(), before);
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty());

    struct Case {
        const char *name;
        std::function<void()> call;
        QString message;
    };
    // %1 is filled in for each case with the name of the method called; arg() returns a new
    // string, so the template can be used again.
    const QString notAttached = QStringLiteral(
        "The control 'Stranger' passed to the SmartSplitter 'Bar' method '%1' has not been attached.\n\n"
        "Control must be attached BEFORE calling this method.");
    // The calls are only stored here and run one at a time in the loop, each against a cleared
    // message list.
    const Case cases[] = {
        {"min size", [&] { bar->model.setAttachedControlMinSizeVisible(stranger.get(), 5); },
         notAttached.arg(QStringLiteral("setAttachedControlMinSizeVisible"))},
        {"resize", [&] { bar->model.setAttachedControlShouldResize(stranger.get(), true); },
         notAttached.arg(QStringLiteral("setAttachedControlShouldResize"))},
        {"move", [&] { bar->model.setAttachedControlShouldMove(stranger.get(), true); },
         notAttached.arg(QStringLiteral("setAttachedControlShouldMove"))},
        {"centre", [&] { bar->model.setAttachedControlShouldCenter(stranger.get(), true); },
         notAttached.arg(QStringLiteral("setAttachedControlShouldCenter"))},
        {"visible", [&] { bar->model.setAttachedControlNormallyVisible(stranger.get(), true); },
         notAttached.arg(QStringLiteral("setAttachedControlNormallyVisible"))},
        {"unAttach", [&] { bar->model.unAttach(stranger.get(), false); }, notAttached.arg(QStringLiteral("unAttach"))},
        {"nil", [&] { bar->model.setAttachedControlShouldMove(nullptr, true); },
         QStringLiteral("The control passed to the SmartSplitter 'Bar' method 'setAttachedControlShouldMove' is NIL.\n\n"
                        "Don't go calling this method with nonexistent controls!")},
        {"second attach", [&] { bar->model.attach(list); },
         QStringLiteral("The control 'List' is already attached to smartSplitter 'Bar'.   This attach request will be ignored.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Prompts::ConsoleMessages().clear();
        c.call();
        EXPECT_EQ(bar->model.attachedControls().size(), before);
        // Compares the whole list, so a call that warns twice fails as well as one that does not
        // warn.
        EXPECT_EQ(Prompts::ConsoleMessages(), QStringList{c.message});
        // The control named in a refused call must not be touched: no setter may have run on it.
        EXPECT_EQ(stranger->writes, 0);
    }

    Prompts::ConsoleMessages().clear();
    // With true, unAttach() passes over a control that is not attached without a word. This has to
    // be tried while warnings are still on, or the silence would prove nothing.
    bar->model.unAttach(stranger.get(), true);
    bar->model.showWarningsDialogs = false;
    bar->model.setAttachedControlShouldMove(stranger.get(), true);
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty());
}

TEST_F(SplitterAttach, PlacingWithNothingAttachedIsIgnored)
{
    FakeWindow w(600, 400);
    auto bar = openBar(w);
    // The window holds only the bar, so set-up finds no neighbour to attach.
    bar->model.handleOpen();
    bar->model.setPosition(300);
    bar->model.setProportion(Variant(0.5));
    EXPECT_EQ(bar->left(), 200);
    // The list is compared in order, and setProportion comes first in it although it is called
    // second.
    EXPECT_EQ(Prompts::ConsoleMessages(),
              (QStringList{QStringLiteral("SmartSplitter 'Bar' method 'setProportion' WARNING:\n\n"
                                          "All controls should be attached BEFORE calling this method.   Call will be ignored."),
                           QStringLiteral("SmartSplitter 'Bar' method 'setPosition' WARNING:\n\n"
                                          "All controls should be attached BEFORE calling this method.   Call will be ignored.")}));
    Prompts::ConsoleMessages().clear();
    // Switching the warnings off changes only the message; the call is still ignored and the bar
    // stays at 200.
    bar->model.showWarningsDialogs = false;
    bar->model.setPosition(300);
    EXPECT_EQ(bar->left(), 200);
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty());
}
