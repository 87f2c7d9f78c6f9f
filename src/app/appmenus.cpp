// The application's menu commands and its menu enabling.
#include "app/app.h"

#include "app/appservices.h"
#include "core/globalconstants.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "platform/dictionary.h"
#include "platform/text.h"
#include "storage/filetypes.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menumodule.h"
#include "ui/shell/pagelauncher.h"
#include "ui/shell/shellhooks.h"
#include "ui/shell/shellmenuitem.h"
#include "ui/shell/splashw.h"
#include "ui/windows/quitwindows.h"
#include "ui/windows/windowfront.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>

namespace {

// In bytes, 20971520; a file of exactly that size still passes. The prompts and the refusal in
// _ConnectSendFile_Action spell out 20 on their own, so a new limit must be changed there too.
constexpr qint64 kLargestFileSent = 20 * 1024 * 1024;
const QString kWebsite = QStringLiteral("http://www.vellomarvado.com/content/blogcategory/20/48/");

QAction *item(const char *name)
{
    return Menu1::instance()->Item(QString::fromLatin1(name));
}

// A name with no item in the menu bar is skipped, so callers need no check of their own.
void enable(const char *name, bool on)
{
    if (QAction *a = item(name))
        a->setEnabled(on);
}

// Shared body of the commands that only forward to a hook. The test comes first because calling an
// empty std::function throws; the result is false whether or not the hook ran.
template<class Hook>
bool call(const Hook &hook)
{
    if (hook)
        hook();
    return false;
}

// An empty hook counts as the answer no, so a missing network session reads as not connected.
bool hookAnswers(const std::function<bool()> &hook)
{
    return hook && hook();
}

// Every item below a menu whose own enabling decides its state.
void enableOwnItems(QMenu *menu)
{
    if (!menu)
        return;
    // A plain QAction fails the cast and keeps its state; submenus are walked to any depth,
    // whatever the type of the item that holds them.
    for (QAction *a : menu->actions()) {
        if (auto *own = dynamic_cast<ShellMenuItem *>(a))
            own->EnableMenu();
        if (a->menu())
            enableOwnItems(a->menu());
    }
}

} // namespace

// Runs in normal start-up only, before the services are initialized. EnableMenuItems builds the
// Customize and Loot menus again at each refresh, but the Help and Generate menus are not rebuilt
// there.
void App::BuildStartupMenus()
{
    MenuModule::InitializeCustomizeMenu();
    MenuModule::BuildCustomizeMenus();
    MenuModule::BuildLootMenus();
    MenuModule::BuildHelpMenu();
    MenuModule::InitializeGenerateMenu();
    MenuModule::BuildGenerateMenus();
}

void App::EnableMenuItems()
{
    // Installer mode returns before any menu is rebuilt: Quit goes off and the other items keep
    // the state they had.
    if (isInstaller()) {
        enable("FileQuit", false);
        return;
    }
    const AppServices::Services &s = AppServices::Get();
    const ShellHooks::Hooks &shell = ShellHooks::Get();
    enable("FileAboutVellomar", true);
    // The hook's conversion to bool is explicit, so passing it as an argument needs the cast;
    // inside && below it converts without one.
    enable("DiceDiceRoller", bool(s.windows.ShowDiceRoller));
    enable("FileOpen", true);
    enable("DiceDiceSets", true);
    // The loot module answers the name prompt; without it the name goes nowhere.
    enable("LootAddLoot", bool(shell.prompter.ShowMultiPrompter) && bool(s.windows.AddLoot));
    enable("ConnectOpenVLChat", bool(s.windows.ShowChat));
    enable("ConnectOpenChatConsole", bool(s.windows.ShowChatConsole));
    // Commands whose subsystem has not landed stay off.
    enable("FileNewNote", bool(s.windows.NewNote));
    enable("FilePreferences", bool(s.windows.ShowPreferences));
    enable("FileCheckforaNewVersion", bool(s.updater.Version_CheckAppVersion_Get));
    // Asked once, so that the Connect items agree with each other. With a connection, Disconnect
    // and Send File may be on and Connect is off; without one it is the reverse. The cloud item
    // also needs this side to be the server.
    const bool connected = hookAnswers(s.network.HasConnection);
    enable("ConnectDisconnect", connected && s.network.Disconnect);
    enable("ConnectSendFile", connected && s.network.SendFile);
    enable("ConnectConnectMenu", !connected && s.network.SetupConnection);
    enable("ConnectConnectToCloud", connected && hookAnswers(s.network.IsServer) && s.network.SetupConnection_Cloud);

    // The rebuilding comes before the enableOwnItems walk below, since items made here would
    // otherwise miss their own enabling.
    MenuModule::BuildCustomizeMenus();
    MenuModule::BuildLootMenus();
    MenuModule::BuildNotesMenu();
    MenuModule::BuildDiceSetsMenu(Menu1::instance()->Menu(QStringLiteral("DiceDiceSets")));
    MenuModule::BuildDiceRowsMenu();
    // The items of the rebuilt menus (fonts, the commands that open windows)
    // decide their own state.
    for (QMenu *menu : Menu1::instance()->Menus())
        enableOwnItems(menu);
}

