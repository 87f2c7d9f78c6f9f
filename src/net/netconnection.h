#pragma once
// What the chat and the file connections share: the socket each owns, its
// addresses, and closing it without cutting off what was written to it.
#include <QObject>
#include <QString>

class QTcpSocket;

class NetConnection : public QObject
{
public:
    bool IsConnected() const;
    QString RemoteAddress() const;
    QString LocalAddress() const;

protected:
    // Takes a socket of its own (from the listening socket or a new one).
    void adoptSocket(QTcpSocket *socket);
    // Lets go of the socket, which closes once what was written has gone
    // out; false when there was none.
    bool closeSocket();

    QTcpSocket *mSocket = nullptr;
};
