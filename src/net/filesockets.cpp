#include "net/filesockets.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "net/chatsockets.h"
#include "net/communications.h"
#include "net/endingnotices.h"
#include "net/filecontent64.h"
#include "net/filehead.h"
#include "net/latin1.h"
#include "platform/text.h"

#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>

using namespace NetMessageTypes;

namespace {
const QString kNotAFile = QStringLiteral(
    "Received data on the file socket that wasn't a file.  Please reattempt to send whatever was being sent.");
const QString kHeldNeverPaired = QStringLiteral(
    "A file that came before its file connection was paired was dropped: the connection was never paired.");
// A joined copy's file socket connects again after an error, after this pause.
constexpr int kReconnectDelayMs = 500;
constexpr qint64 kReadPiece = 256 * 1024;
// Files a joined copy keeps for its next file connection, and files the
// host holds on one connection until it is paired.
constexpr size_t kMaxWaitingFiles = 64;
constexpr size_t kMaxHeldFiles = 64;

quint64 nextConnectionId()
{
    static quint64 last = 0;
    return ++last;
}

// A ping's text may hold neither the length separator nor the end tag.
bool pingCanTravel(const QByteArray &latin1Xml)
{
    return !latin1Xml.contains(':') && !latin1Xml.contains(FileStream::EndTag());
}

QString notSent(const MessageClass &file)
{
    return QStringLiteral("The file '%1' was not sent to %2: the file connection to the host was lost.")
        .arg(file.File_Name(), file.RecipientsAsString());
}
} // namespace

FileClientSocketClass::FileClientSocketClass(Communications::Session *session, QTcpSocket *socket)
    : mSession(session), mReader(Communications::kMaxFileMessage), mConnectionId(nextConnectionId())
{
    mReconnect.setSingleShot(true);
    connect(&mReconnect, &QTimer::timeout, this, [this] {
        Communications::SessionScope scope(mSession);
        if (mSession->connectionType == 2 && !IsConnected())
            Connect(mHost, mPort);
    });
    if (socket)
        attach(socket);
}

FileClientSocketClass::~FileClientSocketClass()
{
    Close();
}

void FileClientSocketClass::attach(QTcpSocket *socket)
{
    adoptSocket(socket);
    // Read in pieces the allocator can reuse, not a fresh buffer of all the
    // kernel holds on every read.
    mSocket->setReadBufferSize(kReadPiece);
    mReader.Reset();
    connect(mSocket, &QTcpSocket::readyRead, this, &FileClientSocketClass::onReadyRead);
    connect(mSocket, &QTcpSocket::bytesWritten, this, &FileClientSocketClass::onBytesWritten);
    connect(mSocket, &QTcpSocket::errorOccurred, this, &FileClientSocketClass::onError);
    connect(mSocket, &QTcpSocket::connected, this, [this] {
        ignoreNextError = false;
        Communications::SessionScope scope(mSession);
        // A file connection made again after the join: hearing of it, the
        // host asks this copy for a ping answer, which pairs it.
        if (mSession->connectionType == 2 && mSession->participantMe && !mSession->participantMe->NeedsVerified()) {
            sayHello();
            auto update = std::make_shared<MessageClass>();
            update->CreateAs_UpdateParticipantMessage();
            mSession->SendMessage(update, true, nullptr, true);
        }
        sendWaiting();
    });
}

void FileClientSocketClass::sayHello()
{
    QString host = mSession->Sender();
    for (const ParticipantPtr &person : mSession->participants)
        if (person && mSession->IsHostName(person->GetName(false)))
            host = person->GetName(false);
    auto ping = std::make_shared<MessageClass>();
    ping->CreateAs_Ping(host, false);
    // A name that cannot travel in a ping says nothing; the host's question
    // pairs the connection all the same.
    if (pingCanTravel(NetLatin1::EncodeFilePing(ping->CreateXML())))
        SendMessage(ping);
}

