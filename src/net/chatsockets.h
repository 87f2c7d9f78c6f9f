#pragma once
// The chat channel's sockets: one framed connection per joined copy on the
// host (handed out by the listening socket) and one to the host on a joined
// copy. Each belongs to a session, which it makes current while it hands on
// what it read.
#include "net/chatframes.h"
#include "net/listeningserver.h"
#include "net/netconnection.h"
#include "net/participantclass.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <deque>
#include <memory>
#include <vector>

namespace Communications {
class Session;
}
class MessageClass;

class EasyClientSocketClass : public NetConnection
{
public:
    EasyClientSocketClass(Communications::Session *session, QTcpSocket *socket = nullptr);
    ~EasyClientSocketClass() override;

    // Writes the packet of a Latin-1 XML text as one frame; nothing when
    // the socket is not connected.
    void SendMessage(qint32 command, const QByteArray &latin1Xml);
    // Writes a finished frame (the host writes one frame to many connections).
    void WriteFrame(const QByteArray &frame);
    void Connect(const QString &host, quint16 port);
    void Close();
    quint16 Port() const { return mPort; }
    qint32 LastErrorCode() const { return mLastError; }
    // Whether the last error was the far end refusing the connection (code
    // 102 stands for every way a connection ends).
    bool LastErrorWasRefusal() const { return mRefused; }

    // On the host: the participant at the far end, and whether the host
    // has accepted it. On a joined copy: the last participant announced.
    ParticipantPtr participant;
    bool verified = false;

    bool Settled() const override { return verified; }
    bool AwaitingRest() const override;
    void TimeOut(const QString &why) override;

private:
    enum class Fill { Ready, Empty, Closed };
    void attach(QTcpSocket *socket);
    void onReadyRead();
    // Handles the packets read so far a slice at a time, reading more as
    // they run out; what is left waits for the next turn of the event loop.
    void processIncoming();
    Fill fillPackets(QTcpSocket *socket);
    void handlePacket(const QString &xml);
    // How many packets this connection may still have handled in the
    // current second (the host's connections only).
    int rateBudget();
    void continueLater(int delayMs);
    void dropAsLost(const QString &why);
    void onError(QAbstractSocket::SocketError error);

    Communications::Session *mSession;
    ChatFrames::FrameReader mReader;
    std::deque<QString> mPackets; // read, not yet handled
    double mRateWindowStart = -1;
    int mRateCount = 0;
    bool mContinuationQueued = false;
    quint16 mPort = 0;
    qint32 mLastError = 0;
    bool mRefused = false;
    bool mErrorReported = false;
};

class ServerSocketClass : public ListeningServer<EasyClientSocketClass>
{
public:
    explicit ServerSocketClass(Communications::Session *session) : ListeningServer(session) {}

    // Writes the message to every active connection, serialised once.
    void SendGroupMessage(MessageClass &message);
    // Writes a frame to the given connections only.
    void SendTo(const std::vector<EasyClientSocketClass *> &targets, MessageClass &message);

private:
    void connectionAccepted(EasyClientSocketClass *connection) override;
};

// Closes a socket after what was written to it has gone out, then frees it;
// owner stops hearing from it at once.
void NetCloseGracefully(QTcpSocket *socket, QObject *owner);
// Writes out, waiting at most timeoutMs in all, what the sockets closing
// still hold, for a program that will run no event loop again.
void NetFinishClosing(int timeoutMs);

// The framework's socket error codes for Qt's.
qint32 NetSocketErrorCode(QAbstractSocket::SocketError error);
