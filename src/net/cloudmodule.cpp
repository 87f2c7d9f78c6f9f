/*
 * Exchanges public chat lines and dice rolls with a relay room through web calls. Connect sets the
 * room and polls at once, and a timer repeats the poll. Each request carries a token that brings
 * its reply to Call_DataAvailable, which skips messages already known, checks the others and sends
 * them into the session. Text going out has its angle brackets replaced and text coming in has
 * them restored; CloudMessageText prepares the XML so that this round trip loses nothing.
 */
#include "net/cloudmodule.h"

#include "core/globalmodule.h"
#include "core/timers.h"
#include "model/datanotifierroutes.h"
#include "model/variantsconvert.h"
#include "net/cloudconnectcontroller.h"
#include "net/clouddictionaryiterator.h"
#include "net/cloudtimer.h"
#include "net/communications.h"
#include "net/webservice.h"
#include "platform/text.h"

#include <QRegularExpression>

using namespace NetMessageTypes;

CloudModuleClass::CloudModuleClass(Communications::Session *session) : mSession(session) {}

CloudModuleClass::~CloudModuleClass() = default;

DataNotifierPtr CloudModuleClass::token(const QString &name) const
{
    auto token = WebService_Chat::CallToken(Variant(QStringLiteral("CloudModule")), name);
    // The room travels with the request, so that a reply can be recognised as belonging to a room
    // left since.
    token->callerData.as<Dictionary>()->setValue(QStringLiteral("room_id"), mRoomId);
    return token;
}

void CloudModuleClass::Connect(qint32 roomId, qint32 lastMessageId)
{
    mRoomId = roomId;
    mKnownMessages.clear();
    mLastMessageId = lastMessageId;
    // A reply still due for the previous room is dropped without clearing this flag, so leaving it
    // set would block polling in the new room.
    mPollInFlight = false;
    Poll();
    if (!Timers::gTimer())
        Timers::Initialize();
    Timers::AddTimer(QStringLiteral("CloudTimer"), std::make_shared<CloudTimer>(mSession));
}

void CloudModuleClass::Disconnect()
{
    // Called while mRoomId still holds the room, since Connected() is worked out from it.
    WebService_Chat(mSession).Disconnect(nullptr, Connected());
    mRoomId = -1;
    mLastMessageId = -1;
}

void CloudModuleClass::Poll()
{
    if (!Connected() || mPollInFlight)
        return;
    mPollInFlight = true;
    WebService_Chat(mSession).GetMessages(token(QStringLiteral("get_messages")), mRoomId, mLastMessageId);
}

void CloudModuleClass::SendServerMessage(const MessageClassPtr &message)
{
    const qint32 type = message->MessageType();
    if (type == kMessageType_SendText || type == kMessageType_DiceRoll) {
        if (!message->Recipients()->IsEmpty())
            return; // private lines stay in the session
        WebService_Chat(mSession).AddMessage(token(QStringLiteral("add_message")), mRoomId,
                                             FormatString(CloudMessageText(*message)));
        return;
    }
    // These types stay out of the room without complaint. A type that no branch covers is
    // reported, so a new message type needs a decision here.
    if (type == -1 || (type >= 2 && type <= 11) || (type >= 15 && type <= 20))
        return;
    GlobalModule::xERROR(QStringLiteral("Unknown mesage type - ") + QString::number(type));
}

// "<b>" becomes "lt;bgt;". A plain "lt;" already in the text would come back as "<", which is why
// messages go through CloudMessageText first.
QString CloudModuleClass::FormatString(const QString &s)
{
    QString out = s;
    out.replace(u'<', QStringLiteral("lt;"));
    out.replace(u'>', QStringLiteral("gt;"));
    return out;
}