void FileClientSocketClass::Connect(const QString &host, quint16 port)
{
    // One attempt at a time: a try the last error put off is this one.
    mReconnect.stop();
    // Files that wait for a connection keep their window through this one.
    if (closeSocket()) {
        mReader.items.clear();
        endTransfers(false, reconnects() && !mWaiting.empty());
    }
    mHost = host;
    mPort = port;
    attach(new QTcpSocket());
    mSocket->connectToHost(host, port);
}

void FileClientSocketClass::Close()
{
    mReconnect.stop();
    if (!closeSocket())
        return;
    mReader.items.clear();
    endTransfers();
}

void FileClientSocketClass::endTransfers(bool lost, bool carried)
{
    mReader.Reset();
    SendNextFileInfos.clear();
    mSendSizes.clear();
    mOutgoing.clear();
    mQuietSends.clear();
    totalBytesSent = 0;
    // Never paired: what it held may have been asked for, and is dropped.
    for (size_t i = 0; i < mHeld.size(); ++i)
        report(kHeldNeverPaired);
    mHeld.clear();
    mHeldBytes = 0;
    const quint64 next = nextConnectionId();
    if (carried && mSession->ui.fileSendCarried)
        mSession->ui.fileSendCarried(this, next);
    mSession->FileTransfersCancelled(this, lost);
    mConnectionId = next;
    if (carried)
        for (Waiting &waiting : mWaiting)
            waiting.shownOn = mConnectionId;
}

void FileClientSocketClass::SendMessage(const MessageClassPtr &message)
{
    send(message, false);
}

void FileClientSocketClass::send(const MessageClassPtr &message, bool shown)
{
    if (!message) {
        GlobalModule::xERROR(QStringLiteral(
            "filemsg = nil or fileMsg.MessageType <> kmessageType_File in FileClientSocketClass.SendMessage()"));
        return;
    }
    // A file passed on goes out as its length, the text it came as (shared,
    // not copied) and the end tag; one of this copy's own is encoded while
    // it is sent.
    Outgoing out;
    bool isFile = false;
    if (message->MessageType() == kMessageType_File) {
        if (!message->rawXml.isEmpty()) {
            // Measured as it came, as the "Sending" window measures every file.
            message->XMLMessageSize =
                qint32(qMin<qsizetype>(message->rawXml.size(), std::numeric_limits<qint32>::max()));
            out.before = QByteArray::number(message->rawXml.size()) + ':';
            out.passedOn = message->rawXml;
            out.after = FileStream::EndTag();
        } else if (!message->FileMessageParts(true, FileStream::EndTag(), out.before, out.content, out.after)) {
            out.before = message->FileMessageStream(FileStream::EndTag());
        }
        isFile = true;
    } else if (message->MessageType() == kMessageType_Ping) {
        const QByteArray xml = NetLatin1::EncodeFilePing(message->CreateXML());
        if (!pingCanTravel(xml)) {
            GlobalModule::xERROR(QStringLiteral(
                "File ping message has a size seperator or an endtag which will cause things to go bad"));
            return;
        }
        out.before = FileStream::EncodePing(xml);
    } else {
        GlobalModule::xERROR(QStringLiteral("Invalid message type in FileClientSocketClass.SendMessage()"));
        return;
    }
    const qint64 size = out.before.size() + out.passedOn.size() + FileContent64::EncodedSize(out.content.size())
                        + out.after.size();
    if (isFile && size > Communications::kMaxFileMessage + 64) {
        GlobalModule::xERROR(QStringLiteral("The file '%1' is too big to be sent.").arg(message->File_Name()));
        return;
    }
    if (!IsConnected()) {
        if (isFile && reconnects())
            waitForConnection(message, std::move(out), size, shown);
        return;
    }
    // Pings are counted too (negative), so the progress of a file is not
    // mixed up with them.
    enqueue(message, std::move(out), isFile ? size : -size, true);
}

