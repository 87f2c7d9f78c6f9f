// What a chat connection reads: frames cut from the bytes, their packets
// handled a slice per turn of the event loop, so that one large frame or a
// fast peer cannot hold up the other connections. A joiner's connection to
// the host is also held to a number of packets a second: beyond it, less is
// read from it, and TCP slows the peer down.
#include "net/chatsockets.h"

#include "core/globalmodule.h"
#include "net/communications.h"
#include "net/latin1.h"
#include "net/messageclass.h"
#include "net/reachableaddress.h"
#include "platform/clock.h"

#include <QTimer>

namespace {
constexpr qint64 kReadPiece = 256 * 1024;
// How often a connection held to its rate looks again.
constexpr int kRatePollMs = 20;
} // namespace

void EasyClientSocketClass::onReadyRead()
{
    // Read from the event loop, never inside the socket's own signal: a
    // message may ask the user (a file offer), and while the question waits
    // the connection can end and its socket be deleted, under the signal
    // that would go on over it.
    continueLater(0);
}

void EasyClientSocketClass::continueLater(int delayMs)
{
    if (mContinuationQueued)
        return;
    mContinuationQueued = true;
    QPointer<EasyClientSocketClass> self(this);
    QTimer::singleShot(delayMs, this, [self] {
        if (!self)
            return;
        self->mContinuationQueued = false;
        self->processIncoming();
    });
}

int EasyClientSocketClass::rateBudget()
{
    const bool joinerToHost = mSession->IsServer() && this != mSession->client.get();
    if (!joinerToHost)
        return Communications::kPacketsPerTurn;
    const double now = Clock::microseconds();
    if (mRateWindowStart < 0 || now < mRateWindowStart || now - mRateWindowStart >= 1e6) {
        mRateWindowStart = now;
        mRateCount = 0;
    }
    return qMin(Communications::kPacketsPerTurn, Communications::kPacketsPerSecond - mRateCount);
}

void EasyClientSocketClass::processIncoming()
{
    if (!mSocket)
        return;
    QPointer<EasyClientSocketClass> alive(this);
    QTcpSocket *socket = mSocket;
    const int budget = rateBudget();
    int handled = 0;
    while (handled < budget) {
        if (mPackets.empty()) {
            const Fill fill = fillPackets(socket);
            if (fill == Fill::Closed)
                return;
            if (fill == Fill::Empty)
                break;
        }
        const QString xml = std::move(mPackets.front());
        mPackets.pop_front();
        ++handled;
        handlePacket(xml);
        if (!alive || mSocket != socket)
            return;
    }
    mRateCount += handled;
    const bool more = !mPackets.empty() || !mReader.frames.empty() || socket->bytesAvailable() > 0;
    if (more)
        continueLater(budget < Communications::kPacketsPerTurn ? kRatePollMs : 0);
}

EasyClientSocketClass::Fill EasyClientSocketClass::fillPackets(QTcpSocket *socket)
{
    while (mPackets.empty()) {
        if (!mReader.frames.empty()) {
            const QByteArray payload = std::move(mReader.frames.front());
            mReader.frames.pop_front();
            ChatFrames::PacketSplit split = ChatFrames::SplitPackets(NetLatin1::Decode(payload));
            for (QString &xml : split.xmlTexts)
                mPackets.push_back(std::move(xml));
            if (!split.error.isEmpty())
                GlobalModule::xERROR(split.error);
            continue;
        }
        if (socket->bytesAvailable() <= 0)
            return Fill::Empty;
        if (!mReader.Feed(socket->read(kReadPiece))) {
            dropAsLost(QStringLiteral("a chat frame of an impossible length arrived"));
            return Fill::Closed;
        }
    }
    return Fill::Ready;
}

void EasyClientSocketClass::handlePacket(const QString &xml)
{
    Communications::SessionScope scope(mSession);
    if (!mSession->HasConnection()) {
        mPackets.clear();
        return;
    }
    auto message = std::make_shared<MessageClass>();
    if (!message->ReadMessage(xml, MessageClass::ChatChannelTags()))
        return;
    if (!message->HasValidShape()) {
        GlobalModule::xERROR_LogOnly(
            QStringLiteral("A network message of type %1 with a payload of the wrong shape was dropped.")
                .arg(message->MessageType()));
        return;
    }
    if (mSession->IsServer())
        mSession->HostReceived(message, this);
    else
        mSession->ClientReceived(message, this);
}

bool EasyClientSocketClass::AwaitingRest() const
{
    return mSocket && mReader.Buffered() > 0 && mPackets.empty() && mReader.frames.empty()
           && mSocket->bytesAvailable() == 0;
}

void EasyClientSocketClass::TimeOut(const QString &why)
{
    dropAsLost(why);
}

void EasyClientSocketClass::dropAsLost(const QString &why)
{
    if (!mSocket)
        return;
    GlobalModule::xERROR_LogOnly(QStringLiteral("The chat connection from ") + NetAddresses::Text(mSocket->peerAddress())
                                 + QStringLiteral(" was closed: ") + why + QStringLiteral("."));
    mReader.frames.clear();
    mPackets.clear();
    mSocket->disconnect(this);
    mSocket->abort();
    onError(QAbstractSocket::RemoteHostClosedError); // a lost connection to the session
}
