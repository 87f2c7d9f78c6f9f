// The file port's stream: file messages by their declared length, pings by
// their end tag, faults reported and the reader clean for the next message.
#include "net/filestream.h"

#include <gtest/gtest.h>

using namespace FileStream;

namespace {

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
    const QByteArray stream = EncodeFileMessage("<a>1:2</a>") + EncodePing("<p/>") + EncodeFileMessage("<b/>");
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
        Reader reader(28 * 1024 * 1024);
        EXPECT_FALSE(reader.Feed(c.stream)) << c.stream.left(20).toStdString();
        EXPECT_TRUE(reader.Error().contains(c.errorPart)) << reader.Error().toStdString();
        EXPECT_FALSE(reader.InProgress());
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
    EXPECT_EQ(reader.Received(), 4);
    ASSERT_TRUE(reader.Feed("efghij" + FileStream::EndTag()));
    EXPECT_EQ(reader.Declared(), 0);
    EXPECT_EQ(reader.items.size(), 1u);
}
