#include "net/filesockets.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "net/chatsockets.h"
#include "net/communications.h"
#include "net/latin1.h"

#include <QTimer>

using namespace NetMessageTypes;

namespace {
const QString kNotAFile = QStringLiteral(
    "Received data on the file socket that wasn't a file.  Please reattempt to send whatever was being sent.");
// A joined copy's file socket connects again after an error, after this pause.
constexpr int kReconnectDelayMs = 500;

QString recipientName(const Variant &entry)
{
    if (auto person = entry.as<ParticipantClass>())
        return person->GetName(false);
    return entry.toString();
}
} // namespace

FileClientSocketClass::FileClientSocketClass(Communications::Session *session, QTcpSocket *socket)
    : mSession(session), mReader(Communications::kMaxFileMessage)
{
    if (socket)
        attach(socket);
}

FileClientSocketClass::~FileClientSocketClass()
{
    Close();
}

void FileClientSocketClass::attach(QTcpSocket *socket)
{
    mSocket = socket;
    mSocket->setParent(nullptr);
    mReader.Reset();
    connect(mSocket, &QTcpSocket::readyRead, this, &FileClientSocketClass::onReadyRead);
    connect(mSocket, &QTcpSocket::bytesWritten, this, &FileClientSocketClass::onBytesWritten);
    connect(mSocket, &QTcpSocket::errorOccurred, this, &FileClientSocketClass::onError);
    connect(mSocket, &QTcpSocket::connected, this, [this] {
        ignoreNextError = false;
        Communications::SessionScope scope(mSession);
        // A file connection made again after the join: the host pairs it
        // with this copy's participant once it hears of it.
        if (mSession->connectionType == 2 && mSession->participantMe && !mSession->participantMe->NeedsVerified()) {
            auto update = std::make_shared<MessageClass>();
            update->CreateAs_UpdateParticipantMessage();
            mSession->SendMessage(update, true, nullptr, true);
        }
    });
}

void FileClientSocketClass::Connect(const QString &host, quint16 port)
{
    Close();
    mHost = host;
    mPort = port;
    attach(new QTcpSocket());
    mSocket->connectToHost(host, port);
}

void FileClientSocketClass::Close()
{
    if (!mSocket)
        return;
    QTcpSocket *socket = mSocket;
    mSocket = nullptr;
    NetCloseGracefully(socket, this);
    mReader.Reset();
    SendNextFileInfos.clear();
    mSendSizes.clear();
    totalBytesSent = 0;
}

bool FileClientSocketClass::IsConnected() const
{
    return mSocket && mSocket->state() == QAbstractSocket::ConnectedState;
}

QString FileClientSocketClass::RemoteAddress() const
{
    return mSocket ? mSocket->peerAddress().toString() : QString();
}

QString FileClientSocketClass::LocalAddress() const
{
    return mSocket ? mSocket->localAddress().toString() : QString();
}

void FileClientSocketClass::SendMessage(const MessageClassPtr &message)
{
    if (!message) {
        GlobalModule::xERROR(QStringLiteral(
            "filemsg = nil or fileMsg.MessageType <> kmessageType_File in FileClientSocketClass.SendMessage()"));
        return;
    }
    QByteArray bytes;
    bool isFile = false;
    if (message->MessageType() == kMessageType_File) {
        bytes = message->rawXml.isEmpty() ? message->FileMessageStream(FileStream::EndTag())
                                          : FileStream::EncodeFileMessage(message->rawXml);
        if (bytes.size() > Communications::kMaxFileMessage + 64) {
            GlobalModule::xERROR(QStringLiteral("The file '%1' is too big to be sent.").arg(message->File_Name()));
            return;
        }
        isFile = true;
    } else if (message->MessageType() == kMessageType_Ping) {
        const QByteArray xml = NetLatin1::Encode(message->CreateXML());
        if (xml.contains(':') || xml.contains(FileStream::EndTag())) {
            GlobalModule::xERROR(QStringLiteral(
                "File ping message has a size seperator or an endtag which will cause things to go bad"));
            return;
        }
        bytes = FileStream::EncodePing(xml);
    } else {
        GlobalModule::xERROR(QStringLiteral("Invalid message type in FileClientSocketClass.SendMessage()"));
        return;
    }
    if (!IsConnected())
        return;
    if (isFile) {
        SendNextFileInfos.push_back(message);
        if (mSession->ui.fileSendQueued)
            mSession->ui.fileSendQueued(this, message);
    }
    // Pings are counted too (negative), so the progress of a file is not
    // mixed up with them.
    mSendSizes.push_back(isFile ? bytes.size() : -bytes.size());
    mSocket->write(bytes);
}

