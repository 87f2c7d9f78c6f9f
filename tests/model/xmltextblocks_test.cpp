// Blocks made ready, a slice at a time, for the long texts of a document
// about to be read.
#include "model/xmltextblocks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using XMLmodule::detail::TextBlocks;

// A block for each text of kLong bytes or more, with room for it and one
// more character, none for the short texts, markup or attributes; the
// work in several steps when the document is long.
TEST(TextBlocks, EachLongTextGetsABlockWithRoomForItMadeReadyInSteps)
{
    const QByteArray longPlain(TextBlocks::kLong + 5, 'a');
    const QByteArray longAccented = QByteArray("caf\xc3\xa9 &amp; ").repeated(TextBlocks::kLong / 10 + 1);
    const QByteArray shortText(TextBlocks::kLong - 100, 'b');
    const QByteArray document = "<Root><T a=\"" + QByteArray(1000, 'x') + "\">" + longPlain + "</T><T>" + shortText
                                + "</T><T>" + longAccented + "</T><T/></Root>";
    TextBlocks blocks(document);
    int steps = 1;
    while (blocks.step())
        ++steps;
    // Looked through, then made ready, a slice a step.
    EXPECT_GE(steps, int(document.size() / TextBlocks::kSlice + (2 * TextBlocks::kLong) / TextBlocks::kReadySlice));
    const std::vector<QString> ready = blocks.take();
    ASSERT_EQ(ready.size(), 2u);
    for (const QString &block : ready)
        EXPECT_TRUE(block.isEmpty());
    EXPECT_GE(ready[0].capacity(), longPlain.size() + 1);
    EXPECT_LT(ready[0].capacity(), 2 * longPlain.size());
    EXPECT_GE(ready[1].capacity(), longAccented.size() + 1);
    EXPECT_LT(ready[1].capacity(), 2 * longAccented.size());
}

TEST(TextBlocks, ADocumentOfShortTextsGetsNoBlockInOneStep)
{
    QByteArray document = "<Root>";
    for (int i = 0; i < 20000; ++i)
        document += "<T>a short text of a cell</T>";
    document += "</Root>";
    TextBlocks blocks(document);
    EXPECT_FALSE(blocks.step());
    EXPECT_TRUE(blocks.take().empty());
}

} // namespace
