// Units held in another text's block: they read as the block's stretch
// with its hole patched, and made one text they are exactly those units,
// in the very block when no one else holds it and it has the room.
#include "platform/blockstretch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QString withRoom(const QString &text)
{
    QString block;
    block.reserve(text.size() * 2 + 64);
    block.append(text);
    return block;
}

TEST(BlockStretch, TheUnitsReadAsTheStretchPatchedAndAreMadeOneTextInTheBlockHeldAlone)
{
    struct Case {
        const char *name;
        BlockStretch stretch;
        QString units;
    };
    const QString text = QStringLiteral("0123456789");
    const std::vector<Case> cases{
        {"a whole text", BlockStretch::Of(text), text},
        {"all of the block, a key typed at its end left out", {text, 0, 10, 9, 1, QString()}, "012345678"},
        {"the middle, a stretch of it put back", {text, 2, 8, 4, 2, QStringLiteral("abc")}, "23abc67"},
        {"from the start, its first unit patched", {text, 0, 3, 0, 1, QStringLiteral("x")}, "x12"},
        {"to the end, nothing in the hole", {text, 7, 10, 8, 0, QStringLiteral("yz")}, "7yz89"},
        {"nothing", {text, 5, 5, 5, 0, QString()}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.stretch.size(), c.units.size());
        EXPECT_TRUE(c.stretch.equals(c.units));
        EXPECT_FALSE(c.stretch.equals(c.units + u'!'));
        if (!c.units.isEmpty())
            EXPECT_FALSE(c.stretch.equals(QString(c.units).replace(c.units.size() - 1, 1, u'!')));

        // Shared with the text: a copy, the text left as it was.
        EXPECT_EQ(BlockStretch(c.stretch).text(u"<", u">"), u'<' + c.units + u'>');
        EXPECT_EQ(text, QStringLiteral("0123456789"));

        // Held alone with room: made where the block lies.
        BlockStretch alone = c.stretch;
        alone.block = withRoom(text);
        const QChar *block = alone.block.constData();
        const QChar *blockEnd = block + alone.block.capacity();
        ASSERT_TRUE(alone.fitsInBlock(2));
        const QString made = std::move(alone).text(u"<", u">");
        EXPECT_EQ(made, u'<' + c.units + u'>');
        EXPECT_TRUE(made.constData() >= block && made.constData() < blockEnd);
    }
}

TEST(BlockStretch, AWholeTextIsGivenAsItIsAndAStretchOfABlockWithoutRoomIsCopied)
{
    const QString text = QStringLiteral("0123456789");
    EXPECT_EQ(BlockStretch::Of(text).text().constData(), text.constData());

    QString full(text.constData(), text.size()); // held alone, filled by its text
    BlockStretch stretch{full, 1, 9, 1, 0, QStringLiteral("more units than the block has room for")};
    full = QString();
    EXPECT_FALSE(stretch.fitsInBlock(0));
    EXPECT_EQ(std::move(stretch).text(), QStringLiteral("more units than the block has room for12345678"));
}

} // namespace
