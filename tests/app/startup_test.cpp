#include "support/waitfor.h"
#include "appfixture.h"

#include "../ui/shell/menutestsupport.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"

#include "core/globalconstants.h"
#include "app/initializemodule.h"
#include "core/preferencekeys.h"
#include "storage/filetypes.h"

#include <QTest>

namespace {

using AppTest::AppFixture;

class Startup : public AppFixture
{
};

// The exact list comparison fails on a missing, extra or reordered step, so a new recorded
// start-up service has to be added here.
TEST_F(Startup, NormalStartupRunsItsStepsInOrderAndShowsTheSplash)
{
    recordServices();
    app->Open();
    EXPECT_EQ(calls, QStringList({"DoUpdates", "Communications.Initialize", "ScriptsModule.Initialize",
                                  "DiceRollerW.Show"}));
    SplashW *splash = SplashW::existing();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->CopyrightST->isVisible());
    EXPECT_FALSE(splash->CloseB->isVisible());
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_TRUE(splash->Timer1->isSingleShot());
    EXPECT_EQ(XMLPreferences::GetPrefFolderItem(QStringLiteral("VellomarData_Location"), nullptr)->AbsolutePath(),
              path(QStringLiteral("VellomarData")));
    EXPECT_EQ(GlobalConstants::kDecimalCharacter(), GlobalConstants::GetDecimalCharacter());
    EXPECT_TRUE(Timers::gTimer() && Timers::gTimer()->isActive());
    EXPECT_FALSE(app->isInstaller());
    EXPECT_EQ(quits, 0);
    // An ordinary start must leave no message waiting for the user.
    EXPECT_TRUE(ShellTest::console().isEmpty()) << ShellTest::console().join(u'|').toStdString();
}

