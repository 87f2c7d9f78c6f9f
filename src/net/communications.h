#pragma once
// The network session of one copy of the program: no session, hosting
// (others join it) or joined. The session routes every message through the
// host, keeps the participants the host announced, verifies joiners, pings
// them, moves files on a second connection and feeds the cloud relay.
//
// The state lives in a Session object; the module functions act on the
// current one. The program has one; a test process may hold several, each
// made current while its sockets' events run.
#include "model/variantlistclass.h"
#include "net/messageclass.h"
#include "net/netconnection.h"
#include "net/netwindows.h"
#include "net/participantclass.h"
#include "net/peerquestions.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class EasyClientSocketClass;
class ServerSocketClass;
class FileClientSocketClass;
class FileServerSocketClass;
class CloudModuleClass;

namespace Communications {

// Verdicts on a joiner.
constexpr qint32 kVerifyAccepted = 0;
constexpr qint32 kVerifyNameTaken = 1;
constexpr qint32 kVerifyNameBlank = 2;
constexpr qint32 kVerifyWrongVersion = 3;

// Limits of what a peer may send.
constexpr qint64 kMaxChatFrame = 4 * 1024 * 1024;
constexpr qint64 kMaxFileBytes = 20 * 1024 * 1024;
constexpr qint64 kMaxFileMessage = 28 * 1024 * 1024;
constexpr qint32 kMaxMissedPings = 10;
// What a connection to the host may take: time to finish joining (a
// verified chat connection, a paired file connection), time for the rest of
// a begun message once nothing of it is left to read, connections that have
// not joined yet beside the joined ones (the oldest goes first), and the
// packets handled per turn of the event loop and per second.
constexpr double kJoinTimeoutSeconds = 30;
constexpr double kMessageTimeoutSeconds = 60;
constexpr int kMaxUnjoinedConnections = 64;
constexpr int kPacketsPerTurn = 64;
constexpr int kPacketsPerSecond = 1000;

// What the user of a join that got no answer in time reads.
QString ConnectionTimedOutText();

class Session : public QObject
{
public:
    Session();
    ~Session() override;

    // --- State (13.101) ----------------------------------------------------
    std::unique_ptr<ServerSocketClass> server;
    std::unique_ptr<EasyClientSocketClass> client;
    std::unique_ptr<FileServerSocketClass> fileServer;
    std::unique_ptr<FileClientSocketClass> fileClient;
    std::unique_ptr<CloudModuleClass> cloud;
    QList<ParticipantPtr> participants;
    ParticipantPtr participantMe;
    QList<SuperChatReceiver *> windows;
    qint32 connectionType = 0;
    qint32 ServerType = 0;
    bool gDisconnectShown = false;
    SessionWindows ui;
    // What other participants ask of this copy's user, one question at a time.
    PeerQuestions questions{this};

    // The connection dialog's steps without a window: the own participant,
    // listening, joining. Listen gives False when the port cannot be bound
    // (the error has been reported). A chat port of 0 is the "ChatPort"
    // preference's; files use the next port.
    ParticipantPtr CreateOwnParticipant(const QString &name, const QString &screenName);
    bool Listen(quint16 chatPort, int maxConnections, bool dedicated);
    void Join(const QString &host, quint16 chatPort);

    void SetupConnection();
    bool StartServer(quint16 chatPort, int maxConnections, quint16 filePort, bool dedicated);
    void ClientConnected(bool success);
    // How a session ends: this copy's user leaves (or hosts no more), or,
    // on a joined copy, the host ended the session, dropped this copy, or
    // the connection to it was lost, or its join had no answer in time.
    // The windows say which.
    enum class Ending { Own, HostEnded, Dropped, Lost, TimedOut };
    void Disconnect(Ending why = Ending::Own);
    // How the last session ended, and how many have ended: what waits on
    // the user's answer tells by them whether its session ended meanwhile.
    Ending lastEnding = Ending::Own;
    quint64 sessionsEnded = 0;
    bool HasConnection() const { return connectionType != 0; }
    bool IsServer() const { return connectionType == 1; }
    bool ServerIsDedicated() const { return ServerType == 1; }
    void CommunicationsStatusChanged();

