#pragma once
// The listening side shared by the chat port and the file port on the host:
// it binds the port, hands each accepted socket to a new connection of its
// channel (up to the limit the host set) and keeps those connections until
// they are forgotten or listening stops.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <vector>

namespace Communications {
class Session;
}

template <class Connection>
class ListeningServer : public QObject
{
public:
    ~ListeningServer() override;

    // False when the port cannot be bound; LastErrorCode then says why.
    bool Listen(quint16 port, int maxConnections);
    void StopListening();
    bool IsListening() const { return mServer.isListening(); }
    quint16 Port() const { return mServer.serverPort(); }
    QString LocalAddress() const;
    qint32 LastErrorCode() const { return mLastError; }
    // The active connections, oldest first.
    std::vector<Connection *> ActiveConnections() const;
    // Drops a closed connection (deleted later, outside its own events).
    void Forget(Connection *connection);

protected:
    explicit ListeningServer(Communications::Session *session);
    // Called once a new connection has joined the list.
    virtual void connectionAccepted(Connection *) {}

    Communications::Session *mSession;

private:
    void onNewConnection();

    QTcpServer mServer;
    int mMaxConnections = 10;
    qint32 mLastError = 0;
    std::vector<Connection *> mConnections;
};
