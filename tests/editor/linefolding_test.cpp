/*
 * Checks how the line manager finds the two ends of a block, hides and shows the lines between
 * them, and maps rows on screen to lines of the text. The tests set the block marks on the lines
 * by hand, so no highlighter takes part. They then fold through toggleLineFolding or foldAll and
 * compare the visible lines, the hidden count and the row mapping. The fixture's recorder counts
 * the messages with code 1 that folding sends.
 */
#include "editortestsupport.h"

using EditorTest::LinesFixture;

namespace {

// Lines marked by their first letter: S starts a block, E ends one, B both.
class FoldingTest : public LinesFixture
{
protected:
    // Line i holds letter i and gets its marks from it. The line end after the last letter adds
    // one empty, unmarked line. The recorder is emptied last, so a test counts only the messages
    // sent after this call.
    void marked(const char *letters)
    {
        QString text;
        for (const char *p = letters; *p; ++p)
            text += QChar(*p) + QStringLiteral("\n");
        load(text);
        for (int i = 0; letters[i]; ++i) {
            lines->getLine(i)->isBlockStart = letters[i] == 'S' || letters[i] == 'B';
            lines->getLine(i)->isBlockEnd = letters[i] == 'E' || letters[i] == 'B';
        }
        recorder.received.clear();
    }
    // One character per lettered line, v for visible and - for hidden. The empty last line is left
    // out.
    QString visibility() const
    {
        QString out;
        for (int i = 0; i < lines->Count() - 1; ++i)
            out += lines->getLine(i)->visible ? u'v' : u'-';
        return out;
    }
};

TEST_F(FoldingTest, PartnerLinesAcrossNesting)
{
    marked("SxSxExE");
    EXPECT_EQ(lines->nextBlockEndLine(0, false), 6);
    EXPECT_EQ(lines->nextBlockEndLine(2, false), 4);
    EXPECT_EQ(lines->nextBlockEndLine(1, false), -1);
    EXPECT_EQ(lines->nextBlockEndLine(3, true), 4);
    EXPECT_EQ(lines->previousBlockStartLine(6, false), 0);
    EXPECT_EQ(lines->previousBlockStartLine(3, false), -1);
    EXPECT_EQ(lines->previousBlockStartLine(3, true), 2);
    EXPECT_EQ(lines->nextBlockEndLine(99, true), -1);
}

TEST_F(FoldingTest, FoldingHidesTheBlockAndUnfoldingKeepsNestedFoldsHidden)
{
    marked("SxSxExE");
    EXPECT_EQ(lines->toggleLineFolding(2), 2);
    EXPECT_EQ(visibility(), QStringLiteral("vvv--vv"));
    EXPECT_EQ(lines->toggleLineFolding(6), 0); // toggled from its closing line
    EXPECT_EQ(visibility(), QStringLiteral("v------"));
    EXPECT_EQ(lines->invisibleLines(), 6);
    EXPECT_EQ(lines->toggleLineFolding(0), 0);
    EXPECT_EQ(visibility(), QStringLiteral("vvv--vv"));
    EXPECT_EQ(recorder.count(1), 3);
}

TEST_F(FoldingTest, LineThatClosesAndOpensFoldsWhatFollows)
{
    marked("SxBxE");
    EXPECT_EQ(lines->toggleLineFolding(2), 2);
    EXPECT_EQ(visibility(), QStringLiteral("vvv--"));
}

TEST_F(FoldingTest, StrayMarksAreClearedAndNothingToggles)
{
    marked("Sxx");
    // A mark without a partner cannot fold. The call returns -1 and clears the mark on its way.
    EXPECT_EQ(lines->toggleLineFolding(0), -1);
    EXPECT_FALSE(lines->getLine(0)->isBlockStart);
    marked("xxE");
    EXPECT_EQ(lines->toggleLineFolding(2), -1);
    EXPECT_FALSE(lines->getLine(2)->isBlockEnd);
    EXPECT_EQ(lines->toggleLineFolding(1), -1);
    EXPECT_EQ(lines->toggleLineFolding(-1), -1);
    EXPECT_EQ(recorder.count(1), 0);
}

TEST_F(FoldingTest, FoldAllAndUnfoldAllTellTheCount)
{
    marked("SxExSxE");
    lines->unfoldAll();
    EXPECT_EQ(recorder.count(1), 0);
    lines->foldAll();
    // foldAll sends one message per block folded here, while the unfoldAll below opens both blocks
    // with a single one. With nothing folded, unfoldAll sends none.
    EXPECT_EQ(recorder.count(1), 2);
    EXPECT_EQ(visibility(), QStringLiteral("v--vv--"));
    lines->unfoldAll();
    EXPECT_EQ(recorder.count(1), 3);
    EXPECT_EQ(visibility(), QStringLiteral("vvvvvvv"));
}

TEST_F(FoldingTest, RowsAndLines)
{
    marked("xxSxxxExx");
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(5), 5);
    EXPECT_EQ(lines->getNumberOfVisibleLinesUpToLine(50), 50);
    lines->toggleLineFolding(2); // hides lines 3 to 6
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(3), 7);
    EXPECT_EQ(lines->getNumberOfVisibleLinesUpToLine(7), 3);
    EXPECT_EQ(lines->getNumberOfVisibleLinesUpToLine(5), 2);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(100), lines->Count() - 1);
    EXPECT_EQ(lines->nextVisibleLine(4), 7);
    EXPECT_EQ(lines->previousVisibleLine(4), 2);
    lines->toggleLineFolding(2);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(3), 3);
}

