// The file port's stream: file messages by their declared length, pings by
// their end tag, faults reported and the reader clean for the next message.
#include "net/filestream.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace FileStream;

namespace {

// Feeds the stream in pieces of the given size, the last one shorter if need be, and hands over
// the finished items. Feed stands before "&& fine", so pieces after a fault are still fed, while
// ok turns out true only if no piece failed. The reader's own list is emptied, so the same reader
// can be used again.
std::vector<Reader::Item> feedInPieces(Reader &reader, const QByteArray &stream, int piece, bool *ok = nullptr)
{
    bool fine = true;
    for (int at = 0; at < stream.size(); at += piece)
        fine = reader.Feed(stream.mid(at, piece)) && fine;
    if (ok)
        *ok = fine;
    std::vector<Reader::Item> items(reader.items.begin(), reader.items.end());
    reader.items.clear();
    return items;
}

} // namespace

TEST(FileStream, MessagesAndPingsArriveInOrderWhateverTheReads)
{
    // The first body is 10 bytes long and holds a colon, so its message starts "10:<a>1:2". Only
    // the first colon may end the length.
    const QByteArray stream = EncodeFileMessage("<a>1:2</a>") + EncodePing("<p/>") + EncodeFileMessage("<b/>");
    // Piece sizes from one byte up to the whole stream put the breaks inside lengths, bodies and
    // end tags alike.
    for (int piece = 1; piece <= stream.size(); ++piece) {
        Reader reader(1000);
        bool ok = false;
        const auto items = feedInPieces(reader, stream, piece, &ok);
        ASSERT_TRUE(ok) << piece;
        ASSERT_EQ(items.size(), 3u) << piece;
        EXPECT_FALSE(items[0].isPing);
        EXPECT_EQ(items[0].xml, "<a>1:2</a>");
        EXPECT_TRUE(items[1].isPing);
        EXPECT_EQ(items[1].xml, "<p/>");
        EXPECT_EQ(items[2].xml, "<b/>");
    }
}

TEST(FileStream, AFileBodyHoldingTheEndTagIsReadByItsLength)
{
    // Searching for the end tag would cut this body off after "<a>".
    const QByteArray body = "<a>" + FileStream::EndTag() + "</a>";
    Reader reader(1000);
    ASSERT_TRUE(reader.Feed(EncodeFileMessage(body)));
    ASSERT_EQ(reader.items.size(), 1u);
    EXPECT_EQ(reader.items.front().xml, body);
}

TEST(FileStream, FaultsAreReportedAndTheNextMessageStartsClean)
{
    struct Case {
        QByteArray stream;
        QString errorPart;
    } cases[] = {
        {"52428800:<a/>", QStringLiteral("52428800 bytes was refused")},
        {"0:" + FileStream::EndTag(), QStringLiteral("0 bytes was refused")},
        {"12x:", QStringLiteral("length of a file")},
        {"3:abcWRONGTAG", QStringLiteral("did not end where its length said")},
        {"garbage", QStringLiteral("wasn't a file")},
        {"<" + QByteArray(20000, 'p'), QStringLiteral("longer than 10000 bytes")},
    };
    for (const Case &c : cases) {
        // The limit is 28 * 1024 * 1024 = 29360128 bytes, so a declared 52428800 is refused on its
        // length, before a body has come. In the WRONGTAG case the length is fine: "abc" fills the
        // 3 bytes, and the fault is found in what follows.
        Reader reader(28 * 1024 * 1024);
        EXPECT_FALSE(reader.Feed(c.stream)) << c.stream.left(20).toStdString();
        EXPECT_TRUE(reader.Error().contains(c.errorPart)) << reader.Error().toStdString();
        EXPECT_FALSE(reader.InProgress());
        // Reset is not called here: after reporting a fault the reader must by itself be ready for
        // a new message.
        EXPECT_TRUE(reader.Feed(EncodeFileMessage("<ok/>")));
        ASSERT_EQ(reader.items.size(), 1u);
        EXPECT_EQ(reader.items.back().xml, "<ok/>");
    }
}

