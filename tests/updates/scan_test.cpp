// The scan of the data folder, the version blocks of HTML and CSS files and
// the comparison of a downloaded files record with what is installed.
#include "updates/updatesfixture.h"

#include "core/preferencekeys.h"
#include "updates/filesdatabaseread.h"
#include "updates/updatescan.h"

using namespace UpdatesTest;

namespace {

// Writes small data folders to disk, runs the scan, the version block reader, the database reader
// and the comparison over them, and checks the versions and statuses that come out. The comparison
// tests fill a downloaded record, hand it over, and read Status and Checked back from that same
// record, because the results are written into its items. What stands for the installed side
// depends on the setup: a readable local database is used when one was written beforehand,
// otherwise the folder is scanned. Local databases, links and the data location must therefore be
// in place before the comparison starts.
class ScanAndCompare : public Fixture
{
protected:
    // Builds about the smallest XML file that still carries a version: header(4) puts 4 in the
    // Version element below Info, which is where the scan is expected to find it.
    static QByteArray header(int version)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Info Type=\"GeneralInfo\"><Version Type=\"Integer\">"
            + QByteArray::number(version) + "</Version></Info></Root>";
    }
    // Source and target get the same path, and size and checksum stay at their defaults, so an
    // item made here differs from another by path and version alone.
    static UpdateItemPtr offered(const QString &path, int version)
    {
        auto item = std::make_shared<UpdateItemClass>();
        item->setPath_From(path);
        item->setPath_Target(path);
        item->FileVersion = version;
        return item;
    }
    // Looks the item up in a dictionary made from the record, keyed by colon path. Callers use the
    // result without a null check, so the path must be one that the record holds.
    UpdateItemPtr scanned(const FilesVersionDataPtr &record, const QString &path)
    {
        return record->ToNewDict()->value(path).as<UpdateItemClass>();
    }
};

} // namespace

// Eight files are written and three must be listed. The other five each break one rule: user data
// at the top, user data deeper down, a leading dot, and two names of the program's own databases.
TEST_F(ScanAndCompare, ScanTakesVisibleFilesOutsideUserData)
{
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/Weapons.xml"), header(4));
    makeFile(QStringLiteral("VellomarData/Main_Data/Sounds/roll.wav"), "RIFF");
    // The upper-case extension checks that file types are told apart without regard to case, and
    // the surrounding paragraph tags check that the block may stand inside other markup.
    makeFile(QStringLiteral("VellomarData/Main_Data/Documentation/Help.HTML"),
             "<p>***VersionInfo\nDocumentVersion==12\nVersionChanges==Better words\nInstallMessage==Read me\nVersionInfo***</p>");
    makeFile(QStringLiteral("VellomarData/User_Data/Mine.xml"), header(1));
    // A User_Data folder is left out at any depth, not just directly below the data folder.
    makeFile(QStringLiteral("VellomarData/Main_Data/Deep/User_Data/Mine.xml"), header(1));
    makeFile(QStringLiteral("VellomarData/Main_Data/.hidden.xml"), header(1));
    makeFile(QStringLiteral("VellomarData/Main_Data/FilesLibrary/AppVersionDatabase.xml"), "<Root/>");
    // Lower case, a suffix and a place outside FilesLibrary: a database file must be recognised by
    // the start of its name, not by one exact name or folder.
    makeFile(QStringLiteral("VellomarData/Main_Data/filesversiondatabase_BETA.xml"), "<Root/>");

    // No local database was written, so this call has to scan the folder.
    const FilesVersionDataPtr record = Updates::OpenCurrentVersionDatabase(true);
    ASSERT_TRUE(record);
    QStringList paths;
    for (int i = 0; i < record->myFilesList->Count(); ++i)
        paths.append(record->itemAt(i)->Path_From());
    // The order in which a scan meets files is not part of what is tested, so the paths are sorted
    // before they are compared with a fixed list.
    paths.sort();
    EXPECT_EQ(paths, QStringList({QStringLiteral("VellomarData:Main_Data:Documentation:Help.HTML"),
                                  QStringLiteral("VellomarData:Main_Data:Sounds:roll.wav"),
                                  QStringLiteral("VellomarData:Main_Data:TableData:Weapons.xml")}));
    const UpdateItemPtr table = scanned(record, QStringLiteral("VellomarData:Main_Data:TableData:Weapons.xml"));
    EXPECT_EQ(table->FileVersion, 4);
    // These are the values a scanned item carries before it has been compared with any download.
    EXPECT_EQ(table->Status, QStringLiteral("Missing File / Delete?"));
    EXPECT_EQ(table->Action, QStringLiteral("Do Not Update"));
    EXPECT_EQ(table->DataSourceType, QStringLiteral("URL"));
    // A file that holds no version is still listed, with -1 standing for an unknown version.
    EXPECT_EQ(scanned(record, QStringLiteral("VellomarData:Main_Data:Sounds:roll.wav"))->FileVersion, -1);
    const UpdateItemPtr help = scanned(record, QStringLiteral("VellomarData:Main_Data:Documentation:Help.HTML"));
    EXPECT_EQ(help->FileVersion, 12);
    EXPECT_EQ(help->VersionChanges, QStringLiteral("Better words"));
    EXPECT_EQ(help->InstallMessage, QStringLiteral("Read me"));
}

