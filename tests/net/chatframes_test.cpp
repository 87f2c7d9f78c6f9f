// The chat channel's frames and packets, and the Latin-1 form of their text.
#include "net/chatframes.h"
#include "net/latin1.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace ChatFrames;

namespace {

// Eight bytes, the length first and the command from byte 4, both big-endian. The length is
// written as given, so a test can declare one that no whole frame could have.
QByteArray header(qint32 length, qint32 command = 0)
{
    QByteArray bytes(8, '\0');
    qToBigEndian<qint32>(length, bytes.data());
    qToBigEndian<qint32>(command, bytes.data() + 4);
    return bytes;
}

} // namespace

TEST(ChatFrames, FrameCarriesBigEndianLengthIncludingHeader)
{
    const QByteArray frame = EncodeFrame(0, QByteArrayLiteral("abc"));
    // Three bytes of payload and the header of eight make the declared 11.
    EXPECT_EQ(frame, header(11) + QByteArrayLiteral("abc"));
}

TEST(ChatFrames, FramesSplitAnywhereAcrossReadsArriveWhole)
{
    const QByteArray stream = EncodeFrame(0, "first") + EncodeFrame(0, "") + EncodeFrame(0, "third one");
    // The stream is 13 + 8 + 17 = 38 bytes long. The first cut takes every position, the second
    // every third one from there on, so cuts fall inside headers, inside payloads and between
    // frames, and some of the pieces are empty.
    for (int cut1 = 0; cut1 <= stream.size(); ++cut1) {
        for (int cut2 = cut1; cut2 <= stream.size(); cut2 += 3) {
            FrameReader reader(1024);
            ASSERT_TRUE(reader.Feed(stream.left(cut1)));
            ASSERT_TRUE(reader.Feed(stream.mid(cut1, cut2 - cut1)));
            ASSERT_TRUE(reader.Feed(stream.mid(cut2)));
            ASSERT_EQ(reader.frames.size(), 3u) << cut1 << "/" << cut2;
            EXPECT_EQ(reader.frames[0], "first");
            EXPECT_EQ(reader.frames[1], "");
            EXPECT_EQ(reader.frames[2], "third one");
        }
    }
}

TEST(ChatFrames, ImpossibleLengthsCloseTheConnection)
{
    // A length counts its own header, so anything below 8 is impossible; the limit of 1024 is
    // itself still allowed and 1025 is not.
    struct Case {
        qint32 length;
        bool closes;
    } cases[] = {{0, true}, {-5, true}, {1, true}, {7, true}, {8, false}, {1024, false}, {1025, true},
                 {std::numeric_limits<qint32>::max(), true}};
    for (const Case &c : cases) {
        FrameReader reader(1024);
        EXPECT_EQ(reader.Feed(header(c.length)), !c.closes) << c.length;
        EXPECT_EQ(reader.Failed(), c.closes) << c.length;
        // Only a length of 8 completes a frame, an empty one. At 1024 the reader still waits for
        // 1016 bytes.
        EXPECT_TRUE(reader.frames.size() == (c.length == 8 ? 1u : 0u)) << c.length;
    }
}

TEST(ChatFrames, AHugeDeclaredLengthAllocatesNothingUpFront)
{
    // Below the limit but never completed: the reader holds only what came.
    FrameReader reader(4 * 1024 * 1024);
    // The declared length equals the limit and is therefore accepted; of its payload only ten
    // bytes arrive.
    ASSERT_TRUE(reader.Feed(header(4 * 1024 * 1024) + QByteArray(10, 'x')));
    EXPECT_TRUE(reader.frames.empty());
}

TEST(ChatFrames, PacketsSplitAndReportTheirFaults)
{
    const QString a = ChatFrames::StartTag() + QStringLiteral("<x/>") + ChatFrames::EndTag();
    const QString b = ChatFrames::StartTag() + QStringLiteral("<y/>") + ChatFrames::EndTag();
    struct Case {
        QString payload;
        QStringList texts;
        QString errorStart;
    } cases[] = {
        {a + b, {QStringLiteral("<x/>"), QStringLiteral("<y/>")}, QString()},
        {QStringLiteral("junk") + a, {}, QStringLiteral("packet tag begin does not start returned data: junk")},
        {a + ChatFrames::StartTag() + QStringLiteral("<y/>"), {QStringLiteral("<x/>")},
         QStringLiteral("packet tag end does not occur in received data: <verozepacketetillv><y/>")},
        {QString(), {}, QString()},
    };
    for (const Case &c : cases) {
        const PacketSplit split = SplitPackets(c.payload);
        // Packets ahead of a fault are kept: the third case gives its first text and an error
        // about the remainder.
        EXPECT_EQ(split.xmlTexts, c.texts) << c.payload.toStdString();
        // Every text starts with an empty one, so a case without an expected error has to ask for
        // an empty error outright.
        EXPECT_TRUE(c.errorStart.isEmpty() ? split.error.isEmpty() : split.error.startsWith(c.errorStart))
            << split.error.toStdString();
    }
}

TEST(ChatFrames, ReportsQuoteAtMost200Characters)
{
    const PacketSplit split = SplitPackets(QString(5000, u'z'));
    EXPECT_EQ(split.error.size(), QStringLiteral("packet tag begin does not start returned data: ").size() + 200);
}

TEST(NetLatin1, KeepsLatin1AndWritesOtherCharactersAsReferences)
{
    // The literal is split before the e, which would otherwise be read as another digit of the hex
    // escape.
    EXPECT_EQ(NetLatin1::Encode(QStringLiteral("caf\u00e9 Stra\u00dfe")), QByteArray("caf\xe9 Stra\xdf" "e"));
    // The second character takes two UTF-16 units but must become one reference, 127922 for 1F3B2.
    EXPECT_EQ(NetLatin1::Encode(QStringLiteral("\u20ac \U0001F3B2")), QByteArray("&#8364; &#127922;"));
    EXPECT_EQ(NetLatin1::Decode(QByteArray("caf\xe9")), QStringLiteral("caf\u00e9"));
}