TEST(FileStream, ProgressCountsTheBodyOfTheFileUnderWay)
{
    Reader reader(1000);
    ASSERT_TRUE(reader.Feed("10:abcd"));
    EXPECT_EQ(reader.Declared(), 10);
    // The count covers the body alone: "10:" is not part of it, which leaves the 4 bytes of
    // "abcd".
    EXPECT_EQ(reader.Received(), 4);
    ASSERT_TRUE(reader.Feed("efghij" + FileStream::EndTag()));
    // The end tag completes the file, and with no file under way the declared length is back to 0.
    EXPECT_EQ(reader.Declared(), 0);
    EXPECT_EQ(reader.items.size(), 1u);
}

TEST(FileStream, AnUnaskedFileIsPassedOverByItsLengthWhateverTheReads)
{
    // Its text holds the end tag, which only its length tells from its end.
    const QByteArray unasked = EncodeFileMessage("<x>" + FileStream::EndTag() + "</x>");
    const QByteArray stream = unasked + EncodePing("<p/>") + unasked;
    for (int piece = 1; piece <= stream.size(); ++piece) {
        Reader reader(1000);
        // The first argument says whether files are wanted now, the second whether an unwanted one
        // is passed over instead of being a fault.
        reader.AllowFiles(false, true);
        bool ok = false;
        const auto items = feedInPieces(reader, stream, piece, &ok);
        ASSERT_TRUE(ok) << piece;
        ASSERT_EQ(items.size(), 3u) << piece;
        // A file passed over still leaves an item in its place, marked refused and without XML, so
        // the reader's owner can tell that one came.
        EXPECT_TRUE(items[0].refused);
        EXPECT_TRUE(items[0].xml.isEmpty());
        EXPECT_TRUE(items[1].isPing);
        EXPECT_EQ(items[1].xml, "<p/>");
        EXPECT_TRUE(items[2].refused);
        EXPECT_FALSE(reader.InProgress());
        // Asked for once more, the next file is kept.
        reader.AllowFiles(true, true);
        // The same reader goes on without a reset, which shows that skipping stopped exactly at
        // the end of the last file.
        ASSERT_TRUE(reader.Feed(EncodeFileMessage("<ok/>")));
        ASSERT_EQ(reader.items.size(), 1u);
        EXPECT_FALSE(reader.items.front().refused);
        EXPECT_EQ(reader.items.front().xml, "<ok/>");
    }
    // Read from a socket's buffer, the body is skipped there.
    QBuffer device;
    device.setData(stream + EncodeFileMessage("<ok/>"));
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    Reader reader(1000);
    reader.AllowFiles(false, true);
    // One call reads the device to its end. Files were not allowed again for this reader, so the
    // closing "<ok/>" is refused like the others.
    ASSERT_TRUE(reader.ReadFrom(device));
    ASSERT_EQ(reader.items.size(), 4u);
    EXPECT_TRUE(reader.items[0].refused);
    EXPECT_TRUE(reader.items[1].isPing);
    EXPECT_TRUE(reader.items[2].refused);
    EXPECT_TRUE(reader.items[3].refused);
}

TEST(FileStream, AnUnaskedFileShowsNoProgressAndMustStillEndWhereItsLengthSays)
{
    // Where nothing is passed over (a stranger's connection), it is a fault at its length.
    Reader stranger(1000);
    stranger.AllowFiles(false, false);
    EXPECT_FALSE(stranger.Feed("10:abcd"));
    EXPECT_EQ(stranger.Error(), QStringLiteral("A file that was not asked for was refused on the file connection."));
    Reader reader(1000);
    reader.AllowFiles(false, true);
    ASSERT_TRUE(reader.Feed("10:abcd"));
    // A skipped file reports no progress, yet InFileBody stays true because 6 of its 10 bytes are
    // still due.
    EXPECT_EQ(reader.Declared(), 0);
    EXPECT_EQ(reader.Received(), 0);
    EXPECT_TRUE(reader.InFileBody());
    // "efghij" brings the body to its 10 bytes, and what follows must be the end tag even though
    // the body itself was dropped.
    EXPECT_FALSE(reader.Feed("efghijWRONGTAG"));
    EXPECT_TRUE(reader.Error().contains(QStringLiteral("did not end where its length said")));
}