// A scan would list Weapons.xml, so a count of 0 together with files version 5 shows that the
// empty database was read and the folder left alone.
TEST_F(ScanAndCompare, ALocalDatabaseIsReadNotScanned)
{
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/Weapons.xml"), header(4));
    auto local = std::make_shared<FilesVersionDataClass>();
    local->myFilesVersion = 5;
    ASSERT_TRUE(Updates::WriteFilesVersionDataXML(local, false));
    const FilesVersionDataPtr record = Updates::OpenCurrentVersionDatabase(true);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->myFilesVersion, 5);
    EXPECT_EQ(record->myFilesList->Count(), 0);
}

// Each case after the first changes one thing in the whole block. A missing or misplaced marker
// gives no version data at all, while a complete block with an unreadable number still counts and
// gives version 0.
TEST_F(ScanAndCompare, VersionBlockNeedsItsMarkersInOrder)
{
    struct Case {
        const char *name;
        QByteArray text;
        int version; // -2: no version data
    };
    const std::vector<Case> cases = {
        {"whole block", "***VersionInfo\nDocumentVersion==12\nVersionChanges==a\nInstallMessage==b\nVersionInfo***", 12},
        {"no end marker", "***VersionInfo\nDocumentVersion==12\nVersionChanges==a\nInstallMessage==b\n", -2},
        {"inner marker missing", "***VersionInfo\nDocumentVersion==12\nInstallMessage==b\nVersionInfo***", -2},
        {"inner markers swapped", "***VersionInfo\nVersionChanges==a\nDocumentVersion==12\nInstallMessage==b\nVersionInfo***", -2},
        {"no number", "***VersionInfo\nDocumentVersion==soon\nVersionChanges==a\nInstallMessage==b\nVersionInfo***", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round overwrites the same page.css, so no case sees the text of an earlier one.
        makeFile(QStringLiteral("page.css"), c.text);
        const auto info = Updates::ReadVersionDataFromHTML(item(QStringLiteral("page.css")));
        // A null result is turned into -2, which none of the blocks contains, so one comparison
        // covers both the refused and the accepted cases.
        EXPECT_EQ(info ? info->Version : -2, c.version);
    }
}

TEST_F(ScanAndCompare, ComparisonMarksEachOfferedItem)
{
    // The installed side is a at version 3, b at 5, c at 3, and d with no version, which the scan
    // reports as -1.
    makeFile(QStringLiteral("VellomarData/Main_Data/a.xml"), header(3));
    makeFile(QStringLiteral("VellomarData/Main_Data/b.xml"), header(5));
    makeFile(QStringLiteral("VellomarData/Main_Data/c.xml"), header(3));
    makeFile(QStringLiteral("VellomarData/Main_Data/d.png"), "png");
    struct Case {
        const char *name;
        QString path;
        int version;
        QString status;
        bool checked;
    };
    // An offered 4 against the installed 3 needs an update and is ticked; an offered 2 against 5
    // is older and stays unticked. Equal versions count as current, and so does -1 against -1. A
    // file that is not installed is ticked whatever its version.
    const std::vector<Case> cases = {
        {"older local", QStringLiteral("VellomarData:Main_Data:a.xml"), 4, QStringLiteral("File Needs Update"), true},
        {"equal", QStringLiteral("VellomarData:Main_Data:c.xml"), 3, QStringLiteral("File is Current"), false},
        {"newer local", QStringLiteral("VellomarData:Main_Data:b.xml"), 2, QStringLiteral("Update File is Older!"), false},
        {"unknown versions both", QStringLiteral("VellomarData:Main_Data:d.png"), -1, QStringLiteral("File is Current"), false},
        {"not installed", QStringLiteral("VellomarData:Main_Data:new.xml"), 1, QStringLiteral("File is Missing!"), true},
        {"path in other case and separators", QStringLiteral("vellomardata\\main_data\\A.XML"), 3,
         QStringLiteral("File is Current"), false},
    };
    auto database = std::make_shared<FilesVersionDataClass>();
    // Items are appended in the order of the cases, so index i means the same case in both lists
    // when the results are checked.
    for (const Case &c : cases)
        database->myFilesList->Append(Variant(offered(c.path, c.version)));
    // Installed files are looked up by the target, which names the file as it is on disk.
    database->itemAt(int(cases.size()) - 1)->setPath_Target(QStringLiteral("VellomarData:Main_Data:a.xml"));
    // Without a local database the installed versions come from a scan of the four files above.
    Updates::Version_DoFilesComparison(database);
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(database->itemAt(i)->Status, cases[i].status);
        EXPECT_EQ(database->itemAt(i)->Checked, cases[i].checked);
    }
}

