#include "ui/chat/chatinstall.h"

#include "dice/eval/rolltextcheck.h"
#include "net/communications.h"
#include "net/filesockets.h"
#include "ui/chat/chatconsolew.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/chat/filetransferw.h"
#include "ui/shell/sounds.h"
#include "ui/windows/afterdialogs.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/promptcascade.h"
#include "ui/windows/promptowner.h"

#include <QHash>
#include <QPointer>
#include <memory>
#include <utility>

namespace ChatInstall {

namespace {

// One sending and one receiving window per connection of a file socket,
// by the connection's number: a socket made where an ended one was, or a
// joined copy's socket on its next connection, starts without windows.
struct SocketWindows {
    QPointer<FileTransferW> sending;
    QPointer<FileTransferW> receiving;
};
QHash<quint64, SocketWindows> &windowsOf()
{
    static QHash<quint64, SocketWindows> table;
    return table;
}

QPointer<FileTransferW> &slot(FileClientSocketClass *socket, bool receiving)
{
    SocketWindows &w = windowsOf()[socket->ConnectionId()];
    return receiving ? w.receiving : w.sending;
}

FileTransferW *openWindow(FileClientSocketClass *socket, bool receiving)
{
    const SocketWindows windows = windowsOf().value(socket->ConnectionId());
    FileTransferW *w = receiving ? windows.receiving : windows.sending;
    return w && !w->IsCleared() ? w : nullptr;
}

// Stop acts on the connection the window stands for now (a sending window
// goes on to the next connection with its waiting files), and on nothing
// once that has ended: neither a socket that is gone nor a later connection.
// A receiving window stops what comes to this copy's user, not what the
// host passes on over the same connection; the host's sending window stops
// the file it shows and the host's own, not another player's passed on.
std::function<void()> stopFor(FileClientSocketClass *socket, bool receiving,
                              const std::shared_ptr<QPointer<FileTransferW>> &window)
{
    return [socket = QPointer<FileClientSocketClass>(socket), receiving, window] {
        if (!socket || !*window || openWindow(socket, receiving) != window->data())
            return;
        if (receiving)
            socket->StopReceiving();
        else
            socket->StopSending();
    };
}

// The socket's window of that direction, made when it has none (or only a cleared one).
FileTransferW *windowFor(FileClientSocketClass *socket, bool receiving)
{
    QPointer<FileTransferW> &w = slot(socket, receiving);
    if (!w || w->IsCleared()) {
        auto made = std::make_shared<QPointer<FileTransferW>>();
        w = new FileTransferW(receiving ? FileTransferW::Kind::Receiving : FileTransferW::Kind::Sending,
                              stopFor(socket, receiving, made));
        *made = w;
    }
    return w;
}

void installFileWindows(SessionWindows &ui)
{
    ui.fileSendQueued = [](FileClientSocketClass *socket, const MessageClassPtr &message) {
        windowFor(socket, false)->SetupSend(message);
    };
    ui.fileReceiveQueued = [](FileClientSocketClass *socket, const MessageClassPtr &offer) {
        windowFor(socket, true)->SetupReceive(offer);
    };
    ui.fileProgress = [](FileClientSocketClass *socket, qint64 done, qint64 total, bool receiving) {
        if (FileTransferW *w = openWindow(socket, receiving))
            w->UpdateProgress(done, total, receiving);
    };
    ui.fileSendWaiting = [](FileClientSocketClass *socket) {
        if (FileTransferW *w = openWindow(socket, false))
            w->ShowWaiting();
    };
    ui.fileDone = [](FileClientSocketClass *socket, bool receiving) {
        // A received file leaves its window by its offer (fileReceiveEnded).
        if (receiving)
            return;
        if (FileTransferW *w = openWindow(socket, false))
            w->GotoNext();
    };
    ui.fileReceiveEnded = [](FileClientSocketClass *socket, const MessageClassPtr &offer) {
        if (FileTransferW *w = openWindow(socket, true))
            w->Remove(offer);
    };
    ui.fileSendEnded = [](FileClientSocketClass *socket, const MessageClassPtr &file) {
        if (FileTransferW *w = openWindow(socket, false))
            w->Remove(file);
    };
    ui.fileSendCarried = [](FileClientSocketClass *socket, quint64 next) {
        const QPointer<FileTransferW> carried = std::exchange(slot(socket, false), nullptr);
        if (carried && !carried->IsCleared())
            windowsOf()[next].sending = carried;
    };
    ui.fileTransfersCancelled = [](FileClientSocketClass *socket) {
        for (bool receiving : {false, true})
            if (FileTransferW *w = openWindow(socket, receiving))
                w->Clear();
        windowsOf().remove(socket->ConnectionId());
    };
}

} // namespace

void InstallSessionWindows(Communications::Session &session)
{
    SessionWindows &ui = session.ui;
    ui.chatWindowOpen = [] { return ChatW::IfOpen() != nullptr; };
    ui.endingShown = [] { return ChatW::IfOpen() != nullptr || ChatConsoleW::IfOpen() != nullptr; };
    ui.openChatWindow = [] { ChatW::ChatW_Unasked(); };
    ui.selectedParticipants = []() -> std::optional<VariantListPtr> {
        if (ChatW *chat = ChatW::IfOpen())
            return chat->GetParticipantsList(true);
        return std::nullopt;
    };
    ui.connectionDialogOpen = [] { return ConnectionW::IfOpen() != nullptr; };
    ui.openConnectionDialog = [] {
        // Its window is one that stays: a window that closes on its own (the
        // splash on its timer, a transfer window whose file came) would take
        // the dialog along while the user types in it.
        // Not one that waits, hidden, for a dialog to close.
        QWidget *parent = ChatW::IfOpen();
        ConnectionW::Open(parent && parent->isVisible() ? parent : PromptOwner::Of(nullptr));
    };
    ui.clientFailedVerify = [](qint32 code, const QString &text) {
        if (ConnectionW *dialog = ConnectionW::IfOpen())
            dialog->ClientFailedVerify(code, text);
    };
    ui.connectionDialogSocketError = [](qint32 code) {
        if (ConnectionW *dialog = ConnectionW::IfOpen())
            dialog->SocketError(code);
    };
    ui.clientConnected = [] {
        if (ConnectionW *dialog = ConnectionW::IfOpen())
            dialog->ClientConnected();
    };
    ui.playSound = [](const QString &name) { Sounds::PlaySounds(name, Sounds::Volume_Incoming()); };
    ui.askVariable = [](const QString &message, const QString &prompt,
                        const DataNotifierPtr &token) -> std::function<void(const QString &)> {
        // Not a modal wait: the network goes on, and each request that lacks
        // a value has a prompt of its own. It comes unasked, so what the user
        // types elsewhere meanwhile stays there.
        auto labels = std::make_shared<VariantListClass>();
        labels->Append(prompt);
        auto values = std::make_shared<VariantListClass>();
        values->Append(QString());
        MultiPrompter *prompter
            = MultiPrompter::ShowNew(labels, values, token, message, MultiPrompter::Opening::Unasked);
        // Several waiting stand in a cascade, so that the user sees that others wait.
        PromptCascade::Arrange(prompter);
        prompter->Check = [](const VariantListPtr &answers) {
            return RollTextCheck::VariableValueRefusal(answers && answers->Count() > 0
                                                           ? answers->ListData.at(0).toString()
                                                           : QString());
        };
        return [prompter = QPointer<MultiPrompter>(prompter)](const QString &text) {
            if (prompter)
                prompter->SetPromptText(0, text);
        };
    };
    installFileWindows(ui);
    // A question another participant causes waits behind any dialog the user has open.
    session.questions.mayAsk = [] { return !AfterDialogs::DialogOpen(); };
}

} // namespace ChatInstall
