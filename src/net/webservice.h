#pragma once
// The client of the cloud relay's web service: five calls, each one HTTP
// form post (username, password, method, app, params) to the cloud server
// URL; the reply page, a document holding one "DictionaryClass" record, goes
// back to the requester in its reply token. A time-out (20 s) or a transport
// error answers the requester with a failure record ("errors").
#include "model/dictionaryclass.h"
#include "model/vl_datanotifier.h"

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;

namespace CloudPreferences {
// The relay's login, kept as preferences (defaults: the relay's public
// account), never logged.
QString UserName();
QString Password();
QString App();
QString ServerUrl();
} // namespace CloudPreferences

namespace Communications {
class Session;
}

class WebService_Chat
{
public:
    // Replies are handled with session current (the current one by default).
    explicit WebService_Chat(Communications::Session *session = nullptr);

    void GetRooms(const DataNotifierPtr &token);
    void AddRoom(const DataNotifierPtr &token, const QString &name);
    void GetMessages(const DataNotifierPtr &token, qint32 roomId, qint32 lastId);
    void AddMessage(const DataNotifierPtr &token, qint32 roomId, const QString &message);
    // Posts "disconnect" only while connected.
    void Disconnect(const DataNotifierPtr &token, bool connected);

    // The request record of a call, its params an empty record.
    static DictionaryClassPtr GetBaseDictionary(const QString &method);
    // The form body of a request record (params as its XML text).
    static QByteArray FormBody(const DictionaryClassPtr &request);
    // The reply record read from a page; nil (reported) when the page holds
    // no single record.
    static DictionaryClassPtr ReadReply(const QByteArray &page);
    // A failure record answering the requester.
    static DictionaryClassPtr FailureReply(const QString &text);
    // The token a requester hands to a call: its caller data, a record
    // naming the call ("method"), comes back with the reply.
    static DataNotifierPtr CallToken(const Variant &requester, const QString &method);
    // The call a reply token answers.
    static QString CallMethod(const DataNotifierPtr &token);
    // A reply's outcome: true for success; otherwise its errors are shown
    // (reported when it holds neither).
    static bool Succeeded(const DictionaryClassPtr &reply);

    // 20 s unless a test sets it shorter.
    static int TransferTimeoutMs();
    static void SetTransferTimeoutMs(int ms);
    static constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;

    // The network access of every call, a child of the application (made
    // again when it is gone).
    static QNetworkAccessManager &Network();

private:
    Communications::Session *mSession;
    void SendMessage(const DictionaryClassPtr &request, const DataNotifierPtr &token);
};

// Delivers a reply token: the router of the reply tokens when one is set,
// otherwise straight to the cloud module of the current session.
void CloudReturnToSender(const DataNotifierPtr &token);
