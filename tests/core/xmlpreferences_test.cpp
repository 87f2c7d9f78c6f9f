/*
 * Drives the static XMLPreferences store through its public calls and checks the returned values,
 * the messages in queue() and the file at CoreTest::prefsPath(). A typical test opens the store,
 * sets values and reads them back, in some cases after reopen() so that they come from the file.
 * The last argument of a setter decides whether the file is written at once or the value stays in
 * memory until a later write. Store and message queue outlive a single call, so tests that count
 * messages clear the queue between steps.
 */
#include "prefstestsupport.h"

#include "platform/folderitem.h"

#include <QFileInfo>

namespace {

using CoreTest::kNotInitialized;
using CoreTest::kTypeError;
using XmlPreferencesTest = CoreTest::PrefsFixture;

TEST_F(XmlPreferencesTest, ClosedStoreGivesDefaultsAndSaysSoAtEveryCall)
{
    // An empty name leaves the store closed and queues no message itself.
    XMLPreferences::InitPrefFile(QString(), QString());

    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("ChatPort"), 2000), 2000);
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatPort"), 2010, true);
    XMLPreferences::WritePrefFile();
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("ChatPort"), 2000), 2000);

    // One message each for the getter, the setter, the write and the second getter. The setter
    // asks for a write too, yet adds just one, so it stops before trying to write.
    EXPECT_EQ(queue(), QStringList(4, kNotInitialized));
    EXPECT_FALSE(QFileInfo::exists(CoreTest::prefsPath()));
}

TEST_F(XmlPreferencesTest, MissingFileGivesAnEmptyStoreThatTheFirstWriteCreates)
{
    open();
    EXPECT_EQ(XMLPreferences::GetPrefString(QStringLiteral("DiceSet"), QStringLiteral("Default Set")),
              QStringLiteral("Default Set"));
    EXPECT_FALSE(XMLPreferences::prefs()->hasKey(QStringLiteral("DiceSet"))); // defaults are never stored
    EXPECT_FALSE(QFileInfo::exists(CoreTest::prefsPath()));

    // With false the value is held in memory only. The next setter passes true and saves the whole
    // store, which is how ChatPort reaches the file through a call for another key.
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatPort"), 2010, false);
    EXPECT_FALSE(QFileInfo::exists(CoreTest::prefsPath()));
    XMLPreferences::SetPrefBoolean(QStringLiteral("ChatReformat"), true, true);
    // The match includes the line break and the five spaces of indent, so a change in the file's
    // layout fails here as well.
    EXPECT_TRUE(CoreTest::readPrefsFile().contains(QStringLiteral("<key>ChatPort</key>\n     <integer>2010</integer>")));
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(XmlPreferencesTest, EveryKindKeepsItsValueAndKindAcrossARestart)
{
    open();
    const auto folder = FolderItem::fromPath(AppPaths::applicationFolder());
    // The explicit length is needed because the data starts with a zero byte, which would
    // otherwise end it at once. The literal spells out 13 bytes, so 14 takes in its terminating
    // zero too, and the round trip covers a zero at both ends.
    const QByteArray setup("\x00\x01page setup\xff", 14);
    // The ampersand and angle brackets are markup in XML, so this value survives only if it is
    // escaped on writing and unescaped on reading.
    XMLPreferences::SetPrefString(QStringLiteral("DiceSet"), QStringLiteral("Heroes & <Villains>"), false);
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatPort"), -5, false);
    XMLPreferences::SetPrefReal(QStringLiteral("ChatWindowSplitterPercent"), 0.25, false);
    XMLPreferences::SetPrefBoolean(QStringLiteral("ChatReformat"), true, false);
    XMLPreferences::SetPrefColor(QStringLiteral("ChatColor"), Color(1, 2, 3), false);
    XMLPreferences::SetPrefDate(QStringLiteral("LastCheck"), Date(2020, 2, 29, 12, 0, 1), false);
    XMLPreferences::SetPrefFolderItem(QStringLiteral("VellomarData_Location"), folder, false);
    XMLPreferences::SetPrefData(QStringLiteral("PrinterSetup"), setup, false);
    XMLPreferences::WritePrefFile();

    reopen();

    EXPECT_EQ(XMLPreferences::GetPrefString(QStringLiteral("DiceSet"), QString()), QStringLiteral("Heroes & <Villains>"));
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("ChatPort"), 0), -5);
    // 0.25 has an exact binary form, so plain equality is enough after the trip through text.
    EXPECT_EQ(XMLPreferences::GetPrefReal(QStringLiteral("ChatWindowSplitterPercent"), 0), 0.25);
    EXPECT_TRUE(XMLPreferences::GetPrefBoolean(QStringLiteral("ChatReformat"), false));
    EXPECT_EQ(XMLPreferences::GetPrefColor(QStringLiteral("ChatColor"), Color()), Color(1, 2, 3));
    EXPECT_EQ(XMLPreferences::GetPrefDate(QStringLiteral("LastCheck"), Date()), Date(2020, 2, 29, 12, 0, 1));
    const auto back = XMLPreferences::GetPrefFolderItem(QStringLiteral("VellomarData_Location"), nullptr);
    // Stops the test on a null result, since the next line dereferences it. The folder was rebuilt
    // from the file, so its path is what gets compared.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AbsolutePath(), folder->AbsolutePath());
    EXPECT_EQ(XMLPreferences::GetPrefData(QStringLiteral("PrinterSetup"), QByteArray()), setup);
    EXPECT_TRUE(queue().isEmpty()) << queue().join(u'|').toStdString();
}

