/*
 * Tests the application's menus on an App run in process: which commands are enabled in which
 * state, what their handlers call, and which items the menus hold. Many tests open the App, change
 * hooks or data files, call MenuDispatch::Refresh() to bring the menus up to date, and then look
 * at the items of Menu1 by name. Effects that would leave the program are recorded in the
 * fixture's calls list, and file dialogs are answered from the prompts object. A second fixture at
 * the end pops up real menus for screenshots.
 */
#include "support/waitfor.h"
#include "appfixture.h"

#include "../ui/shell/menutestsupport.h"
#include "../ui/shell/screenshots.h"
#include "core/preferencekeys.h"
#include "model/variantlistclass.h"
#include "net/communications.h"
#include "platform/dictionary.h"
#include "storage/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/shellhooks.h"
#include "ui/windows/multiprompter.h"
#include "dice/sets/cache_dicesets.h"
#include "storage/datafolders.h"

#include <QApplication>
#include <QTextEdit>

#include <QMenu>
#include <QTest>

namespace {

class AppMenus : public AppTest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Links are recorded in calls, so no test starts a browser.
        app->SetUrlOpener([this](const QString &url) { calls.append("Open " + url); });
    }
    void TearDown() override
    {
        // A test may leave a hook that captures its local variables by reference, as the loot
        // prompt does, so the hooks are dropped before the App is released.
        ShellHooks::Reset();
        AppFixture::TearDown();
    }
    static bool enabled(const char *name) { return Menu1::instance()->Item(QString::fromLatin1(name))->isEnabled(); }
    // Puts a network session in place by hand. The lambdas copy both flags, so a new state needs
    // another call, and the menu items follow at the next Refresh().
    void connect(bool connected, bool server)
    {
        AppServices::Network &n = AppServices::Get().network;
        n.HasConnection = [connected] { return connected; };
        n.IsServer = [server] { return server; };
        n.SetupConnection = [this] { calls.append(QStringLiteral("SetupConnection")); };
        n.Disconnect = [] {};
        n.SetupConnection_Cloud = [] {};
        n.SendFile = [this](const FolderItemPtr &f, bool selected) {
            calls.append(QStringLiteral("SendFile %1 selected=%2").arg(f->Name()).arg(selected));
        };
    }
    ShellTest::HeldKeys keys;
};

