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

// One sending and one receiving window per file socket.
struct SocketWindows {
    QPointer<FileTransferW> sending;
    QPointer<FileTransferW> receiving;
};
QHash<FileClientSocketClass *, SocketWindows> &windowsOf()
{
    static QHash<FileClientSocketClass *, SocketWindows> table;
    return table;
}

QPointer<FileTransferW> &slot(FileClientSocketClass *socket, bool receiving)
{
    SocketWindows &w = windowsOf()[socket];
    return receiving ? w.receiving : w.sending;
}

// The socket's window of that direction, made when it has none (or only a cleared one).
FileTransferW *windowFor(FileClientSocketClass *socket, bool receiving)
{
    QPointer<FileTransferW> &w = slot(socket, receiving);
    if (!w || w->IsCleared())
        w = new FileTransferW(receiving ? FileTransferW::Kind::Receiving : FileTransferW::Kind::Sending,
                              [socket] { socket->CancelDownload(); });
    return w;
}

FileTransferW *openWindow(FileClientSocketClass *socket, bool receiving)
{
    const QPointer<FileTransferW> &w = slot(socket, receiving);
    return w && !w->IsCleared() ? w.data() : nullptr;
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
    ui.fileDone = [](FileClientSocketClass *socket, bool receiving) {
        if (FileTransferW *w = openWindow(socket, receiving))
            w->GotoNext();
    };
    ui.fileTransfersCancelled = [](FileClientSocketClass *socket) {
        for (bool receiving : {false, true})
            if (FileTransferW *w = openWindow(socket, receiving))
                w->Clear();
        windowsOf().remove(socket);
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