    // --- Routing (13.102) --------------------------------------------------
    // False when the message was not handed on: no session, an internal
    // type, too big to send.
    bool SendMessage(const MessageClassPtr &message, bool deliverLocally, EasyClientSocketClass *origin, bool toCloud);
    void ReceiveMessage(const MessageClassPtr &message, EasyClientSocketClass *socket);
    void SendMessageToWindows(const MessageClassPtr &message);
    void RegisterWindow(SuperChatReceiver *window);
    void UnregisterWindow(SuperChatReceiver *window);
    QString Sender() const;
    VariantListPtr Everyone(bool withParticipants, bool includeMe) const;
    bool IsMe(const ParticipantPtr &participant) const;
    bool IsMe(const QString &name) const;
    static bool TargetsContainParticipant(const VariantListPtr &targets, const ParticipantPtr &participant);
    static bool IsTargetIn(const ParticipantPtr &participant, const VariantListPtr &targets);
    // A message read from one of the host's chat connections: checked
    // against that connection's participant, then routed.
    void HostReceived(const MessageClassPtr &message, EasyClientSocketClass *socket);
    // Whether name is the host's participant in the host's list.
    bool IsHostName(const QString &name) const;
    // A message read from the chat connection to the host.
    void ClientReceived(const MessageClassPtr &message, EasyClientSocketClass *socket);

    // --- Participants (13.103) ---------------------------------------------
    ParticipantPtr GetParticipant(const QString &name) const;
    void RefreshParticipants();
    void LoadWindowsParticipantLists();
    void UpdateCurrentParticipant();
    qint32 VerifyNewParticipant(const ParticipantPtr &participant) const;
    void ParticipantVerifiedReceived(const MessageClassPtr &message);
    bool IsGM() const;
    qint32 NumGMs() const;
    static QString VerifyFailureText(qint32 code);

    // --- Pings (13.104) and errors (13.105) ---------------------------------
    void PingConnections();
    bool Error(qint32 code, EasyClientSocketClass *socket);
    static QString ErrorText(qint32 code);

    // --- Files (13.121) ----------------------------------------------------
    void SendFileInfoMessage(const FolderItemPtr &file, const VariantListPtr &recipients, const QString &fileType);
    // False when it was not sent (the user was told why, where it is the user's concern).
    bool SendFileMessage(const FolderItemPtr &file, const VariantListPtr &recipients, const QString &fileType,
                         const VariantListPtr &extraInfo);
    void ReturnRequestedFile(const MessageClassPtr &message);
    void ReceiveMessageFile(const MessageClassPtr &message, FileClientSocketClass *socket);
    bool ErrorFile(qint32 code, FileClientSocketClass *socket);
    void SetMatchingFileSocketParticipant(EasyClientSocketClass *chatSocket, const ParticipantPtr &participant);
    FileClientSocketClass *GetMatchingFileSocket(EasyClientSocketClass *chatSocket);
    // On the host: a ping on an unpaired file connection. It pairs the
    // connection only when it answers a question the host asked that
    // participant (see askForFileProof), once per question.
    void FileProofAnswered(FileClientSocketClass *file, const MessageClass &ping);
    // On the host, when a file connection came or went: each joined copy
    // from whose address an unpaired one came is asked for a ping answer,
    // which names its current file connection. A copy asked a moment ago
    // and silent since is asked again once that moment has passed, not for
    // each of a flood of connections from its address.
    void AskForMissingFileProofs(bool paused = true);
    // On the host: whether holder owes a file someone asked of it, and, for
    // a file message from holder, whether it answers such a request (its one
    // recipient asked holder for that file), which it then settles. The
    // requests are kept with the participants' chat connections, not with a
    // file connection, so a file asked for before the holder's file
    // connection came again is still let in on the new one; they end when
    // either participant leaves.
    bool OwesFile(const QString &holder) const;
    // On the host: whom holder owes the files asked of it: the host's own
    // user, others.
    struct Owed {
        bool me = false;
        bool others = false;
    };
    Owed FilesOwedBy(const QString &holder) const;
    bool SettleExpectedFile(const QString &holder, const MessageClass &file);
    // Asks the sender of a roll for a sound this copy lacks (the sound
    // player calls it); the sound is stored and played when it comes.
    void RequestSound(const QString &holder, const QString &soundName);
    // The question whether to fetch that sound, asked in its turn among the
    // others' questions; ask asks it and acts on the answer.
    void AskAboutSound(const QString &holder, const QString &soundName, const std::function<void()> &ask);
    // Whether this copy asked for a file that has not come yet.
    bool AwaitsFiles() const { return !mPendingRequests.isEmpty(); }
    // A file socket's connection ended or was stopped: its transfer windows
    // close and, on a joined copy, the requests they showed end with them
    // (the connection that was to carry their files is gone). When it was
    // lost, not stopped by the user, the user is told of each such file.
    void FileTransfersCancelled(FileClientSocketClass *socket, bool lost = false);
    // A file this copy was to send was stopped before it went out whole:
    // its asker is told that it will not come.
    void FileSendingStopped(const MessageClass &file);
    // On the host: its user stopped the files coming to it over a joined
    // copy's file connection; they leave its window, and neither this
    // connection nor the copy's next one brings them to be stored.
    void ReceivingStopped(FileClientSocketClass *socket);
    // Where received files were stored, newest last (for the windows and tests).
    QStringList receivedFiles;

