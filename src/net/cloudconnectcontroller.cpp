/*
 * Joins or creates a relay room through calls whose replies arrive later. Open leaves the current
 * room and asks for the list, Ok joins the chosen room or asks for a new one, and DataAvailable
 * takes each reply by the method name in its token. Ok does nothing until the list has loaded, and
 * replies that arrive after closing are dropped.
 */
#include "net/cloudconnectcontroller.h"

#include "core/globalmodule.h"
#include "model/variantsconvert.h"
#include "net/clouddictionaryiterator.h"
#include "net/cloudmodule.h"
#include "net/communications.h"
#include "net/webservice.h"

CloudConnectController::CloudConnectController(Communications::Session *session) : mSession(session) {}

DataNotifierPtr CloudConnectController::token(const QString &method)
{
    // shared_from_this needs the controller to be held by a shared_ptr already; otherwise it
    // throws.
    return WebService_Chat::CallToken(Variant(std::static_pointer_cast<Object>(shared_from_this())), method);
}

void CloudConnectController::notify()
{
    if (changed)
        changed();
}

void CloudConnectController::Open()
{
    mSession->cloud->Disconnect();
    roomsEnabled = false;
    busy = true;
    notify();
    WebService_Chat(mSession).GetRooms(token(QStringLiteral("get_rooms")));
}

void CloudConnectController::Ok(const QString &typedName)
{
    if (closed || !roomsEnabled)
        return;
    if (!typedName.isEmpty()) {
        // Kept before the reply comes, because Close names the room in its notice.
        pRoomName = typedName;
        busy = true;
        notify();
        WebService_Chat(mSession).AddRoom(token(QStringLiteral("add_room")), typedName);
        return;
    }
    if (chosen < 0 || chosen >= rooms.size())
        return; // no room to join
    pRoomName = rooms.at(chosen).name;
    // Joining comes before Close, which shows its notice only if the cloud module is connected.
    // Cancel disconnects first, so it shows none.
    mSession->cloud->Connect(rooms.at(chosen).id, -1);
    Close();
}

void CloudConnectController::Cancel()
{
    mSession->cloud->Disconnect();
    Close();
}

void CloudConnectController::Close()
{
    if (closed)
        return;
    // Set before anything is called, so that a second Close from the notice or the callback
    // returns at once.
    closed = true;
    if (mSession->cloud->Connected()) {
        auto notice = std::make_shared<MessageClass>();
        Communications::SessionScope scope(mSession);
        notice->CreateAs_InternalTextMessage(QStringLiteral("Connected to Cloud Chat (Room: ") + pRoomName
                                                 + QStringLiteral(")"),
                                             Color(136, 136, 136), 2);
        mSession->ReceiveMessage(notice, nullptr);
    }
    notify();
}

void CloudConnectController::DataAvailable(const DataNotifierPtr &token)
{
    if (closed)
        return; // a reply to a dialog already gone
    busy = false;
    const QString method = WebService_Chat::CallMethod(token);
    const DictionaryClassPtr reply = token->myData.as<DictionaryClass>();
    if (method == u"get_rooms") {
        if (!WebService_Chat::Succeeded(reply)) {
            roomsEnabled = false;
            notify();
            return;
        }
        rooms.clear();
        auto list = reply->properties->value(QStringLiteral("rooms")).as<DictionaryClass>();
        // The list may sit one level down, under an "Object" entry.
        if (list && list->HasKey(QStringLiteral("Object")))
            list = list->properties->value(QStringLiteral("Object")).as<DictionaryClass>();
        if (list) {
            CloudDictionaryIterator iterator(list);
            while (iterator.HasNext()) {
                auto room = iterator.GetNext().as<DictionaryClass>();
                if (!room)
                    continue;
                rooms.append({CloudModuleClass::Value(room, QStringLiteral("id")).toInteger(),
                              Variants::VariantToString(CloudModuleClass::Value(room, QStringLiteral("name")))});
            }
        }
        // An empty list gives -1, so Ok can't join anything but still accepts a typed name.
        chosen = rooms.isEmpty() ? -1 : 0;
        roomsEnabled = true;
        notify();
        return;
    }
    if (method == u"add_room") {
        if (WebService_Chat::Succeeded(reply)) {
            mSession->cloud->Connect(CloudModuleClass::Value(reply, QStringLiteral("room_id")).toInteger(), -1);
            Close();
            return;
        }
        // After a failed creation roomsEnabled is still true, so the user can try another name.
        notify();
        return;
    }
    GlobalModule::xERROR(QStringLiteral("Unknown method - ") + method);
}
