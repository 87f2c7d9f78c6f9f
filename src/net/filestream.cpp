/*
 * Frames messages for a byte stream and takes them apart again. A file message travels as its byte
 * count, a colon, the text and an end tag; a ping is bare text up to the same tag, told from a
 * file by its first byte. The reader is a state machine that keeps its place between calls, so a
 * message may arrive split anywhere. ReadFrom moves file content straight from the device and
 * hands everything else to Feed, which completes messages into items; after a failure the partial
 * message is gone.
 */
#include "net/filestream.h"

namespace FileStream {

// Both encoders and the reader take the tag from here; a peer with other bytes would fail the
// check after every file.
QByteArray EndTag() { return QByteArrayLiteral("*V*e*l**l*o*m*a*r**E*n*d**T*a*g*"); }

QString NotAskedFor() { return QStringLiteral("A file that was not asked for was refused on the file connection."); }

// The count is of UTF-8 bytes, not characters: a text of 5 bytes goes out as "5:", the text and
// the tag.
QByteArray EncodeFileMessage(const QByteArray &utf8Xml)
{
    const QByteArray tag = EndTag();
    QByteArray out = QByteArray::number(utf8Xml.size());
    out.reserve(out.size() + 1 + utf8Xml.size() + tag.size());
    out.append(':');
    out.append(utf8Xml);
    out.append(tag);
    return out;
}

// With no length in front, the text must start with '<' to be recognised and must not contain the
// tag, which would end it early.
QByteArray EncodePing(const QByteArray &latin1Xml)
{
    return latin1Xml + EndTag();
}

// Finished items and the error text stay, so fail() can set the error first and still reset.
void Reader::Reset()
{
    mState = State::Idle;
    mDigits.clear();
    mDeclared = 0;
    mSkipped = 0;
    mSkipping = false;
    mBody = QByteArray();
    mTagMatched = 0;
}

bool Reader::fail(const QString &error)
{
    mError = error;
    Reset();
    return false;
}

bool Reader::Feed(QByteArrayView bytes)
{
    const QByteArray tag = EndTag();
    qsizetype at = 0;
    const qsizetype n = bytes.size();
    while (at < n) {
        switch (mState) {
        case State::Idle: {
            // The byte is only looked at, not consumed: it is the first digit of the length or the
            // first byte of the ping.
            const char c = bytes.at(at);
            if (c >= '0' && c <= '9') {
                mState = State::Length;
            } else if (c == '<') {
                mState = State::Ping;
            } else {
                return fail(QStringLiteral("Received data on the file socket that wasn't a file.  Please reattempt "
                                           "to send whatever was being sent."));
            }
            break;
        }
        case State::Length: {
            const char c = bytes.at(at++);
            if (c == ':') {
                if (!lengthRead())
                    return false;
            } else if (c >= '0' && c <= '9' && mDigits.size() < 12) {
                mDigits.append(c);
            } else {
                return fail(QStringLiteral("The length of a file sent on the file socket could not be read."));
            }
            break;
        }
        case State::Body: {
            const qsizetype take = qMin<qsizetype>(n - at, mDeclared - mBody.size());
            mBody.append(bytes.constData() + at, take);
            at += take;
            if (mBody.size() == mDeclared)
                mState = State::Tag;
            break;
        }
        case State::Skip: {
            const qint64 take = qMin<qint64>(n - at, mDeclared - mSkipped);
            mSkipped += take;
            at += take;
            if (mSkipped == mDeclared)
                mState = State::Tag;
            break;
        }
        case State::Tag: {
            // The match count outlives the call, so a tag split over two reads is still
            // recognised.
            while (at < n && mTagMatched < tag.size()) {
                if (bytes.at(at) != tag.at(mTagMatched))
                    return fail(QStringLiteral("A file sent on the file socket did not end where its length said."));
                ++at;
                ++mTagMatched;
            }
            if (mTagMatched == tag.size()) {
                // A file passed over already has its item, pushed when its length was read.
                if (!mSkipping)
                    items.push_back({false, mBody});
                Reset();
            }
            break;
        }
        case State::Ping: {
            // The end tag may start in what the body already holds.
            const qsizetype searchFrom = qMax<qsizetype>(0, mBody.size() - tag.size() + 1);
            const qsizetype take = qMin<qsizetype>(n - at, kMaxPingBytes + tag.size() - mBody.size());
            mBody.append(bytes.constData() + at, take);
            const qsizetype found = mBody.indexOf(tag, searchFrom);
            if (found >= 0) {
                const qsizetype used = found + tag.size();
                // Bytes after the tag belong to the next message. If 50 were held, 100 taken and
                // the tag ends at 120, 30 are surplus and the position moves on by 70.
                at += take - (mBody.size() - used);
                items.push_back({true, mBody.left(found)});
                Reset();
            } else if (mBody.size() >= kMaxPingBytes + tag.size()) {
                return fail(QStringLiteral("A ping on the file socket was longer than %1 bytes.").arg(kMaxPingBytes));
            } else {
                at += take;
            }
            break;
        }
        }
    }
    return true;
}

bool Reader::lengthRead()
{
    mDeclared = mDigits.toLongLong();
    mDigits.clear();
    // Checked before anything else, so an oversized file fails even where files are passed over.
    if (mDeclared <= 0 || mDeclared > mMaxFileMessage)
        return fail(QStringLiteral("A file of %1 bytes was refused: files over %2 bytes are not received.")
                        .arg(mDeclared)
                        .arg(mMaxFileMessage));
    if (mFilesAllowed) {
        ++mFilesBegun;
        mState = State::Body;
        return true;
    }
    if (!mPassOver)
        return fail(NotAskedFor());
    // Its length says where it ends: the stream goes on after it.
    items.push_back({false, QByteArray(), true});
    mSkipping = true;
    mState = State::Skip;
    return true;
}

bool Reader::ReadFrom(QIODevice &device)
{
    char small[4096];
    for (;;) {
        const qint64 available = device.bytesAvailable();
        if (available <= 0)
            return true;
        if (mState == State::Body) {
            const qsizetype take = qsizetype(qMin<qint64>(available, mDeclared - mBody.size()));
            const qsizetype had = mBody.size();
            // At most four times what arrived so far: the buffer grows with
            // the data, in few steps (each one a copy of all of it).
            if (mBody.capacity() < had + take)
                mBody.reserve(qMin<qsizetype>(qMax(had + take, 4 * had), mDeclared));
            mBody.resize(had + take);
            const qint64 got = device.read(mBody.data() + had, take);
            // Cuts the buffer back to what was really read, since its size is the count of content
            // received.
            mBody.resize(had + qMax<qint64>(got, 0));
            if (got <= 0)
                return true;
            if (mBody.size() == mDeclared)
                mState = State::Tag;
            continue;
        }
        if (mState == State::Skip) {
            const qint64 got = device.skip(qMin<qint64>(available, mDeclared - mSkipped));
            if (got <= 0)
                return true;
            mSkipped += got;
            if (mSkipped == mDeclared)
                mState = State::Tag;
            continue;
        }
        // May take in the end of one message and the start of the next; Feed handles both,
        // including the first bytes of a file's content.
        const qint64 got = device.read(small, qMin<qint64>(available, sizeof small));
        if (got <= 0)
            return true;
        if (!Feed(QByteArrayView(small, got)))
            return false;
    }
}

} // namespace FileStream
