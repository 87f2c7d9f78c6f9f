// The program with its real hooks checks for a new version: the menu
// command opens the update window, which follows the check against a local
// update site, installs what it lists and replaces the program itself.
#include "appfixture.h"

#include "support/testconsole.h"
#include "support/waitfor.h"
#include "app/app.h"
#include "app/appservices.h"
#include "app/installhooks.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesw.h"
#include "storage/datafolders.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/shellhooks.h"
#include "updates/downloadsequence.h"
#include "updates/testsite.h"
#include "updates/updatesite.h"
#include "updates/updateverify.h"
#include "updates/updatesmodule.h"
#include "updates/versiondatabases.h"
#include "updates/widgets/updateinstallercontainer.h"
#include "updates/ziptestarchive.h"
#include "ui/controls/vl_listbox.h"
#include "updates/widgets/explanationtext.h"
#include "updates/widgets/updatesinstallerw.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Zero-based, so the fifth column; the tags of its cells hold the download state of each row.
constexpr int kProgressColumn = 4;
// The updater's path inside the archive, and again below InstallerBackups once that is unpacked.
const QString kUpdaterEntry = QStringLiteral("Update/Vellomar Vado Updater.app/vellomar-updater");

// A data file that differs only in its number, so comparing bytes tells the old file from the new.
QByteArray versioned(int version)
{
    return "<Root><Info Type=\"GeneralInfo\"><Version Type=\"Integer\">" + QByteArray::number(version)
        + "</Version></Info></Root>";
}

// Each test gets its own data folder, a local update site and a program built but not yet opened,
// so it can arrange files, keys and answers before Open. Quit requests are counted, not carried
// out.
class ProgramUpdates : public ShellTest::DataFixture, protected UpdatesTest::TestSite
{
protected:
    // Set in the constructor so that it holds before DataFixture::SetUp runs. The self-update test
    // looks for the trashed folder below the test's own share/Trash.
    ProgramUpdates() { trashInside = true; }
    void SetUp() override
    {
        DataFixture::SetUp();
        FileTypes::InitFileTypes();
        startApp();
        UpdatesTest::TrustTestKey();
        ASSERT_NO_FATAL_FAILURE(StartSite());
    }
    // The site stops and the update state is dropped first; the wait then lets queued deletions
    // run while the program still exists. Windows are closed before the program is released, and
    // the hooks are reset last, before the base fixture cleans up.
    void TearDown() override
    {
        StopSite();
        Updates::ClearState();
        QTest::qWait(1);
        if (DiceRollerW *roller = DiceRollerW::IfOpen())
            roller->close();
        delete PreferencesW::IfOpen();
        AppTest::ReleaseApp(app);
        ShellHooks::Reset();
        DataFixture::TearDown();
    }
    // A fresh program with its real hooks; it is opened by the test.
    void startApp()
    {
        // Preferences and services are shared by the whole process, so they are reset before a new
        // App is built; the self-update test starts two in turn.
        XMLPreferences::Reset();
        AppServices::Reset();
        app = std::make_unique<App>();
        AppHooks::InstallHooks(*app);
        AppHooks::InstallWindows();
        // A real quit would end the test's own process. The count is kept in the fixture and goes
        // on across a second startApp.
        app->SetQuitRequest([this] { ++quits; });
    }
    // Null while no update window is open.
    UpdatesInstallerW *window() const { return dynamic_cast<UpdatesInstallerW *>(Updates::myUpdateWindow().get()); }
    // Null without a window and also once the container is deleted, so a result other than null
    // means window() can be used too.
    UpdateInstaller_Container *pane() const { return window() ? window()->myUpdateContainer.data() : nullptr; }

