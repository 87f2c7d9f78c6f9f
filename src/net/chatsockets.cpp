#include "net/chatsockets.h"

#include "core/globalmodule.h"
#include "net/communications.h"
#include "net/latin1.h"
#include "net/messageclass.h"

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

void NetCloseGracefully(QTcpSocket *socket, QObject *owner)
{
    socket->disconnect(owner);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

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
    mReader = ChatFrames::FrameReader(Communications::kMaxChatFrame);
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
    attach(new QTcpSocket());
    mSocket->connectToHost(host, port);
}

void EasyClientSocketClass::Close()
{
    closeSocket();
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

void EasyClientSocketClass::onReadyRead()
{
    if (!mSocket)
        return;
    QPointer<EasyClientSocketClass> alive(this);
    QTcpSocket *socket = mSocket;
    if (!mReader.Feed(socket->readAll())) {
        GlobalModule::xERROR_LogOnly(QStringLiteral("A chat frame of an impossible length arrived from ")
                                     + socket->peerAddress().toString() + QStringLiteral("; the connection was closed."));
        mReader.frames.clear();
        socket->disconnect(this);
        socket->abort();
        onError(QAbstractSocket::RemoteHostClosedError); // a lost connection to the session
        return;
    }
    while (alive && mSocket == socket && !mReader.frames.empty()) {
        const QByteArray payload = std::move(mReader.frames.front());
        mReader.frames.pop_front();
        handlePayload(payload);
    }
}

void EasyClientSocketClass::handlePayload(const QByteArray &payload)
{
    Communications::SessionScope scope(mSession);
    if (!mSession->HasConnection())
        return;
    const ChatFrames::PacketSplit split = ChatFrames::SplitPackets(NetLatin1::Decode(payload));
    QPointer<EasyClientSocketClass> alive(this);
    for (const QString &xml : split.xmlTexts) {
        if (!alive || !mSession->HasConnection())
            return;
        auto message = std::make_shared<MessageClass>();
        if (!message->ReadMessage(xml, MessageClass::ChatChannelTags()))
            continue;
        if (!message->HasValidShape()) {
            GlobalModule::xERROR_LogOnly(QStringLiteral("A network message of type %1 with a payload of the wrong "
                                                        "shape was dropped.")
                                             .arg(message->MessageType()));
            continue;
        }
        if (mSession->IsServer())
            mSession->HostReceived(message, this);
        else
            mSession->ClientReceived(message, this);
    }
    if (!split.error.isEmpty())
        GlobalModule::xERROR(split.error);
}

void EasyClientSocketClass::onError(QAbstractSocket::SocketError error)
{
    if (mErrorReported)
        return;
    mErrorReported = true;
    mLastError = NetSocketErrorCode(error);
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
