#include "platform/spareblocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A text of size characters in a block with room for capacity.
QString textIn(qsizetype size, qsizetype capacity)
{
    QString text;
    text.reserve(capacity);
    text.fill(u'x', size);
    return text;
}

constexpr qsizetype kLong = SpareBlocks::kLeast * 2;

// Which blocks are kept and which is given back: the block given back is
// the one kept, empty, with its room; a block is never given while anyone
// else holds it, nor one too small, too short or filled by its text.
TEST(SpareBlocks, ABlockIsGivenBackOnlyWhenFreeAndLargeEnough)
{
    struct Case {
        const char *name;
        std::function<QString(SpareBlocks &)> keep; // keeps blocks; the one expected back, or null
        qsizetype wanted;
    };
    const std::vector<Case> cases{
        {"a block with room, let go of",
         [](SpareBlocks &spare) {
             QString text = textIn(kLong, kLong + kLong / 4);
             spare.keep(text);
             return text;
         },
         kLong},
        {"a block still held elsewhere",
         [](SpareBlocks &spare) {
             static QString held;
             held = textIn(kLong, kLong + kLong / 4);
             spare.keep(held);
             return QString();
         },
         kLong},
        {"a block its text fills, as read from a file",
         [](SpareBlocks &spare) {
             spare.keep(textIn(kLong, kLong));
             return QString();
         },
         kLong / 2},
        {"a short block",
         [](SpareBlocks &spare) {
             spare.keep(textIn(10, SpareBlocks::kLeast / 2));
             return QString();
         },
         10},
        {"a block smaller than asked",
         [](SpareBlocks &spare) {
             spare.keep(textIn(kLong, kLong + kLong / 4));
             return QString();
         },
         kLong * 2},
        {"of two, the smaller that serves",
         [](SpareBlocks &spare) {
             spare.keep(textIn(kLong * 2, kLong * 3));
             QString smaller = textIn(kLong, kLong + kLong / 2);
             spare.keep(smaller);
             return smaller;
         },
         kLong},
        {"of three, the two larger kept",
         [](SpareBlocks &spare) {
             spare.keep(textIn(kLong, kLong * 2));
             spare.keep(textIn(kLong, kLong * 3));
             QString largest = textIn(kLong, kLong * 4);
             spare.keep(largest);
             return largest;
         },
         kLong * 3 + 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SpareBlocks spare;
        QString expected = c.keep(spare);
        const bool given = !expected.isNull();
        const QChar *block = expected.constData();
        expected = QString(); // let go of here too
        const QString taken = spare.take(c.wanted);
        if (!given) {
            EXPECT_TRUE(taken.isNull());
            continue;
        }
        EXPECT_EQ(taken.constData(), block);
        EXPECT_TRUE(taken.isEmpty());
        EXPECT_GE(taken.capacity(), c.wanted);
        EXPECT_NE(spare.take(c.wanted).constData(), block) << "given twice";
    }
}

} // namespace
