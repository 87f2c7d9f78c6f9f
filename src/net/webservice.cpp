/*
 * Turns each cloud call into one HTTP form post and brings the answer back as a record in the
 * requester's token. A call builds a base record, fills in its params and passes it to
 * SendMessage, which encodes it, posts it and returns without waiting. When the reply finishes,
 * the page is read into a record; failures become records of the same kind, so the requester has
 * one path for both. Requests share one network manager and one time-out, and answers are dropped
 * once their session is gone.
 */
#include "net/webservice.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "model/classtags.h"
#include "model/variantsconvert.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "net/communications.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace CloudPreferences {

// The login is read from the preferences at every request, so a change takes effect with the next
// call.
QString UserName() { return XMLPreferences::GetPrefString(QStringLiteral("CloudUserName"), QStringLiteral("cloud_chat_user")); }
QString Password() { return XMLPreferences::GetPrefString(QStringLiteral("CloudPassword"), QStringLiteral("mosaic_quill_vb")); }
QString App() { return XMLPreferences::GetPrefString(QStringLiteral("CloudApp"), QStringLiteral("cloud_chat")); }
QString ServerUrl() { return PreferenceKeys::CloudServer.value(); }

} // namespace CloudPreferences

namespace {

// Spaces are left out of the percent encoding and turned into '+' afterwards. A real plus is
// already "%2B" by then, so the two stay distinct: "a b+c" becomes "a+b%2Bc".
QByteArray formEncode(const QString &text)
{
    QByteArray encoded = QUrl::toPercentEncoding(text, QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return encoded;
}

} // namespace

// Without a session the one current now is taken and kept; a later change of the current session
// does not move this object to it.
WebService_Chat::WebService_Chat(Communications::Session *session)
    : mSession(session ? session : &Communications::Current())
{
}

namespace {
int gTransferTimeoutMs = 20000;
}

int WebService_Chat::TransferTimeoutMs() { return gTransferTimeoutMs; }
// Applies to the whole process, but only to requests posted afterwards, since the value is copied
// into each request.
void WebService_Chat::SetTransferTimeoutMs(int ms) { gTransferTimeoutMs = ms; }

namespace {

// The QPointer turns null when the manager is deleted, by whatever route. That lets Network make a
// new one and makes a second delete harmless.
QPointer<QNetworkAccessManager> &sharedNetwork()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// Run first thing in the application's destructor, while the application is
// still whole: the worker thread may still deliver events until the manager
// is gone, and a child deleted with the application's children would meet
// an application that is already half torn down.
void dropSharedNetwork()
{
    delete sharedNetwork().data();
}

} // namespace

// A network manager may be used only from the thread it was made in, so calls must come from the
// thread that made the first one.
QNetworkAccessManager &WebService_Chat::Network()
{
    // Owned by the application: it goes while the application ends, with
    // its worker thread and any call still under way, rather than live on
    // into the end of the process.
    QPointer<QNetworkAccessManager> &manager = sharedNetwork();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Registered with every manager made, so that one made under a later application object is
        // also deleted when that application ends.
        qAddPostRoutine(dropSharedNetwork);
    }
    return *manager;
}

DictionaryClassPtr WebService_Chat::GetBaseDictionary(const QString &method)
{
    auto request = std::make_shared<DictionaryClass>(Variant());
    request->SetValue(QStringLiteral("username"), CloudPreferences::UserName());
    request->SetValue(QStringLiteral("password"), CloudPreferences::Password());
    request->SetValue(QStringLiteral("method"), method);
    request->SetValue(QStringLiteral("app"), CloudPreferences::App());
    // The params record is held by shared pointer, so the calls below can fetch it from the
    // request and fill it in place.
    request->SetValue(QStringLiteral("params"), Variant(std::make_shared<DictionaryClass>(Variant(request))));
    return request;
}

// Changes the request: its params record is replaced by XML text, as a form field can hold only
// text. Fill in the params before this, because afterwards they can no longer be reached as a
// record.
QByteArray WebService_Chat::FormBody(const DictionaryClassPtr &request)
{
    if (auto params = request->properties->value(QStringLiteral("params")).as<DictionaryClass>())
        request->SetValue(QStringLiteral("params"), params->ToXMLString());
    QByteArray body;
    for (int i = 0; i < request->properties->count(); ++i) {
        if (!body.isEmpty())
            body.append('&');
        body.append(formEncode(request->properties->key(i)));
        body.append('=');
        body.append(formEncode(request->properties->valueAt(i).toString()));
    }
    return body;
}

// Exactly one child of the root element may yield a value, and it must be a dictionary. Children
// that yield nil are passed over; two records are refused even though the last is still held in
// reply, and a page that does not parse leaves the count at 0.
DictionaryClassPtr WebService_Chat::ReadReply(const QByteArray &page)
{
    QDomDocument doc;
    DictionaryClassPtr reply;
    int objects = 0;
    if (XMLmodule::ParseXml(doc, page)) {
        // Must be in place before FromXML runs: it names the one class a page from the network may
        // create.
        XMLmodule::AcceptedClassTags accepted({QStringLiteral("DictionaryClass")});
        for (QDomNode node = doc.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
            const Variant value = XMLmodule::FromXML(node, Variant());
            if (value.isNil())
                continue;
            ++objects;
            reply = value.as<DictionaryClass>();
        }
    }
    if (objects != 1 || !reply) {
        GlobalModule::xERROR(QStringLiteral("Unable to get dictionary from content:\n")
                             + QString::fromUtf8(page.left(200)));
        return nullptr;
    }
    return reply;
}