TEST_F(XmlPreferencesTest, KeyKeepsTheKindFirstStoredUnderIt)
{
    open();
    // These two entries fix the kinds that the cases below collide with: a colour under ChatColor
    // and an integer under ChatPort.
    XMLPreferences::SetPrefColor(QStringLiteral("ChatColor"), Color(9, 9, 9), false);
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatPort"), 2000, false);
    // Each case makes one mismatched call. Getter cases check inside act that the caller's default
    // comes back.
    struct Case {
        const char *name;
        std::function<void()> act;
        // The spelling expected in the message. Lookup ignores case, so "chatcolor" finds the
        // entry stored as "ChatColor", but the message repeats the key as the caller wrote it.
        QString key;
    };
    const std::vector<Case> cases = {
        {"integer over colour", [] { XMLPreferences::SetPrefInteger(QStringLiteral("ChatColor"), 5, true); },
         QStringLiteral("ChatColor")},
        {"integer getter on colour", [] { EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("chatcolor"), 7), 7); },
         QStringLiteral("chatcolor")},
        {"real over integer", [] { XMLPreferences::SetPrefReal(QStringLiteral("ChatPort"), 2.5, true); },
         QStringLiteral("ChatPort")},
        {"real getter on integer", [] { EXPECT_EQ(XMLPreferences::GetPrefReal(QStringLiteral("ChatPort"), 1.5), 1.5); },
         QStringLiteral("ChatPort")},
        {"string getter on integer", [] { EXPECT_EQ(XMLPreferences::GetPrefString(QStringLiteral("ChatPort"), QStringLiteral("d")), QStringLiteral("d")); },
         QStringLiteral("ChatPort")},
        {"nil date default on colour", [] { EXPECT_EQ(XMLPreferences::GetPrefDate(QStringLiteral("ChatColor"), std::nullopt), std::nullopt); },
         QStringLiteral("ChatColor")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Prompts::ConsoleMessages().clear();
        c.act();
        EXPECT_EQ(queue(), QStringList({kTypeError + c.key}));
    }
    // Both entries still hold their first values after the refused setters.
    EXPECT_EQ(XMLPreferences::GetPrefColor(QStringLiteral("ChatColor"), Color()), Color(9, 9, 9));
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("CHATPORT"), 0), 2000);
    EXPECT_FALSE(QFileInfo::exists(CoreTest::prefsPath())); // a refused setter writes nothing
}

TEST_F(XmlPreferencesTest, NilFromTheFilePassesEveryTypeTest)
{
    // Two nil entries are used: "n" for the getters that accept nil, and "f" for the folder
    // getter, which does not.
    CoreTest::writePrefsFile(QStringLiteral("<xmldict version=\"1.1\"><key>n</key><null/><key>f</key><null/></xmldict>"));
    open();
    EXPECT_EQ(XMLPreferences::GetPrefString(QStringLiteral("n"), QStringLiteral("d")), QString());
    // A nil entry counts as present, so the getter returns the empty value of its kind and not the
    // default: 0 here, though 4 was passed.
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("n"), 4), 0);
    EXPECT_EQ(XMLPreferences::GetPrefReal(QStringLiteral("n"), 4.5), 0.0);
    EXPECT_FALSE(XMLPreferences::GetPrefBoolean(QStringLiteral("n"), true));
    EXPECT_EQ(XMLPreferences::GetPrefColor(QStringLiteral("n"), Color(1, 1, 1)), Color());
    EXPECT_EQ(XMLPreferences::GetPrefDate(QStringLiteral("n"), Date(2000, 1, 1)), std::nullopt);
    EXPECT_EQ(XMLPreferences::GetPrefData(QStringLiteral("n"), QByteArray("d")), QByteArray());
    EXPECT_TRUE(queue().isEmpty());

    const auto fallback = FolderItem::fromPath(QStringLiteral("/tmp"));
    // Folders are the exception: nil gives the caller's default and also queues a message.
    EXPECT_EQ(XMLPreferences::GetPrefFolderItem(QStringLiteral("f"), fallback), fallback);
    EXPECT_EQ(queue(), QStringList({QStringLiteral("Error!\n\nThe Preference Value is not a FolderItem!")}));

    // Nil fixes no kind for the key, so an integer may replace it without a type error.
    XMLPreferences::SetPrefInteger(QStringLiteral("n"), 3, false);
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("n"), 0), 3);
}