// Returns what the handler returns, and most return false, so false does not tell an unknown item
// from one that was handled.
bool App::MenuAction(const QString &itemName)
{
    static const std::pair<const char *, bool (App::*)()> handlers[] = {
        {"FileAboutVellomar", &App::_FileAboutVellomar_Action},
        {"DiceDiceRoller", &App::_DiceDiceRoller_Action},
        {"FileNewNote", &App::_FileNewNote_Action},
        {"FilePreferences", &App::_FilePreferences_Action},
        {"FileOpen", &App::_FileOpen_Action},
        {"FileCheckforaNewVersion", &App::_FileCheckforaNewVersion_Action},
        {"FilePageSetup", &App::_FilePageSetup_Action},
        {"ConnectConnectMenu", &App::_ConnectConnectMenu_Action},
        {"ConnectDisconnect", &App::_ConnectDisconnect_Action},
        {"ConnectOpenVLChat", &App::_ConnectOpenVLChat_Action},
        {"ConnectOpenChatConsole", &App::_ConnectOpenChatConsole_Action},
        {"ConnectSendFile", &App::_ConnectSendFile_Action},
        {"HelpVERozeMessageboards", &App::_HelpVERozeMessageboards_Action},
        {"HelpVERozeWebsite", &App::_HelpVERozeWebsite_Action},
        {"ConnectConnectToCloud", &App::_ConnectConnectToCloud_Action},
        {"LootAddLoot", &App::_LootAddLoot_Action},
        {"FileQuit", &App::_FileQuit_Action},
    };
    // The first matching name wins and ends the search. A new command needs a row in the table
    // above, or its handler is not reached from here.
    for (const auto &[name, handler] : handlers)
        if (Text::Equals(itemName, QLatin1String(name)))
            return (this->*handler)();
    return false;
}

// Uses the same splash window as start-up, this time with the credits and without starting its
// timer.
bool App::_FileAboutVellomar_Action()
{
    SplashW *about = SplashW::instance();
    about->ShowCredits(true);
    WindowFront::Show(about);
    return false;
}

bool App::_DiceDiceRoller_Action()
{
    return call(AppServices::Get().windows.ShowDiceRoller);
}

bool App::_FileNewNote_Action()
{
    return call(AppServices::Get().windows.NewNote);
}

bool App::_FilePreferences_Action()
{
    return call(AppServices::Get().windows.ShowPreferences);
}

bool App::_FileOpen_Action()
{
    const FolderItemPtr file = Prompts::SelectFolderItemPrompt(
        nullptr, QStringLiteral("Open a Vellomar Vado File:"),
        QStringLiteral("Please choose a note, table or script file to open."),
        FileTypes::FilterText(VL_FileTypes::Vellomar_XML(), VL_FileTypes::TextPlain()));
    // A null file means there is nothing to open, and the command ends quietly.
    if (file)
        FileTypeModule::OpenFile(file, Variant());
    return false;
}

bool App::_FileCheckforaNewVersion_Action()
{
    // The caller number tells the check where it came from: 2 with the modifier key held, 0 for
    // the plain command, while the timer at start-up passes 1.
    if (const auto &check = AppServices::Get().updater.Version_CheckAppVersion_Get)
        check(Declares_Module::vlAsyncMenuModifierKeyPressed() ? 2 : 0);
    return false;
}

