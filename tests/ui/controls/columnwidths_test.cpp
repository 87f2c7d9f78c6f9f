// The column-widths text: pixels, percentages of the list's width and "*".
#include "ui/controls/vl_columnwidths.h"

#include <gtest/gtest.h>

namespace {

// Checks column widths in their two steps: the text is parsed into items of a kind and a value,
// then the items are resolved against a column count and the list's width. Fixed and percentage
// widths are taken first, and the shares divide what is left.
struct WidthsCase {
    const char *text;
    int columns;
    int available;
    QList<int> expected;
};

TEST(ColumnWidths, ResolveToPixels)
{
    // In the first case 20% of 500 is 100, the fixed columns total 315 and "*" gets 185. Fractions
    // are cut, so 33.3% of 300 gives 99, and the last share takes the odd pixel, as in 33, 33, 34.
    // Columns without an item share the rest, surplus items are dropped, and a share never goes
    // below zero.
    const std::vector<WidthsCase> cases = {
        {"25,20%,60,60,70,*", 6, 500, {25, 100, 60, 60, 70, 185}},
        {"75%", 2, 400, {300, 100}},
        {"100%,0", 2, 400, {400, 0}},
        {"33.3%,33.3%,33.3%", 3, 300, {99, 99, 99}},
        {"25,25%,60,60,*", 5, 460, {25, 115, 60, 60, 200}},
        {"*,*,*", 3, 100, {33, 33, 34}},
        {"", 2, 101, {50, 51}},
        {"200,*", 2, 150, {200, 0}},
        {"50%,50%,10", 2, 300, {150, 150}},
        {" 40 , * ", 2, 100, {40, 60}},
        {"60%", 1, 0, {0}},
    };
    for (const WidthsCase &c : cases) {
        SCOPED_TRACE(c.text);
        const VL_ColumnWidthsText parsed = ParseColumnWidths(QString::fromLatin1(c.text));
        EXPECT_TRUE(parsed.ok);
        EXPECT_EQ(ResolveColumnWidths(parsed.items, c.columns, c.available), c.expected);
    }
}

TEST(ColumnWidths, ItemsThatAreNoWidthAreNamedAndShareTheRest)
{
    // An empty item is an error whose badItem is also empty, so callers must test ok and not
    // badItem.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"50,abc,*", "abc"}, {"-5,*", "-5"}, {"50,,*", ""}, {"12%%", "12%%"}, {"nan", "nan"}, {"2*", "2*"}};
    for (const auto &[text, bad] : cases) {
        SCOPED_TRACE(text);
        const VL_ColumnWidthsText parsed = ParseColumnWidths(QString::fromLatin1(text));
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.badItem, QString::fromLatin1(bad));
    }
    const VL_ColumnWidthsText parsed = ParseColumnWidths(QStringLiteral("50,abc,*"));
    // The bad item acts like "*": 150 less 50 leaves 100 for two columns.
    EXPECT_EQ(ResolveColumnWidths(parsed.items, 3, 150), (QList<int>{50, 50, 50}));
}

TEST(ColumnWidths, ParsedItemsKeepTheirKind)
{
    const VL_ColumnWidthsText parsed = ParseColumnWidths(QStringLiteral("25,20%,*"));
    EXPECT_EQ(parsed.items, (QList<VL_ColumnWidth>{{VL_ColumnWidth::Pixels, 25},
                                                    {VL_ColumnWidth::Percent, 20},
                                                    {VL_ColumnWidth::Share, 0}}));
}

} // namespace