void FileClientSocketClass::enqueue(const MessageClassPtr &message, Outgoing &&out, qint64 signedSize, bool announce)
{
    if (signedSize > 0) {
        out.file = message;
        SendNextFileInfos.push_back(message);
        if (announce && mSession->ui.fileSendQueued)
            mSession->ui.fileSendQueued(this, message);
    }
    mSendSizes.push_back(signedSize);
    mOutgoing.push_back(std::move(out));
    pump();
}

bool FileClientSocketClass::reconnects() const
{
    return !mSession->IsServer() && mSession->connectionType == 2 && !mHost.isEmpty();
}

void FileClientSocketClass::waitForConnection(const MessageClassPtr &message, Outgoing &&out, qint64 size, bool shown)
{
    if (mWaiting.size() >= kMaxWaitingFiles) {
        GlobalModule::xERROR(notSent(*message));
        return;
    }
    mWaiting.push_back({message, std::move(out), size, shown ? mConnectionId : 0});
    showWaiting();
}

void FileClientSocketClass::showWaiting()
{
    // The windows of an ended connection closed with it; the next one shows
    // what still waits.
    for (Waiting &waiting : mWaiting) {
        if (waiting.shownOn == mConnectionId)
            continue;
        waiting.shownOn = mConnectionId;
        if (mSession->ui.fileSendQueued)
            mSession->ui.fileSendQueued(this, waiting.message);
    }
    if (!mWaiting.empty() && !IsConnected() && mSession->ui.fileSendWaiting)
        mSession->ui.fileSendWaiting(this);
}

void FileClientSocketClass::sendWaiting()
{
    showWaiting();
    std::deque<Waiting> waiting;
    waiting.swap(mWaiting);
    for (Waiting &file : waiting)
        enqueue(file.message, std::move(file.out), file.size, false);
}

void FileClientSocketClass::DropWaitingFiles(Communications::Session::Ending why)
{
    if (mWaiting.empty())
        return;
    std::deque<Waiting> waiting;
    waiting.swap(mWaiting);
    // No fault of the program: the session ended before they could go.
    for (const Waiting &file : waiting)
        Prompts::MsgBox_vl(Communications::EndedBeforeSentText(why, file.message->File_Name(),
                                                               file.message->RecipientsAsString()));
    if (mSession->ui.fileTransfersCancelled)
        mSession->ui.fileTransfersCancelled(this);
}

void FileClientSocketClass::pump()
{
    // Raw bytes of content per piece: whole 3-byte groups, 1 MB of text.
    constexpr qsizetype kPiece = 3 * 256 * 1024;
    while (mSocket && !mOutgoing.empty() && mSocket->bytesToWrite() < 2 * kPiece) {
        Outgoing &out = mOutgoing.front();
        if (out.contentAt < 0) {
            mSocket->write(out.before);
            if (!out.passedOn.isEmpty())
                mSocket->write(out.passedOn);
            out.before.clear();
            out.passedOn.clear();
            out.contentAt = 0;
        }
        if (out.contentAt < out.content.size()) {
            const qsizetype take = qMin(kPiece, out.content.size() - out.contentAt);
            QByteArray text(FileContent64::EncodedSize(take), Qt::Uninitialized);
            FileContent64::Encode(out.content.constData() + out.contentAt, take, text.data());
            out.contentAt += take;
            mSocket->write(text);
            continue;
        }
        mSocket->write(out.after);
        mOutgoing.pop_front();
    }
}

