#include "app/installhooks.h"

#include "app/app.h"
#include "app/appservices.h"
#include "ui/shell/pagesetup.h"
#include "core/prompts.h"
#include "dice/sets/dicesetsetup.h"
#include "dice/terms/termsetup.h"
#include "editor/script/scripteditorinstall.h"
#include "editor/undomanager.h"
#include "editor/widgets/cellcodefield.h"
#include "editor/widgets/codeeditfield.h"
#include "loot/widgets/lootinstall.h"
#include "model/variantsconvert.h"
#include "net/communications.h"
#include "net/widgets/cloudconnectdialog.h"
#include "notes/widgets/noteprinting.h"
#include "notes/widgets/notesinstall.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesw.h"
#include "roller/rollerinstall.h"
#include "roller/rollsending.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptinginstall.h"
#include "storage/datafolders.h"
#include "storage/filetypes.h"
#include "storage/storagehooks.h"
#include "tables/tablesclasses.h"
#include "ui/chat/chatconsolew.h"
#include "ui/chat/chatinstall.h"
#include "ui/chat/chatw.h"
#include "ui/chat/transcriptrenderer.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/globalgraphics.h"
#include "ui/controls/soundvolumeclass.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/shellhooks.h"
#include "ui/shell/sounds.h"
#include "ui/shell/thevellomarw.h"
#include "ui/tableeditor/tableeditorinstall.h"
#include "ui/windows/promptowner.h"
#include "ui/windows/qtpromptbackend.h"
#include "ui/windows/windowslayer.h"
#include "ui/windows/zazizirudidedu.h"
#include "updates/migration.h"
#include "updates/selfupdate.h"
#include "updates/updateplatform.h"
#include "updates/updatesite.h"
#include "updates/updatesmodule.h"
#include "updates/versiondatabases.h"
#include "updates/widgets/updateswidgets.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPrintDialog>
#include <QUrl>

