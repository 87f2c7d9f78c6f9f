// The bar's one-time set-up: orientation, design settings, colours, the
// window's Open handler and the automatic attaching.
#include "ui/splitter/fakecontrols.h"
#include "ui/splitter/splittergreys.h"

#include "core/prompts.h"

#include <gtest/gtest.h>

using Kind = SplitterControlKind;

namespace {

// Checks what a bar settles once, when it is set up: its orientation, limits, offsets, colours,
// attached controls and opening proportion. A test places controls and a bar in a fake window,
// writes design values into the model and calls handleOpen. The set-up resets some design values,
// then runs the Open handler, and afterwards fills in what is still unset, so a value can depend
// on whether it was written before or inside the handler. The message list is shared between tests
// and is emptied before each one.
class SplitterSetup : public ::testing::Test
{
protected:
    void SetUp() override { Prompts::ConsoleMessages().clear(); }
    FakeWindow window{600, 400};
};

} // namespace

TEST_F(SplitterSetup, OrientationFollowsTheBarsShape)
{
    struct Case {
        const char *name;
        QRect geometry;
        bool vertical;
    };
    // A bar is vertical only when it is taller than wide; equal sides count as horizontal.
    const Case cases[] = {
        {"tall", QRect(100, 0, 9, 400), true},
        {"wide", QRect(0, 100, 400, 9), false},
        {"square is horizontal", QRect(100, 100, 20, 20), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow w(600, 400);
        auto bar = w.addBar(QStringLiteral("Bar"), c.geometry);
        bar->model.handleOpen();
        EXPECT_EQ(bar->model.vertical(), c.vertical);
        EXPECT_TRUE(bar->model.initialized());
    }
}

TEST_F(SplitterSetup, UnsetMinLimitReadsAsSentinelInOpenHandlerAndIsDerivedAfterwards)
{
    window.add(QStringLiteral("List"), Kind::ListBox, QRect(20, 0, 180, 400));
    auto bar = window.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    int seenInOpen = 0;
    // The limit is read inside the handler because it is derived only after the handler returns.
    // Until then 9999 marks it as not set.
    bar->model.events.Open = [&] { seenInOpen = bar->model.MinLimit; };
    bar->model.handleOpen();
    EXPECT_EQ(seenInOpen, 9999);
    EXPECT_EQ(bar->model.MinLimit, 20 - 9); // the bar's trail edge meets the list's left edge
    // With no control to the right, the bar may go as far as its far edge meets the window's edge.
    EXPECT_EQ(bar->model.MaxLimit, 600 - 9);
}

TEST_F(SplitterSetup, MinLimitGivenInDesignStays)
{
    window.add(QStringLiteral("List"), Kind::ListBox, QRect(20, 0, 180, 400));
    auto bar = window.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    bar->model.MinLimit = 40;
    bar->model.handleOpen();
    // Derived from the list it would be 20 - 9 = 11, so 40 shows that a given limit is not
    // overwritten.
    EXPECT_EQ(bar->model.MinLimit, 40);
}

TEST_F(SplitterSetup, NegativeDesignOffsetBecomesZeroButCountsAsGiven)
{
    window.add(QStringLiteral("Tabs"), Kind::TabPanel, QRect(0, 0, 200, 400));
    window.add(QStringLiteral("Tabs2"), Kind::TabPanel, QRect(209, 0, 391, 400));
    auto bar = window.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    // The value is brought up to 0 but still counts as given, which keeps the tab panel on this
    // side from raising it. The max offset is left unset and does get the tab panel's 140.
    bar->model.MinLimitOffset = -10;
    bar->model.handleOpen();
    EXPECT_EQ(bar->model.MinLimitOffset, 0); // a tab panel would have raised it to 140
    EXPECT_TRUE(bar->model.minLimitOffsetGiven());
    EXPECT_EQ(bar->model.MaxLimitOffset, 140);
}

TEST_F(SplitterSetup, DesignWarningsAndEmbeddedFlagAreResetButOpenHandlerMayTurnThemOn)
{
    auto list = window.add(QStringLiteral("List"), Kind::ListBox, QRect(0, 0, 200, 400));
    auto bar = window.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    bar->model.showWarningsDialogs = true;
    bar->model.doNotAttachEmbeddedControls = true;
    bar->model.handleOpen();
    EXPECT_FALSE(bar->model.showWarningsDialogs);
    EXPECT_FALSE(bar->model.doNotAttachEmbeddedControls);
    // The list was already attached automatically during the set-up, so this request is a
    // duplicate. With the warnings reset to off it leaves no message.
    bar->model.attach(list); // a second attach, silently ignored
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty());

    FakeWindow w2(600, 400);
    auto list2 = w2.add(QStringLiteral("List"), Kind::ListBox, QRect(0, 0, 200, 400));
    auto bar2 = w2.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    // The reset comes before the handler, so a flag switched on here lasts and the duplicate below
    // is reported.
    bar2->model.events.Open = [&] { bar2->model.showWarningsDialogs = true; };
    bar2->model.handleOpen();
    bar2->model.attach(list2);
    ASSERT_EQ(Prompts::ConsoleMessages().size(), 1);
    EXPECT_EQ(Prompts::ConsoleMessages().first(),
              QStringLiteral("The control 'List' is already attached to smartSplitter 'Bar'.   "
                             "This attach request will be ignored."));
}