    // File > Check for a New Version..., until the file list shows.
    void listFiles()
    {
        // The list is prepared after the trigger returns. The pane is tested first because
        // window() may still be null until then.
        Menu1::instance()->Item(QStringLiteral("FileCheckforaNewVersion"))->trigger();
        VL_TRY_VERIFY(pane() && !window()->isPreparingList());
    }
    // A click where the user sees the button: through its window, at its
    // place, once the growing window holds it.
    static void clickOnScreen(QWidget *button)
    {
        QWidget *top = button->window();
        VL_TRY_VERIFY(top->rect().contains(QRect(button->mapTo(top, QPoint()), button->size())));
        // The click goes to the native window, so Qt itself finds the widget at that point, unlike
        // click() on the button. An 80 by 24 button at (20, 300) is hit at (59, 311).
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
    }
    // Update, "Update Now?" answered; returns once the sequence ended.
    void update()
    {
        // Put in front because this question comes before any other: with two Alternate answers
        // already queued, the order becomes Action, Alternate, Alternate.
        prompts->alertAnswers.push_front(PromptBackend::Button::Action);
        // A self-update lets the pane go once the archive is in.
        const QPointer<UpdateInstaller_Container> list = pane();
        ASSERT_NO_FATAL_FAILURE(clickOnScreen(list->UpdateB()));
        // The index is negative when no download is running. A pane that is gone counts as the end
        // too, and must not be followed.
        VL_TRY_VERIFY(!list || list->sequence().myCurrentDownloadIndex < 0);
    }
    // Reads through pane() without a check, so it is only for use while the list still exists.
    std::vector<int> rowStates() const
    {
        std::vector<int> states;
        for (int row = 0; row < pane()->rowCount(); ++row)
            states.push_back(pane()->FileListLB()->CellTag(row, kProgressColumn).toInteger());
        return states;
    }
    FolderItemPtr filesLibrary(const QString &name) const { return dataItem(QStringLiteral("Main_Data/FilesLibrary/") + name); }

    // The updater the archive holds: a program that notes each start in started.txt.
    QByteArray recordingProgram() const
    {
        // The script adds the path it was started by as one line. The single quotes keep a folder
        // name with spaces in one piece.
        return "#!/bin/sh\necho \"$0\" >> '" + QFile::encodeName(path(QStringLiteral("started.txt"))) + "'\n";
    }
    QStringList startedPrograms() const
    {
        return QString::fromLocal8Bit(readFile(QStringLiteral("started.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Update.zip on the site, published with program version 1141.
    void publishArchive(int filesVersion)
    {
        // The entry is dated now, which makes it newer than the program that the self-update test
        // sets back thirty days.
        const QDateTime built = QDateTime::currentDateTime();
        ASSERT_TRUE(QDir().mkpath(site->VersionsFolder()));
        // Mode 0755 lets the unpacked updater be run. The empty .vl_Installer entry is the marker
        // that lands beside the updater's folder.
        ASSERT_TRUE(UpdatesTest::MakeZip(sitePath(QStringLiteral("Update.zip")),
                                         {{kUpdaterEntry, recordingProgram(), S_IFREG | 0755, built.toSecsSinceEpoch()},
                                          {QStringLiteral("Update/.vl_Installer"), QByteArray()}}));
        // The archive must be on the site before this call, because publishing signs it; a later
        // change no longer matches.
        ASSERT_NO_FATAL_FAILURE(publish(1141, filesVersion, QStringLiteral("Update.zip")));
    }

    std::unique_ptr<App> app;
    int quits = 0;
};

} // namespace

TEST_F(ProgramUpdates, CheckForANewVersionShowsTheOutcome)
{
    app->Open();
    publish(1140, 0);
    QAction *check = Menu1::instance()->Item(QStringLiteral("FileCheckforaNewVersion"));
    ASSERT_TRUE(check->isEnabled());
    check->trigger();
    // The window is there as soon as the command returns, while its title follows only when the
    // check has its answer.
    ASSERT_TRUE(window());
    VL_TRY_COMPARE(window()->TitleST->text(), QStringLiteral("Your copy of Vellomar Vado is currently up-to-date!"));
    window()->AlternateB->click();
    EXPECT_FALSE(Updates::myUpdateWindow());
}

TEST_F(ProgramUpdates, NewerFilesAreListedAndInstalled)
{
    app->Open();
    // Weapons.xml is here in version 1 and on the site in version 2, and Extra.xml is on the site
    // alone: one replacement and one new file, hence two rows.
    makeDataFile(QStringLiteral("Main_Data/TableData/Weapons.xml"), versioned(1));
    siteFile(QStringLiteral("Main_Data/TableData/Weapons.xml"), versioned(2));
    siteFile(QStringLiteral("Main_Data/TableData/Extra.xml"), "<Root/>");
    publish(1140, 5);
    ASSERT_NO_FATAL_FAILURE(listFiles());
    ASSERT_EQ(pane()->rowCount(), 2);
    ASSERT_NO_FATAL_FAILURE(update());
    VL_TRY_COMPARE(window()->TitleST->text(), QStringLiteral("Update Complete..."));
    EXPECT_EQ(rowStates(), (std::vector<int>{Updates::kDownload_Done, Updates::kDownload_Done}));

    // On disk: the new files, the replaced one kept, both databases at the new files version.
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/TableData/Extra.xml")), QByteArray("<Root/>"));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/TableData/Weapons.xml")), versioned(2));
    EXPECT_EQ(readFile(QStringLiteral("InstallerBackups/Weapons.xml")), versioned(1));
    const FilesVersionDataPtr files = Updates::ReadFilesVersionDataXML(filesLibrary(QStringLiteral("FilesVersionDatabase.xml")));
    const AppVersionDataPtr application = Updates::ReadAppVersionDataXML(filesLibrary(QStringLiteral("AppVersionDatabase.xml")));
    ASSERT_TRUE(files && application);
    EXPECT_EQ(files->myFilesVersion, 5);
    EXPECT_EQ(application->myFilesVersion, 5);

