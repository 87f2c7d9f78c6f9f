/*
 * Checks the shell's small services: version requirements, modifier keys, window movement and
 * showing a file in its folder. Most of them depend on something shared by the whole program, so
 * the tests put their own running version, key source or revealer in its place and take it out at
 * the end. The key tests make HeldKeys first, because the key record reads the keys as it is
 * built. Window movement is tried both hidden, where it is immediate, and shown, where it takes
 * time.
 */
#include "support/waitfor.h"
#include "shelltestsupport.h"

#include "model/versioninfoclass.h"
#include "platform/appversion.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/keymodifierinfoclass.h"
#include "ui/shell/versionstuff.h"

#include <QTest>
#include <QWidget>

namespace {

using ShellTest::HeldKeys;

class VersionStuffTest : public ShellTest::QuietTest
{
protected:
    void SetUp() override
    {
        QuietTest::SetUp();
        // Saved before it is replaced, so that TearDown can give later tests the version they
        // started with.
        mSaved = AppVersion::current();
        AppVersion::setCurrent({2, 1, 0, 3, 0});
    }
    void TearDown() override
    {
        AppVersion::setCurrent(mSaved);
        QuietTest::TearDown();
    }
    AppVersion::Version mSaved;
};

TEST_F(VersionStuffTest, CurrentVersionIsTheRunningRecordsText)
{
    // 1140 is not among the numbers set in SetUp; the revision cases below lie just either side of
    // it.
    EXPECT_EQ(VersionStuff::CurrentVersion(), QStringLiteral("Version: 2.1.0 Revision 1140"));
}

TEST_F(VersionStuffTest, ValidStagesIgnoreCase)
{
    // Case is ignored but blanks are not trimmed, so "Alpha " fails.
    const struct {
        const char *stage;
        bool valid;
    } cases[] = {{"alpha", true}, {"BETA", true}, {"Development", true}, {"revision", true},
                 {"Release", false}, {"", false}, {"Alpha ", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(VersionStuff::IsValidStage(QString::fromLatin1(c.stage)), c.valid);
    }
}

TEST_F(VersionStuffTest, RequiredVersionPassesUpToTheRunningOne)
{
    // A null key leaves the record as it was made, which already asks for the running version; a
    // case then changes one part. The last case lowers just the revision, to 1139 against 1140,
    // and passes.
    const auto required = [](const char *key, int value) {
        auto v = std::make_shared<VersionInfoClass>();
        if (key)
            v->SetValue(QString::fromLatin1(key), value);
        return v;
    };
    const struct {
        const char *name;
        const char *key;
        int value;
        bool passes;
    } cases[] = {{"equal", nullptr, 0, true},
                 {"higher revision", "Revision", 1141, false},
                 {"older minor", "MinorVersion", 0, true},
                 {"newer major", "MajorVersion", 3, false},
                 {"older bug fix with newer revision", "Revision", 1139, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VersionStuff::CheckRequiredVersion_AsVersionInfo(required(c.key, c.value)), c.passes);
    }
    // A requirement that is too new is an ordinary false, not an error.
    EXPECT_TRUE(ShellTest::errors().isEmpty());
}

TEST_F(VersionStuffTest, MissingRequirementIsReportedAndFails)
{
    EXPECT_FALSE(VersionStuff::CheckRequiredVersion_AsVersionInfo(nullptr));
    ASSERT_EQ(ShellTest::errors().size(), 1);
    EXPECT_TRUE(ShellTest::errors().first().startsWith(QStringLiteral("VersionStuff.CheckRequiredVersion_AsVersionInfo")));
}

TEST(KeyModifierInfo, ChangesShowBetweenTwoUpdatesOnly)
{
    HeldKeys held;
    // Set before the record is built: the first reading counts as the starting state, so Shift is
    // down but not changed.
    held.keys = Qt::ShiftModifier;
    KeyModifierInfoClass info;
    EXPECT_TRUE(info.shiftDown);
    EXPECT_FALSE(info.ShiftChanged());
    EXPECT_FALSE(info.optionDown);

    held.keys = Qt::NoModifier;
    info.Update();
    EXPECT_FALSE(info.shiftDown);
    EXPECT_TRUE(info.ShiftChanged());
    EXPECT_FALSE(info.AltChanged());

    // The copy carries over the change as well as the keys; a fresh reading would show Shift as
    // unchanged.
    const KeyModifierInfoClass copy = info.Duplicate();
    EXPECT_TRUE(copy.ShiftChanged());
    EXPECT_FALSE(copy.shiftDown);

    // The same keys read twice end the change.
    info.Update();
    EXPECT_FALSE(info.ShiftChanged());
}

TEST(KeyModifierInfo, OptionIsAltAndControlIsMeta)
{
    HeldKeys held;
    held.keys = Qt::AltModifier | Qt::MetaModifier;
    KeyModifierInfoClass info;
    EXPECT_TRUE(info.optionDown);
    EXPECT_TRUE(info.AltDown);
    EXPECT_TRUE(info.controlDown);
    EXPECT_FALSE(info.shiftDown);

    held.keys = Qt::ControlModifier; // the Command key: none of the four
    info.Update();
    EXPECT_TRUE(info.OptionChanged());
    EXPECT_TRUE(info.ControlChanged());
    EXPECT_FALSE(info.controlDown);
}

TEST(DeclaresModule, MenuModifierIsOptionHeldNow)
{
    HeldKeys held;
    EXPECT_FALSE(Declares_Module::vlAsyncMenuModifierKeyPressed());
    // No Update is needed here, since the function asks for the keys at the call.
    held.keys = Qt::AltModifier;
    EXPECT_TRUE(Declares_Module::vlAsyncMenuModifierKeyPressed());
    held.keys = Qt::ShiftModifier | Qt::ControlModifier;
    EXPECT_FALSE(Declares_Module::vlAsyncMenuModifierKeyPressed());
}

TEST(DeclaresModule, SmoothMovementEndsExactlyAtTheBounds)
{
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Read once the window is on screen, as the window system may have placed it elsewhere than
    // asked.
    const QRect before = window.geometry();

    Declares_Module::SmoothMovement(&window, before.top(), before.left(), before.width(), before.height());
    EXPECT_EQ(window.geometry(), before);

    // The order is top, left, width, height, whereas QRect takes left before top.
    Declares_Module::SmoothMovement(&window, before.top() + 10, before.left() + 5, 320, 244);
    const QRect target(before.left() + 5, before.top() + 10, 320, 244);
    VL_TRY_COMPARE(window.geometry(), target);
    // Waits out the length of a movement once more, to catch one that would run on past the
    // target.
    QTest::qWait(Declares_Module::kSmoothMovementMs);
    EXPECT_EQ(window.geometry(), target);
}

TEST(DeclaresModule, HiddenWindowMovesAtOnce)
{
    QWidget window;
    Declares_Module::SmoothMovement(&window, 40, 30, 200, 150);
    // Checked without waiting: a hidden window is not animated.
    EXPECT_EQ(window.geometry(), QRect(30, 40, 200, 150));
    Declares_Module::SmoothMovement(nullptr, 0, 0, 1, 1); // nothing to move, no crash
}

TEST(DeclaresModule, FixedSizeWindowStaysFixedAtTheNewSize)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown, animated" : "hidden, at once");
        QWidget window;
        window.setGeometry(100, 120, 300, 200);
        // Minimum and maximum are both 300 by 200 now, so the new height of 244 is reached only if
        // the limits move along, and they must meet again at the new size.
        window.setFixedSize(300, 200);
        if (shown) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        const QRect target(105, 130, 300, 244);
        Declares_Module::SmoothMovement(&window, target.top(), target.left(), target.width(), target.height());
        VL_TRY_COMPARE(window.geometry(), target);
        EXPECT_EQ(window.minimumSize(), target.size());
        EXPECT_EQ(window.maximumSize(), target.size());
    }
}

TEST(DeclaresModule, ShowitRevealsThroughTheInstalledRevealer)
{
    QStringList revealed;
    bool answer = true;
    Declares_Module::SetRevealer([&](const QString &path) {
        revealed.append(path);
        return answer;
    });
    const FolderItemPtr item = FolderItem::fromPath(QStringLiteral("/tmp/somewhere/Monsters.xml"));
    EXPECT_TRUE(Declares_Module::Showit(item));
    answer = false;
    EXPECT_FALSE(Declares_Module::Showit(item));
    EXPECT_FALSE(Declares_Module::Showit(nullptr));
    // Two entries for three calls: a null item is answered with false without asking the revealer.
    EXPECT_EQ(revealed, QStringList({item->AbsolutePath(), item->AbsolutePath()}));
    // The revealer refers to this test's local variables, so it must not stay installed after they
    // go.
    Declares_Module::SetRevealer({});
}

} // namespace
