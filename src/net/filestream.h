#pragma once
// The file port's byte stream. A file message is its XML's byte length in
// decimal, ":", the XML (UTF-8) and the end tag; a ping is its XML (Latin-1)
// and the end tag. The reader takes a file message by its declared length
// (capped), then expects the end tag; a ping by its end tag within a few
// kilobytes. Buffers grow with the data, never from a declared length, and
// digits or tags cut between reads carry over. A file that was not asked for
// on a joined copy's connection is passed over by its declared length, kept
// nowhere.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <deque>

namespace FileStream {

QByteArray EndTag();
// The fault of a file that came without being asked for.
QString NotAskedFor();
constexpr qint64 kMaxPingBytes = 10000;

QByteArray EncodeFileMessage(const QByteArray &utf8Xml);
QByteArray EncodePing(const QByteArray &latin1Xml);

class Reader
{
public:
    explicit Reader(qint64 maxFileMessage) : mMaxFileMessage(maxFileMessage) {}

    struct Item {
        bool isPing = false;
        QByteArray xml;
        // A file that was not asked for began: it is passed over, and this
        // item (without xml) only tells of it.
        bool refused = false;
    };

    // Takes the bytes that arrived. False on a fault of the stream; Error()
    // says what, and the reader starts afresh at the next Feed.
    bool Feed(QByteArrayView bytes);
    // Feeds what the device holds; a file message's body is read straight
    // into its buffer.
    bool ReadFrom(QIODevice &device);
    QString Error() const { return mError; }
    // Complete messages in arrival order.
    std::deque<Item> items;

    // The file message under way: its declared length and the bytes of it
    // so far (0 and 0 between messages, for pings and for a refused file).
    qint64 Declared() const { return receiving() ? mDeclared : 0; }
    qint64 Received() const { return receiving() ? mBody.size() : 0; }
    // The bytes of the file message under way so far, and a number that
    // tells it from the file messages before it.
    QByteArrayView Body() const { return receiving() ? QByteArrayView(mBody) : QByteArrayView(); }
    quint64 FilesBegun() const { return mFilesBegun; }
    bool InProgress() const { return mState != State::Idle; }
    // Whether the body of a file message, kept or passed over, is under way
    // (its length was read; a slow line may take long over it).
    bool InFileBody() const { return mState == State::Body || mState == State::Skip || mState == State::Tag; }
    void Reset();
    // Whether a file message may begin: a connection takes one only when a
    // transfer was asked for. One that was not is passed over when
    // passOver holds (a joined copy's connection: its length says where the
    // stream goes on), else its length is a fault of the stream.
    void AllowFiles(bool allowed, bool passOver)
    {
        mFilesAllowed = allowed;
        mPassOver = passOver;
    }

private:
    enum class State { Idle, Length, Body, Skip, Tag, Ping };
    bool fail(const QString &error);
    bool receiving() const { return (mState == State::Body || mState == State::Tag) && !mSkipping; }
    // The length read: a file too big is a fault; one not asked for is passed over.
    bool lengthRead();

    qint64 mMaxFileMessage;
    bool mFilesAllowed = true;
    bool mPassOver = false;
    State mState = State::Idle;
    QByteArray mDigits;
    qint64 mDeclared = 0;
    quint64 mFilesBegun = 0;
    qint64 mSkipped = 0;
    bool mSkipping = false;
    QByteArray mBody;
    qsizetype mTagMatched = 0;
    QString mError;
};

} // namespace FileStream