QString CloudModuleClass::UnformatString(const QString &s)
{
    QString out = s;
    out.replace(QStringLiteral("lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    return out;
}

QString CloudMessageText(MessageClass &message)
{
    QString xml = message.ToXMLString();
    // The writer's own references first, then any "lt;"/"gt;" of the text
    // itself, each with its first letter as a numeric reference.
    xml.replace(QStringLiteral("&lt;"), QStringLiteral("&#60;"));
    xml.replace(QStringLiteral("&gt;"), QStringLiteral("&#62;"));
    // The writer's references had to go first: split by this pattern, "&lt;" would become
    // "&&#108;t;", which is not valid XML. In ordinary text "salt;" becomes "sa&#108;t;", which an
    // XML reader turns back into "salt;".
    static const QRegularExpression pair(QStringLiteral("([lLgG])([tT];)"));
    QString out;
    out.reserve(xml.size());
    qsizetype at = 0;
    for (auto it = pair.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(xml).mid(at, match.capturedStart() - at);
        out += QStringLiteral("&#") + QString::number(match.captured(1).at(0).unicode()) + QStringLiteral(";");
        out += match.captured(2);
        at = match.capturedEnd();
    }
    out += QStringView(xml).mid(at);
    return out;
}

Variant CloudModuleClass::Value(const DictionaryClassPtr &record, const QString &key)
{
    if (!record)
        return Variant();
    // Once there is an "Object" entry only it is searched; if it is no dictionary the result is
    // empty, with no fallback to the outer record.
    if (record->HasKey(QStringLiteral("Object"))) {
        auto inner = record->properties->value(QStringLiteral("Object")).as<DictionaryClass>();
        return inner ? inner->Value(key) : Variant();
    }
    return record->Value(key);
}

void CloudModuleClass::Call_DataAvailable(const DataNotifierPtr &token)
{
    if (!token)
        return;
    const QString name = WebService_Chat::CallMethod(token);
    const DictionaryClassPtr reply = token->myData.as<DictionaryClass>();
    if (name == u"add_message") {
        // Remembers the id of this copy's own post, so that a later poll skips it.
        if (WebService_Chat::Succeeded(reply))
            mKnownMessages.insert(Value(reply, QStringLiteral("message_id")).toInt64());
        return;
    }
    if (name != u"get_messages") {
        GlobalModule::xERROR(QStringLiteral("Unknown method type - ") + name);
        return;
    }
    auto data = token->callerData.as<Dictionary>();
    const qint32 room = data ? data->value(QStringLiteral("room_id")).toInteger() : -1;
    // Returns before the flag is cleared, because a poll of the current room may still be under
    // way.
    if (room != mRoomId)
        return; // a reply for a room left since
    // Cleared before the reply is judged, so a failed poll doesn't stop the next one.
    mPollInFlight = false;
    if (!WebService_Chat::Succeeded(reply) || !reply->HasKey(QStringLiteral("messages")))
        return;
    auto messages = reply->properties->value(QStringLiteral("messages")).as<DictionaryClass>();
    if (messages && messages->HasKey(QStringLiteral("Object")))
        messages = messages->properties->value(QStringLiteral("Object")).as<DictionaryClass>();
    if (!messages)
        return;
    CloudDictionaryIterator iterator(messages);
    while (iterator.HasNext()) {
        auto element = iterator.GetNext().as<DictionaryClass>();
        if (!element)
            continue;
        const Variant idValue = Value(element, QStringLiteral("id"));
        if (!idValue.isNumeric() && !idValue.isString())
            continue;
        const qint64 id = idValue.toInt64(); // out-of-range numbers saturate
        // The mark only moves forward within a connection: with 40 reached, id 37 leaves it at 40.
        // An id of 5000000000 is held at 2147483647, the largest qint32.
        mLastMessageId = qint32(qBound<qint64>(qint64(-1), qMax<qint64>(id, mLastMessageId), qint64(std::numeric_limits<qint32>::max())));
        if (mKnownMessages.contains(id))
            continue;
        // Recorded before parsing, so a message that can't be read is not tried and reported again
        // if it comes back.
        mKnownMessages.insert(id);
        auto message = std::make_shared<MessageClass>();
        const QString text = UnformatString(Variants::VariantToString(Value(element, QStringLiteral("message"))));
        if (!message->ReadMessage(text, MessageClass::RelayTags()) || message->MessageType() == kMessageType_None) {
            GlobalModule::xERROR(QStringLiteral("could not read xml"));
            continue;
        }
        const qint32 type = message->MessageType();
        // Only chat lines and rolls come in, and none that claims a sender of
        // this session (an echo of a post, or a forgery).
        if ((type != kMessageType_SendText && type != kMessageType_DiceRoll) || !message->HasValidShape()
            || !message->Recipients()->IsEmpty() || mSession->GetParticipant(message->Sender())
            || mSession->IsMe(message->Sender()))
            continue;
        // There is no origin connection, and the last argument keeps the message from being posted
        // back to the relay it came from.
        if (mSession->HasConnection())
            mSession->SendMessage(message, true, nullptr, false);
    }
}

void CloudReturnToSender(const DataNotifierPtr &token)
{
    // The connect controller is no window: it takes its replies itself.
    if (auto dialog = token->myControl.as<CloudConnectController>()) {
        dialog->DataAvailable(token);
        return;
    }
    token->Return_To_Sender(nullptr);
}

namespace CloudModule {

void InstallRoute()
{
    // The session is looked up when the reply arrives, not when the route is installed.
    DataNotifierRoutes::SetModuleRoute(QStringLiteral("CloudModule"), [](const DataNotifierPtr &token) {
        Communications::Current().cloud->Call_DataAvailable(token);
    });
}

} // namespace CloudModule
