// The host's pings to its participants and the reporting of socket errors.
#include "net/communications.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "core/timers.h"
#include "net/chatsockets.h"
#include "net/cloudmodule.h"
#include "net/filesockets.h"
#include "net/pingtimer.h"

namespace Communications {

// Each round raises a participant's count as it sends the ping, and a ping coming back sets it to
// 0. One whose count stands at kMaxMissedPings is still pinged and goes to kMaxMissedPings + 1;
// the next round finds it above the limit and drops it. So it takes kMaxMissedPings + 1 unanswered
// pings in a row, starting from 0.
void Session::PingConnections()
{
    // The session no longer hosts, so its ping timer ends itself here. CloudTimer is removed only
    // when the cloud is not connected either.
    if (connectionType != 1) {
        ServerPingTimer::RemoveFor(this);
        if (!cloud->Connected())
            Timers::RemoveTimer_ByName(QStringLiteral("CloudTimer"));
        return;
    }
    bool dropped = false;
    // A copy of the list, so that changes to participants made by the calls below cannot upset the
    // indexes.
    const QList<ParticipantPtr> walk = participants;
    for (qsizetype i = walk.size() - 1; i >= 0; --i) {
        const ParticipantPtr participant = walk.at(i);
        // IsMe() is also true for a null entry, so the lines below have a participant to work on.
        if (IsMe(participant))
            continue;
        if (participant->mMissedPings() <= kMaxMissedPings) {
            auto ping = std::make_shared<MessageClass>();
            ping->CreateAs_Ping(participant->GetName(false), true);
            participant->setMMissedPings(participant->mMissedPings() + 1);
            SendMessage(ping, false, nullptr, true);
            continue;
        }
        // Silent for too long: announced once, and its connections closed.
        auto gone = std::make_shared<MessageClass>();
        // Sent before the connections are forgotten, while the silent copy can still be written
        // to. A joined copy that reads its own name in it ends its session as Dropped, in
        // joinedCopyLeaves().
        gone->CreateAs_Disconnect(participant);
        SendMessage(gone, false, nullptr, true);
        const QString name = participant->GetName(false);
        for (EasyClientSocketClass *connection : ConnectionsOf(name))
            server->Forget(connection);
        dropFileConnectionsOf(name);
        dropped = true;
    }
    // One refresh serves however many were dropped. The connection type is looked at again because
    // the session may have stopped hosting during the walk.
    if (dropped && connectionType == 1)
        RefreshParticipants();
}

// Gives a title, an empty line and an explanation; an unlisted code such as 200 reads "Unknown
// Error", then "Error Code #200". 101 and 104 give one sentence without a title. 102 has no case
// of its own, as Error() and ErrorFile() do not ask for its text.
QString Session::ErrorText(qint32 code)
{
    QString title;
    QString explanation;
    switch (code) {
    case 100:
        title = QStringLiteral("Open Driver Error");
        explanation = QStringLiteral("There was an error opening and initializing the drivers. It may mean that either "
                                     "Open Transport (on the Macintosh), or WinSock (on Windows) is not installed, or "
                                     "the version is too early.");
        break;
    case 101:
    case 104:
        return QStringLiteral("This error code is no longer used.");
    case 103:
        title = QStringLiteral("Name Resolution Error");
        explanation = QStringLiteral("VERoze was unable to resolve the address that was specified. A prime example of "
                                     "this would be a mistyped IP address, or a domain name of an unknown or "
                                     "unreachable host.");
        break;
    case 105:
        title = QStringLiteral("Address In Use Error");
        explanation = QStringLiteral("The address is currently in use. This error will occur if you attempt to bind "
                                     "to a port that you have already bound to. An example of this would be setting up "
                                     "two listening sockets to try to listen on the same port.");
        break;
    case 106:
        title = QStringLiteral("Invalid State Eror");
        explanation = QStringLiteral("This is an invalid state error, which means that the socket is not in the proper "
                                     "state to be doing a certain operation. An example of this is calling the Write "
                                     "method before the socket is actually connected.");
        break;
    case 107:
        title = QStringLiteral("Invalid Port Error");
        explanation = QStringLiteral(
            "This error means that the port you specified is invalid. This could mean that you entered a port number "
            "less than 0, or greater than 65,535. It could also mean that you do not have enough privileges to bind to "
            "that port. This happens under Mac OS X and Linux if you are not running as root and try to bind to a port "
            "below 1024. You can only bind to ports less than 1024 if you have root privileges. A normal 'Admin' user "
            "does not have root privileges.");
        break;
    case 108:
        title = QStringLiteral("Out Of Memory Error");
        explanation = QStringLiteral("This error indicates that your application has run out of memory.");
        break;
    default:
        title = QStringLiteral("Unknown Error");
        explanation = QStringLiteral("Error Code #") + QString::number(code);
    }
    return title + QStringLiteral("\n\n") + explanation;
}

// Decides how far a failed chat connection reaches. On the host, a joiner's connection costs only
// that joiner. Elsewhere a code other than 102 ends the session with a message, and 102 ends a
// joined copy's session as Lost. The result is false on every path.
bool Session::Error(qint32 code, EasyClientSocketClass *socket)
{
    // One joined copy's connection failing is that copy leaving, whatever
    // the code: it never ends the host's session.
    const bool hostConnection = socket && connectionType == 1 && socket != client.get();
    if (code != 102 && !hostConnection) {
        // The connection dialog hears of the error first, then the session is ended, and only then
        // does the user get the message.
        if (ui.connectionDialogOpen && ui.connectionDialogOpen() && ui.connectionDialogSocketError)
            ui.connectionDialogSocketError(code);
        const QString text = ErrorText(code);
        Disconnect();
        if (text.isEmpty())
            GlobalModule::xERROR(QStringLiteral("Error message is blank in Communications.Error()"));
        else
            Prompts::MsgBox_vl(text);
        return false;
    }
    if (ui.connectionDialogOpen && ui.connectionDialogOpen() && ui.connectionDialogSocketError && !hostConnection) {
        // Worked out before the dialog is told, since its handler could change the connection
        // state. It holds only for this copy's own client connection while it has not yet become a
        // joined copy.
        const bool joining = socket == client.get() && connectionType != 2;
        ui.connectionDialogSocketError(code);
        // The join the dialog waits for could not be made: said at once,
        // before the dialog's time-out would have said it.
        if (joining)
            Prompts::MsgBox_vl(socket->LastErrorWasRefusal()
                                   ? QStringLiteral("Connection refused.  Please check your settings and try again.")
                                   : QStringLiteral("Connection failed.  Please check your settings and try again."));
    }
    if (connectionType == 1) {
        ParticipantPtr leaving;
        if (socket) {
            // Only a verified connection has someone to announce. HostReceived() clears verified
            // when it passes on a Disconnect that names no one, so the later closing of that
            // connection announces nothing more.
            leaving = socket->verified ? socket->participant : nullptr;
            if (leaving)
                dropFileConnectionsOf(leaving->GetName(false));
            // The participant was taken from the socket beforehand; the socket is not used again
            // after this.
            server->Forget(socket);
        }
        // A connection that never joined was never announced.
        if (leaving || !socket)
            RefreshParticipants();
        if (leaving) {
            // Given to this copy's own ReceiveMessage() and not to SendMessage(), so this
            // Disconnect reaches the host's windows but is not written to the connections.
            auto gone = std::make_shared<MessageClass>();
            gone->CreateAs_Disconnect(leaving);
            ReceiveMessage(gone, nullptr);
        }
    } else if (connectionType == 2) {
        Disconnect(Ending::Lost);
    }
    return false;
}

// Only logs, and never calls Disconnect(): losing a file connection leaves the chat session
// running.
bool Session::ErrorFile(qint32 code, FileClientSocketClass *socket)
{
    Q_UNUSED(socket);
    // A file connection that ends (closed by either side, refused while a
    // joined copy connects again, lost) is no fault: what it carried is told
    // to the user where it matters.
    if (code != 102)
        GlobalModule::xERROR_LogOnly(QStringLiteral("File connection error: ") + ErrorText(code));
    return false;
}

} // namespace Communications