// Both records name gone.xml at version 3, so by version alone it would be current. The file was
// never created, and its absence from the disk must outweigh the local record.
TEST_F(ScanAndCompare, RecordedButDeletedFileIsMissing)
{
    auto local = std::make_shared<FilesVersionDataClass>();
    local->myFilesList->Append(Variant(offered(QStringLiteral("VellomarData:Main_Data:gone.xml"), 3)));
    ASSERT_TRUE(Updates::WriteFilesVersionDataXML(local, false));
    auto database = std::make_shared<FilesVersionDataClass>();
    database->myFilesList->Append(Variant(offered(QStringLiteral("VellomarData:Main_Data:gone.xml"), 3)));
    Updates::Version_DoFilesComparison(database);
    EXPECT_EQ(database->itemAt(0)->Status, QStringLiteral("File is Missing!"));
    EXPECT_TRUE(database->itemAt(0)->Checked);
}

TEST_F(ScanAndCompare, UnreadableLocalDatabaseIsReportedAndTheFolderScanned)
{
    makeFile(QStringLiteral("VellomarData/Main_Data/a.xml"), header(3));
    // This is the place where the local database is looked for. Its content cannot be parsed, so
    // the versions have to come from the folder.
    makeFile(QStringLiteral("VellomarData/Main_Data/FilesLibrary/FilesVersionDatabase.xml"), "not xml at all");
    auto database = std::make_shared<FilesVersionDataClass>();
    database->myFilesList->Append(Variant(offered(QStringLiteral("VellomarData:Main_Data:a.xml"), 3)));
    Updates::Version_DoFilesComparison(database);
    // The version 3 in the header of a.xml equals the offered 3, which shows that the scan took
    // over after the failed read.
    EXPECT_EQ(database->itemAt(0)->Status, QStringLiteral("File is Current"));
    EXPECT_TRUE(TestConsole::Errors().join(QLatin1Char('\n')).contains(QStringLiteral("scanned instead")));
}

TEST_F(ScanAndCompare, DataFolderOfAnotherNameIsFound)
{
    // The first component stands for the data folder whatever it is called.
    makeFile(QStringLiteral("Elsewhere/MyData/Main_Data/a.xml"), header(3));
    // The location has to be set before the comparison. The offered path still begins with
    // VellomarData, while the file lies below MyData.
    PreferenceKeys::VellomarDataLocation.set(item(QStringLiteral("Elsewhere/MyData")), true);
    auto database = std::make_shared<FilesVersionDataClass>();
    database->myFilesList->Append(Variant(offered(QStringLiteral("VellomarData:Main_Data:a.xml"), 3)));
    Updates::Version_DoFilesComparison(database);
    EXPECT_EQ(database->itemAt(0)->Status, QStringLiteral("File is Current"));
}