// Without an installed dialog the stored setup is left as it is. An empty optional, the answer to
// Cancel, also writes nothing, which differs from a confirmed but empty byte array.
bool App::_FilePageSetup_Action()
{
    const QByteArray stored = PreferenceKeys::PrinterSetup.value();
    if (!mPageSetupDialog)
        return false;
    if (const std::optional<QByteArray> confirmed = mPageSetupDialog(stored))
        PreferenceKeys::PrinterSetup.set(*confirmed, true);
    return false;
}

bool App::_ConnectConnectMenu_Action()
{
    return call(AppServices::Get().network.SetupConnection);
}

bool App::_ConnectDisconnect_Action()
{
    return call(AppServices::Get().network.Disconnect);
}

bool App::_ConnectOpenVLChat_Action()
{
    return call(AppServices::Get().windows.ShowChat);
}

bool App::_ConnectOpenChatConsole_Action()
{
    return call(AppServices::Get().windows.ShowChatConsole);
}

bool App::_ConnectSendFile_Action()
{
    const AppServices::Network &network = AppServices::Get().network;
    // Option as held for this menu event, not as it is now.
    const bool option = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
    // Checked again although the menu item is disabled without a connection: that state dates from
    // the last refresh, and the session may have ended since.
    if (!hookAnswers(network.HasConnection)) {
        Prompts::MsgBox_vl(QStringLiteral("Please setup a connection before sending files."));
        return false;
    }
    const FolderItemPtr file = Prompts::SelectFolderItemPrompt(
        nullptr, QStringLiteral("Send a File:"),
        option ? QStringLiteral("Please choose a file of at most 20 MB to send to the participants selected in the "
                                "chat window.")
               : QStringLiteral("Please choose a file of at most 20 MB to send to everyone in the session."),
        QString());
    if (!file)
        return false;
    // Tested before the hook is called, so an oversized file is never announced to the session.
    if (file->Length() > kLargestFileSent) {
        Prompts::MsgBox_vl(QStringLiteral("This file is too big for VERoze.  VL Vado can only send files under ")
                           + QString::number(20) + QStringLiteral("MB."));
        return false;
    }
    // The Option state read before the prompts becomes selectedOnly: true limits the file to the
    // participants selected in the chat window.
    if (network.SendFile)
        network.SendFile(file, option);
    return false;
}

// An installed opener replaces the browser entirely; the address is then not passed to
// PageLauncher.
void App::openUrl(const QString &url)
{
    if (mUrlOpener)
        mUrlOpener(url);
    else
        PageLauncher::Open(QUrl(url));
}

bool App::_HelpVERozeMessageboards_Action()
{
    openUrl(GlobalConstants::kWebMessageBoards());
    return false;
}

bool App::_HelpVERozeWebsite_Action()
{
    openUrl(kWebsite);
    return false;
}

bool App::_ConnectConnectToCloud_Action()
{
    return call(AppServices::Get().network.SetupConnection_Cloud);
}

// InstallHooks sets windows.AddLoot to call this very method, so calling that hook from here would
// recurse without end. The prompter is used directly instead.
bool App::_LootAddLoot_Action()
{
    // Labels and defaults are parallel lists, one entry per field: here a single field that starts
    // out empty.
    auto labels = std::make_shared<VariantListClass>();
    labels->Append(QStringLiteral("New Loot Name"));
    auto defaults = std::make_shared<VariantListClass>();
    defaults->Append(QString());
    // The token travels with the prompt and identifies the request by its control name and the
    // "method" entry in its dictionary. The name typed is not available when this method returns.
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(), QString(), 0, 0);
    token->myControl = QStringLiteral("NewLoot");
    auto data = std::make_shared<Dictionary>();
    data->setValue(QStringLiteral("method"), QStringLiteral("Add Loot"));
    token->callerData = Variant(data);
    if (const auto &show = ShellHooks::Get().prompter.ShowMultiPrompter)
        show(labels, defaults, token, QStringLiteral("Please enter the Name of the new Loot"));
    return true;
}

// The quit request follows only when CloseAll reports success, so a cancelled question leaves the
// program running. The result is true in both cases.
bool App::_FileQuit_Action()
{
    if (QuitWindows::CloseAll())
        RequestQuit();
    return true;
}

// An empty function turns the Page Setup command into one that does nothing.
void App::SetPageSetupDialog(PageSetupDialog dialog)
{
    mPageSetupDialog = std::move(dialog);
}

// Passing an empty function brings back the default browser.
void App::SetUrlOpener(std::function<void(const QString &)> open)
{
    mUrlOpener = std::move(open);
}
