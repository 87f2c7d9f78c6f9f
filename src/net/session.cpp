// The session's state: start of hosting, completion of a join, the end of a
// session, and the current session behind the module functions.
#include "net/communications.h"

#include "core/globalhelpers.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "core/timers.h"
#include "net/chatsockets.h"
#include "net/cloudmodule.h"
#include "net/endingnotices.h"
#include "net/filesockets.h"
#include "net/pingtimer.h"
#include "platform/clock.h"

namespace Communications {

namespace {
Session *gCurrent = nullptr;
// The program's own session lives until the process ends; it is never
// destroyed after the event loop and the timers are gone.
Session *gDefault = nullptr;
const Color kGrey(136, 136, 136);
// How often a joined copy looks whether the host's verdict is overdue.
constexpr int kJoinWatchMs = 250;
} // namespace

Session &Current()
{
    if (gCurrent)
        return *gCurrent;
    if (!gDefault)
        gDefault = new Session();
    return *gDefault;
}

SessionScope::SessionScope(Session *session) : mPrevious(gCurrent)
{
    gCurrent = session;
}

SessionScope::~SessionScope()
{
    gCurrent = mPrevious;
}

Session::Session()
{
    NetClassTags::Register();
    CloudModule::InstallRoute();
    client = std::make_unique<EasyClientSocketClass>(this);
    server = std::make_unique<ServerSocketClass>(this);
    fileServer = std::make_unique<FileServerSocketClass>(this);
    fileClient = std::make_unique<FileClientSocketClass>(this);
    cloud = std::make_unique<CloudModuleClass>(this);
    connect(&mJoinWatch, &QTimer::timeout, this, [this] {
        SessionScope scope(this);
        checkJoinWait();
    });
}

Session::~Session()
{
    windows.clear();
    ui = SessionWindows();
    {
        SessionScope scope(this);
        ServerPingTimer::RemoveFor(this);
        server->StopListening();
        fileServer->StopListening();
        client->Close();
        fileClient->Close();
    }
    if (gCurrent == this)
        gCurrent = nullptr;
}

ParticipantPtr Session::CreateOwnParticipant(const QString &name, const QString &screenName)
{
    participantMe = std::make_shared<ParticipantClass>(QString());
    if (!name.isEmpty())
        participantMe->SetName(name);
    if (!screenName.isEmpty())
        participantMe->setMScreenName(screenName);
    return participantMe;
}

namespace {
// The chat port to use: the one given, else the "ChatPort" preference.
quint16 chatPortOr(quint16 given)
{
    if (given != 0)
        return given;
    const qint32 preferred = PreferenceKeys::ChatPort.value();
    return preferred > 0 && preferred < 65535 ? quint16(preferred) : quint16(2000);
}
} // namespace

bool Session::Listen(quint16 chatPort, int maxConnections, bool dedicated)
{
    if (!participantMe)
        CreateOwnParticipant(QString(), QString());
    chatPort = chatPortOr(chatPort);
    return StartServer(chatPort, maxConnections, quint16(chatPort + 1), dedicated);
}

void Session::Join(const QString &host, quint16 chatPort)
{
    if (!participantMe)
        CreateOwnParticipant(QString(), QString());
    chatPort = chatPortOr(chatPort);
    fileClient->Connect(host, quint16(chatPort + 1));
    client->Connect(host, chatPort);
}

void Session::SetupConnection()
{
    if ((ui.connectionDialogOpen && ui.connectionDialogOpen()) || connectionType == 1 || connectionType == 2)
        return;
    if (ui.openConnectionDialog)
        ui.openConnectionDialog();
}

bool Session::StartServer(quint16 chatPort, int maxConnections, quint16 filePort, bool dedicated)
{
    gDisconnectShown = false;
    ServerType = dedicated ? 1 : 0;
    if (participantMe)
        participantMe->setMConnectionType(dedicated ? QStringLiteral("Dedicated") : QStringLiteral("Normal"));
    if (!server->Listen(chatPort, maxConnections)) {
        Error(server->LastErrorCode(), nullptr);
        return false;
    }
    if (!fileServer->Listen(filePort, maxConnections)) {
        Error(fileServer->LastErrorCode(), nullptr);
        return false;
    }
    if (participantMe)
        participantMe->setMIP(server->LocalAddress());
    connectionType = 1;
    RefreshParticipants();
    auto notice = std::make_shared<MessageClass>();
    notice->CreateAs_InternalTextMessage(QStringLiteral("Server has started listening (") + server->LocalAddress()
                                             + QStringLiteral(":") + QString::number(server->Port())
                                             + QStringLiteral(")"),
                                         kGrey, 2);
    ReceiveMessage(notice, nullptr);
    CommunicationsStatusChanged();
    if (!Timers::gTimer())
        Timers::Initialize();
    Timers::AddTimer(QStringLiteral("ServerPing"), std::make_shared<ServerPingTimer>(this));
    return true;
}

void Session::ClientConnected(bool success)
{
    gDisconnectShown = false;
    if (!success)
        return;
    connectionType = 2;
    if (participantMe)
        participantMe->setMConnectionType(QStringLiteral("Client"));
    auto verify = std::make_shared<MessageClass>();
    verify->CreateAs_VerifyParticipantInfo();
    SendMessage(verify, false, nullptr, true);
    mJoinAskedAt = Clock::microseconds();
    mJoinWatch.start(kJoinWatchMs);
    CommunicationsStatusChanged();
    if (ui.clientConnected)
        ui.clientConnected();
}

QString ConnectionTimedOutText()
{
    return QStringLiteral("Connection timed out.  Please check your settings and try again.");
}

void Session::checkJoinWait()
{
    if (connectionType != 2 || !participantMe || !participantMe->NeedsVerified()) {
        mJoinWatch.stop();
        return;
    }
    // A listener that took the connection and never answers leaves the
    // copy with no host: it waits as long as a host waits for a joiner.
    if (Clock::microseconds() - mJoinAskedAt < kJoinTimeoutSeconds * 1e6)
        return;
    mJoinWatch.stop();
    // Not the user's leaving: the windows say that the join timed out.
    Disconnect(Ending::TimedOut);
}

void Session::Disconnect(Ending why)
{
    ServerPingTimer::RemoveFor(this);
    if (connectionType != 0) {
        auto leaving = std::make_shared<MessageClass>();
        leaving->CreateAs_Disconnect(participantMe);
        if (server->IsListening() || client->IsConnected()) {
            SendMessage(leaving, true, nullptr, true);
            // The host's echo will not come back to a copy that leaves.
            if (connectionType == 2)
                showEnding(leaving, why);
        } else {
            showEnding(leaving, why);
        }
    }
    // A joined copy whose session ends under it (the host ended it, dropped
    // it or was lost) is told of each file it still waited for, and how the
    // session ended; a user who leaves knows.
    QStringList unreceived;
    if (connectionType == 2 && why != Ending::Own)
        for (const PendingRequest &request : std::as_const(mPendingRequests))
            unreceived.append(EndedBeforeReceivedText(why, ParticipantClass::WithoutPrefix(request.holder),
                                                      request.wanted));
    if (connectionType != 0) {
        lastEnding = why;
        ++sessionsEnded;
    }
    ServerType = 0;
    server->StopListening();
    client->Close();
    fileServer->StopListening();
    fileClient->DropWaitingFiles(why);
    fileClient->Close();
    connectionType = 0;
    participants.clear();
    mPendingRequests.clear();
    mEndedRequests.clear();
    mExpectedFiles.clear();
    mFileProofQuestions.clear();
    questions.Clear();
    LoadWindowsParticipantLists();
    CommunicationsStatusChanged();
    cloud->Disconnect();
    for (const QString &notice : std::as_const(unreceived))
        Prompts::MsgBox_vl(notice);
}

void Session::showEnding(const MessageClassPtr &leaving, Ending why)
{
    // A joined copy whose session the host ended, or lost, reads that, not
    // the line of a user who left on purpose.
    QString text;
    if (connectionType == 2 && why == Ending::HostEnded)
        text = QStringLiteral("The host ended the session.");
    else if (connectionType == 2 && why == Ending::Dropped)
        text = QStringLiteral("The host closed your connection to the session.");
    else if (connectionType == 2 && why == Ending::Lost)
        text = QStringLiteral("The connection to the host was lost.");
    else if (connectionType == 2 && why == Ending::TimedOut)
        text = ConnectionTimedOutText();
    if (text.isEmpty()) {
        SendMessageToWindows(leaving);
        return;
    }
    auto notice = std::make_shared<MessageClass>();
    notice->CreateAs_InternalTextMessage(text, kGrey, 2);
    SendMessageToWindows(notice);
    // An end the user did not choose is told where the user reads it; a
    // join that timed out also where the user asked to join.
    if (why == Ending::TimedOut || !ui.endingShown || !ui.endingShown())
        Prompts::MsgBox_vl(text);
}

void Session::CommunicationsStatusChanged()
{
    if (ui.updateInterfaceElements)
        ui.updateInterfaceElements();
}

QString Sender()
{
    // A message built where no session exists names no sender.
    const Session *session = gCurrent ? gCurrent : gDefault;
    return session ? session->Sender() : QString();
}
VariantListPtr Everyone(bool withParticipants, bool includeMe) { return Current().Everyone(withParticipants, includeMe); }
bool HasConnection() { return Current().HasConnection(); }
bool IsServer() { return Current().IsServer(); }
bool IsGM() { return Current().IsGM(); }

bool SendMessage(const MessageClassPtr &message, bool deliverLocally, EasyClientSocketClass *origin, bool toCloud)
{
    return Current().SendMessage(message, deliverLocally, origin, toCloud);
}

void ReceiveMessage(const MessageClassPtr &message, EasyClientSocketClass *socket)
{
    Current().ReceiveMessage(message, socket);
}

void Disconnect() { Current().Disconnect(); }

void DisconnectAtQuit()
{
    Current().Disconnect();
    // A second at most: the others' copies read the session's end, not a
    // lost connection, unless one of them reads nothing at all.
    NetFinishClosing(1000);
}

} // namespace Communications
