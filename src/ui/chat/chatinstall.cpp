#include "ui/chat/chatinstall.h"

#include "core/promptbackend.h"
#include "core/prompts.h"
#include "net/communications.h"
#include "net/filesockets.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/chat/filetransferw.h"
#include "ui/shell/sounds.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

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

// Stop cancels the connection the window was made for, and nothing once
// that has ended: neither a socket that is gone nor the next connection.
std::function<void()> stopFor(FileClientSocketClass *socket)
{
    return [socket = QPointer<FileClientSocketClass>(socket), id = socket->ConnectionId()] {
        if (socket && socket->ConnectionId() == id)
            socket->CancelDownload();
    };
}

// The socket's window of that direction, made when it has none (or only a cleared one).
FileTransferW *windowFor(FileClientSocketClass *socket, bool receiving)
{
    QPointer<FileTransferW> &w = slot(socket, receiving);
    if (!w || w->IsCleared())
        w = new FileTransferW(receiving ? FileTransferW::Kind::Receiving : FileTransferW::Kind::Sending,
                              stopFor(socket));
    return w;
}

FileTransferW *openWindow(FileClientSocketClass *socket, bool receiving)
{
    const SocketWindows windows = windowsOf().value(socket->ConnectionId());
    FileTransferW *w = receiving ? windows.receiving : windows.sending;
    return w && !w->IsCleared() ? w : nullptr;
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
    ui.openChatWindow = [] { ChatW::ChatW_(); };
    ui.selectedParticipants = []() -> std::optional<VariantListPtr> {
        if (ChatW *chat = ChatW::IfOpen())
            return chat->GetParticipantsList(true);
        return std::nullopt;
    };
    ui.connectionDialogOpen = [] { return ConnectionW::IfOpen() != nullptr; };
    ui.openConnectionDialog = [] {
        QWidget *parent = ChatW::IfOpen();
        ConnectionW::Open(parent ? parent : QApplication::activeWindow());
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
    ui.askVariable = [](const QString &message, const QString &prompt) -> std::optional<QString> {
        PromptBackend::TextPrompt request;
        request.parent = QApplication::activeWindow();
        request.label = message + QStringLiteral("\n") + prompt;
        const PromptBackend::TextAnswer answer = Prompts::backend().showTextPrompt(request);
        if (answer.ButtonPressed != QStringLiteral("Okay"))
            return std::nullopt;
        return answer.theText;
    };
    installFileWindows(ui);
}

} // namespace ChatInstall
