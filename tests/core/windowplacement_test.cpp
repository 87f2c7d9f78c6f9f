/*
 * Checks how XMLPreferences remembers a window's place and gives it back. Storing writes a nested
 * dictionary under the window's key, with entries for top, left, width and height whose names
 * start with that same key; restoring applies it through the PlacementTarget interface. A fake
 * window stands in for a real one and shows afterwards what was changed. Reports are read from
 * queue(), newest first.
 */
#include "prefstestsupport.h"

#include "core/placementtarget.h"
#include "core/preferencekeys.h"
#include "platform/folderitem.h"

#include <QFileInfo>

namespace {

using CoreTest::kTypeError;

// A window as the store sees it; records what the store did to it.
class FakeWindow : public PlacementTarget
{
public:
    explicit FakeWindow(QRect bounds, bool resizable = false) : bounds(bounds), resizable(resizable) {}

    QRect placementBounds() const override { return bounds; }
    // Moves the rectangle with its size unchanged. QRect's setTop would keep the bottom edge in
    // place and alter the height instead.
    void setPlacementTop(int top) override { bounds.moveTop(top); }
    void setPlacementLeft(int left) override { bounds.moveLeft(left); }
    void setPlacementWidth(int width) override { bounds.setWidth(width); }
    void setPlacementHeight(int height) override { bounds.setHeight(height); }
    bool placementResizable() const override { return resizable; }
    // Only counts, so a test can tell a restored window from one that was left alone.
    void placementStayOnScreen() override { ++keptOnScreen; }

    QRect bounds;
    bool resizable;
    int keptOnScreen = 0;
};

class WindowPlacementTest : public CoreTest::PrefsFixture
{
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        open();
    }
    const QString key = PreferenceKeys::MessageConsoleWindow;
};

TEST_F(WindowPlacementTest, FirstCloseStoresTheBoundsAndWritesAtOnce)
{
    const FakeWindow closing(QRect(30, 40, 500, 300));
    XMLPreferences::SetPrefWindow(key, &closing, true);

    // After reopening, the record has to come from what the call wrote and not from memory.
    reopen();
    const auto record = XMLPreferences::prefs()->value(key).as<Dictionary>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->keys(), QStringList({key + "_WindowTop", key + "_WindowLeft", key + "_WindowWidth", key + "_WindowHeight"}));
    // QRect takes left, top, width, height, so the 40 is the top and the 30 is the left.
    EXPECT_EQ(record->value(key + "_WindowTop").toInteger(), 40);
    EXPECT_EQ(record->value(key + "_WindowLeft").toInteger(), 30);
    EXPECT_EQ(record->value(key + "_WindowHeight").type(), Variant::TypeInteger);
}

TEST_F(WindowPlacementTest, ReopeningMovesButDoesNotResize)
{
    const FakeWindow closing(QRect(30, 40, 500, 300));
    XMLPreferences::SetPrefWindow(key, &closing, false);

    FakeWindow opening(QRect(0, 0, 200, 100));
    XMLPreferences::GetPrefWindow(key, opening);
    // The position comes from the record, while the size stays at the window's own 200 by 100
    // because it cannot be resized. The resizable window further down takes all four values.
    EXPECT_EQ(opening.bounds, QRect(30, 40, 200, 100));
    EXPECT_EQ(opening.keptOnScreen, 1);

    FakeWindow resizable(QRect(0, 0, 200, 100), true);
    XMLPreferences::GetPrefWindow(key, resizable);
    EXPECT_EQ(resizable.bounds, QRect(30, 40, 500, 300));
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(WindowPlacementTest, WindowWithoutARecordKeepsItsDesign)
{
    FakeWindow opening(QRect(5, 6, 7, 8));
    XMLPreferences::GetPrefWindow(key, opening);
    EXPECT_EQ(opening.bounds, QRect(5, 6, 7, 8));
    // Without a record the window is not even asked to stay on screen.
    EXPECT_EQ(opening.keptOnScreen, 0);
}

// A key that already holds a string is not taken over: reading leaves the window as it was, and
// storing leaves the text as it was and creates no file, even though writing was asked for.
TEST_F(WindowPlacementTest, KeyHoldingAnotherKindIsNotAWindow)
{
    XMLPreferences::SetPrefString(key, QStringLiteral("text"), false);
    FakeWindow window(QRect(5, 6, 7, 8));
    XMLPreferences::GetPrefWindow(key, window);
    XMLPreferences::SetPrefWindow(key, &window, true);
    // The first entry comes from the later call, SetPrefWindow, and ends with the type number of
    // the value it found; the second comes from GetPrefWindow.
    EXPECT_EQ(queue(), QStringList({QStringLiteral("Error!\n\nThis Key is not a Window!VarType: 8"), kTypeError + key}));
    EXPECT_EQ(window.bounds, QRect(5, 6, 7, 8));
    EXPECT_EQ(XMLPreferences::GetPrefString(key, QString()), QStringLiteral("text"));
    EXPECT_FALSE(QFileInfo::exists(CoreTest::prefsPath()));
}

// A key that is present with nil counts as another kind as well, so the record is refused. A null
// window is refused before its key is created.
TEST_F(WindowPlacementTest, NilUnderTheKeyAndNilWindowStoreNothing)
{
    XMLPreferences::SetPrefFolderItem(key, nullptr, false);
    const FakeWindow window(QRect(1, 2, 3, 4));
    XMLPreferences::SetPrefWindow(key, &window, false);
    XMLPreferences::SetPrefWindow(PreferenceKeys::ChatWindowSetup, nullptr, false);
    EXPECT_EQ(queue(), QStringList({QStringLiteral("Error!\n\nA NIL Window was passed to the Preferences!"),
                                    QStringLiteral("Error!\n\nThis Key is not a Window!VarType: 0")}));
    EXPECT_TRUE(XMLPreferences::prefs()->value(key).isNil());
    EXPECT_FALSE(XMLPreferences::prefs()->hasKey(PreferenceKeys::ChatWindowSetup));
}

// Only the top is in the record. The window keeps its old top as well, so a record is applied as a
// whole or not at all, and a gap in it is not reported.
TEST_F(WindowPlacementTest, HandEditedIncompleteRecordLeavesTheWindowAlone)
{
    CoreTest::writePrefsFile(QStringLiteral("<xmldict><key>ConnectionWindow</key><dict>"
                                            "<key>ConnectionWindow_WindowTop</key><integer>10</integer>"
                                            "</dict></xmldict>"));
    reopen();
    FakeWindow window(QRect(1, 2, 3, 4));
    XMLPreferences::GetPrefWindow(PreferenceKeys::ConnectionWindow, window);
    EXPECT_EQ(window.bounds, QRect(1, 2, 3, 4));
    EXPECT_TRUE(queue().isEmpty());
}

} // namespace
