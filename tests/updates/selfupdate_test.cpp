// The self-update in a temporary install folder: unpacking and starting the
// updater, and the installer putting itself in place of the installed
// program, with a recording launcher.
#include "updates/updatesfixture.h"
#include "updates/ziptestarchive.h"

#include "core/preferencekeys.h"
#include "updates/selfupdate.h"
#include "updates/updateverify.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace UpdatesTest;

namespace {

// Plays both halves of a self-update in a temporary folder and checks the files, messages and
// launches that result. First a downloaded archive is unpacked and the updater inside it started;
// then the installer, told its own place through VELLOMAR_APP_DIR, replaces the installed program,
// copies the shipped data files, moves its folder to the Trash and starts the new program.
// Launches and quits are recorded in started and quits, and dialogs take their answers from a
// queue that must be filled before the call. Installer tests lay out an install, change it where
// needed, and then run the installation.
const QString kUpdater = QStringLiteral("Install/InstallerBackups/Update/Vellomar Vado Updater.app");

// Holds the list of shipped data files in memory. It grows with each shipDataFile call and reaches
// the disk through writeShipped, so that call belongs after the last file and before the
// installation.
class SelfUpdate : public Fixture
{
protected:
    // Install/Vellomar Vado.app (its program from `installedAt`), Install/VellomarData,
    // and the unpacked update with the updater made at `updaterAt`.
    void layOut(const QDateTime &installedAt, const QDateTime &updaterAt)
    {
        makeFile(QStringLiteral("Install/Vellomar Vado.app/vellomar"), "old program");
        makeFile(QStringLiteral("Install/Vellomar Vado.app/Resources/icon.png"), "old icon");
        makeFolder(QStringLiteral("Install/VellomarData/Main_Data"));
        makeFolder(QStringLiteral("Install/VellomarData/User_Data"));
        makeFile(kUpdater + QStringLiteral("/vellomar-updater"), "new program");
        makeFile(kUpdater + QStringLiteral("/Resources/icon.png"), "new icon");
        makeFile(QStringLiteral("Install/InstallerBackups/Update/.vl_Installer"));
        // The times are set after the files are written, because writing a file would give it the
        // current time again. The installer compares these two to tell whether the updater is
        // older than the installed program.
        setTime(QStringLiteral("Install/Vellomar Vado.app/vellomar"), installedAt);
        setTime(kUpdater + QStringLiteral("/vellomar-updater"), updaterAt);
        PreferenceKeys::VellomarDataLocation.set(item(QStringLiteral("Install/VellomarData")), true);
        qputenv("VELLOMAR_APP_DIR", path(kUpdater).toUtf8());
    }
    void setTime(const QString &relative, const QDateTime &when)
    {
        QFile file(path(relative));
        // Setting a file time needs an open file, and ReadWrite leaves the content in place, where
        // WriteOnly alone would empty it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(when, QFileDevice::FileModificationTime);
    }
    // The file gets `bytes`, while the size and checksum in the record are taken from `published`.
    // Passing the same value twice makes a file that matches its record; passing different ones
    // makes a mismatch.
    void shipDataFile(const QString &relative, const QByteArray &bytes, const QByteArray &published)
    {
        makeFile(QStringLiteral("Install/InstallerBackups/Update/") + relative, bytes);
        auto item = std::make_shared<UpdateItemClass>();
        // Works on a copy, since replace changes the string itself: VellomarData/Main_Data becomes
        // VellomarData:Main_Data, the form used in the records.
        const QString colon = QString(relative).replace(QLatin1Char('/'), QLatin1Char(':'));
        item->setPath_From(colon);
        item->setPath_Target(colon);
        item->FileSize = qint32(published.size());
        item->SHA256 = Updates::Sha256Hex(published);
        shipped->myFilesList->Append(Variant(item));
    }
    void writeShipped()
    {
        ASSERT_TRUE(Updates::WriteFilesVersionDataXML(shipped, item(QStringLiteral("Install/InstallerBackups/Update/FilesVersionDatabase.xml"))));
    }
    // Lists the Trash inside the test folder. It is empty when nothing has been moved there, even
    // if the folder does not exist.
    QStringList trashed() const { return QDir(path(QStringLiteral("share/Trash/files"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

    FilesVersionDataPtr shipped = std::make_shared<FilesVersionDataClass>();
    // A year lies between the two times, so the coarseness of file times on a disk cannot blur
    // which is newer.
    const QDateTime older = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
    const QDateTime newer = QDateTime(QDate(2025, 1, 1), QTime(12, 0));
};

} // namespace

TEST_F(SelfUpdate, ArchiveIsUnpackedAndTheUpdaterStarted)
{
    // The mode 0755 stored in the archive is what the last check relies on: unpacking has to keep
    // the program executable.
    ASSERT_TRUE(MakeZip(path(QStringLiteral("Update.zip.vldownload")),
                        {{QStringLiteral("Update/Vellomar Vado Updater.app/vellomar-updater"), "new", S_IFREG | 0755},
                         {QStringLiteral("Update/.vl_Installer"), ""}}));
    Updates::OpenUpdateWindow();
    Updates::Version_StartAppUpdate(item(QStringLiteral("Update.zip.vldownload")));
    EXPECT_TRUE(window()->shrunk);
    EXPECT_EQ(window()->title, QStringLiteral("Unzipping the file."));
    EXPECT_EQ(window()->button, QStringLiteral("Continue"));
    // The path handed to the launcher is the unpacked application folder, not the program file
    // within it.
    EXPECT_EQ(started, QStringList{path(QStringLiteral("InstallerBackups/Update/Vellomar Vado Updater.app"))});
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("InstallerBackups/Update/Vellomar Vado Updater.app/vellomar-updater"))).isExecutable());
}

TEST_F(SelfUpdate, RefusedArchiveStartsNothing)
{
    // The updater is there, but below Other instead of Update, so the archive has to be refused
    // for its layout.
    ASSERT_TRUE(MakeZip(path(QStringLiteral("Update.zip.vldownload")),
                        {{QStringLiteral("Other/Vellomar Vado Updater.app/vellomar-updater"), "new"}}));
    Updates::OpenUpdateWindow();
    // The answer is queued before the call, because the error message is shown while the call is
    // running.
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    Updates::Version_StartAppUpdate(item(QStringLiteral("Update.zip.vldownload")));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_TRUE(prompts->alerts[0].message.startsWith(QStringLiteral("Error!!!\r\r")));
}

TEST_F(SelfUpdate, InstallerPutsItselfInPlaceAndStartsTheNewProgram)
{
    layOut(older, newer);
    shipDataFile(QStringLiteral("VellomarData/Main_Data/TableData/New.xml"), "<Root/>", "<Root/>");
    // The record describes the 7 bytes of <Root/>, while the file holds 17 other bytes, so it
    // fails the check against its own record.
    shipDataFile(QStringLiteral("VellomarData/Main_Data/TableData/Tampered.xml"), "<Root>evil</Root>", "<Root/>");
    writeShipped();
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    Updates::Version_Do_Installation();

    EXPECT_EQ(readFile(QStringLiteral("Install/Vellomar Vado.app/vellomar")), QByteArray("new program"));
    EXPECT_EQ(readFile(QStringLiteral("Install/Vellomar Vado.app/Resources/icon.png")), QByteArray("new icon"));
    // The program is called vellomar-updater in the update and vellomar once installed, so the old
    // name must not remain beside the new one.
    EXPECT_FALSE(exists(QStringLiteral("Install/Vellomar Vado.app/vellomar-updater")));
    EXPECT_EQ(readFile(QStringLiteral("Install/VellomarData/Main_Data/TableData/New.xml")), QByteArray("<Root/>"));
    // A file that does not match its record is left out, yet the rest of the installation goes on
    // and ends with the success message.
    EXPECT_FALSE(exists(QStringLiteral("Install/VellomarData/Main_Data/TableData/Tampered.xml")));
    EXPECT_FALSE(exists(QStringLiteral("Install/InstallerBackups")));
    // The backup folder is moved as a whole, so the Trash holds this one entry.
    EXPECT_EQ(trashed(), QStringList{QStringLiteral("InstallerBackups")});
    EXPECT_EQ(Updates::OpenCurrentAppVersionDatabase()->myAppVersion, 1140);
    EXPECT_EQ(started, QStringList{path(QStringLiteral("Install/Vellomar Vado.app"))});
    EXPECT_EQ(quits, 1);
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_TRUE(prompts->alerts[0].message.startsWith(QStringLiteral("Installation Success!")));
    EXPECT_EQ(window()->title, QStringLiteral("Installing new Application and Files"));
    EXPECT_FALSE(window()->buttonEnabled);
}

TEST_F(SelfUpdate, InstallerRefusals)
{
    struct Case {
        const char *name;
        // The layout is made by a function and not in advance, since every round starts by
        // deleting the Install folder.
        std::function<void()> prepare;
        QString message;
    };
    const std::vector<Case> cases = {
        {"older updater", [this] { layOut(newer, older); }, QStringLiteral("is OLDER than current copy")},
        {"no installed program",
         [this] {
             layOut(older, newer);
             QDir(path(QStringLiteral("Install/Vellomar Vado.app"))).removeRecursively();
         },
         QStringLiteral("No installed copy of Vellomar Vado")},
        {"not run from InstallerBackups",
         [this] {
             layOut(older, newer);
             makeFile(QStringLiteral("Elsewhere/Vellomar Vado Updater.app/vellomar-updater"), "new");
             // This must follow layOut, which sets the same variable to the updater below
             // InstallerBackups.
             qputenv("VELLOMAR_APP_DIR", path(QStringLiteral("Elsewhere/Vellomar Vado Updater.app")).toUtf8());
         },
         QStringLiteral("must be started from the InstallerBackups folder")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind, so that each refusal has the one cause its
        // case prepares. The launch list is not cleared, because it has to stay empty through all
        // the cases.
        QDir(path(QStringLiteral("Install"))).removeRecursively();
        prompts->alerts.clear();
        quits = 0;
        c.prepare();
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        Updates::Version_Do_Installation();
        ASSERT_EQ(prompts->alerts.size(), 1u);
        EXPECT_TRUE(prompts->alerts[0].message.startsWith(QStringLiteral("Installation Error!\n\n")));
        EXPECT_TRUE(prompts->alerts[0].message.contains(c.message)) << prompts->alerts[0].message.toStdString();
        // The installer quits after a refusal as well, but without starting anything.
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(started.isEmpty());
    }
}

TEST_F(SelfUpdate, FailedCopyBringsTheOldProgramBack)
{
    layOut(older, newer);
    // A link inside the new program cannot be copied into place.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), path(kUpdater + QStringLiteral("/link"))));
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    Updates::Version_Do_Installation();
    // The old content shows that the installed program is whole again after the copy failed.
    EXPECT_EQ(readFile(QStringLiteral("Install/Vellomar Vado.app/vellomar")), QByteArray("old program"));
    // No half-copied program may be left beside the installed one.
    EXPECT_FALSE(exists(QStringLiteral("Install/Vellomar Vado.app.new")));
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_TRUE(prompts->alerts[0].message.startsWith(QStringLiteral("Installation Error!")));
    EXPECT_TRUE(exists(QStringLiteral("Install/InstallerBackups"))) << "nothing goes to the Trash after a failure";
    EXPECT_TRUE(started.isEmpty());
}
