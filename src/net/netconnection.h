#pragma once
// What the chat and the file connections share: the socket each owns, its
// addresses, closing it without cutting off what was written to it, and
// what the host's watch over its connections asks of each.
#include <QObject>
#include <QString>

class QTcpSocket;

class NetConnection : public QObject
{
public:
    bool IsConnected() const;
    QString RemoteAddress() const;
    QString LocalAddress() const;

    // On the host: whether the far end has finished joining (a verified chat
    // connection, a paired file connection). Until then it holds no slot.
    virtual bool Settled() const = 0;
    // On the host, while joining: whether the far end has said something
    // valid yet. When too many join at once, silent ones are closed first.
    virtual bool Heard() const { return false; }
    // Whether a message has begun and the rest is awaited from the peer
    // (nothing of it is left unread on this side).
    virtual bool AwaitingRest() const = 0;
    // Closes the connection as lost, for the reason given (logged).
    virtual void TimeOut(const QString &why) = 0;

    // The program clock's microseconds when the host accepted the connection,
    // and since when it has awaited the rest of a message (-1: it does not).
    double acceptedAt = 0;
    double awaitingSince = -1;

protected:
    // Takes a socket of its own (from the listening socket or a new one).
    void adoptSocket(QTcpSocket *socket);
    // Lets go of the socket, which closes once what was written has gone
    // out; false when there was none.
    bool closeSocket();

    QTcpSocket *mSocket = nullptr;
};