// Covers links that leave the data folder, one that leaves and returns, one with no target, and
// links that stay inside. A path counts as installed when no step on the way to the file leads
// outside.
TEST_F(ScanAndCompare, LinksCountOnlyWhileTheyStayInTheDataFolder)
{
    makeFile(QStringLiteral("VellomarData/Main_Data/Real/b.xml"), header(3));
    makeFile(QStringLiteral("Outside/a.xml"), header(3));
    // Each pair is the target followed by the link, the order QFile::link takes. Outside/Back
    // leads back to Main_Data/Real, so Out:Back:b.xml ends at a file inside the folder but passes
    // through Outside on the way, and must still be missing.
    const std::vector<std::pair<QString, QString>> links = {
        {path(QStringLiteral("Outside")), dataPath(QStringLiteral("Main_Data/Out"))},
        {path(QStringLiteral("Outside/a.xml")), dataPath(QStringLiteral("Main_Data/evil.xml"))},
        {dataPath(QStringLiteral("Main_Data/Real")), path(QStringLiteral("Outside/Back"))},
        {dataPath(QStringLiteral("Main_Data/gone.xml")), dataPath(QStringLiteral("Main_Data/dangling.xml"))},
        {dataPath(QStringLiteral("Main_Data/Real")), dataPath(QStringLiteral("Main_Data/In"))},
        {dataPath(QStringLiteral("Main_Data/Real/b.xml")), dataPath(QStringLiteral("Main_Data/inlink.xml"))},
    };
    // A symbolic link can be made to a path that does not exist, so the dangling one is created
    // without an error.
    for (const auto &[target, link] : links)
        ASSERT_TRUE(QFile::link(target, link));
    const QString missing = QStringLiteral("File is Missing!"), current = QStringLiteral("File is Current");
    const std::vector<std::tuple<const char *, QString, QString>> cases = {
        {"folder link out", QStringLiteral("VellomarData:Main_Data:Out:a.xml"), missing},
        {"file link out", QStringLiteral("VellomarData:Main_Data:evil.xml"), missing},
        {"out and back in", QStringLiteral("VellomarData:Main_Data:Out:Back:b.xml"), missing},
        {"dangling link", QStringLiteral("VellomarData:Main_Data:dangling.xml"), missing},
        {"plain file", QStringLiteral("VellomarData:Main_Data:Real:b.xml"), current},
        {"folder link inside", QStringLiteral("VellomarData:Main_Data:In:b.xml"), current},
        {"file link inside", QStringLiteral("VellomarData:Main_Data:inlink.xml"), current},
    };
    // Every path is recorded as installed, so only the look-up on disk decides.
    auto local = std::make_shared<FilesVersionDataClass>();
    auto database = std::make_shared<FilesVersionDataClass>();
    // Every path gets version 3 on both sides, so a file that is found is current and no version
    // difference can blur the result.
    for (const auto &[name, target, status] : cases) {
        local->myFilesList->Append(Variant(offered(target, 3)));
        database->myFilesList->Append(Variant(offered(target, 3)));
    }
    ASSERT_TRUE(Updates::WriteFilesVersionDataXML(local, false));
    Updates::Version_DoFilesComparison(database);
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(std::get<0>(cases[i]));
        EXPECT_EQ(database->itemAt(i)->Status, std::get<2>(cases[i]));
    }
}

TEST_F(ScanAndCompare, LargeDatabaseIsStreamedToTheRecordTheRecordReaderReads)
{
    // Past 1 MB a database is streamed; a long comment makes it so.
    QByteArray text = TempDataFolder::readFileAt(QStringLiteral(VL_TEST_DATA_DIR "/updates/FilesVersionDatabase.xml"));
    // The padding is 9,437,184 bytes inside a comment, so it makes the file large without adding
    // an item or changing a value.
    text.replace("<Root>", "<Root><!--" + QByteArray(9 * 1024 * 1024, 'p') + "-->");
    makeFile(QStringLiteral("big.xml"), text);
    // The same file is first read whole by the record reader, and that result is the measure for
    // the streamed one.
    const FilesVersionDataPtr whole = Updates::ReadFilesVersionDataXML(item(QStringLiteral("big.xml")));
    ASSERT_TRUE(whole);
    Updates::FilesDatabaseRead read(item(QStringLiteral("big.xml")));
    // Counting starts at 1 because the call that returns true ends the loop without being counted:
    // false, false, true makes 3 steps.
    int steps = 1;
    while (!read.step())
        ++steps;
    EXPECT_GT(steps, 1) << "streamed, not read whole in its first step";
    // The record is taken after step() has returned true, when reading has ended.
    const FilesVersionDataPtr streamed = read.record();
    ASSERT_TRUE(streamed);
    EXPECT_EQ(streamed->myFilesVersion, whole->myFilesVersion);
    ASSERT_EQ(streamed->myFilesList->Count(), whole->myFilesList->Count());
    for (int i = 0; i < whole->myFilesList->Count(); ++i) {
        const UpdateItemPtr a = whole->itemAt(i), b = streamed->itemAt(i);
        ASSERT_TRUE(a && b);
        // Comparing the database text of both items covers every field that is written there,
        // without naming each one.
        EXPECT_EQ(Updates::DatabaseText(b, QStringLiteral("UpdateItem")), Updates::DatabaseText(a, QStringLiteral("UpdateItem")))
            << "item " << i;
    }
    EXPECT_TRUE(TestConsole::Errors().isEmpty());
}

