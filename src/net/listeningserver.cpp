/*
 * Accepts sockets on one port, wraps each in a Connection and owns the list of them until Forget
 * or StopListening takes them out. While the port is bound, a timer closes connections that join
 * too slowly or stall within a message. On accept, joined and joining connections are counted
 * apart: a full set of joined ones turns the new socket away, while too many joining ones cost one
 * of those its place. The template's members are defined here, so a further Connection type needs
 * its own instantiation line at the end.
 */
#include "net/listeningserver.h"

#include "net/chatsockets.h"
#include "net/communications.h"
#include "net/filesockets.h"
#include "net/reachableaddress.h"
#include "platform/clock.h"

#include <algorithm>

namespace {
// How often the host looks for overdue connections.
constexpr int kWatchMs = 250;
} // namespace

template <class Connection>
ListeningServer<Connection>::ListeningServer(Communications::Session *session) : mSession(session)
{
    connect(&mServer, &QTcpServer::pendingConnectionAvailable, this, &ListeningServer::onNewConnection);
    mWatch.setInterval(kWatchMs);
    connect(&mWatch, &QTimer::timeout, this, &ListeningServer::CloseOverdue);
}

template <class Connection>
ListeningServer<Connection>::~ListeningServer()
{
    StopListening();
}

template <class Connection>
bool ListeningServer<Connection>::Listen(quint16 port, int maxConnections)
{
    // A new call starts afresh: the old port and its connections are closed even if the bind below
    // then fails.
    StopListening();
    mMaxConnections = maxConnections > 0 ? maxConnections : 10;
    if (!mServer.listen(QHostAddress::Any, port)) {
        mLastError = NetSocketErrorCode(mServer.serverError());
        return false;
    }
    mWatch.start();
    return true;
}

template <class Connection>
void ListeningServer<Connection>::StopListening()
{
    mServer.close();
    mWatch.stop();
    std::vector<Connection *> connections;
    // The member list is emptied before any Close, so a Forget called during the loop finds
    // nothing and cannot delete a connection twice or disturb the iteration.
    connections.swap(mConnections);
    for (Connection *connection : connections) {
        connection->Close();
        connection->deleteLater();
    }
}

template <class Connection>
QString ListeningServer<Connection>::LocalAddress() const
{
    return NetAddresses::Reachable(mServer.serverAddress());
}

template <class Connection>
std::vector<Connection *> ListeningServer<Connection>::ActiveConnections() const
{
    std::vector<Connection *> active;
    for (Connection *connection : mConnections)
        if (connection->IsConnected())
            active.push_back(connection);
    return active;
}

template <class Connection>
void ListeningServer<Connection>::Forget(Connection *connection)
{
    // A connection no longer listed is left alone, which makes a repeated Forget harmless; erasing
    // before Close covers a call that comes back from Close itself.
    auto it = std::find(mConnections.begin(), mConnections.end(), connection);
    if (it == mConnections.end())
        return;
    mConnections.erase(it);
    connection->Close();
    connection->deleteLater();
}

template <class Connection>
void ListeningServer<Connection>::CloseOverdue()
{
    const double now = Clock::microseconds();
    // The walk uses a copy because a time-out may change mConnections; the lookup below drops
    // stale pointers before they are used.
    const std::vector<Connection *> walk = mConnections;
    for (Connection *connection : walk) {
        // A time-out may close others (a chat connection's file connection).
        if (std::find(mConnections.begin(), mConnections.end(), connection) == mConnections.end())
            continue;
        if (!connection->Settled() && now - connection->acceptedAt >= Communications::kJoinTimeoutSeconds * 1e6) {
            connection->TimeOut(QStringLiteral("it did not finish joining within %1 seconds")
                                    .arg(Communications::kJoinTimeoutSeconds));
            continue;
        }
        // Clearing the mark here means separate short waits are not added up.
        if (!connection->AwaitingRest()) {
            connection->awaitingSince = -1;
            continue;
        }
        // The first pass that sees a wait only stamps it. A clock reading earlier than the stamp
        // starts the count again.
        if (connection->awaitingSince < 0 || now < connection->awaitingSince)
            connection->awaitingSince = now;
        else if (now - connection->awaitingSince >= Communications::kMessageTimeoutSeconds * 1e6)
            connection->TimeOut(QStringLiteral("the rest of a message did not come within %1 seconds")
                                    .arg(Communications::kMessageTimeoutSeconds));
    }
}

template <class Connection>
void ListeningServer<Connection>::onNewConnection()
{
    while (QTcpSocket *socket = mServer.nextPendingConnection()) {
        int joined = 0;
        // The one to close when too many are joining: the oldest silent
        // one, so that a flood of connections that say nothing cannot push
        // out a joined copy's new connection that has spoken.
        Connection *oldestUnjoined = nullptr;
        int unjoined = 0;
        for (Connection *connection : ActiveConnections()) {
            if (connection->Settled()) {
                ++joined;
                continue;
            }
            ++unjoined;
            // The list runs oldest first, and a later entry wins only when it is silent and the
            // one held has spoken. With A heard, B silent and C silent, B is picked; if all have
            // spoken, A stays.
            if (!oldestUnjoined || (oldestUnjoined->Heard() && !connection->Heard()))
                oldestUnjoined = connection;
        }
        // No Connection has taken this socket yet, so it is deleted here.
        if (joined >= mMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (unjoined >= Communications::kMaxUnjoinedConnections && oldestUnjoined)
            oldestUnjoined->TimeOut(QStringLiteral("too many connections were joining at once"));
        auto *connection = new Connection(mSession, socket);
        connection->acceptedAt = Clock::microseconds();
        // Stamped and listed before the hook runs, so that connectionAccepted can already look it
        // up or forget it.
        mConnections.push_back(connection);
        connectionAccepted(connection);
    }
}

template class ListeningServer<EasyClientSocketClass>;
template class ListeningServer<FileClientSocketClass>;
