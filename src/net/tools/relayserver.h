#pragma once
// A cloud relay for tests and for trying the relay by hand: rooms and their
// messages kept in memory, served on Qt HttpServer at "/cloud/server.php"
// with the five methods of the relay (get_rooms, add_room, get_messages,
// add_message, disconnect). It checks the login of every call and can be
// told to fail, to stall or to answer with an HTTP error.
#include "model/dictionaryclass.h"

#include <QHttpServer>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class RelayServer : public QObject
{
public:
    enum class Mode { Normal, Fail, Stall, HttpError };

    RelayServer();
    ~RelayServer() override;

    // The port listened on (0 when it could not listen).
    quint16 Listen(quint16 port = 0);
    void SetMode(Mode mode) { mMode = mode; }
    // Calls held unanswered in the stalling mode.
    int Stalled() const { return int(mStalled.size()); }
    // The login it accepts (the relay's public account by default).
    void SetLogin(const QString &user, const QString &password, const QString &app);

    // Adds a message as another poster would.
    qint64 Post(qint32 roomId, const QString &messageText);
    qint32 AddRoom(const QString &name);

    static constexpr int kPageSize = 100;

    struct Message {
        qint64 id;
        QString text;
    };
    struct Room {
        qint32 id;
        QString name;
        QList<Message> messages;
    };
    QList<Room> rooms;
    // Every call received: its method and params record.
    QList<QPair<QString, DictionaryClassPtr>> calls;

    // The reply record of one call (the method's answer or its errors).
    DictionaryClassPtr Answer(const QByteArray &formBody);

private:
    Room *room(qint32 id);

    QHttpServer mServer;
    Mode mMode = Mode::Normal;
    QString mUser = QStringLiteral("cloud_chat_user");
    QString mPassword = QStringLiteral("mosaic_quill_vb");
    QString mApp = QStringLiteral("cloud_chat");
    qint64 mNextMessageId = 1;
    qint32 mNextRoomId = 1;
    std::vector<std::unique_ptr<QHttpServerResponder>> mStalled;
};
