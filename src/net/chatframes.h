#pragma once
// The chat channel's wire form. A frame is a big-endian total length (the
// 8 header bytes included), a big-endian command (always 0) and a payload;
// the payload holds packets, each a message's XML between
// "<verozepacketetillv>" and "</verozepacketetillv>".
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>

namespace ChatFrames {

constexpr qint32 kHeaderBytes = 8;
QString StartTag();
QString EndTag();

QByteArray EncodeFrame(qint32 command, const QByteArray &payload);
// The tags around an XML text already in Latin-1.
QByteArray EncodePacket(const QByteArray &latin1Xml);

// Cuts the bytes of one connection into frames. The buffer grows with what
// arrives, never from a declared length; a header, or part of one, carries
// over to the next read.
class FrameReader
{
public:
    explicit FrameReader(qint64 maxFrame) : mMaxFrame(maxFrame) {}

    // Takes the bytes that arrived. False when a frame's length is below its
    // header or above the limit: the connection is to be closed, and the
    // reader takes nothing more.
    bool Feed(const QByteArray &bytes);
    bool Failed() const { return mFailed; }
    // Bytes held of a frame not complete yet.
    qsizetype Buffered() const { return mBuffer.size(); }
    // The payloads of complete frames, in arrival order.
    std::deque<QByteArray> frames;

private:
    qint64 mMaxFrame;
    QByteArray mBuffer;
    bool mFailed = false;
};

// The XML texts of the packets in a payload, in order. A payload that does
// not continue with a start tag, or a start tag without its end tag, ends the
// split with the report of the fault in error (the rest quoted, at most 200
// characters); the packets before it stay.
struct PacketSplit {
    QStringList xmlTexts;
    QString error;
};
PacketSplit SplitPackets(const QString &payload);

} // namespace ChatFrames