void FileClientSocketClass::onBytesWritten(qint64 bytes)
{
    pump();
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
        const MessageClassPtr file = SendNextFileInfos.empty() ? nullptr : SendNextFileInfos.front();
        const bool quiet = isQuiet(file);
        if (!quiet && mSession->ui.fileProgress)
            mSession->ui.fileProgress(this, totalBytesSent, front, false);
        if (totalBytesSent == front) {
            mSendSizes.pop_front();
            totalBytesSent = 0;
            if (!SendNextFileInfos.empty())
                SendNextFileInfos.pop_front();
            if (quiet)
                std::erase(mQuietSends, file);
            else if (mSession->ui.fileDone)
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
    // Stopped, whether on their way or waiting for a connection: no file of
    // them goes out, and each one's asker hears so rather than waiting on.
    std::vector<MessageClassPtr> stopped;
    for (const MessageClassPtr &file : SendNextFileInfos)
        if (!isQuiet(file)) // told already
            stopped.push_back(file);
    for (const Waiting &waiting : mWaiting)
        stopped.push_back(waiting.message);
    mWaiting.clear();
    tellStopped(stopped);
    mSession->ReceivingStopped(this);
    Close();
    mSession->FileTransfersCancelled(this);
    // The host's connection is gone for good; the joined copy comes again.
    if (mSession->IsServer()) {
        mSession->fileServer->Lost(this);
        return;
    }
    if (mSession->connectionType == 2 && !mHost.isEmpty())
        Connect(mHost, mPort);
}

void FileClientSocketClass::StopSending()
{
    if (!mSession->IsServer() || SendNextFileInfos.empty()) {
        CancelDownload();
        return;
    }
    // The window shows the oldest file: the host's user stops it and the
    // host's own files, not another player's copy queued behind them.
    std::vector<MessageClassPtr> stopped;
    std::vector<MessageClassPtr> others;
    for (const MessageClassPtr &file : SendNextFileInfos)
        if (!isQuiet(file))
            (stopped.empty() || mSession->IsMe(file->Sender()) ? stopped : others).push_back(file);
    if (others.empty()) {
        CancelDownload();
        return;
    }
    // The window takes the file it shows off itself as its Stop ends.
    for (const MessageClassPtr &file : stopped) {
        if (!dropUnbegun(file))
            mQuietSends.push_back(file);
        if (file != stopped.front() && mSession->ui.fileSendEnded)
            mSession->ui.fileSendEnded(this, file);
    }
    tellStopped(stopped);
}

bool FileClientSocketClass::dropUnbegun(const MessageClassPtr &file)
{
    const auto out =
        std::find_if(mOutgoing.begin(), mOutgoing.end(), [&](const Outgoing &queued) { return queued.file == file; });
    if (out == mOutgoing.end() || out->contentAt >= 0)
        return false;
    // The messages not written whole are the last of those counted.
    const size_t counted = mSendSizes.size() - mOutgoing.size() + size_t(out - mOutgoing.begin());
    mSendSizes.erase(mSendSizes.begin() + qsizetype(counted));
    mOutgoing.erase(out);
    std::erase(SendNextFileInfos, file);
    return true;
}

bool FileClientSocketClass::isQuiet(const MessageClassPtr &file) const
{
    return file && std::find(mQuietSends.begin(), mQuietSends.end(), file) != mQuietSends.end();
}

void FileClientSocketClass::tellStopped(const std::vector<MessageClassPtr> &files)
{
    for (const MessageClassPtr &file : files)
        mSession->FileSendingStopped(*file);
}

void FileClientSocketClass::onReadyRead()
{
    if (!mSocket)
        return;
    QPointer<FileClientSocketClass> alive(this);
    Communications::SessionScope scope(mSession);
    // A stranger has no business sending a file at all.
    mReader.AllowFiles(fileAwaited() || mayHoldFiles(), !mSession->IsServer() || participant);
    const bool ok = mReader.ReadFrom(*mSocket);
    while (alive && !mReader.items.empty()) {
        FileStream::Reader::Item item = std::move(mReader.items.front());
        mReader.items.pop_front();
        handleItem(item);
    }
    if (!alive)
        return;
    if (!ok) {
        report(mReader.Error());
        CancelDownload();
        return;
    }
    if (mReader.Declared() > 0 && mSession->ui.fileProgress && incomingIsOwn())
        mSession->ui.fileProgress(this, mReader.Received(), mReader.Declared(), true);
}

bool FileClientSocketClass::incomingIsOwn()
{
    // A joined copy's connection brings only what its user asked for.
    if (!mSession->IsServer())
        return true;
    if (mHeadOf != mReader.FilesBegun()) {
        mHeadOf = mReader.FilesBegun();
        mHeadOwn.reset();
        mHead.reset();
    }
    if (mHeadOwn)
        return *mHeadOwn;
    // What the holder owes tells, unless it owes both the host's user and
    // others; then the recipient list tells once it came (a copy of this
    // program writes it after the content: not before the file is whole).
    const Communications::Session::Owed owed =
        participant ? mSession->FilesOwedBy(participant->GetName(false)) : Communications::Session::Owed();
    if (!owed.me || !owed.others) {
        mHeadOwn = owed.me;
        return *mHeadOwn;
    }
    // Only the bytes that came since the last look are read.
    if (!mHead)
        mHead.emplace();
    const QByteArrayView body = mReader.Body();
    const qsizetype headSize = qMin(body.size(), FileHead::kLongestHead);
    if (headSize > mHead->Taken())
        mHead->Feed(body.sliced(mHead->Taken(), headSize - mHead->Taken()));
    if (const std::optional<QStringList> &to = mHead->Recipients()) {
        const ParticipantPtr &me = mSession->participantMe;
        mHeadOwn = me && std::any_of(to->begin(), to->end(), [&](const QString &name) {
                       return !name.isEmpty() && me->MatchesName(name);
                   });
    } else if (mHead->Done()) {
        mHeadOwn = false;
    }
    if (mHeadOwn)
        mHead.reset();
    return mHeadOwn.value_or(false);
}

void FileClientSocketClass::StopReceiving()
{
    const bool carriesOthers =
        mSession->IsServer() && participant
        && (mSession->FilesOwedBy(participant->GetName(false)).others || !SendNextFileInfos.empty()
            || (mReader.Declared() > 0 && !incomingIsOwn()));
    if (!carriesOthers) {
        CancelDownload();
        return;
    }
    mSession->ReceivingStopped(this);
}

void FileClientSocketClass::report(const QString &fault)
{
    // A stranger's bytes on the host are not the host user's concern.
    if (mSession->IsServer())
        GlobalModule::xERROR_LogOnly(fault);
    else
        GlobalModule::xERROR(fault);
}

void FileClientSocketClass::handleItem(FileStream::Reader::Item &item)
{
    if (item.refused) {
        // Passed over by its length; the connection stays for the files asked
        // for. Nothing of the user's is lost, and on a joined copy it is most
        // often a file the user stopped, which its holder sent all the same:
        // the log keeps it, the user is not told of an error.
        GlobalModule::xERROR_LogOnly(FileStream::NotAskedFor());
        return;
    }
    if (item.isPing) {
        takeProofAnswer(item.xml); // otherwise a ping only keeps the connection busy
        if (participant)
            releaseHeld();
        return;
    }
    if (mSession->IsServer() && !participant) {
        // Let through by mayHoldFiles: it waits for the pairing.
        mHeldBytes += item.xml.size();
        mHeld.push_back(std::move(item));
        return;
    }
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
        // Only a file someone asked of its sender goes on, and only to that one.
        if (!mSession->SettleExpectedFile(participant->GetName(false), *message)) {
            report(FileStream::NotAskedFor());
            return;
        }
        message->rawXml = item.xml;
        mSession->fileServer->SendGroupMessage(message);
        message->rawXml.clear();
        // Passed on; kept only when the host's own user asked for it.
        if (!Communications::Session::IsTargetIn(mSession->participantMe, message->Recipients()))
            return;
    }
    if (!message->DecodeFileContent(std::move(item.xml))) {
        CancelDownload();
        return;
    }
    mSession->ReceiveMessageFile(message, this);
    if (mSession->ui.fileDone)
        mSession->ui.fileDone(this, true);
}