// Only the lines with block marks were ever asked for: the lines between
// and around them are plain and visible until a fold hides them, and rows
// and lines still map through them, also after lines are added above.
TEST_F(FoldingTest, FoldsOverLinesNeverShownMapRowsToLines)
{
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("x\n");
    load(text);
    const auto mark = [this](int start, int end) {
        lines->getLine(start)->isBlockStart = true;
        lines->getLine(end)->isBlockEnd = true;
    };
    mark(10, 20);
    mark(500, 900);
    EXPECT_EQ(lines->nextBlockEndLine(10, false), 20);
    EXPECT_EQ(lines->previousBlockStartLine(900, false), 500);
    lines->foldAll();
    EXPECT_EQ(lines->invisibleLines(), 10 + 400);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(10), 10);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(11), 21);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(490), 500);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(491), 901);
    EXPECT_EQ(lines->getNumberOfVisibleLinesUpToLine(950), 950 - 410);
    EXPECT_EQ(lines->nextVisibleLine(15), 21);
    EXPECT_EQ(lines->previousVisibleLine(15), 10);

    edit(0, 0, QStringLiteral("new\nlines\n"));
    EXPECT_TRUE(lines->getLine(12)->folded);
    EXPECT_FALSE(lines->getLine(22)->visible);
    EXPECT_TRUE(lines->getLine(23)->visible);
    EXPECT_EQ(lines->invisibleLines(), 410);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(13), 23);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(493), 903);
    EXPECT_EQ(lines->nextBlockEndLine(502, false), 902);

    lines->unfoldAll();
    EXPECT_EQ(lines->invisibleLines(), 0);
    EXPECT_EQ(lines->getNumberOfLinesNeededToView(493), 493);
}

TEST_F(FoldingTest, LinesSplitInsideAFoldStayHiddenAndAreCounted)
{
    marked("SxxE");
    lines->toggleLineFolding(0);
    ASSERT_EQ(lines->invisibleLines(), 3);
    edit(3, 0, QStringLiteral("\n\n")); // inside hidden line 1
    EXPECT_FALSE(lines->getLine(2)->visible);
    EXPECT_EQ(lines->invisibleLines(), 5);
    EXPECT_TRUE(lines->getLine(0)->folded);
}

TEST_F(FoldingTest, RevealUnfoldsWhatHidesTheLine)
{
    marked("SxSxExE");
    lines->toggleLineFolding(2);
    lines->toggleLineFolding(0);
    lines->revealLine(3);
    EXPECT_TRUE(lines->getLine(3)->visible);
    EXPECT_FALSE(lines->getLine(0)->folded);
    lines->toggleLineFolding(0);
    lines->revealLine(0);
    EXPECT_FALSE(lines->getLine(0)->folded);
}

} // namespace
