/*
 * Carries chat packets as frames over TCP at both ends of a session. A connection takes a socket
 * handed to its constructor or opens one in Connect; either way attach sets its limits and wires
 * its signals to the session. Outgoing text is encoded into a frame and leaves through WriteFrame,
 * and a group send builds its frame once for its targets. Sockets still flushing when closed go on
 * a shared list, which NetFinishClosing works through against one deadline.
 */
#include "net/chatsockets.h"

#include "core/globalmodule.h"
#include "net/communications.h"
#include "net/latin1.h"
#include "net/messageclass.h"

#include <QDeadlineTimer>
#include <QList>
#include <algorithm>
#include <utility>

// Several Qt errors share a code, so the code alone can't tell a refusal from a lost connection;
// onError records that separately. Unlisted errors become 1000 plus Qt's number:
// UnknownSocketError, which is -1, gives 999.
qint32 NetSocketErrorCode(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return 102;
    case QAbstractSocket::HostNotFoundError:
        return 103;
    case QAbstractSocket::AddressInUseError:
        return 105;
    case QAbstractSocket::UnsupportedSocketOperationError:
    case QAbstractSocket::OperationError:
        return 106;
    case QAbstractSocket::SocketAccessError:
        return 107;
    case QAbstractSocket::SocketResourceError:
        return 108;
    default:
        return 1000 + int(error);
    }
}

namespace {
// The sockets closing once what was written to them has gone out.
QList<QPointer<QTcpSocket>> &closingSockets()
{
    // The list doesn't own its sockets: an entry turns null when its socket is deleted.
    static QList<QPointer<QTcpSocket>> sockets;
    return sockets;
}
} // namespace

void NetCloseGracefully(QTcpSocket *socket, QObject *owner)
{
    // Comes first so that signals raised by the abort or the close below can't call back into the
    // owner.
    socket->disconnect(owner);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // What the system takes now goes out even if no event loop runs again.
    socket->flush();
    // Connected before disconnectFromHost, which can emit disconnected at once when nothing is
    // left to write.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // Still closing here means that bytes are waiting to go out; a socket that has already
    // finished needs no entry.
    if (socket->state() == QAbstractSocket::ClosingState) {
        closingSockets().removeAll(nullptr);
        closingSockets().append(socket);
    }
}

void NetFinishClosing(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QList<QPointer<QTcpSocket>> sockets = std::exchange(closingSockets(), {});
    // The sockets share the deadline: with 2000 ms, a first socket that takes 1500 leaves 500 for
    // the rest. A failed wait moves on to the next socket.
    for (const QPointer<QTcpSocket> &socket : sockets)
        while (socket && socket->state() == QAbstractSocket::ClosingState && socket->bytesToWrite() > 0
               && !deadline.hasExpired())
            if (!socket->waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
                break;
}

namespace {
constexpr qint64 kChatReadBuffer = 1024 * 1024;
} // namespace

EasyClientSocketClass::EasyClientSocketClass(Communications::Session *session, QTcpSocket *socket)
    : mSession(session), mReader(Communications::kMaxChatFrame)
{
    if (socket)
        attach(socket);
}

EasyClientSocketClass::~EasyClientSocketClass()
{
    Close();
}

void EasyClientSocketClass::attach(QTcpSocket *socket)
{
    adoptSocket(socket);
    mSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Qt reads no further ahead than this while packets wait, so a fast
    // peer is slowed by the connection itself.
    mSocket->setReadBufferSize(kChatReadBuffer);
    // A partial frame left from an earlier connection would put the new stream out of step, so
    // reading starts afresh.
    mReader = ChatFrames::FrameReader(Communications::kMaxChatFrame);
    mPackets.clear();
    mErrorReported = false;
    connect(mSocket, &QTcpSocket::readyRead, this, &EasyClientSocketClass::onReadyRead);
    connect(mSocket, &QTcpSocket::errorOccurred, this, &EasyClientSocketClass::onError);
    connect(mSocket, &QTcpSocket::connected, this, [this] {
        Communications::SessionScope scope(mSession);
        mSession->ClientConnected(true);
    });
}

void EasyClientSocketClass::Connect(const QString &host, quint16 port)
{
    Close();
    mPort = port;
    participant.reset();
    verified = false;
    // The signals are wired before connecting starts, so an early error or success is not missed.
    attach(new QTcpSocket());
    mSocket->connectToHost(host, port);
}

void EasyClientSocketClass::Close()
{
    closeSocket();
    mPackets.clear();
}

void EasyClientSocketClass::SendMessage(qint32 command, const QByteArray &latin1Xml)
{
    WriteFrame(ChatFrames::EncodeFrame(command, ChatFrames::EncodePacket(latin1Xml)));
}

void EasyClientSocketClass::WriteFrame(const QByteArray &frame)
{
    if (IsConnected())
        mSocket->write(frame);
}

void EasyClientSocketClass::onError(QAbstractSocket::SocketError error)
{
    // Only the first error of a connection reaches the session; attach clears the flag for the
    // next one.
    if (mErrorReported)
        return;
    mErrorReported = true;
    mLastError = NetSocketErrorCode(error);
    mRefused = error == QAbstractSocket::ConnectionRefusedError;
    Communications::SessionScope scope(mSession);
    mSession->Error(mLastError, this);
}

void ServerSocketClass::SendGroupMessage(MessageClass &message)
{
    SendTo(ActiveConnections(), message);
}

void ServerSocketClass::SendTo(const std::vector<EasyClientSocketClass *> &targets, MessageClass &message)
{
    if (targets.empty())
        return;
    // The text may take 4194304 - 64 = 4194240 at most, which leaves room for encoding; the
    // finished frame is measured again below.
    const std::optional<QString> xml = message.CreateXMLWithin(Communications::kMaxChatFrame - 64);
    if (!xml)
        return; // the sender was told when it was routed
    const QByteArray frame = ChatFrames::EncodeFrame(0, ChatFrames::EncodePacket(NetLatin1::Encode(*xml)));
    if (frame.size() > Communications::kMaxChatFrame)
        return;
    for (EasyClientSocketClass *connection : targets)
        connection->WriteFrame(frame);
}

void ServerSocketClass::connectionAccepted(EasyClientSocketClass *)
{
    Communications::SessionScope scope(mSession);
    mSession->ClientConnected(false);
}