TEST_F(XmlPreferencesTest, StoredFolderCannotBeClearedWithNil)
{
    open();
    XMLPreferences::SetPrefFolderItem(QStringLiteral("absent"), nullptr, false);
    // Setting a nil folder still creates an entry; it does not leave the key absent.
    EXPECT_TRUE(XMLPreferences::prefs()->hasKey(QStringLiteral("absent")));
    const auto folder = FolderItem::fromPath(QStringLiteral("/tmp"));
    XMLPreferences::SetPrefFolderItem(QStringLiteral("absent"), folder, false); // nil passes every test
    // The entry now has the folder kind, so nil is refused with a type error and the stored folder
    // stays.
    XMLPreferences::SetPrefFolderItem(QStringLiteral("absent"), nullptr, false);
    EXPECT_EQ(queue(), QStringList({kTypeError + QStringLiteral("absent")}));
    EXPECT_EQ(XMLPreferences::GetPrefFolderItem(QStringLiteral("absent"), nullptr), folder);
}

TEST_F(XmlPreferencesTest, DataIsBase64TextToTheStringGetter)
{
    open();
    const QByteArray bytes(100, '\x7f');
    XMLPreferences::SetPrefData(QStringLiteral("PrinterSetup"), bytes, false);
    const QString text = XMLPreferences::GetPrefString(QStringLiteral("PrinterSetup"), QString());
    // 100 bytes encode to 136 base64 characters, so the text breaks into a first line of 76 and a
    // second of 60. The input must be long enough to need that break.
    EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0).size(), 76);
    EXPECT_EQ(QString(text).remove(QStringLiteral("\r\n")), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(XMLPreferences::GetPrefData(QStringLiteral("PrinterSetup"), QByteArray()), bytes);
    // The default for a missing key is returned as it stands, without being decoded as base64.
    EXPECT_EQ(XMLPreferences::GetPrefData(QStringLiteral("absent"), QByteArray("not base64!")), QByteArray("not base64!"));
}

TEST_F(XmlPreferencesTest, UnreadableOrNewerFileIsKeptAsABackupBeforeItIsReplaced)
{
    // Well-formed XML, but version 1.2 is rejected where the nil test above loads 1.1. Its port
    // 2444 must therefore not show up, and the getter below falls back to 2000.
    const QString newer = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.2\">"
                                         "<key>ChatPort</key><integer>2444</integer></xmldict>\n");
    const QStringList contents = {QStringLiteral("this is not XML"), newer};
    // Backup names depend on which ones already exist, so leftovers from an earlier run would
    // shift the numbering that the loop expects.
    for (const QString &ending : {QStringLiteral(".bak"), QStringLiteral(".bak1")})
        QFile::remove(CoreTest::prefsPath() + ending);
    for (int i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(contents.at(i).toStdString());
        CoreTest::writePrefsFile(contents.at(i));
        open();
        EXPECT_EQ(queue(), QStringList({QStringLiteral("Error Parsing the Preference File!!\n\nThe FolderItem used may not "
                                                       "be the correct type of file!")}));
        EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("ChatPort"), 2000), 2000);
        // Writing at once replaces the rejected file, and the old content must then be found in
        // the backup. The reopen shows that the new file loads normally.
        XMLPreferences::SetPrefInteger(QStringLiteral("ChatPort"), 2001, true);
        reopen();
        EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("ChatPort"), 2000), 2001);
        // The first backup is "<name>.bak", the next one numbered.
        QFile backup(CoreTest::prefsPath() + (i == 0 ? QStringLiteral(".bak") : QStringLiteral(".bak1")));
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(backup.readAll()), contents.at(i));
        Prompts::ConsoleMessages().clear();
    }
}

TEST_F(XmlPreferencesTest, FailedWriteReportsTheWriteFailureOnlyAndTheStoreStays)
{
    ASSERT_TRUE(QDir().mkpath(CoreTest::prefsPath())); // a folder where the file should be
    open();
    // Drops whatever open() reported about the folder, so that only the message from the setter is
    // counted.
    Prompts::ConsoleMessages().clear();
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatPort"), 2001, true);
    // The write failure alone: the store was initialised.
    ASSERT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().at(0).startsWith(QStringLiteral("Error! The File could not be written!")));
    // The failed write does not roll back the value in memory.
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("ChatPort"), 0), 2001);
}

TEST_F(XmlPreferencesTest, FileNameThatIsNoPlainNameGivesTheNilMessage)
{
    // A name with a path part is refused. Unlike the empty name in the first test, it queues a
    // message, and prefs() stays null.
    XMLPreferences::InitPrefFile(QStringLiteral("../escape.xml"), QString());
    EXPECT_EQ(queue(), QStringList({QStringLiteral("Error Creating Preferences File!!!\n\nThe FolderItem was NIL! <InitPrefFile>")}));
    EXPECT_EQ(XMLPreferences::prefs(), nullptr);
}

} // namespace
