/*
 * Answers form-encoded POST calls with XML dictionary records, out of rooms held in memory. The
 * one route first looks at the mode: a normal call goes through Answer, which decodes the form,
 * records the call, checks the login and then runs the method, while the other modes reply or hold
 * the call without reaching Answer. Refusals travel as a record with an "errors" entry, successes
 * as one with "success". Room and message ids come from two counters that only go up, and clients
 * page through messages by those ids.
 */
#include "net/tools/relayserver.h"

#include "model/classtags.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>

namespace {

DictionaryClassPtr record() { return std::make_shared<DictionaryClass>(Variant()); }

DictionaryClassPtr errors(const QString &text)
{
    auto reply = record();
    reply->SetValue(QStringLiteral("errors"), text);
    return reply;
}

// A list record as the relay writes it: its elements under "Object" as Key0, Key1, ...
DictionaryClassPtr listRecord(const QList<DictionaryClassPtr> &elements)
{
    // Two elements give Object = {Key0, Key1}; an empty list still gives an "Object" entry,
    // holding an empty record.
    auto inner = record();
    for (int i = 0; i < elements.size(); ++i)
        inner->SetValue(QStringLiteral("Key") + QString::number(i), Variant(elements.at(i)));
    auto outer = record();
    outer->SetValue(QStringLiteral("Object"), Variant(inner));
    return outer;
}

// Returns the first child of the root element that reads as a dictionary; the root itself is not
// tried. Null means bad XML or no such child, and Answer turns it into an error reply.
DictionaryClassPtr readParams(const QString &xml)
{
    QDomDocument doc;
    if (!XMLmodule::ParseXml(doc, xml))
        return nullptr;
    XMLmodule::AcceptedClassTags accepted({QStringLiteral("DictionaryClass")});
    for (QDomNode node = doc.documentElement().firstChild(); !node.isNull(); node = node.nextSibling())
        if (auto params = XMLmodule::FromXML(node, Variant()).as<DictionaryClass>())
            return params;
    return nullptr;
}

} // namespace

RelayServer::RelayServer()
{
    mServer.route(QStringLiteral("/cloud/server.php"), [this](const QHttpServerRequest &request,
                                                              QHttpServerResponder &&responder) {
        switch (mMode) {
        case Mode::Stall:
            // Keeping the responder past the handler's return leaves the caller waiting. A later
            // change of mode does not answer the calls already held.
            mStalled.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
            return;
        case Mode::HttpError:
            responder.write(QByteArrayLiteral("<html>Internal error</html>"), "text/html",
                            QHttpServerResponder::StatusCode::InternalServerError);
            return;
        case Mode::Fail:
            responder.write(errors(QStringLiteral("The relay is out of order."))->ToXMLString().toUtf8(), "text/xml");
            return;
        case Mode::Normal:
            break;
        }
        responder.write(Answer(request.body())->ToXMLString().toUtf8(), "text/xml");
    });
}

// Members go in reverse order of declaration, so held responders are destroyed before mServer.
RelayServer::~RelayServer() = default;

quint16 RelayServer::Listen(quint16 port)
{
    // Reachable from this machine only. With port 0 the system picks a free port, so callers need
    // the returned number.
    return mServer.listen(QHostAddress::LocalHost, port);
}

void RelayServer::SetLogin(const QString &user, const QString &password, const QString &app)
{
    mUser = user;
    mPassword = password;
    mApp = app;
}

// The pointer goes into the rooms list, so use it before a room is added: an append may move the
// elements.
RelayServer::Room *RelayServer::room(qint32 id)
{
    for (Room &r : rooms)
        if (r.id == id)
            return &r;
    return nullptr;
}

qint32 RelayServer::AddRoom(const QString &name)
{
    rooms.append({mNextRoomId, name, {}});
    return mNextRoomId++;
}

// Ids are counted across all rooms, so one room's ids can have gaps. An unknown room gives -1 and
// uses up no id.
qint64 RelayServer::Post(qint32 roomId, const QString &messageText)
{
    Room *r = room(roomId);
    if (!r)
        return -1;
    r->messages.append({mNextMessageId, messageText});
    return mNextMessageId++;
}

DictionaryClassPtr RelayServer::Answer(const QByteArray &formBody)
{
    QByteArray body = formBody;
    // A form writes a space as '+', which QUrlQuery leaves alone. This must come before the
    // percent decoding, so that a real plus, sent as %2B, survives.
    body.replace('+', ' ');
    const QUrlQuery form(QString::fromLatin1(body));
    auto field = [&](const char *name) { return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
    const QString method = field("method");
    const DictionaryClassPtr params = readParams(field("params"));
    // Recorded before the checks, so refused calls are listed too, with null params if those were
    // unreadable.
    calls.append({method, params});
    if (field("username") != mUser || field("password") != mPassword || field("app") != mApp)
        return errors(QStringLiteral("The login was refused."));
    if (!params)
        return errors(QStringLiteral("The parameters could not be read."));
    auto reply = record();
    reply->SetValue(QStringLiteral("success"), true);
    if (method == u"get_rooms") {
        QList<DictionaryClassPtr> list;
        for (const Room &r : rooms) {
            auto element = record();
            element->SetValue(QStringLiteral("id"), r.id);
            element->SetValue(QStringLiteral("name"), r.name);
            list << element;
        }
        reply->SetValue(QStringLiteral("rooms"), Variant(listRecord(list)));
    } else if (method == u"add_room") {
        // Trimmed first, so a name of spaces alone is refused. Names may repeat; each call makes a
        // new room.
        const QString name = params->properties->value(QStringLiteral("name")).toString().trimmed();
        if (name.isEmpty())
            return errors(QStringLiteral("A room needs a name."));
        reply->SetValue(QStringLiteral("room_id"), AddRoom(name));
    } else if (method == u"get_messages" || method == u"add_message") {
        Room *r = room(params->properties->value(QStringLiteral("room_id")).toInteger());
        if (!r)
            return errors(QStringLiteral("There is no such room."));
        if (method == u"add_message") {
            // The room was just found, so Post cannot return -1 here.
            reply->SetValue(QStringLiteral("message_id"),
                            qint32(Post(r->id, params->properties->value(QStringLiteral("message")).toString())));
            return reply;
        }
        // The client sends the last id it has and gets the next page. With ids 1 to 250 in the
        // room, 0 brings 1 to 100, 100 brings 101 to 200, and 200 brings the last 50. This relies
        // on Post appending in rising id order.
        const qint64 last = params->properties->value(QStringLiteral("last_id")).toInt64();
        QList<DictionaryClassPtr> page;
        for (const Message &m : r->messages) {
            if (m.id <= last)
                continue;
            auto element = record();
            element->SetValue(QStringLiteral("id"), qint32(m.id));
            element->SetValue(QStringLiteral("message"), m.text);
            page << element;
            if (page.size() == kPageSize)
                break;
        }
        reply->SetValue(QStringLiteral("messages"), Variant(listRecord(page)));
    } else if (method != u"disconnect") {
        // A "disconnect" skips this and gets the bare success reply, as no state is kept per
        // client. The echoed name is cut to 40 characters.
        return errors(QStringLiteral("Unknown method ") + method.left(40));
    }
    return reply;
}