TEST_F(Startup, PrivateSendingModesBecomePublic)
{
    // Stored before Open, because the conversion happens during start-up.
    presetPrefs([] {
        XMLPreferences::SetPrefString(QStringLiteral("Send_DiceRolls"), QStringLiteral("private"), false);
    });
    app->Open();
    EXPECT_EQ(XMLPreferences::GetPrefString(QStringLiteral("Send_DiceRolls"), QStringLiteral("?")), QStringLiteral("Public"));
    // A preference that was never set is not created: the fallback passed in comes back.
    EXPECT_EQ(XMLPreferences::GetPrefString(QStringLiteral("Send_Sounds"), QStringLiteral("absent")), QStringLiteral("absent"));
    EXPECT_TRUE(prefsText().contains(QStringLiteral("Public"))) << "written at once";

    // The match ignores case but takes the whole word: "PRIVATE" becomes "Public", while
    // "Privately" stays as it is. The conversion is called directly, so one start serves all four
    // values.
    const struct {
        const char *stored;
        const char *after;
    } cases[] = {{"Off", "Off"}, {"PRIVATE", "Public"}, {"Public", "Public"}, {"Privately", "Privately"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        XMLPreferences::SetPrefString(QStringLiteral("Send_Sounds"), QString::fromLatin1(c.stored), false);
        InitializeModule::Init_Send_Dice_and_Sounds();
        EXPECT_EQ(XMLPreferences::GetPrefString(QStringLiteral("Send_Sounds"), QString()), QString::fromLatin1(c.after));
    }
}

TEST_F(Startup, MenusShowTheFoldersStartupMadeAndTheFirstEnablingKeepsThem)
{
    // Made before Open, so that the menus find them when start-up lists the folders.
    makeDataFile(QStringLiteral("Main_Data/TableData/Monsters.xml"));
    makeDataFile(QStringLiteral("User_Data/Notes/Session 1.xml"));
    app->Open();
    Menu1 *bar = Menu1::instance();
    QMenu *tables = bar->Menu(QStringLiteral("TableEditorMenu"));
    // The generator and dice-set folders are made during start-up, after the
    // Customize menu was first listed.
    const QStringList lines = ShellTest::menuLines(tables);
    EXPECT_TRUE(lines.contains(QStringLiteral("  Generators \u0192"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("  DiceSets \u0192"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(ShellTest::findItem(bar->Menu(QStringLiteral("NotesMenu")), QStringLiteral("Session 1")));
    EXPECT_TRUE(ShellTest::findItem(bar->Menu(QStringLiteral("DiceDiceSets")), QStringLiteral("Global Dice Set")));

    // Compares the action's address before and after the refresh. A rebuilt menu would hold a new
    // action, so the same pointer shows that the first enabling found the listing up to date.
    QAction *monsters = ShellTest::findItem(tables, QStringLiteral("Monsters"));
    MenuDispatch::Refresh();
    EXPECT_EQ(ShellTest::findItem(tables, QStringLiteral("Monsters")), monsters) << "nothing to build again";
}

TEST_F(Startup, VersionCheckWaitsFiveSecondsAndOnlyWhenAllowed)
{
    recordServices();
    app->Open();
    QTimer *timer = app->myVersionCheckTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());
    // Drops the services recorded during start-up, leaving the list to the version check alone.
    calls.clear();
    // Restarting with 1 ms replaces the interval, so the five seconds had to be checked above.
    timer->start(1); // not five seconds in a test
    VL_TRY_COMPARE(calls, QStringList({"VersionCheck 1"}));
    EXPECT_EQ(app->myVersionCheckTimer(), nullptr) << "cleared when it fires";
}

TEST_F(Startup, NoVersionCheckWhenTheUserSaidNo)
{
    // The preference is read as start-up decides whether to make the timer, so turning it off
    // later would come too late for this test.
    presetPrefs([] { PreferenceKeys::CheckVersionAtStartup.set(false, false); });
    app->Open();
    EXPECT_EQ(app->myVersionCheckTimer(), nullptr);
}

TEST_F(Startup, QuitWritesThePreferencesAndClosesTheCaches)
{
    app->Open();
    recordCaches();
    // With the file gone, finding the data folder's location in it afterwards proves that Close
    // wrote it anew.
    QFile::remove(prefsPath());
    app->Close();
    EXPECT_EQ(calls, QStringList({"Caches.Close"}));
    EXPECT_TRUE(prefsText().contains(QStringLiteral("VellomarData_Location")));
}

TEST_F(Startup, MissingDataFolderStopsStartupAndQuitClosesNothing)
{
    QDir(path(QStringLiteral("VellomarData"))).removeRecursively();
    recordServices();
    // One answer for each of the two alerts: the missing folder, then the notice that the program
    // will quit.
    prompts->alertAnswers.assign(2, PromptBackend::Button::Action);
    app->Open();
    ASSERT_EQ(prompts->alerts.size(), 2u);
    EXPECT_TRUE(prompts->alerts[0].message.startsWith(QStringLiteral("The VellomarData Folder is missing!")));
    EXPECT_EQ(prompts->alerts[1].message, QStringLiteral("VL will now quit!"));
    EXPECT_EQ(ShellTest::console(),
              QStringList({"Error!\n\nThe VellomarData Folder is missing! (File does not Exist!) Vellomar requires the "
                           "VellomarData Folder to be located in the same directory as the application. VL will quit now."}));
    // At least one quit request is required; more than one is accepted.
    EXPECT_GE(quits, 1);
    // Not even the update step, the first of a normal start, has run.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(SplashW::existing(), nullptr);
    EXPECT_TRUE(app->StoppedAtDataFolderCheck());

    // Quitting after the stop must neither close caches nor write preferences. The file is removed
    // first, so that one found afterwards could only come from Close.
    recordCaches();
    QFile::remove(prefsPath());
    app->Close();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(QFile::exists(prefsPath()));
}

// The path exists here but is no folder, and start-up has to stop just as it does when nothing is
// there.
TEST_F(Startup, ADataFolderThatIsAPlainFileIsReportedMissing)
{
    QDir(path(QStringLiteral("VellomarData"))).removeRecursively();
    QFile plain(path(QStringLiteral("VellomarData")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    recordServices();
    prompts->alertAnswers.assign(2, PromptBackend::Button::Action);
    app->Open();
    ASSERT_EQ(prompts->alerts.size(), 2u);
    EXPECT_TRUE(prompts->alerts[0].message.startsWith(QStringLiteral("The VellomarData Folder is missing!")));
    // The one message, not a series about nil files.
    EXPECT_EQ(ShellTest::console(),
              QStringList({"Error!\n\nThe VellomarData Folder is missing! (File does not Exist!) Vellomar requires the "
                           "VellomarData Folder to be located in the same directory as the application. VL will quit now."}));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(app->StoppedAtDataFolderCheck());
}

TEST_F(Startup, InstallerMarkerInstallsOnlyWhenAnUpdaterIsThere)
{
    const struct {
        const char *name;
        bool markerIsFolder;
        bool updater;
    } cases[] = {{"file, updater", false, true}, {"folder, updater", true, true}, {"file, no updater", false, false},
                 {"folder, no updater", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an application that has not been opened yet, so the fixture is taken
        // down and set up again inside the loop.
        TearDown();
        SetUp();
        // The marker may be a file or a folder, and each call removes only its own kind, so both
        // are needed to begin without one.
        QDir(path(QStringLiteral(".vl_Installer"))).removeRecursively();
        QFile::remove(path(QStringLiteral(".vl_Installer")));
        if (c.markerIsFolder)
            makeFolder(QStringLiteral(".vl_Installer"));
        else
            makeFile(QStringLiteral(".vl_Installer"));
        recordServices();
        // Without an installer hook the program runs as usual.
        AppServices::Get().updater.Version_Do_Installation = nullptr;
        // Set after the recorders, so that the case alone decides whether an installer exists.
        if (c.updater)
            AppServices::Get().updater.Version_Do_Installation = [this] { calls.append("Install"); };
        app->Open();
        if (c.updater) {
            EXPECT_TRUE(app->isInstaller());
            // Updates still run before the installation, and nothing of the normal start follows
            // it.
            EXPECT_EQ(calls, QStringList({"DoUpdates", "Install"}));
            EXPECT_EQ(SplashW::existing(), nullptr);
            EXPECT_EQ(app->myVersionCheckTimer(), nullptr);
            recordCaches();
            calls.clear();
            QFile::remove(prefsPath());
            app->Close();
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_FALSE(QFile::exists(prefsPath()));
        } else {
            // A marker without an installer does not stop the program: it starts normally and
            // leaves one message about it.
            EXPECT_FALSE(app->isInstaller());
            EXPECT_TRUE(calls.contains(QStringLiteral("DiceRollerW.Show")));
            ASSERT_EQ(ShellTest::console().size(), 1);
            EXPECT_TRUE(ShellTest::console()[0].startsWith(QStringLiteral("Installing an update is not available")));
        }
    }
}

TEST_F(Startup, FolderHandedToTheApplicationOpensEveryDataFileInIt)
{
    QStringList opened;
    // Takes the place of the real note window, so that only the names of the files handed over are
    // collected.
    FileTypeModule::SetWindowOpener(FileTypeModule::DataWindow::Note,
                                    [&](const FolderItemPtr &file) { opened.append(file->Name()); });
    // The FileType entry marks the content as a note, which is what leads to the opener set above.
    const QByteArray note = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><GeneralInfo Type=\"GeneralInfo\">"
                            "<FileType Type=\"String\">NoteFile</FileType></GeneralInfo></Root>\n";
    makeFile(QStringLiteral("handed/One.xml"), note);
    // One level further down, to show that subfolders are searched as well.
    makeFile(QStringLiteral("handed/deeper/Two.xml"), note);
    app->Open();
    app->OpenDocument(item(QStringLiteral("handed")));
    // Sorted because the order in which the folder is walked is not part of the test.
    opened.sort();
    EXPECT_EQ(opened, QStringList({"One.xml", "Two.xml"}));
    // The opener holds a reference to a local list, so it must be gone before the test returns.
    FileTypeModule::SetWindowOpener(FileTypeModule::DataWindow::Note, nullptr);
}

} // namespace
