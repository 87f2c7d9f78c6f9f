/*
 * Puts the length and command header before a payload and the tags around an XML text, and undoes
 * both for what arrives. FrameReader::Feed queues the payloads of complete frames; SplitPackets
 * cuts a payload, decoded to text, into its XML texts. A bad length stops the reader for good, a
 * bad tag just the split of that payload.
 */
#include "net/chatframes.h"

#include <QtEndian>

namespace ChatFrames {

QString StartTag() { return QStringLiteral("<verozepacketetillv>"); }
QString EndTag() { return QStringLiteral("</verozepacketetillv>"); }

QByteArray EncodeFrame(qint32 command, const QByteArray &payload)
{
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    // A payload of 10 bytes is announced as 18.
    qToBigEndian<qint32>(qint32(payload.size() + kHeaderBytes), frame.data());
    qToBigEndian<qint32>(command, frame.data() + 4);
    frame.append(payload);
    return frame;
}

QByteArray EncodePacket(const QByteArray &latin1Xml)
{
    QByteArray packet;
    // The start tag has 20 characters and the end tag 21.
    packet.reserve(latin1Xml.size() + 41);
    packet.append("<verozepacketetillv>");
    packet.append(latin1Xml);
    packet.append("</verozepacketetillv>");
    return packet;
}

bool FrameReader::Feed(const QByteArray &bytes)
{
    if (mFailed)
        return false;
    mBuffer.append(bytes);
    qsizetype at = 0;
    while (mBuffer.size() - at >= 4) {
        const qint32 length = qFromBigEndian<qint32>(mBuffer.constData() + at);
        // Checked before the body is waited for; the lower bound also makes each pass move on.
        // Frames cut earlier stay queued.
        if (length < kHeaderBytes || length > mMaxFrame) {
            mFailed = true;
            mBuffer.clear();
            return false;
        }
        if (mBuffer.size() - at < length)
            break;
        frames.push_back(mBuffer.mid(at + kHeaderBytes, length - kHeaderBytes));
        at += length;
    }
    if (at > 0)
        mBuffer.remove(0, at);
    return true;
}

PacketSplit SplitPackets(const QString &payload)
{
    PacketSplit split;
    const QString start = StartTag();
    const QString end = EndTag();
    qsizetype at = 0;
    // An empty payload gives no texts and no error.
    while (at < payload.size()) {
        if (!QStringView(payload).mid(at).startsWith(start)) {
            split.error = QStringLiteral("packet tag begin does not start returned data: ") + payload.mid(at, 200);
            break;
        }
        const qsizetype close = payload.indexOf(end, at + start.size());
        if (close < 0) {
            split.error = QStringLiteral("packet tag end does not occur in received data: ") + payload.mid(at, 200);
            break;
        }
        split.xmlTexts << payload.mid(at + start.size(), close - at - start.size());
        at = close + end.size();
    }
    return split;
}

} // namespace ChatFrames