TEST_F(SplitterSetup, OpenHandlerThatAttachesSuppressesAutomaticAttaching)
{
    auto list = window.add(QStringLiteral("List"), Kind::ListBox, QRect(0, 0, 200, 400));
    auto edit = window.add(QStringLiteral("Edit"), Kind::EditField, QRect(209, 0, 391, 400));
    auto far = window.add(QStringLiteral("Far"), Kind::Other, QRect(500, 0, 50, 20));
    auto bar = window.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    // Attaching a single control by hand is enough to switch the automatic search off: the list
    // and the edit field next to the bar stay unattached.
    bar->model.events.Open = [&] { bar->model.attach(far); };
    bar->model.handleOpen();
    ASSERT_EQ(bar->model.attachedControls().size(), 1u);
    EXPECT_EQ(bar->model.attachedControls()[0].control, far);

    FakeWindow w2(600, 400);
    auto list2 = w2.add(QStringLiteral("List"), Kind::ListBox, QRect(0, 0, 200, 400));
    auto bar2 = w2.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    bool opened = false;
    // A handler that attaches nothing does not suppress the search; what counts is an attached
    // control, not the presence of a handler.
    bar2->model.events.Open = [&] { opened = true; };
    bar2->model.handleOpen();
    EXPECT_TRUE(opened);
    ASSERT_EQ(bar2->model.attachedControls().size(), 1u);
    EXPECT_EQ(bar2->model.attachedControls()[0].control, list2);
}

TEST_F(SplitterSetup, FirstOperationRunsSetUpOnceWithTheOpenHandler)
{
    window.add(QStringLiteral("List"), Kind::ListBox, QRect(0, 0, 200, 400));
    auto bar = window.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    int opens = 0;
    bar->model.events.Open = [&] { ++opens; };
    // Reading the position is enough to start the set-up, handler included. The later handleOpen
    // and behave find it done and do not run the handler again.
    EXPECT_EQ(bar->model.position(), 200);
    bar->model.handleOpen();
    bar->model.behave();
    EXPECT_EQ(opens, 1);
}