// Uses the same "errors" key as the server's own refusals, so Succeeded shows local and remote
// failures alike.
DictionaryClassPtr WebService_Chat::FailureReply(const QString &text)
{
    auto reply = std::make_shared<DictionaryClass>(Variant());
    reply->SetValue(QStringLiteral("errors"), text);
    return reply;
}

// The method name travels in callerData, while SendMessage writes the reply to myData, so
// CallMethod can still tell which call was answered.
DataNotifierPtr WebService_Chat::CallToken(const Variant &requester, const QString &method)
{
    auto token = std::make_shared<vl_DataNotifier>(requester, Variant(), QString(), 0, 0);
    auto data = std::make_shared<Dictionary>();
    data->setValue(QStringLiteral("method"), method);
    token->callerData = Variant(data);
    return token;
}

QString WebService_Chat::CallMethod(const DataNotifierPtr &token)
{
    if (auto data = token->callerData.as<Dictionary>())
        return data->value(QStringLiteral("method")).toString();
    return QString();
}

// Only the presence of the keys counts, not their values, and "success" wins if both are there. A
// null reply gives false without any message.
bool WebService_Chat::Succeeded(const DictionaryClassPtr &reply)
{
    if (!reply)
        return false;
    if (reply->HasKey(QStringLiteral("success")))
        return true;
    if (reply->HasKey(QStringLiteral("errors")))
        Prompts::MsgBoxOnce_vl(Variants::VariantToString(reply->properties->value(QStringLiteral("errors"))));
    else
        GlobalModule::xERROR(QStringLiteral("Result has neither success nor error"));
    return false;
}

void WebService_Chat::GetRooms(const DataNotifierPtr &token)
{
    SendMessage(GetBaseDictionary(QStringLiteral("get_rooms")), token);
}

void WebService_Chat::AddRoom(const DataNotifierPtr &token, const QString &name)
{
    const DictionaryClassPtr request = GetBaseDictionary(QStringLiteral("add_room"));
    request->properties->value(QStringLiteral("params")).as<DictionaryClass>()->SetValue(QStringLiteral("name"), name);
    SendMessage(request, token);
}

void WebService_Chat::GetMessages(const DataNotifierPtr &token, qint32 roomId, qint32 lastId)
{
    const DictionaryClassPtr request = GetBaseDictionary(QStringLiteral("get_messages"));
    auto params = request->properties->value(QStringLiteral("params")).as<DictionaryClass>();
    params->SetValue(QStringLiteral("room_id"), roomId);
    params->SetValue(QStringLiteral("last_id"), lastId);
    SendMessage(request, token);
}

void WebService_Chat::AddMessage(const DataNotifierPtr &token, qint32 roomId, const QString &message)
{
    const DictionaryClassPtr request = GetBaseDictionary(QStringLiteral("add_message"));
    auto params = request->properties->value(QStringLiteral("params")).as<DictionaryClass>();
    params->SetValue(QStringLiteral("room_id"), roomId);
    params->SetValue(QStringLiteral("message"), message);
    SendMessage(request, token);
}

// When not connected nothing is posted and the token is never answered, so a requester must not
// wait for it.
void WebService_Chat::Disconnect(const DataNotifierPtr &token, bool connected)
{
    if (connected)
        SendMessage(GetBaseDictionary(QStringLiteral("disconnect")), token);
}

void WebService_Chat::SendMessage(const DictionaryClassPtr &request, const DataNotifierPtr &token)
{
    const QUrl url(CloudPreferences::ServerUrl());
    const QString scheme = url.scheme().toLower();
    // The session may be destroyed while the request is under way. The QPointer then reads null
    // and the answer is dropped.
    QPointer<Communications::Session> session(mSession);
    auto answer = [token, session](const DictionaryClassPtr &reply) {
        if (!token || !reply || !session)
            return;
        // Another session may be current when the reply arrives, so the requester's own is made
        // current while the token is delivered.
        Communications::SessionScope scope(session);
        token->myData = Variant(reply);
        CloudReturnToSender(token);
    };
    // An address without a scheme ends up here too. This answer is given before SendMessage
    // returns, so a requester must be ready for its reply before it makes the call.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https")) {
        answer(FailureReply(QStringLiteral("The cloud server address must start with http:// or https://.")));
        return;
    }
    QNetworkRequest post(url);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    post.setTransferTimeout(TransferTimeoutMs());
    QNetworkReply *reply = Network().post(post, FormBody(request));
    // Stops an oversized download early. abort makes the reply emit finished, so the requester is
    // still answered, by the handler below.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxReplyBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, answer] {
        // The reply is emitting this signal, so it may not be deleted directly; deletion waits for
        // the event loop.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An HTTP error page is read like any reply; no page at all is a
        // transport failure.
        if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
            // A refused connection has error code 1 and gives "Error in transmission : 1".
            answer(FailureReply(QStringLiteral("Error in transmission : ") + QString::number(int(reply->error()))));
            return;
        }
        const QByteArray page = reply->readAll();
        // Checked again on the bytes in hand, because progress signals need not match each piece
        // received. A page of exactly 16,777,216 bytes still passes.
        if (page.size() > kMaxReplyBytes) {
            answer(FailureReply(QStringLiteral("Error in transmission : the reply was too large")));
            return;
        }
        const DictionaryClassPtr record = ReadReply(page);
        // An unreadable page still ends the request, so a poll is not left waiting.
        answer(record ? record : FailureReply(QStringLiteral("The cloud server's reply could not be read.")));
    });
}
