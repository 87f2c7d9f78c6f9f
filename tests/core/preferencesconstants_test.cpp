/*
 * Tests the preference accessors against a real file in the preferences folder. Called without an
 * argument they read a value, and with one they assign it. Each test must call open() first, since
 * the fixture starts with a closed store and no file, so first reads show the defaults.
 */
#include "prefstestsupport.h"

#include "core/globalhelpers.h"
#include "core/preferencekeys.h"
#include "core/preferencesconstants.h"

#include <QFileInfo>

namespace {

using PreferencesConstantsTest = CoreTest::PrefsFixture;

// The chat name falls back to the screen name, and that to the login name. Setting the screen name
// to "Gandalf" therefore changes both, until the chat name gets a value of its own; that value
// does not flow back.
TEST_F(PreferencesConstantsTest, ChatNamesFollowTheLoginName)
{
    open();
    const QString login = GlobalModule::GetUserName();
    EXPECT_FALSE(login.isEmpty());
    EXPECT_EQ(Preferences_Constants::mChatScreenName(), login);
    EXPECT_EQ(Preferences_Constants::mChatName(), login);

    Preferences_Constants::mChatScreenName(QStringLiteral("Gandalf"));
    EXPECT_EQ(Preferences_Constants::mChatName(), QStringLiteral("Gandalf"));
    Preferences_Constants::mChatName(QStringLiteral("grey_one"));
    EXPECT_EQ(Preferences_Constants::mChatName(), QStringLiteral("grey_one"));
    EXPECT_EQ(Preferences_Constants::mChatScreenName(), QStringLiteral("Gandalf"));
}

TEST_F(PreferencesConstantsTest, AssignmentWritesTheFileAtOnce)
{
    open();
    EXPECT_FALSE(Preferences_Constants::mAppendDiceRolls());
    EXPECT_FALSE(Preferences_Constants::mShowChatMessages());
    EXPECT_EQ(Preferences_Constants::mSendDiceRolls(), QStringLiteral("Public"));

    Preferences_Constants::mSendDiceRolls(QStringLiteral("Off"));
    // Read straight after the assignment, with no save or close between, so the write must already
    // have happened.
    EXPECT_TRUE(CoreTest::readPrefsFile().contains(QStringLiteral("<key>Send_DiceRolls</key>")));
    Preferences_Constants::mShowChatMessages(true);
    Preferences_Constants::mAppendDiceRolls(true);

    // Dropping the store and loading the file again proves that the values come from disk and not
    // from memory.
    reopen();
    EXPECT_EQ(Preferences_Constants::mSendDiceRolls(), QStringLiteral("Off"));
    EXPECT_TRUE(Preferences_Constants::mShowChatMessages());
    EXPECT_TRUE(Preferences_Constants::mAppendDiceRolls());
}

TEST_F(PreferencesConstantsTest, CatalogueKeysReadTheirDefaultsAndRefuseOtherKinds)
{
    open();
    EXPECT_EQ(PreferenceKeys::ChatPort.value(), 2000);
    EXPECT_EQ(PreferenceKeys::DiceButtonColor.value(), Color(255, 255, 255));
    EXPECT_EQ(PreferenceKeys::ChatWindowHorizontalSplitter.value(), 0.95);
    EXPECT_EQ(PreferenceKeys::FileDestinationFolder.value(), QStringLiteral("Received Files"));
    // A key can also be read with a default supplied by the caller, which is returned here because
    // nothing is stored.
    EXPECT_EQ(PreferenceKeys::ChatIP.value(QStringLiteral("10.0.0.1")), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(PreferenceKeys::VellomarDataLocation.value(), nullptr);
    // Reading a default must not store it, or the key would now exist.
    EXPECT_FALSE(XMLPreferences::prefs()->hasKey(PreferenceKeys::ChatPort.key));

    // "ChatPort" put into the file as text is refused by the Integer readers.
    XMLPreferences::SetPrefString(PreferenceKeys::ChatPort.key, QStringLiteral("2001"), false);
    EXPECT_EQ(PreferenceKeys::ChatPort.value(), 2000);
    // One message for the refused read, and none for the earlier reads of keys that were simply
    // absent.
    EXPECT_EQ(queue(), QStringList({CoreTest::kTypeError + QStringLiteral("ChatPort")}));
}

} // namespace