TEST_F(ScanAndCompare, LargeLocalDatabaseTheReaderRefusesIsReportedAndTheFolderScanned)
{
    // Past 1 MB the local database is streamed; a long comment makes it so.
    const QByteArray pad = "<!--" + QByteArray(9 * 1024 * 1024, 'p') + "-->";
    // The database says version 1 while a.xml on disk says 3. Against an offered 3, "File Needs
    // Update" therefore means the database was used, and "File is Current" means the folder was
    // scanned.
    const QByteArray item = "<ListData Type=\"UpdateItem\"><Path_From Type=\"String\">VellomarData:Main_Data:a.xml</Path_From>"
                            "<FileVersion Type=\"Integer\">1</FileVersion></ListData>";
    const QByteArray list = "<FilesVersionData Type=\"FilesVersionData\"><VersionFilesList Type=\"VariantList\">" + item
        + "</VersionFilesList></FilesVersionData>";
    struct Case {
        const char *name;
        QByteArray text;
        QString report;
    };
    // The cut-off text loses its last 30 bytes: the 19 of the outer closing tag and 11 of the one
    // before it. The item itself is complete by then, so this case checks that items read before
    // the error are dropped. In the first case the spaces put the error at the very end of a large
    // file.
    const std::vector<Case> cases = {
        {"not xml", QByteArray(9 * 1024 * 1024, ' ') + "not xml at all", QStringLiteral("not valid XML")},
        {"document type", "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e \"x\">]><Root>" + pad + list + "</Root>",
         QStringLiteral("A DTD is not accepted")},
        {"cut off", "<Root>" + pad + list.left(list.size() - 30), QStringLiteral("not valid XML")},
        {"no files record", "<Root>" + pad + "<Other Type=\"String\">x</Other></Root>", QStringLiteral("scanned instead")},
    };
    makeFile(QStringLiteral("VellomarData/Main_Data/a.xml"), header(3));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages from the previous case would otherwise satisfy the checks on this one.
        TestConsole::Clear();
        makeFile(QStringLiteral("VellomarData/Main_Data/FilesLibrary/FilesVersionDatabase.xml"), c.text);
        auto database = std::make_shared<FilesVersionDataClass>();
        database->myFilesList->Append(Variant(offered(QStringLiteral("VellomarData:Main_Data:a.xml"), 3)));
        Updates::Version_DoFilesComparison(database);
        // The scan found version 3, not the database's 1.
        EXPECT_EQ(database->itemAt(0)->Status, QStringLiteral("File is Current"));
        const QString errors = TestConsole::Errors().join(QLatin1Char('\n'));
        // Both the particular reason and the fallback to scanning must be reported. For the last
        // case the two texts are the same, since that file is well formed and merely lacks a files
        // record.
        EXPECT_TRUE(errors.contains(c.report)) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("scanned instead"))) << errors.toStdString();
    }
    // Well formed, the same large file is read, not scanned.
    TestConsole::Clear();
    // The same padding and list as in the refused cases, now closed properly, so size alone is
    // shown not to cause a refusal.
    makeFile(QStringLiteral("VellomarData/Main_Data/FilesLibrary/FilesVersionDatabase.xml"), "<Root>" + pad + list + "</Root>");
    auto database = std::make_shared<FilesVersionDataClass>();
    database->myFilesList->Append(Variant(offered(QStringLiteral("VellomarData:Main_Data:a.xml"), 3)));
    Updates::Version_DoFilesComparison(database);
    EXPECT_EQ(database->itemAt(0)->Status, QStringLiteral("File Needs Update")) << "the database's version 1 counts";
    EXPECT_TRUE(TestConsole::Errors().isEmpty());
}