    // OK closes the window; the next check finds the copy up to date.
    const QPointer<UpdatesInstallerW> shown = window();
    ASSERT_NO_FATAL_FAILURE(clickOnScreen(window()->AlternateB));
    ASSERT_FALSE(Updates::myUpdateWindow());
    // The module lets go of the window at once, but the widget is deleted only when the event loop
    // turns.
    VL_TRY_VERIFY(!shown);
    Menu1::instance()->Item(QStringLiteral("FileCheckforaNewVersion"))->trigger();
    ASSERT_TRUE(window());
    VL_TRY_COMPARE(window()->TitleST->text(), QStringLiteral("Your copy of Vellomar Vado is currently up-to-date!"));
}

// Two kinds of damage are covered: a data file spoiled while it is sent, and an archive that no
// longer matches its signature.
TEST_F(ProgramUpdates, CorruptedDownloadsShowErrorAndInstallNothing)
{
    app->Open();
    siteFile(QStringLiteral("Main_Data/TableData/Extra.xml"), "<Root/>");
    ASSERT_NO_FATAL_FAILURE(publishArchive(2));
    site->SetFault(QStringLiteral("Extra.xml"), UpdateSiteServer::Fault::Corrupt);
    // The archive replaced on the site after it was signed.
    ASSERT_TRUE(UpdatesTest::MakeZip(sitePath(QStringLiteral("Update.zip")), {{kUpdaterEntry, recordingProgram() + "# changed\n", S_IFREG | 0755}}));
    ASSERT_NO_FATAL_FAILURE(listFiles());
    ASSERT_EQ(pane()->rowCount(), 2) << "the program and the data file";
    // One answer for each of the two failing rows; update() puts the answer to its own question
    // before them.
    prompts->alertAnswers.push_back(PromptBackend::Button::Alternate); // Continue (Skip)
    prompts->alertAnswers.push_back(PromptBackend::Button::Alternate);
    ASSERT_NO_FATAL_FAILURE(update());
    EXPECT_EQ(rowStates(), (std::vector<int>{Updates::kDownload_Error, Updates::kDownload_Error}));
    VL_TRY_COMPARE(window()->TitleST->text(), QStringLiteral("Update Complete..."));

    // The first alert is the question whether to update, so the errors are at 1 and 2.
    ASSERT_EQ(prompts->alerts.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(prompts->alerts[i].message, QStringLiteral("Error Downloading this file!"));
        EXPECT_TRUE(prompts->alerts[i].explanation.startsWith(QStringLiteral("The downloaded file failed verification and was not used!")))
            << prompts->alerts[i].explanation.toStdString();
    }
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/Main_Data/TableData/Extra.xml")));
    EXPECT_FALSE(exists(QStringLiteral("InstallerBackups/Update"))) << "the archive was not unpacked";
    EXPECT_TRUE(startedPrograms().isEmpty());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(Updates::myFilesVersion(), 0) << "a skipped file leaves the files version";
}

