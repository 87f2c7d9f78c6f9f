// Installing one downloaded data file by its action, refused paths, and
// recording the item in the local files version database.
#include "updates/updatesfixture.h"

#include "core/preferencekeys.h"
#include "updates/installitems.h"
#include "updates/updatescan.h"

#include <QDir>
#include <QFileInfo>

using namespace UpdatesTest;

namespace {

// Drives Updates::Version_HandleUpdateItem, or an InstallItemJob stepped by hand, on real files in
// the fixture's folder and then looks at what is left on disk. A test puts the old file in place,
// pairs an item from itemFor with a file from download, runs the install and compares the target
// and InstallerBackups. Items name their target with colons from the data folder, while makeFile,
// readFile and exists take slash paths for the same place. Disk state carries over within one
// test, so a test that loops over cases has to reset what the previous round changed.
class InstallItems : public Fixture
{
protected:
    // Source and target path are the same text here, so these tests don't show which of the two
    // the installer reads. FileVersion 2 is just a starting value that a test may overwrite.
    UpdateItemPtr itemFor(const QString &target, const QString &action)
    {
        auto item = std::make_shared<UpdateItemClass>();
        item->setPath_From(target);
        item->setPath_Target(target);
        item->Action = action;
        item->FileVersion = 2;
        return item;
    }
    // Every call writes the same file name. A finished install takes its download away, so each
    // item needs a fresh call, even inside a loop.
    FolderItemPtr download(const QByteArray &bytes)
    {
        makeFile(QStringLiteral("download.vldownload"), bytes);
        return item(QStringLiteral("download.vldownload"));
    }
    // Lists file names only, in QDir's default name order. A missing folder gives an empty list
    // just as an empty one does, so a row that expects no backup needn't care whether the folder
    // was made.
    QStringList backups() const
    {
        return QDir(path(QStringLiteral("InstallerBackups"))).entryList(QDir::Files);
    }
};

} // namespace