    // --- Forced rolls (13.140) ----------------------------------------------
    void DoForcedRoll(const MessageClassPtr &message);
    // A request whose missing variable the user has just given: acted on
    // anew while its forcer is still in the session, else dropped, and the
    // user is told why nothing was rolled.
    void RedeliverForcedRoll(const MessageClassPtr &message);
    // A request whose variable was given after the dice set it was asked
    // for had been deleted: nothing was added or rolled, and the user is
    // told so (the forcer, as for any roll not made, is not).
    void ForcedRollSetGone(const MessageClassPtr &message, const QString &setName);

    // Chat connections of the host whose participant matches name.
    QList<EasyClientSocketClass *> ConnectionsOf(const QString &name) const;

private:
    // The prompt for a forced roll's missing variable; it returns at once.
    void askForVariable(const MessageClassPtr &message, const QString &name, const QString &setName);
    // The prompts open for forced rolls, by forcer: each lives as long as its
    // token, which its window holds. A forcer keeps a bounded number open.
    struct VariablePrompt {
        QString forcer;
        std::weak_ptr<vl_DataNotifier> token;
    };
    std::vector<VariablePrompt> mVariablePrompts;
    QSet<QString> mToldTooManyPrompts; // forcers told that their bound was reached
    // False when the forcer has too many open (the user was told once).
    bool mayPromptFor(const QString &forcer);
    // A Disconnect on a joined copy: True when it ended this copy's session.
    bool joinedCopyLeaves(const MessageClassPtr &message);
    void handleTypedMessage(const MessageClassPtr &message, EasyClientSocketClass *socket, qint32 type);
    void applyParticipantList(const MessageClassPtr &message);
    void hostVerify(const MessageClassPtr &message, EasyClientSocketClass *socket);
    void hostGMStatusChange(const MessageClassPtr &message);
    void acceptFileOffer(const MessageClassPtr &message, EasyClientSocketClass *socket);
    // The offer's question, in its turn; session: sessionsEnded when it came.
    // via: it came through a chat connection, from.
    void askAboutOffer(const MessageClassPtr &message, const QPointer<EasyClientSocketClass> &from, bool via,
                       quint64 session);
    void offerAccepted(const MessageClassPtr &message, const QPointer<EasyClientSocketClass> &from);
    void writeToConnections(const MessageClassPtr &message, EasyClientSocketClass *origin);
    // On the host: records what a request asks of each holder; False when
    // it was refused (its requester waits for too many files, and is told).
    bool expectFileFrom(const MessageClass &request);
    // On the host: drops the requests made by or of a participant who left;
    // a requester still here is told that the file will not come.
    void forgetLeaversRequests();
    // A notice that a request of this copy ended without its file (the
    // host's, or the host's own user's): the request it names, if open,
    // ends with its window entry, and the user is shown the notice.
    void requestEnded(const QString &notice);
    // Tells the asker of a file that it will not come (a notice its copy
    // shows), through the host.
    void tellAsker(const QString &asker, const QString &notice);
    // On the host: whether a notice from a joined holder's chat connection
    // ends a request open of that holder for the one it names, which it
    // then drops.
    bool holderEndsRequest(const MessageClass &notice, EasyClientSocketClass *holder);
    // On the host: the verified chat connection of the named participant.
    EasyClientSocketClass *joinedConnectionOf(const QString &name) const;
    // On the host: asks a joined copy for a ping answer, which it writes on
    // its chat connection and on its file connection. The question's sender
    // is a fresh token that only that copy's chat connection carries; the
    // answer is addressed to it, so no one else can answer for the copy.
    void askForFileProof(EasyClientSocketClass *chatSocket);
    // On the host: whether a ping from a joined copy's chat connection
    // answers one of its questions (it then goes no further).
    bool answersFileProof(const MessageClass &ping, EasyClientSocketClass *chatSocket) const;
    void pairFileConnection(FileClientSocketClass *file, EasyClientSocketClass *chatSocket);
    // On the host: the file connection paired with a chat connection's
    // participant from its address; none when there is none.
    FileClientSocketClass *pairedFileConnection(EasyClientSocketClass *chatSocket) const;
    // On the host: closes the file connections paired with a participant
    // who left, so that none carries files in its name or to a newcomer of it.
    void dropFileConnectionsOf(const QString &name);
    // The line the windows show for this copy's end of the session.
    void showEnding(const MessageClassPtr &leaving, Ending why);
    bool sendOnClient(const MessageClassPtr &message);
    void tooBigToSend(const MessageClassPtr &message);
    void storeReceivedFile(const MessageClassPtr &message);