TEST_F(SplitterSetup, GreysAndDimpleFactorFollowTheBackground)
{
    struct Case {
        const char *name;
        int frameKind;
        bool insideTabPanel;
        double light, darkDisabled, dimpleHighlight;
    };
    // A frame of 9 gives the textured background with its darker greys and a dimple factor of 1.0.
    // A bar that is a child of a tab panel stands on the panel's plain background instead, so it
    // gets the values of a normal window.
    const Case cases[] = {
        {"normal window", 0, false, 0.75, 0.7, 1.1},
        {"textured window", 9, false, 0.58, 0.5, 1.0},
        {"textured window, bar in a tab panel", 9, true, 0.75, 0.7, 1.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow w(600, 400);
        w.frame = c.frameKind;
        auto tabs = w.add(QStringLiteral("Tabs"), Kind::TabPanel, QRect(0, 0, 600, 400));
        auto bar = w.addBar(QStringLiteral("Bar"), QRect(200, 20, 9, 300), c.insideTabPanel ? tabs.get() : nullptr);
        bar->model.handleOpen();
        EXPECT_EQ(bar->model.normalGreys().light, SplitterGreys::grey(c.light));
        EXPECT_EQ(bar->model.dimmedGreys().dark, SplitterGreys::grey(c.darkDisabled));
        EXPECT_DOUBLE_EQ(bar->model.dimpleBrightness(3, 4, false), c.dimpleHighlight);
        EXPECT_LT(bar->model.dimpleBrightness(1, 1, false), 0.0); // a corner is never drawn
        // The last argument selects the dimmed table. Its entry of 0.62 is multiplied by the same
        // factor, giving 0.682 on a plain background and 0.62 on a textured one.
        EXPECT_DOUBLE_EQ(bar->model.dimpleBrightness(2, 1, true), 0.62 * (c.dimpleHighlight));
    }
}

TEST_F(SplitterSetup, GreyBrightnessAboveOneIsWhite)
{
    // Brightness can exceed 1 because of the dimple factor of 1.1, and it has to be cut to white
    // rather than overflow the colour channel.
    EXPECT_EQ(SplitterGreys::grey(1.1), Color(255, 255, 255));
    EXPECT_EQ(SplitterGreys::grey(0.0), Color(0, 0, 0));
    const Color mid = SplitterGreys::grey(0.5);
    EXPECT_EQ(mid.red(), mid.blue());
    // Half of 255 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(mid.red(), 128, 1);
}

TEST_F(SplitterSetup, ProportionAtOpenIsZeroForAnEmptyRange)
{
    // A bar with nothing attached on either side: its range has no length.
    FakeWindow w(9, 400);
    // The bar fills the whole width of the window, so both ends of its range coincide.
    auto bar = w.addBar(QStringLiteral("Bar"), QRect(0, 0, 9, 400));
    bar->model.handleOpen();
    EXPECT_EQ(bar->model.rangeMin(), bar->model.rangeMax());
    // Dividing by the length of this range would be 0 / 0, which is not a number and equals
    // nothing. The proportion has to be a plain 0 instead.
    EXPECT_EQ(bar->model.proportion(), 0.0);
    EXPECT_EQ(bar->model.proportionWhenOpened(), 0.0);
}

TEST_F(SplitterSetup, ProportionAtOpenIsWhereTheBarStandsInItsRange)
{
    window.add(QStringLiteral("List"), Kind::ListBox, QRect(9, 0, 191, 400));
    window.add(QStringLiteral("Edit"), Kind::EditField, QRect(209, 0, 391, 400));
    auto bar = window.addBar(QStringLiteral("Bar"), QRect(200, 0, 9, 400));
    bar->model.handleOpen();
    // The list's near edge less the bar's thickness gives 9 - 9 = 0, and the field's far edge
    // gives 209 + 391 = 600.
    EXPECT_EQ(bar->model.rangeMin(), 0);
    EXPECT_EQ(bar->model.rangeMax(), 600);
    EXPECT_DOUBLE_EQ(bar->model.proportion(), 200.0 / 600.0);
    // The bar has not moved since it was opened, so the stored opening proportion still equals the
    // current one.
    EXPECT_DOUBLE_EQ(bar->model.proportionWhenOpened(), 200.0 / 600.0);
}
