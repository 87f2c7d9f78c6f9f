// The files this copy asked for and has not received: each ends when it
// comes, when the host says it will not come (its holder left, or too many
// were open), when a joined copy's file connection that was to carry it
// ends, or with the session; its receiving window's entry ends with it.
#include "net/communications.h"

#include "core/prompts.h"
#include "net/filesockets.h"
#include "net/requestnotices.h"

namespace Communications {

void Session::askFor(const QString &holder, const QString &wanted, const QString &name, const MessageClassPtr &offer,
                     FileClientSocketClass *socket)
{
    mPendingRequests.append({holder, wanted, name, offer, socket, socket ? socket->ConnectionId() : 0});
}

QString Session::PendingRequest::LostNotice() const
{
    return FileConnectionLostText(ParticipantClass::WithoutPrefix(holder), wanted);
}

void Session::dropPendingRequest(qsizetype index)
{
    const PendingRequest request = mPendingRequests.takeAt(index);
    // A window of a connection that ended has closed already.
    auto *socket = static_cast<FileClientSocketClass *>(request.socket.data());
    if (request.offer && socket && socket->ConnectionId() == request.connection && ui.fileReceiveEnded)
        ui.fileReceiveEnded(socket, request.offer);
}

void Session::requestEnded(const QString &notice)
{
    // The newest request it names: a refusal answers the latest one asked.
    bool stopped = false;
    bool found = false;
    for (qsizetype i = mPendingRequests.size() - 1; i >= 0; --i) {
        const PendingRequest &request = mPendingRequests.at(i);
        if (notice == TooManyRequestsText(request.wanted) || EndsRequestOf(notice, request.holder, request.wanted)) {
            // The user who stopped it was done with it then.
            stopped = request.stopped;
            found = true;
            dropPendingRequest(i);
            break;
        }
    }
    // A user who stopped the file, or was told that its connection was
    // lost, knows that it will not come.
    for (qsizetype i = 0; !found && i < mEndedRequests.size(); ++i) {
        const auto &[holder, wanted] = mEndedRequests.at(i);
        if (EndsRequestOf(notice, holder, wanted)) {
            mEndedRequests.removeAt(i);
            found = stopped = true;
        }
    }
    if (!stopped)
        Prompts::MsgBox_vl(notice);
}

void Session::FileTransfersCancelled(FileClientSocketClass *socket, bool lost)
{
    if (ui.fileTransfersCancelled)
        ui.fileTransfersCancelled(socket);
    // The host keeps a holder's requests across its file connections; a
    // joined copy's one connection carried every file it asked for.
    if (IsServer())
        return;
    const quint64 connection = socket->ConnectionId();
    QStringList notices;
    mPendingRequests.removeIf([&](const PendingRequest &request) {
        const bool ended = request.socket.data() == socket && request.connection == connection;
        if (ended && lost)
            notices.append(request.LostNotice());
        if (ended) {
            if (mEndedRequests.size() >= kMaxOpenRequests)
                mEndedRequests.removeFirst();
            mEndedRequests.append({request.holder, request.wanted});
        }
        return ended;
    });
    // The window ended without the files: a user who did not stop them is told.
    for (const QString &notice : std::as_const(notices))
        Prompts::MsgBox_vl(notice);
}

void Session::ReceivingStopped(FileClientSocketClass *socket)
{
    // A joined copy sends again, whole, what its connection was carrying
    // when the host cut it (the host still expects it, so that the copy
    // sends it once and is done): the host's user who stopped the files
    // asked of it does not get them stored.
    if (!IsServer())
        return;
    for (PendingRequest &request : mPendingRequests) {
        if (request.socket.data() != socket || request.stopped)
            continue;
        request.stopped = true;
        if (request.offer && request.connection == socket->ConnectionId() && ui.fileReceiveEnded)
            ui.fileReceiveEnded(socket, request.offer);
    }
}

} // namespace Communications