void FileClientSocketClass::releaseHeld()
{
    QPointer<FileClientSocketClass> alive(this);
    while (alive && mSocket && !mHeld.empty()) {
        FileStream::Reader::Item item = std::move(mHeld.front());
        mHeld.pop_front();
        mHeldBytes -= item.xml.size();
        handleItem(item);
    }
}

bool FileClientSocketClass::mayHoldFiles() const
{
    if (!mSession->IsServer() || participant || mHeld.size() >= kMaxHeldFiles)
        return false;
    const QString address = RemoteAddress();
    bool owed = false;
    for (EasyClientSocketClass *chat : mSession->server->ActiveConnections())
        owed = owed
               || (chat->verified && chat->participant && Text::Equals(chat->RemoteAddress(), address)
                   && mSession->OwesFile(chat->participant->GetName(false)));
    if (!owed)
        return false;
    // Unpaired connections together hold no more than one file's cap.
    qint64 held = 0;
    for (const FileClientSocketClass *file : mSession->fileServer->ActiveConnections())
        if (!file->participant)
            held += file->mHeldBytes + file->mReader.Received();
    return held < Communications::kMaxFileMessage;
}

void FileClientSocketClass::takeProofAnswer(const QByteArray &latin1Xml)
{
    if (!mSession->IsServer() || participant)
        return;
    MessageClass ping(NetLatin1::Decode(latin1Xml));
    if (ping.MessageType() != kMessageType_Ping || !ping.HasValidShape() || ping.Sender().isEmpty())
        return;
    mHeard = true;
    announcedName = ping.Sender();
    mSession->FileProofAnswered(this, ping);
}