void FileClientSocketClass::onBytesWritten(qint64 bytes)
{
    while (bytes > 0 && !mSendSizes.empty()) {
        qint64 &front = mSendSizes.front();
        const bool isFile = front > 0;
        const qint64 left = (isFile ? front : -front) - (isFile ? totalBytesSent : 0);
        const qint64 used = qMin(bytes, left);
        bytes -= used;
        if (!isFile) {
            front += used;
            if (front == 0)
                mSendSizes.pop_front();
            continue;
        }
        totalBytesSent += used;
        if (mSession->ui.fileProgress)
            mSession->ui.fileProgress(this, totalBytesSent, front, false);
        if (totalBytesSent == front) {
            mSendSizes.pop_front();
            totalBytesSent = 0;
            if (!SendNextFileInfos.empty())
                SendNextFileInfos.pop_front();
            if (mSession->ui.fileDone)
                mSession->ui.fileDone(this, false);
        }
    }
}

void FileClientSocketClass::SetupReceive(const MessageClassPtr &offer)
{
    if (mSession->ui.fileReceiveQueued)
        mSession->ui.fileReceiveQueued(this, offer);
}

void FileClientSocketClass::CancelDownload()
{
    ignoreNextError = true;
    Close();
    if (mSession->ui.fileDone) {
        mSession->ui.fileDone(this, true);
        mSession->ui.fileDone(this, false);
    }
    if (mSession->connectionType == 2 && !mHost.isEmpty())
        Connect(mHost, mPort);
}

void FileClientSocketClass::onReadyRead()
{
    if (!mSocket)
        return;
    QPointer<FileClientSocketClass> alive(this);
    Communications::SessionScope scope(mSession);
    const bool ok = mReader.Feed(mSocket->readAll());
    while (alive && !mReader.items.empty()) {
        FileStream::Reader::Item item = std::move(mReader.items.front());
        mReader.items.pop_front();
        handleItem(item);
    }
    if (!alive)
        return;
    if (!ok) {
        GlobalModule::xERROR(mReader.Error());
        CancelDownload();
        return;
    }
    if (mReader.Declared() > 0 && mSession->ui.fileProgress)
        mSession->ui.fileProgress(this, mReader.Received(), mReader.Declared(), true);
}

void FileClientSocketClass::handleItem(FileStream::Reader::Item &item)
{
    if (item.isPing)
        return; // a ping only keeps the connection busy
    auto message = std::make_shared<MessageClass>();
    if (!message->ReadFileMessage(item.xml, false) || message->MessageType() != kMessageType_File
        || !message->HasValidShape()) {
        GlobalModule::xERROR(kNotAFile);
        CancelDownload();
        return;
    }
    if (!mSession->HasConnection())
        return;
    if (mSession->IsServer()) {
        // The host trusts the connection, not the content.
        if (!participant || !participant->MatchesName(message->Sender())) {
            GlobalModule::xERROR_LogOnly(QStringLiteral("A file message whose sender is not the participant of its "
                                                        "file connection was dropped."));
            return;
        }
        message->rawXml = item.xml;
        mSession->fileServer->SendGroupMessage(message);
        message->rawXml.clear();
        // Passed on; kept only when the host's own user asked for it.
        if (!Communications::Session::IsTargetIn(mSession->participantMe, message->Recipients()))
            return;
    }
    const QByteArray text = std::move(item.xml);
    if (!message->DecodeFileContent(text)) {
        CancelDownload();
        return;
    }
    mSession->ReceiveMessageFile(message, this);
    if (mSession->ui.fileDone)
        mSession->ui.fileDone(this, true);
}

