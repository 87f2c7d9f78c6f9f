#pragma once
// What the "Connect To Cloud" dialog does, without its window: it leaves the
// room joined before, loads the relay's rooms, and joins the chosen room or
// creates one with the typed name. A window shows its state and calls it.
#include "model/dictionaryclass.h"
#include "model/vl_datanotifier.h"
#include "platform/object.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace Communications {
class Session;
}

class CloudConnectController : public Object
{
public:
    explicit CloudConnectController(Communications::Session *session);
    QString className() const override { return QStringLiteral("CloudConnectController"); }

    struct Room {
        qint32 id = -1;
        QString name;
    };

    // Opening: leaves the joined room, disables the list and OK, asks for rooms.
    void Open();
    // OK with the typed name: creates that room, else joins the chosen one.
    void Ok(const QString &typedName);
    void Cancel();
    // The window closes (after OK joined, Cancel, or the close box).
    void Close();
    void DataAvailable(const DataNotifierPtr &token);

    QList<Room> rooms;
    int chosen = -1;
    bool roomsEnabled = false; // the room list and OK
    bool busy = false;         // the progress wheel
    bool closed = false;
    QString pRoomName;
    // Called whenever the state above changes (the window repaints).
    std::function<void()> changed;

private:
    DataNotifierPtr token(const QString &method);
    void notify();

    Communications::Session *mSession;
};

using CloudConnectControllerPtr = std::shared_ptr<CloudConnectController>;
