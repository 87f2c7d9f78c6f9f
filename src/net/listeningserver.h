#pragma once
// The listening side shared by the chat port and the file port on the host:
// it binds the port, hands each accepted socket to a new connection of its
// channel and keeps those connections until they are forgotten or listening
// stops. The host's limit counts joined connections; those still joining
// are capped apart and closed when they take too long.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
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
    // Closes the connections that have not finished joining in time, or
    // have awaited the rest of a message for too long (the watch runs this
    // while listening, on the program clock).
    void CloseOverdue();

protected:
    explicit ListeningServer(Communications::Session *session);
    // Called once a new connection has joined the list.
    virtual void connectionAccepted(Connection *) {}

    Communications::Session *mSession;

private:
    void onNewConnection();

    QTcpServer mServer;
    QTimer mWatch;
    int mMaxConnections = 10;
    qint32 mLastError = 0;
    std::vector<Connection *> mConnections;
};