// Two programs run one after the other in this process: the old one fetches and starts the
// updater, then a second App plays that updater and puts the new program in place.
TEST_F(ProgramUpdates, SelfUpdateReplacesTheProgramAndStartsIt)
{
    // The program runs from its program folder beside the data folder; it was built before the update.
    makeFile(QStringLiteral("Vellomar Vado.app/vellomar"), "old program");
    {
        QFile old(path(QStringLiteral("Vellomar Vado.app/vellomar")));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        old.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime);
    }
    // Must be set before Open, which finds the data folder beside the program folder named here.
    qputenv("VELLOMAR_APP_DIR", path(QStringLiteral("Vellomar Vado.app")).toUtf8());
    app->Open();
    ASSERT_TRUE(FileNames_PathsModule::VellomarDataFolder());
    ASSERT_EQ(FileNames_PathsModule::VellomarDataFolder()->AbsolutePath(), path(QStringLiteral("VellomarData")));
    ASSERT_NO_FATAL_FAILURE(publishArchive(0));
    ASSERT_NO_FATAL_FAILURE(listFiles());
    // Files version 0 and no data files on the site leave the program itself as the only row.
    ASSERT_EQ(pane()->rowCount(), 1);
    ASSERT_NO_FATAL_FAILURE(update());

    // The program unpacked the updater into InstallerBackups, started it and quit.
    const QString updater = path(QStringLiteral("InstallerBackups/") + kUpdaterEntry);
    EXPECT_TRUE(QFileInfo(updater).isExecutable());
    // The updater runs as a separate process, so its line may appear in the file a little later.
    VL_TRY_COMPARE(startedPrograms(), QStringList{updater});
    EXPECT_EQ(quits, 1);

    // The updater, started as the installer beside its marker.
    AppTest::ReleaseApp(app);
    // A real updater would start with empty state; without this the second App would find what the
    // first one left.
    Updates::ClearState();
    qputenv("VELLOMAR_APP_DIR", QFileInfo(updater).path().toUtf8());
    startApp();
    // Queued before Open, since the installation asks and finishes within that call.
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    app->Open();
    // The environment belongs to the whole process, so the fixture's own folder is put back.
    qputenv("VELLOMAR_APP_DIR", mAppDir.path().toUtf8());

    ASSERT_FALSE(prompts->alerts.empty());
    EXPECT_TRUE(prompts->alerts.back().message.startsWith(QStringLiteral("Installation Success!")))
        << prompts->alerts.back().message.toStdString();
    // The updater and the new program are the same file, so the program now holds the script under
    // its old name.
    EXPECT_EQ(readFile(QStringLiteral("Vellomar Vado.app/vellomar")), recordingProgram());
    EXPECT_FALSE(exists(QStringLiteral("Vellomar Vado.app/vellomar-updater")));
    EXPECT_FALSE(exists(QStringLiteral("InstallerBackups"))) << "moved to the Trash";
    EXPECT_EQ(readFile(QStringLiteral("share/Trash/files/InstallerBackups/Vellomar Vado.app/vellomar")), QByteArray("old program"));
    EXPECT_EQ(Updates::OpenCurrentAppVersionDatabase()->myAppVersion, Updates::kAppBuild);
    // The second line shows that the updater started the program it had just replaced.
    VL_TRY_COMPARE(startedPrograms(), (QStringList{updater, path(QStringLiteral("Vellomar Vado.app/vellomar"))}));
    // One quit from the old program and one from the updater.
    EXPECT_EQ(quits, 2);
}

