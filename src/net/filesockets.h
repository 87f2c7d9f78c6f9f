#pragma once
// The file port's sockets: on a joined copy one connection to the host, on
// the host one per joined copy, paired with that copy's chat connection by
// address and by a ping that answers the host's question to that copy.
// File messages and file pings travel on them (see filestream.h); the host
// passes a file message on to the file socket of its one recipient.
#include "net/communications.h"
#include "net/filehead.h"
#include "net/filestream.h"
#include "net/listeningserver.h"
#include "net/netconnection.h"
#include "net/messageclass.h"
#include "net/participantclass.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <optional>
#include <vector>

namespace Communications {
class Session;
}

class FileClientSocketClass : public NetConnection
{
public:
    FileClientSocketClass(Communications::Session *session, QTcpSocket *socket = nullptr);
    ~FileClientSocketClass() override;

    // Writes a file message (type 10) or a ping (type 15).
    void SendMessage(const MessageClassPtr &message);
    // An accepted offer: the transfer window of receiving shows it.
    void SetupReceive(const MessageClassPtr &offer);
    // Stops both directions; a joined copy connects again at once.
    void CancelDownload();
    // Stop on the sending window. On the host, while other players' files
    // passed on to this copy wait behind the file the window shows, that
    // file and the host's own files stop and the others go on (the window
    // goes on to the next file itself); otherwise as CancelDownload.
    void StopSending();
    // Stop on the receiving window. On the host, while the connection also
    // carries files for others (the holder owes them, or one of them is
    // coming) or files passed on to its copy, only the host's own files
    // stop, each dropped when it comes; otherwise as CancelDownload.
    void StopReceiving();
    // The file message under way: the bytes of it so far (0 between messages).
    qint64 IncomingBytes() const { return mReader.Received(); }
    void Connect(const QString &host, quint16 port);
    void Close();
    // The session ends: files that waited for a joined copy's next file
    // connection are not sent, and the user is told so and why.
    void DropWaitingFiles(Communications::Session::Ending why);

    // On the host, a copy of the participant at the far end once paired.
    ParticipantPtr participant;
    // On the host: the name the far end's last ping gave while unpaired. It
    // proves nothing; once another connection proved itself that user's,
    // one that claimed the name is closed.
    QString announcedName;

    // The connection the socket carries now, or will carry next once one
    // ended: a number never given twice in this process, so that what
    // belongs to an ended connection (its transfer windows) cannot reach
    // the next one, on this socket or on one made at the same address.
    quint64 ConnectionId() const { return mConnectionId; }

    bool Settled() const override { return participant != nullptr; }
    bool Heard() const override { return mHeard; }
    bool AwaitingRest() const override;
    void TimeOut(const QString &why) override;
    // Files written and not yet sent completely, oldest first.
    std::deque<MessageClassPtr> SendNextFileInfos;

private:
    void attach(QTcpSocket *socket);
    void onReadyRead();
    void onBytesWritten(qint64 bytes);
    void onError(QAbstractSocket::SocketError error);
    // The connection ended: what was queued on it is dropped, its transfer
    // windows end, and the socket moves on to the next connection's number.
    // lost: it broke or the far end closed it, not stopped here; carried:
    // the files of its sending window wait for the next connection.
    void endTransfers(bool lost = false, bool carried = false);
    // Files stopped before they went out whole: each one's asker is told.
    void tellStopped(const std::vector<MessageClassPtr> &files);
    // Takes a file out of what is to be sent, when none of it was written;
    // false when it has begun.
    bool dropUnbegun(const MessageClassPtr &file);
    bool isQuiet(const MessageClassPtr &file) const;
    void handleItem(FileStream::Reader::Item &item);
    // A fault of what the far end sent: logged on the host, shown on a joined copy.
    void report(const QString &fault);
    // A ping on one of the host's unpaired connections may answer its
    // question to a joined copy (Session::FileProofAnswered).
    void takeProofAnswer(const QByteArray &latin1Xml);
    // Whether a file message may arrive now: on the host, while the
    // connection's copy owes a file someone asked of it; on a joined copy,
    // once it asked.
    bool fileAwaited() const;
    // On the host, before pairing: whether a file may arrive to be held
    // until the pairing comes (a joined copy writes what it owes as soon as
    // its new connection is up, before the host's question reaches it).
    bool mayHoldFiles() const;
    // The connection was paired: what it held is taken as if it came now.
    void releaseHeld();
    // A joined copy's new connection: a ping that names this copy, said at
    // once, so that the host keeps the connection while silent ones crowd it.
    void sayHello();
    void reportProgress();
    // Whether the file message under way is for this copy's user; on the
    // host, no while that is not known.
    bool incomingIsOwn();
    // Writes queued messages while little is waiting to be sent, a file's
    // content encoded a piece at a time.
    void pump();
    struct Outgoing;
    void enqueue(const MessageClassPtr &message, Outgoing &&out, qint64 signedSize, bool announce);
    // A joined copy between file connections: a file waits for the next one,
    // its "Sending" window showing it; the next connection takes it.
    bool reconnects() const;
    // SendMessage; shown: a file that waits stands in the sending window already.
    void send(const MessageClassPtr &message, bool shown);
    // shown: the file stands in the sending window already.
    void waitForConnection(const MessageClassPtr &message, Outgoing &&out, qint64 size, bool shown = false);
    void showWaiting();
    void sendWaiting();

    Communications::Session *mSession;
    FileStream::Reader mReader;
    QString mHost;
    quint16 mPort = 0;
    bool ignoreNextError = false;
    quint64 mConnectionId = 0;
    qint64 mBytesQueued = 0;   // bytes of file messages written and not yet sent
    qint64 totalBytesSent = 0; // of the oldest of SendNextFileInfos
    std::deque<qint64> mSendSizes;
    struct Outgoing {
        MessageClassPtr file; // none for a ping
        QByteArray before;
        QByteArray passedOn; // the text of a file the host passes on, as it came
        QByteArray content; // written as Base64 text
        qsizetype contentAt = -1; // -1 until before is written
        QByteArray after;
    };
    std::deque<Outgoing> mOutgoing;
    // Files stopped on their way while others' files wait behind them: the
    // rest of each goes out, shown nowhere (its asker was told it stopped,
    // and does not store it), as a file cannot be cut out of the stream.
    std::vector<MessageClassPtr> mQuietSends;
    struct Waiting {
        MessageClassPtr message;
        Outgoing out;
        qint64 size = 0;
        quint64 shownOn = 0; // the connection number its window was opened for
    };
    std::deque<Waiting> mWaiting;
    // On the host, before pairing: files from a joined copy's address.
    std::deque<FileStream::Reader::Item> mHeld;
    qint64 mHeldBytes = 0;
    bool mHeard = false;
    // What incomingIsOwn found of which file message (Reader::FilesBegun).
    quint64 mHeadOf = 0;
    std::optional<bool> mHeadOwn;
    std::optional<FileHead::Scanner> mHead; // while that is not known
    // A joined copy's next attempt to connect after an error.
    QTimer mReconnect;
};

class FileServerSocketClass : public ListeningServer<FileClientSocketClass>
{
public:
    explicit FileServerSocketClass(Communications::Session *session) : ListeningServer(session) {}

    // Writes a file message to the file socket of its recipient (or of
    // everyone but its sender when it names none).
    void SendGroupMessage(const MessageClassPtr &message);
    // Drops a connection that closed or was closed; a joined copy whose
    // file connection it was comes again with a new one, to be paired.
    void Lost(FileClientSocketClass *connection);

private:
    void connectionAccepted(FileClientSocketClass *connection) override;
};