TEST_F(ScanAndCompare, ComparisonOfManyItemsRunsInSlices)
{
    auto local = std::make_shared<FilesVersionDataClass>();
    auto database = std::make_shared<FilesVersionDataClass>();
    // The local record has version 1 throughout, while the offered versions alternate: item 9998
    // offers 1 and item 9999 offers 2. Both equal and newer versions are thus among the missing
    // files.
    for (int i = 0; i < 10000; ++i) {
        const QString path = QStringLiteral("VellomarData:Main_Data:Many:f%1.xml").arg(i);
        local->myFilesList->Append(Variant(offered(path, 1)));
        database->myFilesList->Append(Variant(offered(path, 1 + i % 2)));
    }
    ASSERT_TRUE(Updates::WriteFilesVersionDataXML(local, false));
    Updates::FilesComparison comparison(database);
    int steps = 1;
    int lastDone = 0;
    while (!comparison.step()) {
        ++steps;
        // Progress may stand still between steps, for instance while the installed record is being
        // read, but it must not go backwards.
        EXPECT_GE(comparison.itemsDone(), lastDone);
        lastDone = comparison.itemsDone();
    }
    EXPECT_EQ(comparison.itemsDone(), 10000);
    EXPECT_EQ(comparison.itemCount(), 10000);
    // At least three calls are needed to pass, so doing all the work in one or two steps fails the
    // test.
    EXPECT_GT(steps, 2) << "the work came in slices";
    // None is on disk: every one is missing, whatever its version.
    EXPECT_EQ(database->itemAt(9999)->Status, QStringLiteral("File is Missing!"));
}

// With no local database the comparison scans the data folder; a large file
// whose header comes at its end is read to its end, and that, like a folder
// of many files, comes in slices while the window waits.
TEST_F(ScanAndCompare, ScanOfTheDataFolderForAComparisonRunsInSlices)
{
    // Each row is 105 bytes, so 60,000 of them put about 6.3 MB in front of the version, and no
    // reader can find it by looking at the beginning alone.
    const QByteArray rows = QByteArray("<Row Type=\"String\">" + QByteArray(80, 'x') + "</Row>").repeated(60000);
    makeFile(QStringLiteral("VellomarData/Main_Data/Big/late.xml"),
             "<Root>" + rows + "<Info Type=\"GeneralInfo\"><Version Type=\"Integer\">7</Version></Info></Root>");
    for (int i = 0; i < 300; ++i)
        makeFile(QStringLiteral("VellomarData/Main_Data/Many/f%1.xml").arg(i), header(2));
    auto database = std::make_shared<FilesVersionDataClass>();
    database->myFilesList->Append(Variant(offered(QStringLiteral("VellomarData:Main_Data:Big:late.xml"), 8)));
    database->myFilesList->Append(Variant(offered(QStringLiteral("VellomarData:Main_Data:Many:f299.xml"), 2)));

    Updates::FilesComparison comparison(database);
    // Counts the steps after which the installed side is still being read. Steps spent on
    // comparing items are left out, so the check below speaks for the scan itself.
    int readingSteps = 0;
    while (!comparison.step())
        readingSteps += comparison.readingInstalled() ? 1 : 0;
    EXPECT_GT(readingSteps, 2) << "the scan came in slices";
    // The late header gives 7 against an offered 8, so the file was read to its end; f299.xml has
    // 2 against 2.
    EXPECT_EQ(database->itemAt(0)->Status, QStringLiteral("File Needs Update"));
    EXPECT_EQ(database->itemAt(1)->Status, QStringLiteral("File is Current"));

    // The scan at once finds the same versions.
    const FilesVersionDataPtr record = Updates::OpenCurrentVersionDatabase(true);
    ASSERT_TRUE(record);
    EXPECT_EQ(scanned(record, QStringLiteral("VellomarData:Main_Data:Big:late.xml"))->FileVersion, 7);
    EXPECT_EQ(scanned(record, QStringLiteral("VellomarData:Main_Data:Many:f0.xml"))->FileVersion, 2);
    // The 300 small files and the one large file.
    EXPECT_EQ(record->myFilesList->Count(), 301);
}