TEST_F(AppMenus, ConnectionCommandsFollowTheSession)
{
    app->Open();
    // The expected values follow two rules: connecting is the opposite of connected, with
    // disconnecting and sending allowed exactly when connected, and the cloud command needs a
    // connection that is also hosted here.
    const struct {
        const char *state;
        bool connected, server;
        bool connect, disconnect, sendFile, cloud;
    } cases[] = {{"no connection", false, false, true, false, false, false},
                 {"joined as a client", true, false, false, true, true, false},
                 {"hosting", true, true, false, true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        connect(c.connected, c.server);
        MenuDispatch::Refresh();
        EXPECT_EQ(enabled("ConnectConnectMenu"), c.connect);
        EXPECT_EQ(enabled("ConnectDisconnect"), c.disconnect);
        EXPECT_EQ(enabled("ConnectSendFile"), c.sendFile);
        EXPECT_EQ(enabled("ConnectConnectToCloud"), c.cloud);
    }
}

// The fixture uses InstallHooks() and not the full InstallProgram(), so some commands have nothing
// behind them. The first list holds those, the second the commands that must work all the same.
TEST_F(AppMenus, CommandsOfSubsystemsNotYetThereStayDisabled)
{
    app->Open();
    MenuDispatch::Refresh();
    // The note windows are not installed here: New Note has nothing to open,
    // though it shows in the File and the Notes menu under one key.
    for (const char *name : {"ConnectConnectMenu", "DiceDiceRoller", "FilePreferences", "ConnectOpenVLChat",
                             "FileSave", "FileSaveAs", "ConnectConnectToCloud", "FileNewNote"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(enabled(name));
    }
    for (const char *name : {"FileAboutVellomar", "FileOpen", "DiceDiceSets", "FileQuit", "HelpVERozeWebsite",
                             "LootAddLoot", "FileCheckforaNewVersion"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(enabled(name));
    }
    // Qt would give a shortcut two enabled items share to neither.
    EXPECT_FALSE(enabled("FindReplace") && enabled("TextLargerText"));
}

TEST_F(AppMenus, NotesAddedWhileRunningShowAtTheNextEnabling)
{
    app->Open();
    MenuDispatch::Refresh();
    QMenu *notes = Menu1::instance()->Menu(QStringLiteral("NotesMenu"));
    EXPECT_FALSE(ShellTest::findItem(notes, QStringLiteral("Session 2")));
    // The placeholder for an empty menu must not appear, even with no notes on disk, since the
    // menu still has its fixed commands.
    EXPECT_FALSE(ShellTest::findItem(notes, QStringLiteral("No Files"))) << "the commands are there";
    makeDataFile(QStringLiteral("User_Data/Notes/Session 2.xml"));
    // A refresh alone must pick up the file made after Open(); no restart is involved.
    MenuDispatch::Refresh();
    EXPECT_TRUE(ShellTest::findItem(notes, QStringLiteral("Session 2")));
}

TEST_F(AppMenus, InstallerModeDisablesQuitAndRebuildsNothing)
{
    // The marker file has to exist before Open(), which is where the mode is chosen.
    makeFile(QStringLiteral(".vl_Installer"));
    AppServices::Get().updater.Version_Do_Installation = [] {};
    app->Open();
    QMenu *notes = Menu1::instance()->Menu(QStringLiteral("NotesMenu"));
    // Taken before the new note is written: an equal count afterwards, together with the missing
    // "Later", shows that the refresh left the menu as it was.
    const int before = int(notes->actions().size());
    makeDataFile(QStringLiteral("User_Data/Notes/Later.xml"));
    MenuDispatch::Refresh();
    EXPECT_FALSE(enabled("FileQuit"));
    EXPECT_FALSE(ShellTest::findItem(notes, QStringLiteral("Later")));
    EXPECT_EQ(notes->actions().size(), before);
}

TEST_F(AppMenus, VersionCheckWithOptionAsksForPreReleases)
{
    recordServices();
    app->Open();
    // Start-up may have called recorded hooks itself; clearing leaves just the two commands under
    // test.
    calls.clear();
    app->_FileCheckforaNewVersion_Action();
    // The key state is read when the command runs, so the same action passes 0 without Alt and 2
    // with it.
    keys.keys = Qt::AltModifier;
    app->_FileCheckforaNewVersion_Action();
    EXPECT_EQ(calls, QStringList({"VersionCheck 0", "VersionCheck 2"}));
}

TEST_F(AppMenus, PageSetupStartsFromTheStoredSetup)
{
    app->Open();
    QList<QByteArray> offered;
    // A held value means the user confirmed that setup; an empty optional means the dialog was
    // cancelled.
    std::optional<QByteArray> answer = QByteArray("A5 landscape");
    app->SetPageSetupDialog([&](const QByteArray &stored) {
        offered.append(stored);
        return answer;
    });
    app->_FilePageSetup_Action();
    answer.reset();
    app->_FilePageSetup_Action();
    // The first dialog is offered nothing and returns the A5 setup. The second is offered that
    // setup, which shows it was stored, and is then cancelled.
    EXPECT_EQ(offered, QList<QByteArray>({QByteArray(), QByteArray("A5 landscape")}));
    EXPECT_EQ(PreferenceKeys::PrinterSetup.value(), QByteArray("A5 landscape")) << "cancelling keeps it";
}

TEST_F(AppMenus, SendFileNeedsAConnectionAndAFileOfAtMostTwentyMegabytes)
{
    app->Open();
    connect(false, false);
    // Refused before any file dialog opens: the three dialogs counted further down all come from
    // the later calls.
    app->_ConnectSendFile_Action();
    EXPECT_EQ(ShellTest::console(), QStringList({"Please setup a connection before sending files."}));

    connect(true, false);
    // The limit itself must pass and one byte more must not: 20,971,520 bytes are sent, 20,971,521
    // are refused.
    const qint64 limit = 20 * 1024 * 1024;
    for (const auto &[name, size] : {std::pair{"exact.bin", limit}, std::pair{"big.bin", limit + 1}}) {
        QFile f(path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the length without writing 20 MB of data from the test.
        ASSERT_TRUE(f.resize(size));
    }
    // One answer for each of the three calls below, in order; the null one stands for a cancelled
    // dialog.
    prompts->fileAnswers = {item(QStringLiteral("exact.bin")), item(QStringLiteral("big.bin")), nullptr};
    app->_ConnectSendFile_Action();
    app->_ConnectSendFile_Action();
    app->_ConnectSendFile_Action(); // cancelled
    EXPECT_EQ(calls, QStringList({"SendFile exact.bin selected=0"}));
    // Each dialog says what it asks for.
    ASSERT_EQ(prompts->fileDialogs.size(), 3u);
    for (const auto &dialog : prompts->fileDialogs) {
        EXPECT_EQ(dialog.title, QStringLiteral("Send a File:"));
        EXPECT_EQ(dialog.promptText,
                  QStringLiteral("Please choose a file of at most 20 MB to send to everyone in the session."));
    }
    EXPECT_EQ(ShellTest::console().last(),
              QStringLiteral("This file is too big for VERoze.  VL Vado can only send files under 20MB."));
}

TEST_F(AppMenus, AddLootAsksForTheNameThroughTheLootModule)
{
    app->Open();
    QStringList shown;
    // Stands in for the prompt window and flattens its arguments into one list, so that a single
    // comparison covers them all. If the caller data is no Dictionary the method comes out empty
    // and the comparison fails, where reading it unchecked would crash.
    ShellHooks::Get().prompter.ShowMultiPrompter = [&](const VariantListPtr &labels, const VariantListPtr &defaults,
                                                       const DataNotifierPtr &token, const QString &message) {
        const auto data = objectCast<Dictionary>(token->callerData.toObject());
        shown = {labels->First().toString(), defaults->First().toString(), token->myControl.toString(),
                 data ? data->value(QStringLiteral("method")).toString() : QString(), message};
    };
    EXPECT_TRUE(app->_LootAddLoot_Action());
    EXPECT_EQ(shown, QStringList({"New Loot Name", "", "NewLoot", "Add Loot", "Please enter the Name of the new Loot"}));
    EXPECT_TRUE(AppServices::Get().windows.AddLoot) << "the loot module takes the answer";
    // The item's state depends on whether this hook is set, and it is asked again at each refresh:
    // clearing the hook disables the item and setting it brings the item back.
    AppServices::Get().windows.AddLoot = nullptr;
    MenuDispatch::Refresh();
    EXPECT_FALSE(enabled("LootAddLoot")) << "no loot module takes the answer";
    AppServices::Get().windows.AddLoot = [] {};
    MenuDispatch::Refresh();
    EXPECT_TRUE(enabled("LootAddLoot"));
}

// The Dice Sets menu's name prompt is a real window once the application
// installed its hooks: a confirmed name makes a new set with its own file.
TEST_F(AppMenus, NewDiceSetFromTheMenuAsksItsNameAndWritesTheSet)
{
    app->Open();
    MenuDispatch::Refresh();
    // Found by its text because the submenu's items are looked up here as the user sees them, not
    // through a name in Menu1.
    QAction *item = nullptr;
    for (QAction *a : Menu1::instance()->Item(QStringLiteral("DiceDiceSets"))->menu()->actions()) {
        if (a->text() == QStringLiteral("New Dice Set"))
            item = a;
    }
    ASSERT_TRUE(item);
    item->trigger();
    MultiPrompter *prompter = nullptr;
    // The prompter is not handed back by the menu action, so it is searched for among the windows
    // on show; hidden ones are passed over.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<MultiPrompter *>(w); p && p->isVisible())
            prompter = p;
    }
    ASSERT_TRUE(prompter);
    ASSERT_EQ(prompter->Fields().size(), 1);
    auto *field = qobject_cast<QTextEdit *>(prompter->Fields()[0]);
    ASSERT_TRUE(field);
    field->setPlainText(QStringLiteral("Goblin Raid"));
    prompter->OkayB->click();
    VL_TRY_COMPARE(Cache_DiceSets::DiceSets_CurDiceSetString(), QStringLiteral("Goblin Raid"));
    const auto file = FileNames_PathsModule::DiceSetsFolder()
                          ->Child(QStringLiteral("Goblin Raid.xml"));
    EXPECT_TRUE(file && file->Exists());
}

TEST_F(AppMenus, HelpLinksOpenInTheBrowserAndOpenUsesTheProgramsFileTypes)
{
    app->Open();
    // Run() is expected to return false here although the address is opened, as the recorded calls
    // show. A false result therefore does not mean that nothing was done.
    EXPECT_TRUE(MenuDispatch::Run(QStringLiteral("HelpVERozeWebsite")) == false);
    MenuDispatch::Run(QStringLiteral("HelpVERozeMessageboards"));
    EXPECT_EQ(calls, QStringList({"Open http://www.vellomarvado.com/content/blogcategory/20/48/",
                                  "Open http://www.vellomarvado.com/forums/"}));
    // Cancelling the dialog keeps the test to its texts and filter; no file is opened.
    prompts->fileAnswers = {nullptr};
    MenuDispatch::Run(QStringLiteral("FileOpen"));
    ASSERT_EQ(prompts->fileDialogs.size(), 1u);
    EXPECT_EQ(prompts->fileDialogs[0].title, QStringLiteral("Open a Vellomar Vado File:"));
    EXPECT_EQ(prompts->fileDialogs[0].promptText, QStringLiteral("Please choose a note, table or script file to open."));
    EXPECT_EQ(prompts->fileDialogs[0].filter, QStringLiteral("Vellomar-XML;Text-Plain"));
}

TEST_F(AppMenus, MenuEnablingAfterTheApplicationIsGoneReachesNoDeletedHandler)
{
    app->Open();
    EXPECT_EQ(MenuDispatch::ApplicationHandler(), app.get());
    // An App takes its registration with it, so the refresh that follows finds no handler where it
    // would otherwise call into a deleted object.
    app.reset();
    EXPECT_EQ(MenuDispatch::ApplicationHandler(), nullptr);
    MenuDispatch::Refresh(); // a window deactivating at quit

    App second;
    MenuDispatch::SetApplicationHandler(&second);
    {
        // This App is never registered here. Its end must leave the other one's registration
        // alone, so the destructor has to compare before it clears.
        App unregistered;
    }
    EXPECT_EQ(MenuDispatch::ApplicationHandler(), &second) << "only its own registration goes with an App";
}

// Runs without Open(): the hooks tested here are in place as soon as SetUp() has called
// InstallHooks().
TEST_F(AppMenus, ShellAsksTheNetworkSessionOnceInstalled)
{
    const AppServices::Network &network = AppServices::Get().network;
    // Asserted and not merely expected, because three of these hooks are called right below and an
    // empty one could not be.
    ASSERT_TRUE(network.HasConnection && network.IsServer && network.Sender && network.RequestSound);
    EXPECT_FALSE(network.HasConnection());
    EXPECT_FALSE(network.IsServer());
    EXPECT_EQ(network.Sender(), Communications::Sender());
}

TEST_F(AppMenus, AboutShowsTheCredits)
{
    app->Open();
    MenuDispatch::Run(QStringLiteral("FileAboutVellomar"));
    // The window is left on show; ReleaseApp() deletes it in TearDown().
    SplashW *about = SplashW::existing();
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->CloseB->isVisible());
    EXPECT_TRUE(about->ScrollingCreditsCanvas1->Credits.startsWith(QStringLiteral("Vellomar Vado ")));
}

} // namespace

namespace {

class MenuScreens : public AppTest::AppFixture
{
};

TEST_F(MenuScreens, DiceAndCustomizeMenusAsShown)
{
    // Made before Open(), so that the sets, tables and script are on disk when the program starts
    // and its menus are filled.
    for (const char *f : {"User_Data/TableData/DiceSets/Global Dice Set.xml", "User_Data/TableData/DiceSets/Dragons.xml",
                          "User_Data/TableData/DiceSets/Elves.xml", "Main_Data/TableData/Monsters.xml",
                          "Main_Data/TableData/Treasure.xml", "User_Data/Scripts/Greet.xml"})
        makeDataFile(QString::fromLatin1(f));
    app->Open();
    MenuDispatch::Refresh();
    for (const char *name : {"DiceMenu", "DiceDiceSets", "CustomizeMenu", "TableEditorMenu"}) {
        SCOPED_TRACE(name);
        QMenu *menu = Menu1::instance()->Menu(QString::fromLatin1(name));
        ASSERT_TRUE(menu);
        // popup() returns at once, where exec() would block the test until someone closed the
        // menu.
        menu->popup(QPoint(20, 20));
        // A picture taken before the window is exposed could show a menu that has not been
        // painted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        ShellTest::saveScreenshot(menu, QStringLiteral("shell_menu_") + QString::fromLatin1(name));
        menu->hide();
    }
    // The item bears the file's name without its extension: Dragons.xml is listed as "Dragons".
    EXPECT_TRUE(ShellTest::findItem(Menu1::instance()->Menu(QStringLiteral("DiceDiceSets")), QStringLiteral("Dragons")));
}

} // namespace
