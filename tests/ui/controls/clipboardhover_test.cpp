// The internal clipboard and the hover timer: small holders of state.
#include "ui/controls/hovertimer.h"
#include "ui/controls/vl_clipboard_module.h"

#include <QEventLoop>
#include <gtest/gtest.h>

namespace {

// Checks two independent holders of state. The clipboard is shared through static functions and
// keeps the list pointer it is given, so a paste returns the same list and later edits to it show
// through. The hover timer is an object of its own that fires once per start and can be reset to
// its idle values.
VariantListPtr listOf(QList<Variant> items) { return std::make_shared<VariantListClass>(std::move(items)); }

TEST(VLClipboard, HoldsTheVeryListCopiedUntilTheNextCopy)
{
    // The clipboard is static, so it is emptied first in case something else left a list in it.
    VL_Clipboard_Module::CopyToClipboard(nullptr);
    EXPECT_TRUE(VL_Clipboard_Module::VL_DataAvailable().isNil());
    EXPECT_EQ(VL_Clipboard_Module::PasteFromClipboard(), nullptr);

    const VariantListPtr empty = listOf({});
    VL_Clipboard_Module::CopyToClipboard(empty);
    // An empty list has no first item to report, yet pasting still returns that very list and not
    // null.
    EXPECT_TRUE(VL_Clipboard_Module::VL_DataAvailable().isNil());
    EXPECT_EQ(VL_Clipboard_Module::PasteFromClipboard(), empty);

    const VariantListPtr notes = listOf({Variant(QStringLiteral("first")), Variant(2)});
    VL_Clipboard_Module::CopyToClipboard(notes);
    EXPECT_EQ(VL_Clipboard_Module::PasteFromClipboard(), notes);
    EXPECT_EQ(VL_Clipboard_Module::PasteFromClipboard(), notes); // pasting keeps it
    // The item put in front becomes the available data, because that is read from the list's first
    // entry at the time of the call.
    notes->ListData.prepend(Variant(QStringLiteral("changed later")));
    EXPECT_EQ(VL_Clipboard_Module::VL_DataAvailable().toString(), QStringLiteral("changed later"));

    VL_Clipboard_Module::CopyToClipboard(nullptr);
    EXPECT_EQ(VL_Clipboard_Module::PasteFromClipboard(), nullptr);
}

TEST(HoverTimer, StartsOffWithNoHoverAndResetStopsIt)
{
    HoverTimer timer;
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), 100);
    EXPECT_EQ((std::vector<int>{timer.mRow, timer.mColumn, timer.mCoordX, timer.mCoordY}),
              (std::vector<int>{-1, -1, -1, -1}));

    timer.setInterval(200);
    timer.mHovering = true;
    timer.mRow = 3;
    timer.mObject = Variant(QStringLiteral("script"));
    timer.FireOnce();
    EXPECT_TRUE(timer.isActive());
    // Stops the timer and restores the row of -1 and the 100 ms interval, but leaves mObject
    // alone, so its value must not be taken as a sign of a current hover.
    timer.Reset();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(timer.mHovering);
    EXPECT_EQ(timer.mRow, -1);
    EXPECT_EQ(timer.interval(), 100);
    EXPECT_EQ(timer.mObject.toString(), QStringLiteral("script")); // kept
}

TEST(HoverTimer, FiresOnceAfterItsPeriod)
{
    HoverTimer timer;
    timer.setInterval(1);
    int fired = 0;
    QObject::connect(&timer, &HoverTimer::Action, [&] { ++fired; });
    timer.FireOnce();
    QEventLoop loop;
    // Waiting 50 ms for a 1 ms period leaves room for repeats, so a count of one shows that the
    // timer does not restart itself.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());
}

} // namespace