bool FileClientSocketClass::fileAwaited() const
{
    if (mSession->IsServer())
        return participant && mSession->OwesFile(participant->GetName(false));
    return mSession->AwaitsFiles();
}

bool FileClientSocketClass::AwaitingRest() const
{
    // A file's body may take long on a slow line; its length and a ping may not.
    return mSocket && mReader.InProgress() && !mReader.InFileBody() && mSocket->bytesAvailable() == 0;
}

void FileClientSocketClass::TimeOut(const QString &why)
{
    GlobalModule::xERROR_LogOnly(QStringLiteral("The file connection from ") + RemoteAddress()
                                 + QStringLiteral(" was closed: ") + why + QStringLiteral("."));
    if (mSession->IsServer())
        mSession->fileServer->Lost(this);
    else
        Close();
}

void FileClientSocketClass::onError(QAbstractSocket::SocketError error)
{
    Communications::SessionScope scope(mSession);
    const bool joined = mSession->connectionType == 2;
    const bool stopped = ignoreNextError;
    if (!(stopped && joined))
        mSession->ErrorFile(NetSocketErrorCode(error), this);
    ignoreNextError = false;
    // Files cut off with the connection were asked for and are still owed:
    // a joined copy sends them whole on its next connection.
    const std::deque<MessageClassPtr> cutOff = std::exchange(SendNextFileInfos, {});
    // The connection is over now. Letting the socket go here keeps the
    // reconnection from ending transfers again. On a joined copy the files
    // still to send keep their window, which waits with them through every
    // attempt to connect again, not one window closed and another opened
    // (and made active) for each.
    const bool carried = reconnects() && (!cutOff.empty() || !mWaiting.empty());
    endTransfers(!stopped, carried);
    closeSocket();
    if (mSession->IsServer()) {
        mSession->fileServer->Lost(this);
        return;
    }
    if (reconnects())
        for (const MessageClassPtr &file : cutOff)
            send(file, carried);
    showWaiting();
    if (joined && !mHost.isEmpty())
        mReconnect.start(kReconnectDelayMs);
}

void FileServerSocketClass::Lost(FileClientSocketClass *connection)
{
    const bool paired = connection->participant != nullptr;
    Forget(connection);
    // Its copy's next connection may have come already, unpaired.
    if (paired)
        mSession->AskForMissingFileProofs();
}

void FileServerSocketClass::connectionAccepted(FileClientSocketClass *)
{
    Communications::SessionScope scope(mSession);
    mSession->AskForMissingFileProofs();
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
        lastName = ParticipantClass::EntryName(recipients->ListData.at(r));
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