    struct Offer {
        QString path;
        VariantListPtr recipients;
    };
    QList<Offer> mOffers;            // plain files this copy offered
    // Offered files whose loss (or growth past the limit) its user was told of.
    QSet<QString> mReportedOffers;
    // Whether the user is yet to be told of the offered file at path.
    bool firstReportOf(const QString &path);
    // A file this copy asked for: of whom, what (a path, or a sound's plain
    // name, as asked), the plain name it comes under, the offer its
    // receiving window shows (none for a sound) and the file connection
    // whose window that is.
    struct PendingRequest {
        QString holder;
        QString wanted;
        QString name;
        MessageClassPtr offer;
        QPointer<NetConnection> socket;
        quint64 connection = 0;
        bool stopped = false; // the host's user stopped it: dropped when it comes
        // What the asker reads when the connection that was to bring it ends.
        QString LostNotice() const;
    };
    QList<PendingRequest> mPendingRequests;
    // A joined copy's requests that ended with their file connection (its
    // user stopped them, or was told it was lost), holder and wanted: the
    // host, which still expects them, may tell of their end later.
    QList<std::pair<QString, QString>> mEndedRequests;
    // Records a request this copy sent; socket is the file connection whose
    // receiving window shows it, if any.
    void askFor(const QString &holder, const QString &wanted, const QString &name, const MessageClassPtr &offer,
                FileClientSocketClass *socket);
    // Drops an open request and its entry in its receiving window.
    void dropPendingRequest(qsizetype index);
    // On the host: files asked of a holder and not yet passed on.
    struct ExpectedFile {
        QPointer<NetConnection> holder;    // its chat connection
        QString holderName;                // as the request named it
        QPointer<NetConnection> requester; // none for the host's own user
        bool requesterIsMe = false;
        QString wanted; // a path, or a sound's plain name
        QString type;
    };
    QList<ExpectedFile> mExpectedFiles;
    // On the host: the questions asked for file proofs, newest last.
    struct FileProofQuestion {
        QPointer<NetConnection> chat;
        QString token;
        QPointer<NetConnection> answeredBy;
        bool answered = false;
        double askedAt = 0; // program clock, microseconds
    };
    std::vector<FileProofQuestion> mFileProofQuestions;
    bool mFileProofsDeferred = false;
    // A joined copy's wait for the host's verdict on its join, from when it
    // asked (program clock, microseconds).
    void checkJoinWait();
    QTimer mJoinWatch;
    double mJoinAskedAt = 0;
    friend class FileClientSocketClass;
};

// The session the module functions act on; one is made on first use.
Session &Current();
// Makes a session current while the scope lives.
class SessionScope
{
public:
    explicit SessionScope(Session *session);
    ~SessionScope();
    SessionScope(const SessionScope &) = delete;
    SessionScope &operator=(const SessionScope &) = delete;

private:
    Session *mPrevious;
};

// --- The module functions, on the current session ------------------------
QString Sender();
VariantListPtr Everyone(bool withParticipants, bool includeMe);
bool HasConnection();
bool IsServer();
bool IsGM();
bool SendMessage(const MessageClassPtr &message, bool deliverLocally, EasyClientSocketClass *origin, bool toCloud);
void ReceiveMessage(const MessageClassPtr &message, EasyClientSocketClass *socket);
void Disconnect();
// The program quits: its session ends as Disconnect ends it, and what that
// wrote goes out before the program is gone.
void DisconnectAtQuit();

// Installs the session's side of the dice engine's hooks (forced-roll
// requests, messages handed back after a missing variable was added).
void InstallDiceHooks();

} // namespace Communications