namespace AppHooks {

namespace {

// The file manager's own "show this item" call; without a file manager on
// the session bus, the folder that holds the item is opened.
bool revealInFileManager(const QString &path)
{
    QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                           QStringLiteral("org.freedesktop.FileManager1"), QDBusConnection::sessionBus());
    if (manager.isValid()) {
        const QDBusMessage reply = manager.call(QStringLiteral("ShowItems"),
                                                QStringList{QUrl::fromLocalFile(path).toString()}, QString());
        if (reply.type() != QDBusMessage::ErrorMessage)
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// Scripts reach the prompt window, the sounds and the drawing helpers above them.
void installScriptHooks()
{
    ScriptsModule::PromptHooks prompts;
    prompts.make = MakePrompterDescription;
    prompts.elementName = PrompterElementName;
    prompts.show = ShowPrompterDescription;
    ScriptsModule::SetPromptHooks(std::move(prompts));

    ScriptsModule::ShellHooks shell;
    shell.playSound = [](const QString &name) { Sounds::PlaySounds(name, Sounds::Volume_Outgoing()); };
    shell.sendText = [](const QString &text, const QStringList &recipients) {
        // No names: the session's list of everyone, which is empty and means everyone.
        VariantListPtr to = Communications::Everyone(false, false);
        for (const QString &name : recipients)
            to->Append(name); // as split, blanks around a name kept
        auto message = std::make_shared<MessageClass>();
        message->CreateAs_SendText(Variants::VariantToStyledText(Variant(text)), to, true);
        Communications::SendMessage(message, true, nullptr, true);
    };
    shell.drawEditableObject = [](const QString &label, const QString &title, Color color, int width, int height) {
        return GlobalGraphics::DrawEditableObject(label, title, color, width, height, false);
    };
    shell.drawHighlightedText = ScriptEditorInstall::DrawHighlightedText;
    shell.editInDocumentWindow = ScriptEditorInstall::OpenDocument;
    shell.editInDialogWindow = ScriptEditorInstall::OpenDialog;
    ScriptsModule::SetShellHooks(std::move(shell));
}

// Script files open in the script editor; Customize > Script Editor makes,
// edits and runs scripts.
void installScriptEditor()
{
    FileTypeModule::SetWindowOpener(FileTypeModule::DataWindow::ScriptDocument, ScriptEditorInstall::OpenFile);
    ShellHooks::Documents &documents = ShellHooks::Get().documents;
    documents.NewGeneralScript = ScriptEditorInstall::NewGeneralScript;
    documents.EditScript = ScriptEditorInstall::OpenFile;
    documents.RunScript = ScriptEditorInstall::RunScriptFile;
}

// What the shell asks of the network session.
void installNetworkServices()
{
    AppServices::Network &network = AppServices::Get().network;
    network.HasConnection = [] { return Communications::HasConnection(); };
    network.IsServer = [] { return Communications::IsServer(); };
    network.ServerIsDedicated = [] { return Communications::Current().ServerIsDedicated(); };
    network.Sender = [] { return Communications::Sender(); };
    network.Disconnect = [] { Communications::Disconnect(); };
    network.DisconnectAtQuit = [] { Communications::DisconnectAtQuit(); };
    network.RequestSound = [](const QString &sender, const QString &name) {
        Communications::Current().RequestSound(sender, name);
    };
    network.AskAboutSound = [](const QString &sender, const QString &name, const std::function<void()> &ask) {
        Communications::Current().AskAboutSound(sender, name, ask);
    };
}

// What the preferences window's OK asks of an open chat window.
void installPreferencesChat()
{
    PreferencesW::ChatWindowHooks chat;
    chat.isOpen = [] { return ChatW::IfOpen() != nullptr; };
    chat.clearEntryField = [] {
        if (ChatW *window = ChatW::IfOpen())
            window->ClearAndSetEditFieldStyledText();
    };
    chat.showVolume = [](double volume) {
        if (ChatW *window = ChatW::IfOpen())
            window->SoundVolumeClass1->ChangeVolume(volume, false);
    };
    PreferencesW::ChatWindow() = std::move(chat);
}

// The chat windows, the connection dialogs and the file transfers: what the
// Connect menu opens and what the session asks of the windows.
void installChat()
{
    ChatInstall::InstallSessionWindows(Communications::Current());
    installPreferencesChat();
    AppServices::Windows &windows = AppServices::Get().windows;
    // A window already open comes in front with the keys; a new one is made
    // active as the window system maps it, and asked once more here that
    // activation would wait for the map and take the keys back from a
    // window the user went to meanwhile.
    windows.ShowChat = [] {
        const bool open = ChatW::IfOpen() && ChatW::IfOpen()->isVisible();
        ChatW *chat = ChatW::ChatW_();
        open ? chat->showInFront() : chat->raise();
    };
    windows.ShowChatConsole = [] {
        const bool open = ChatConsoleW::IfOpen() && ChatConsoleW::IfOpen()->isVisible();
        ChatConsoleW *console = ChatConsoleW::ChatConsoleW_();
        open ? console->showInFront() : console->raise();
    };
    AppServices::Network &network = AppServices::Get().network;
    network.SetupConnection = [] { Communications::Current().SetupConnection(); };
    network.SetupConnection_Cloud = [] {
        auto *dialog = new CloudConnectDialog(&Communications::Current(), PromptOwner::Of(nullptr));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->Start();
        dialog->show();
    };
    network.SendFile = [](const FolderItemPtr &file, bool selectedOnly) {
        VariantListPtr to = Communications::Everyone(false, false);
        if (selectedOnly) {
            ChatW *chat = ChatW::IfOpen();
            const std::optional<VariantListPtr> selected = chat ? chat->GetParticipantsList(true) : std::nullopt;
            if (!selected)
                return;
            to = *selected;
        }
        Communications::Current().SendFileInfoMessage(file, to, QStringLiteral("PlainFile"));
    };
}

// Edit > Undo and Redo follow every edit of the focused editor field; the
// whole menu refresh would cost milliseconds a keystroke.
void refreshEditorUndoItems()
{
    const CodeEditField *field = CodeEditField::CurrentFocusedField();
    if (!field)
        return;
    if (QAction *undo = MenuBarItems::EditUndo())
        undo->setEnabled(field->CanUndo());
    if (QAction *redo = MenuBarItems::EditRedo())
        redo->setEnabled(field->CanRedo());
}

// The updater: the start-up migration, the installer, the version check and
// the oracle's beta request; it quits and asks installer mode of the shell.
void installUpdater(App &app)
{
    Updates::RegisterClassTags();
    Updates::Platform platform;
    platform.isInstaller = [&app] { return app.isInstaller(); };
    platform.quit = [&app] { app.RequestQuit(); };
    Updates::setPlatform(std::move(platform));
    AppServices::Updater &updater = AppServices::Get().updater;
    updater.DoUpdates = [] { Updates::DoUpdates(); };
    updater.Version_Do_Installation = [] { Updates::Version_Do_Installation(); };
    updater.Version_CheckAppVersion_Get = [](int caller) { Updates::Version_CheckAppVersion_Get(caller); };
    updater.SetCheckForBeta = [] { Updates::setCheckForBeta(true); };
}

} // namespace

void InstallHooks(App &app)
{
    Tables::RegisterClasses();
    Loot::installHooks();
    AppServices::Get().windows.AddLoot = [&app] { app._LootAddLoot_Action(); };
    Storage::installHooks();
    // Before any dice set is read, so that the scripts in its file become script objects.
    Scripting::installHooks();
    installScriptHooks();
    installScriptEditor();
    WindowsLayer::Install();
    ControlRoutes::Install();
    TableEditorInstall::Install();
    // Long table cells are edited in a field over the code editor's.
    CellCodeField::Install();
    DiceSetSetup::Install();
    // Forced rolls and the re-delivery of held messages go through the network session.
    Communications::InstallDiceHooks();
    installNetworkServices();
    installUpdater(app);
    FileNames_PathsModule::setQuitRequestHook([&app](int) { app.RequestQuit(); });
    Prompts::setBeepHook([] { QApplication::beep(); });
    Declares_Module::SetRevealer(revealInFileManager);
    app.SetPageSetupDialog(PageSetup::ShowDialog);
    MenuDispatch::SetApplicationHandler(&app);
    UndoManager::setMenuRefreshHook(refreshEditorUndoItems);

    Sounds::NetworkHooks sounds;
    sounds.ownSender = [] {
        const auto &sender = AppServices::Get().network.Sender;
        return sender ? sender() : QString();
    };
    sounds.serverIsDedicated = [] {
        const auto &dedicated = AppServices::Get().network.ServerIsDedicated;
        return dedicated && dedicated();
    };
    sounds.requestSound = [](const QString &sender, const QString &name) {
        if (const auto &request = AppServices::Get().network.RequestSound)
            request(sender, name);
    };
    sounds.askInTurn = [](const QString &sender, const QString &name, const std::function<void()> &ask) {
        if (const auto &inTurn = AppServices::Get().network.AskAboutSound)
            inTurn(sender, name, ask);
        else
            ask();
    };
    Sounds::SetNetworkHooks(sounds);

    theVellomarW::SetBetaCheckHook([] {
        const AppServices::Updater &updater = AppServices::Get().updater;
        if (updater.SetCheckForBeta)
            updater.SetCheckForBeta();
        if (updater.Version_CheckAppVersion_Get)
            updater.Version_CheckAppVersion_Get(2);
    });
}

// Note documents: their class tag, file openers, File > New Note and printing.
static void installNotes()
{
    Notes::installHooks();
    AppServices::Get().windows.NewNote = [] { Notes::NewNoteWindow(); };
    NotePrinting::Dialogs dialogs;
    dialogs.pageSetup = PageSetup::ShowDialog;
    dialogs.print = [](QPrinter &printer) {
        QPrintDialog dialog(&printer);
        return dialog.exec() == QDialog::Accepted;
    };
    NotePrinting::SetDialogs(std::move(dialogs));
}

void InstallWindows()
{
    RollerInstall::InstallHooks();
    RollerSending::Hooks sending = RollerSending::Current();
    sending.showMessage = [](QTextEdit *field, const MessageClassPtr &message, QWidget *window) {
        Communications::AddTextMessageToEditField(field, message, window);
    };
    RollerSending::SetHooks(std::move(sending));
    installChat();
    DiceRollerW::TableEditorOpener() = TableEditorInstall::OpenFile;
    installNotes();
    UpdatesWidgets::Install();
    AppServices::Get().windows.ShowDiceRoller = [] { DiceRollerW::DiceRollerW_()->showInFront(); };
    AppServices::Get().windows.ShowPreferences = [] { PreferencesW::PreferencesW_()->showInFront(); };
}

void InstallDiceHooks()
{
    DiceTerms::Install();
}

void InstallUserPrompts()
{
    Prompts::setBackend(std::make_shared<FileTypes::DialogFilterBackend>(std::make_shared<QtPromptBackend>()));
}

void InstallProgram(App &app)
{
    InstallHooks(app);
    InstallWindows();
    // Tests answer from a script; the running program asks the user.
    InstallUserPrompts();
}

} // namespace AppHooks
