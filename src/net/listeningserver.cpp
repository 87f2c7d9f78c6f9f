#include "net/listeningserver.h"

#include "net/chatsockets.h"
#include "net/filesockets.h"

template <class Connection>
ListeningServer<Connection>::ListeningServer(Communications::Session *session) : mSession(session)
{
    connect(&mServer, &QTcpServer::pendingConnectionAvailable, this, &ListeningServer::onNewConnection);
}

template <class Connection>
ListeningServer<Connection>::~ListeningServer()
{
    StopListening();
}

template <class Connection>
bool ListeningServer<Connection>::Listen(quint16 port, int maxConnections)
{
    StopListening();
    mMaxConnections = maxConnections > 0 ? maxConnections : 10;
    if (!mServer.listen(QHostAddress::Any, port)) {
        mLastError = NetSocketErrorCode(mServer.serverError());
        return false;
    }
    return true;
}

template <class Connection>
void ListeningServer<Connection>::StopListening()
{
    mServer.close();
    std::vector<Connection *> connections;
    connections.swap(mConnections);
    for (Connection *connection : connections) {
        connection->Close();
        connection->deleteLater();
    }
}

template <class Connection>
QString ListeningServer<Connection>::LocalAddress() const
{
    const QHostAddress address = mServer.serverAddress();
    if (address == QHostAddress::Any || address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6)
        return QHostAddress(QHostAddress::LocalHost).toString();
    return address.toString();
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
    auto it = std::find(mConnections.begin(), mConnections.end(), connection);
    if (it == mConnections.end())
        return;
    mConnections.erase(it);
    connection->Close();
    connection->deleteLater();
}

template <class Connection>
void ListeningServer<Connection>::onNewConnection()
{
    while (QTcpSocket *socket = mServer.nextPendingConnection()) {
        if (int(ActiveConnections().size()) >= mMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *connection = new Connection(mSession, socket);
        mConnections.push_back(connection);
        connectionAccepted(connection);
    }
}

template class ListeningServer<EasyClientSocketClass>;
template class ListeningServer<FileClientSocketClass>;