TEST_F(ProgramUpdates, AutomaticCheckWithoutAKeyStaysQuiet)
{
    // Takes away the test key that SetUp had made trusted.
    Updates::setPublicKey(QByteArray());
    int beeps = 0;
    // The hook refers to a local variable, so it is removed again before the test ends.
    Prompts::setBeepHook([&beeps] { ++beeps; });
    app->Open();
    ASSERT_TRUE(app->myVersionCheckTimer()) << "a normal start-up checks after five seconds";
    // Cleared after Open, so that only what the check itself prints is counted.
    TestConsole::Clear();
    app->myVersionCheckTimer()->start(0); // its five seconds are up
    VL_TRY_VERIFY(!app->myVersionCheckTimer());
    // Leaves time for a late window, message or beep, which the checks below would then catch.
    QTest::qWait(20);
    Prompts::setBeepHook({});
    EXPECT_FALSE(Updates::myUpdateWindow());
    EXPECT_TRUE(TestConsole::All().isEmpty()) << TestConsole::All().join(u'\n').toStdString();
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(exists(QStringLiteral("vl_ErrorLog.txt")));
    EXPECT_TRUE(site->requests.isEmpty());
}

// Unlike the automatic check, one the user asked for has to answer. The text is there without
// waiting, since nothing is fetched.
TEST_F(ProgramUpdates, MenuCheckWithoutAKeySaysSoInTheUpdateWindow)
{
    Updates::setPublicKey(QByteArray());
    app->Open();
    TestConsole::Clear();
    Menu1::instance()->Item(QStringLiteral("FileCheckforaNewVersion"))->trigger();
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->TitleST->text(), QStringLiteral("Unable to check for a new version"));
    EXPECT_EQ(window()->ExplainationST->text(),
              QStringLiteral("This copy of Vellomar Vado carries no key to check updates with, so nothing was downloaded."));
    EXPECT_EQ(window()->AlternateB->text(), QStringLiteral("OK"));
    EXPECT_TRUE(TestConsole::All().isEmpty());
    EXPECT_TRUE(site->requests.isEmpty());
    window()->AlternateB->click();
    EXPECT_FALSE(Updates::myUpdateWindow());
}

// Open sorts the old tables: the user's own My Table.xml goes to User_Data, while a list that
// comes with the program stays in Main_Data.
TEST_F(ProgramUpdates, StartUpMigrationKeepsTheShippedCompletionList)
{
    // A data folder of the old layout: the help pages at its top, no User_Data.
    QDir(dataPath(QStringLiteral("User_Data"))).removeRecursively();
    makeDataFile(QStringLiteral("DiceFAQ.html"), "faq");
    // The real shipped file is used, byte for byte, so that the migration can recognise it as no
    // work of the user.
    const QByteArray list = readFileAt(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/TableData/ScriptsAutoCompleteList.xml"));
    makeDataFile(QStringLiteral("Main_Data/TableData/ScriptsAutoCompleteList.xml"), list);
    makeDataFile(QStringLiteral("Main_Data/TableData/My Table.xml"), "<Root/>");
    app->Open();
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/TableData/ScriptsAutoCompleteList.xml")), list);
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/User_Data/TableData/ScriptsAutoCompleteList.xml")));
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/User_Data/TableData/My Table.xml")));
    // The help page has moved from the top of the data folder, which shows that the migration did
    // run.
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/Main_Data/Documentation/DiceFAQ.html")));
}
