#pragma once
// The cloud relay: joins the hosting copy's session to a room on a relay
// server, posts its public chat lines and dice rolls there, and polls the
// room every 5 seconds for what others posted, which enters the session as
// if a joined copy had sent it.
#include "model/dictionaryclass.h"
#include "model/vl_datanotifier.h"
#include "net/messageclass.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

namespace Communications {
class Session;
}
class WebService_Chat;

class CloudModuleClass : public QObject
{
public:
    explicit CloudModuleClass(Communications::Session *session);
    ~CloudModuleClass() override;

    void Connect(qint32 roomId, qint32 lastMessageId);
    void Disconnect();
    bool Connected() const { return mRoomId >= 0; }
    void SendServerMessage(const MessageClassPtr &message);
    // A poll of the room, unless one is under way or no room is joined.
    void Poll();
    bool PollInFlight() const { return mPollInFlight; }
    // The reply to one of the module's calls.
    void Call_DataAvailable(const DataNotifierPtr &token);

    static QString FormatString(const QString &s);
    static QString UnformatString(const QString &s);
    // An entry of a reply record, looked up under its "Object" entry when
    // it has one.
    static Variant Value(const DictionaryClassPtr &record, const QString &key);

    qint32 mRoomId = -1;
    qint32 mLastMessageId = -1;
    QSet<qint64> mKnownMessages;

private:
    DataNotifierPtr token(const QString &method) const;

    Communications::Session *mSession;
    bool mPollInFlight = false;
};

// Writes a message's XML with the characters that FormatString would turn
// into "lt;"/"gt;" already given as numeric references, so that the text
// comes back from UnformatString exactly.
QString CloudMessageText(MessageClass &message);

namespace CloudModule {
// Routes reply tokens whose requester is "CloudModule" to the cloud module of
// the current session (every session installs it when it is made).
void InstallRoute();
} // namespace CloudModule
