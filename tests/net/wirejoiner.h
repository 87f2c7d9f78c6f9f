#pragma once
// A joining copy written from the wire formats alone, not from the
// program's session: raw sockets, chat frames and file-port messages built
// and read by hand, message XML as text. It does what a joined copy must
// and nothing more: it joins (file connection first, then chat, a verify
// request, and an update of its record once accepted), answers a ping
// that asks for a reply on its chat connection and on its file connection,
// and connects its file connection again at once whenever it ends, saying
// nothing on the new one. Everything else it sends only when a test tells
// it to.
#include "support/waitfor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTcpSocket;

class WireJoiner
{
public:
    // One message as read off the wire.
    struct Message {
        int type = -1;
        QString sender;
        QStringList recipients;
        QStringList fields; // the payload list's texts, in order
        QByteArray content; // a file message's content, decoded
    };

    explicit WireJoiner(const QString &name);
    ~WireJoiner();

    // Connects both connections to the host and asks to join; true once
    // the host's verdict accepted it.
    bool Join(quint16 chatPort);
    // Runs the event loop until the predicate holds or the time is up.
    bool WaitFor(const std::function<bool()> &done, int timeoutMs = vl::test::kWaitMs);

    // An offer of a plain file (path on this machine) to the named ones.
    void Offer(const QString &fileName, const QString &path, const QStringList &to);
    // A forced roll of rollText on the named ones, answered to this joiner
    // alone (or to everyone, with returnPublic).
    void ForceRoll(const QString &rollText, const QStringList &to, bool returnPublic = false);
    // A request to holder for a file: a path or a sound's plain name.
    void Request(const QString &holder, const QString &wanted, const QString &fileType);
    // A file message to one participant, on the file connection.
    void SendFile(const QString &to, const QString &fileName, const QString &path, const QString &fileType,
                  const QByteArray &content);
    // The bytes of such a file message on the file connection, and bytes
    // written there as they are (a message begun and not finished, say).
    QByteArray FileMessage(const QString &to, const QString &fileName, const QString &path, const QString &fileType,
                           const QByteArray &content) const;
    void WriteOnFileConnection(const QByteArray &bytes);
    // Bytes written on the chat connection as they are (a whole frame).
    void WriteOnChatConnection(const QByteArray &bytes);
    // Ends the file connection, as its own Stop does; it comes again at once.
    void EndFileConnection();
    // Leaves what comes on the file connection unread, so that the host's
    // sends stall once the buffers between are full; then reads it again
    // (after a stop only).
    void StopReadingFiles();
    void ReadFilesAgain();
    // Ends the file connection and keeps it down (a line that broke) until
    // it is opened again.
    void LoseFileConnection();
    void ReopenFileConnection();
    // Leaves the session: says so with a Disconnect message first, or
    // just loses both connections; neither comes again.
    void Leave(bool saysSo);
    // Says it leaves with a Disconnect message and keeps both connections
    // open, as a copy slow to close them (or a hostile one) would.
    void SayLeaving();

    const QString &Name() const { return mName; }
    // The last message of a type that arrived on the chat connection.
    const Message *Last(int type) const;
    // The file requests (type 9) the host passed on to it.
    int Requests() const;

    // What arrived on the chat connection and on the file connection.
    QList<Message> chat;
    QList<Message> files;
    int pingsAnswered = 0;
    // Whether it answers the host's pings (its pairing question among them);
    // off, it stands for a copy whose answer is still on its way.
    bool answersPings = true;
    // Whether what it sends names its recipients by participant records, as
    // they came in the host's list, instead of by their names (its ping
    // answers name their asker as given).
    bool recordsAsRecipients = false;
    bool FileConnected() const;
    // File connections made so far, the first included.
    int fileConnections = 0;

private:
    void onChat();
    void onFile();
    void handleChat(const Message &message);
    void sendChat(const QByteArray &xml);
    QByteArray messageXml(int type, const QStringList &recipients, const QByteArray &payload) const;
    QByteArray participantXml(const QString &name) const;
    // A participant record of that name, as an element of that name.
    QByteArray recordXml(const QString &elementName, const QString &name) const;

    QString mName;
    std::unique_ptr<QTcpSocket> mChat;
    std::unique_ptr<QTcpSocket> mFile;
    QByteArray mChatIn;
    QByteArray mFileIn;
    int mVerdict = -1;
    quint16 mFilePort = 0;
};

// The bytes of a file for a test to send, different for each seed.
QByteArray WireSample(int size, char seed);
// A file's bytes; none when it cannot be read.
QByteArray StoredBytes(const QString &path);
// The host's error log (its application folder's) as it stands.
QString HostErrorLog();