TEST_F(InstallItems, ActionsOnAnExistingFile)
{
    struct Case {
        const char *name;
        QString action;
        // The value the install returns, which is not the same as "the file changed": the actions
        // that leave the file alone also succeed, and only the unknown action gives false.
        bool result;
        QByteArray afterwards;
        QStringList backedUp;
    };
    // The installed file always holds "new" and the target "old", so the bytes afterwards tell
    // which one won. The second row differs from the first only in letter case and must behave the
    // same. Remove also backs the file up before it goes.
    const std::vector<Case> cases = {
        {"replace", QStringLiteral("Add - Replace"), true, "new", {QStringLiteral("w.xml")}},
        {"replace, any case", QStringLiteral("add - REPLACE"), true, "new", {QStringLiteral("w.xml")}},
        {"don't replace", QStringLiteral("Add - Don't Replace"), true, "old", {}},
        {"move file", QStringLiteral("Move File"), true, "old", {}},
        {"do not update", QStringLiteral("Do Not Update"), true, "old", {}},
        {"remove", QStringLiteral("Remove"), true, "", {QStringLiteral("w.xml")}},
        {"unknown action", QStringLiteral("Explode"), false, "old", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second row would find w.xml already taken, its backup would be numbered
        // w001.xml, and backups() would list two names instead of one.
        QDir(path(QStringLiteral("InstallerBackups"))).removeRecursively();
        // Written again for each row, because the row before may have replaced or removed it.
        makeFile(QStringLiteral("VellomarData/Main_Data/w.xml"), "old");
        EXPECT_EQ(Updates::Version_HandleUpdateItem(itemFor(QStringLiteral("VellomarData:Main_Data:w.xml"), c.action),
                                                    download("new")),
                  c.result);
        EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/w.xml")), c.afterwards);
        EXPECT_EQ(backups(), c.backedUp);
    }
}

TEST_F(InstallItems, ReplaceNumbersATakenBackupName)
{
    // Takes the plain backup name in advance, so the backup of "old" has to go to w001.xml: the
    // number is put between the base name and the extension.
    makeFile(QStringLiteral("InstallerBackups/w.xml"), "older");
    makeFile(QStringLiteral("VellomarData/Main_Data/w.xml"), "old");
    ASSERT_TRUE(Updates::Version_HandleUpdateItem(itemFor(QStringLiteral("VellomarData:Main_Data:w.xml"),
                                                          QStringLiteral("Add - Replace")),
                                                  download("new")));
    EXPECT_EQ(readFile(QStringLiteral("InstallerBackups/w001.xml")), QByteArray("old"));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/w.xml")), QByteArray("new"));
}

TEST_F(InstallItems, ReplaceMakesTheFoldersOnTheWay)
{
    // Neither New nor Deeper exists yet, and there is no old n.xml, so this also covers a replace
    // that has nothing to back up.
    ASSERT_TRUE(Updates::Version_HandleUpdateItem(itemFor(QStringLiteral("VellomarData:Main_Data:New:Deeper:n.xml"),
                                                          QStringLiteral("Add - Replace")),
                                                  download("new")));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/New/Deeper/n.xml")), QByteArray("new"));
}

TEST_F(InstallItems, FailedBackupKeepsTheOldFile)
{
    makeFile(QStringLiteral("VellomarData/Main_Data/w.xml"), "old");
    // A plain file under the folder's name makes it impossible to create a backup inside it. The
    // replace must then stop before it touches the target, or the only copy of "old" would be
    // lost.
    makeFile(QStringLiteral("InstallerBackups"), "a file where the folder should be");
    EXPECT_FALSE(Updates::Version_HandleUpdateItem(itemFor(QStringLiteral("VellomarData:Main_Data:w.xml"),
                                                           QStringLiteral("Add - Replace")),
                                                   download("new")));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/w.xml")), QByteArray("old"));
}

TEST_F(InstallItems, RefusedTargetsMakeNothing)
{
    makeFolder(QStringLiteral("Outside"));
    // QFile::link takes the existing path first and the new link second, so Main_Data/Link leads
    // to Outside. The last two rows use it: one would put a file straight into Outside, the other
    // would first have to make Sub there.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Outside")), dataPath(QStringLiteral("Main_Data/Link"))));
    // Each target would land outside the folders an update may write to, or names no file at all.
    // For example VellomarData:Main_Data/../../evil.xml climbs two folders and ends as evil.xml
    // beside VellomarData, the place the later exists check looks at.
    const std::vector<std::pair<const char *, QString>> cases = {
        {"parent step", QStringLiteral("VellomarData:..:evil.xml")},
        {"slash in a name", QStringLiteral("VellomarData:Main_Data/../../evil.xml")},
        {"absolute", QStringLiteral("/tmp/evil.xml")},
        {"empty component", QStringLiteral("VellomarData::evil.xml")},
        {"only the data folder", QStringLiteral("VellomarData")},
        {"user data", QStringLiteral("VellomarData:User_Data:evil.xml")},
        {"through a link", QStringLiteral("VellomarData:Main_Data:Link:evil.xml")},
        {"folders through a link", QStringLiteral("VellomarData:Main_Data:Link:Sub:evil.xml")},
    };
    for (const auto &[name, target] : cases) {
        SCOPED_TRACE(name);
        // Empties the error list so that each row has to report its own refusal and can't pass on
        // a message left by an earlier one.
        TestConsole::Clear();
        EXPECT_FALSE(Updates::Version_HandleUpdateItem(itemFor(target, QStringLiteral("Add - Replace")), download("evil")));
        EXPECT_FALSE(TestConsole::Errors().isEmpty());
    }
    // QDir::isEmpty counts folders as well as files, so a Sub folder made through the link would
    // fail here even if evil.xml was never written.
    EXPECT_TRUE(QDir(path(QStringLiteral("Outside"))).isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("evil.xml")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.xml")));
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/User_Data/evil.xml")));
}

TEST_F(InstallItems, FolderThatCannotBeMadeFailsTheItem)
{
    // Main_Data/Blocked is needed as a folder but exists as a file. The install has to fail and
    // must not clear the file out of the way to make room.
    makeFile(QStringLiteral("VellomarData/Main_Data/Blocked"), "a file");
    EXPECT_FALSE(Updates::Version_HandleUpdateItem(itemFor(QStringLiteral("VellomarData:Main_Data:Blocked:n.xml"),
                                                           QStringLiteral("Add - Replace")),
                                                   download("new")));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/Blocked")), QByteArray("a file"));
}

TEST_F(InstallItems, EmptyDataLocationIsStoredOutsideInstallerMode)
{
    // Starts with no stored data location. The install must still find the data folder and leave
    // its location in the preference, where the checks below read it.
    PreferenceKeys::VellomarDataLocation.set(nullptr, true);
    ASSERT_TRUE(Updates::Version_HandleUpdateItem(itemFor(QStringLiteral("VellomarData:Main_Data:n.xml"),
                                                          QStringLiteral("Add - Replace")),
                                                  download("new")));
    ASSERT_TRUE(PreferenceKeys::VellomarDataLocation.value());
    // Canonical paths are compared because the same folder can be spelled in two ways, for
    // instance when the temporary folder is reached through a symbolic link.
    EXPECT_EQ(QFileInfo(PreferenceKeys::VellomarDataLocation.value()->AbsolutePath()).canonicalFilePath(),
              QFileInfo(dataPath(QString())).canonicalFilePath());
}

TEST_F(InstallItems, RecordingUpdatesTheMatchingEntryOrAppends)
{
    auto local = std::make_shared<FilesVersionDataClass>();
    local->myFilesList->Append(Variant(itemFor(QStringLiteral("VellomarData:Main_Data:a.xml"), QStringLiteral("Do Not Update"))));
    ASSERT_TRUE(Updates::WriteFilesVersionDataXML(local, false));

    // The same path as the stored entry in other letter case. It has to match that entry; a
    // comparison that minds case would append it, and the count below would be 3.
    UpdateItemPtr newer = itemFor(QStringLiteral("vellomardata:main_data:A.xml"), QStringLiteral("Add - Replace"));
    newer->FileVersion = 9;
    Updates::Version_SyncUpdateItem(newer);
    Updates::Version_SyncUpdateItem(itemFor(QStringLiteral("VellomarData:Main_Data:b.xml"), QStringLiteral("Add - Replace")));
    // Read from disk again, since the sync calls were never given the local object and so can't
    // have changed it.
    const FilesVersionDataPtr back = Updates::OpenCurrentVersionDatabase(false);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->myFilesList->Count(), 2);
    EXPECT_EQ(back->itemAt(0)->FileVersion, 9);
    // The sync takes over the new version number but keeps the stored action, so an entry set to
    // "Do Not Update" stays that way.
    EXPECT_EQ(back->itemAt(0)->Action, QStringLiteral("Do Not Update"));
    EXPECT_EQ(back->itemAt(1)->Path_From(), QStringLiteral("VellomarData:Main_Data:b.xml"));
}

TEST_F(InstallItems, LargeFileIsBackedUpAndWrittenInPieces)
{
    // The odd 17 and 3 bytes keep both sizes off a round number, so a short last piece has to be
    // copied too. The single x and y break the otherwise uniform contents, so a piece that is lost
    // or put in the wrong place shows in the comparison.
    QByteArray old(5 * 1024 * 1024 + 17, 'o');
    QByteArray fresh(6 * 1024 * 1024 + 3, 'n');
    old[12345] = 'x';
    fresh[4 * 1024 * 1024] = 'y';
    makeFile(QStringLiteral("VellomarData/Main_Data/Big.bin"), old);
    Updates::InstallItemJob job(itemFor(QStringLiteral("VellomarData:Main_Data:Big.bin"), QStringLiteral("Add - Replace")),
                                download(fresh));
    // Starts at 1 because the call to step() that returns true ends the loop without being counted
    // in it.
    int steps = 1;
    while (!job.step()) {
        ++steps;
        // Between pieces the old file is still whole where it was.
        EXPECT_EQ(QFileInfo(dataPath(QStringLiteral("Main_Data/Big.bin"))).size(), old.size());
    }
    EXPECT_GT(steps, 6) << "one piece per step";
    // step() returning true means only that the job is over; ok() tells whether it succeeded.
    EXPECT_TRUE(job.ok());
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/Big.bin")), fresh);
    EXPECT_EQ(readFile(QStringLiteral("InstallerBackups/Big.bin")), old);
    EXPECT_FALSE(exists(QStringLiteral("download.vldownload")));
}

TEST_F(InstallItems, InstallStoppedHalfwayLeavesTheOldFile)
{
    // The block that follows ends the job's life after four unfinished steps, so its destructor
    // has run by the time the folder is checked.
    makeFile(QStringLiteral("VellomarData/Main_Data/Big.bin"), QByteArray(3 * 1024 * 1024, 'o'));
    {
        Updates::InstallItemJob job(itemFor(QStringLiteral("VellomarData:Main_Data:Big.bin"), QStringLiteral("Add - Replace")),
                                    download(QByteArray(6 * 1024 * 1024, 'n')));
        for (int i = 0; i < 4; ++i)
            ASSERT_FALSE(job.step());
    }
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/Big.bin")), QByteArray(3 * 1024 * 1024, 'o'));
    // Compares the whole file list of Main_Data, so a temporary file under whatever name would
    // show up, provided it isn't hidden.
    EXPECT_EQ(QDir(dataPath(QStringLiteral("Main_Data"))).entryList(QDir::Files), QStringList{QStringLiteral("Big.bin")})
        << "no half-written file is left beside it";
}
