// A page from the cloud relay: read as a reply record, then taken as the
// answer to each call that reads one (a poll of the room, a posted message,
// the connect dialog's list of rooms).
#include "fuzzsupport.h"
#include "netfuzzsupport.h"

#include "net/cloudconnectcontroller.h"
#include "net/cloudmodule.h"
#include "net/communications.h"
#include "net/webservice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Communications::Session &session = NetFuzz::OwnSession();
    Fuzz::ClearConsole();
    const DictionaryClassPtr reply = WebService_Chat::ReadReply(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(std::min(size, Fuzz::kMaxInput))));
    if (!reply)
        return 0;
    session.cloud->mRoomId = 1;
    session.cloud->mLastMessageId = -1;
    session.cloud->mKnownMessages.clear();
    for (const QString method : {QStringLiteral("get_messages"), QStringLiteral("add_message")}) {
        const DataNotifierPtr token = WebService_Chat::CallToken(Variant(QStringLiteral("CloudModule")), method);
        token->callerData.as<Dictionary>()->setValue(QStringLiteral("room_id"), 1);
        token->myData = Variant(reply);
        session.cloud->Call_DataAvailable(token);
    }
    const auto dialog = std::make_shared<CloudConnectController>(&session);
    const DataNotifierPtr rooms = WebService_Chat::CallToken(Variant(), QStringLiteral("get_rooms"));
    rooms->myData = Variant(reply);
    dialog->DataAvailable(rooms);
    return 0;
}