void FileClientSocketClass::onError(QAbstractSocket::SocketError error)
{
    Communications::SessionScope scope(mSession);
    const bool joined = mSession->connectionType == 2;
    if (!(ignoreNextError && joined))
        mSession->ErrorFile(NetSocketErrorCode(error), this);
    ignoreNextError = false;
    mReader.Reset();
    SendNextFileInfos.clear();
    mSendSizes.clear();
    totalBytesSent = 0;
    if (mSession->IsServer()) {
        mSession->fileServer->Forget(this);
        return;
    }
    if (joined && !mHost.isEmpty()) {
        QPointer<FileClientSocketClass> self(this);
        QTimer::singleShot(kReconnectDelayMs, this, [self] {
            if (self && self->mSession->connectionType == 2 && !self->IsConnected())
                self->Connect(self->mHost, self->mPort);
        });
    }
}

FileServerSocketClass::FileServerSocketClass(Communications::Session *session) : mSession(session)
{
    connect(&mServer, &QTcpServer::pendingConnectionAvailable, this, &FileServerSocketClass::onNewConnection);
}

FileServerSocketClass::~FileServerSocketClass()
{
    StopListening();
}

bool FileServerSocketClass::Listen(quint16 port, int maxConnections)
{
    StopListening();
    mMaxConnections = maxConnections > 0 ? maxConnections : 10;
    if (!mServer.listen(QHostAddress::Any, port)) {
        mLastError = NetSocketErrorCode(mServer.serverError());
        return false;
    }
    return true;
}

void FileServerSocketClass::StopListening()
{
    mServer.close();
    std::vector<FileClientSocketClass *> connections;
    connections.swap(mConnections);
    for (FileClientSocketClass *connection : connections) {
        connection->Close();
        connection->deleteLater();
    }
}

std::vector<FileClientSocketClass *> FileServerSocketClass::ActiveConnections() const
{
    std::vector<FileClientSocketClass *> active;
    for (FileClientSocketClass *connection : mConnections)
        if (connection->IsConnected())
            active.push_back(connection);
    return active;
}

void FileServerSocketClass::Forget(FileClientSocketClass *connection)
{
    auto it = std::find(mConnections.begin(), mConnections.end(), connection);
    if (it == mConnections.end())
        return;
    mConnections.erase(it);
    connection->Close();
    connection->deleteLater();
}

void FileServerSocketClass::onNewConnection()
{
    while (QTcpSocket *socket = mServer.nextPendingConnection()) {
        if (int(ActiveConnections().size()) >= mMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        mConnections.push_back(new FileClientSocketClass(mSession, socket));
    }
}

void FileServerSocketClass::SendGroupMessage(const MessageClassPtr &message)
{
    if (!message) {
        GlobalModule::xERROR(QStringLiteral("msg = nil or not of 'file type' in FileServerSocketClass::SendGroupMessage()"));
        return;
    }
    if (message->MessageType() != kMessageType_File && message->MessageType() != kMessageType_Ping)
        GlobalModule::xERROR(QStringLiteral("msg = nil or not of 'file type' in FileServerSocketClass::SendGroupMessage()"));
    const VariantListPtr recipients = message->Recipients();
    const QString sender = message->Sender();
    const std::vector<FileClientSocketClass *> connections = ActiveConnections();
    if (recipients->IsEmpty()) {
        for (auto it = connections.rbegin(); it != connections.rend(); ++it)
            if ((*it)->participant && !(*it)->participant->MatchesName(sender))
                (*it)->SendMessage(message);
        return;
    }
    QString lastName;
    for (int r = recipients->UBound(); r >= 0; --r) {
        lastName = recipientName(recipients->ListData.at(r));
        for (FileClientSocketClass *connection : connections) {
            if (!connection->participant)
                continue; // not paired yet
            if (!connection->participant->MatchesName(sender) && connection->participant->MatchesName(lastName)) {
                connection->SendMessage(message);
                return;
            }
        }
    }
    if (mSession->IsMe(lastName))
        return; // the host's own user stores it itself
    QString possibles;
    for (FileClientSocketClass *connection : connections)
        if (connection->participant)
            possibles += connection->participant->GetName(false) + QStringLiteral("\n");
    Prompts::MsgBox_vl(QStringLiteral("Message Not Sent to ") + lastName + QStringLiteral("\nPossibles were: ")
                       + possibles);
}
