/*
 * Looks after the one socket a connection holds; without one, the queries answer false or an empty
 * text.
 */
#include "net/netconnection.h"

#include "net/chatsockets.h"
#include "net/reachableaddress.h"

#include <QTcpSocket>

bool NetConnection::IsConnected() const
{
    return mSocket && mSocket->state() == QAbstractSocket::ConnectedState;
}

QString NetConnection::RemoteAddress() const
{
    return mSocket ? NetAddresses::Text(mSocket->peerAddress()) : QString();
}

QString NetConnection::LocalAddress() const
{
    return mSocket ? NetAddresses::Text(mSocket->localAddress()) : QString();
}

void NetConnection::adoptSocket(QTcpSocket *socket)
{
    mSocket = socket;
    // Without a parent, no other QObject deletes the socket along with itself.
    mSocket->setParent(nullptr);
}

bool NetConnection::closeSocket()
{
    if (!mSocket)
        return false;
    QTcpSocket *socket = mSocket;
    // Cleared first, so IsConnected is already false while the socket closes.
    mSocket = nullptr;
    NetCloseGracefully(socket, this);
    return true;
}
