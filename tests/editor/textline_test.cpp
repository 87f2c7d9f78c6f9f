/*
 * Tests how a line of text is cut into segments, measured, drawn and printed. The line holds
 * offsets and segments but no text, so each call gets the buffer as well. A recording canvas
 * stands in for the screen: it gives each character a width of 10, counts the measurements and
 * keeps what was drawn. Measured widths stay in the segments, and the total width and the search
 * by position answer from them, so those tests paint first. Segment types are 0 for text, 1 for a
 * space, 2 for a tab and 3 for the line end.
 */
#include "editortestsupport.h"
#include "recordingcanvas.h"

#include "editor/editfieldglobals.h"
#include "editor/textline.h"

using EditorTest::RecordingCanvas;

namespace {

using EditorTest::s;

struct LineOf {
    // The line starts at 0 and covers the whole buffer, so offsets in the line and in the buffer
    // are the same in these tests.
    explicit LineOf(const QString &text, int tabWidth = 4)
    {
        buffer.setText(text);
        const int n = buffer.Length();
        // The pair is tested first, since a text ending in it also ends in a line feed and would
        // be counted as 1. The length passed on includes the delimiter.
        const int delimiter = text.endsWith(s("\r\n")) ? 2 : (text.endsWith(u'\r') || text.endsWith(u'\n')) ? 1 : 0;
        line = std::make_shared<TextLine>(0, n, delimiter, tabWidth);
    }
    // "type:offset+length" of every segment.
    QStringList segments() const
    {
        QStringList out;
        for (const TextSegment &seg : line->words())
            out << QStringLiteral("%1:%2+%3").arg(seg.Type).arg(seg.offset).arg(seg.length());
        return out;
    }
    GapBuffer buffer;
    TextLinePtr line;
};

TEST(TextLine, ParsingCutsAtSpacesTabsAndLineEnds)
{
    struct Case {
        const char *text;
        QStringList segments;
    };
    // Spaces are not joined: two in a row give two segments of length 1. A carriage return with
    // line feed, on the other hand, is one segment of length 2.
    const Case cases[] = {
        {"a  b", {s("0:0+1"), s("1:1+1"), s("1:2+1"), s("0:3+1")}},
        {"\tx\r\n", {s("2:0+1"), s("0:1+1"), s("3:2+2")}},
        {"last", {s("0:0+4")}},
        {"a\r", {s("0:0+1"), s("3:1+1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        LineOf l(s(c.text));
        l.line->ParseLine(l.buffer, Color(1, 2, 3));
        EXPECT_EQ(l.segments(), c.segments);
        EXPECT_EQ(l.line->words().front().textColor, Color(1, 2, 3));
    }
}

TEST(TextLine, SegmentSplitKeepsColoursAndUnmeasuresBoth)
{
    TextSegment seg(2, 5, TextSegment::Text, Color(255, 0, 0), Color(0, 0, 9), true, false, true);
    seg.width = 40;
    // Splitting at 0 is the edge case: the first part is left empty and the rest takes all 5
    // characters from offset 2.
    TextSegment rest = seg.SplitAtLength(0);
    EXPECT_EQ(seg.length(), 0);
    EXPECT_EQ(rest.offset, 2);
    EXPECT_EQ(rest.length(), 5);
    EXPECT_EQ(rest.textColor, Color(255, 0, 0));
    EXPECT_TRUE(rest.bold && rest.underline && rest.hasBackgroundColor);
    // A width of -1 means not measured yet. The old 40 belonged to the undivided text.
    EXPECT_EQ(rest.width, -1);
    EXPECT_FALSE(TextSegment(0, 1, 0, Color(), Color(), false, false, false).hasBackgroundColor);
}

TEST(TextLine, LengthChangesMarkTheLineDirty)
{
    LineOf l(s("abc"));
    l.line->isDirty = false;
    // The length is already 3. Setting it marks the line dirty all the same, since text can change
    // without changing in length.
    l.line->setLength(3);
    EXPECT_TRUE(l.line->isDirty);
}

TEST(TextLine, DisplayTextsAndCharacters)
{
    LineOf l(s("a\tb c\r"), 2);
    EXPECT_EQ(l.line->TextToDisplay(l.buffer, true, -1), s("a  b c "));
    // The count is in characters of the buffer, not of the display: a, the tab and b are three,
    // shown as four because the tab becomes two spaces. A count of -1 takes the whole line.
    EXPECT_EQ(l.line->TextToDisplay(l.buffer, false, 3), s("a  b"));
    EXPECT_EQ(l.line->TextToDisplay(l.buffer, false, 0), QString());
    EXPECT_EQ(l.line->CharToDisplayAt(l.buffer, 1, false), s("  "));
    EXPECT_EQ(l.line->CharToDisplayAt(l.buffer, 3, true), s(" "));
    EXPECT_EQ(l.line->CharToDisplayAt(l.buffer, 5, true), s("¶"));
    EXPECT_EQ(l.line->CharToDisplayAt(l.buffer, 5, false), QString());
    l.line->setTabWidth(0);
    // With a tab width of 0 the tab vanishes from the text.
    EXPECT_EQ(l.line->TextToDisplay(l.buffer, false, -1), s("ab c"));
}

TEST(TextLine, TextWidthSumsSegmentsUpToTheCount)
{
    LineOf l(s("ab\tcd\r"), 2);
    RecordingCanvas g;
    EXPECT_EQ(l.line->TextWidth(l.buffer, g, false, 0), 0);
    EXPECT_EQ(l.line->TextWidth(l.buffer, g, false, 1), 10);
    // Two letters give 20 and the tab another 20, being two characters wide. The whole line comes
    // to 60, and to 70 once the line end is shown.
    EXPECT_EQ(l.line->TextWidth(l.buffer, g, false, 3), 40);
    EXPECT_EQ(l.line->TextWidth(l.buffer, g, false, -1), 60);
    EXPECT_EQ(l.line->TextWidth(l.buffer, g, true, -1), 70);
    l.line->Paint(l.buffer, g, 0, 20, Color(), Color(), false, true);
    EXPECT_EQ(l.line->TotalWidth(), 60);
    g.measured = 0;
    EXPECT_EQ(l.line->TextWidth(l.buffer, g, false, -1), 60);
    // Painting has left widths in the segments, so the sum needs no new measurement.
    EXPECT_EQ(g.measured, 0);
}

TEST(TextLine, SegmentUnderAPosition)
{
    LineOf l(s("ab cd"));
    // Before the first paint there are no widths to search, so the answer is null.
    EXPECT_EQ(l.line->LocalSegmentForXPos(5), nullptr);
    RecordingCanvas g;
    l.line->Paint(l.buffer, g, 0, 20, Color(), Color(), false, true);
    // The segments cover 0 to 20, 20 to 30 and 30 to 50. A position beyond the end gives the last
    // one.
    EXPECT_EQ(l.line->LocalSegmentForXPos(20)->offset, 0); // a boundary belongs to the left
    EXPECT_EQ(l.line->LocalSegmentForXPos(25)->offset, 2);
    EXPECT_EQ(l.line->LocalSegmentForXPos(31)->offset, 3);
    EXPECT_EQ(l.line->LocalSegmentForXPos(500)->offset, 3);
}

TEST(TextLine, PaintDrawsInvisiblesOnlyWhenAsked)
{
    LineOf l(s("a\tb c\r"), 2);
    RecordingCanvas g;
    // Each channel is lowered by 50 and stops at 0, so (100, 150, 40) becomes (50, 100, 0).
    const Color glyphs = EditFieldGlobals::DarkerColor(Color(100, 150, 40), 50);
    l.line->Paint(l.buffer, g, 5, 20, Color(9, 9, 9), glyphs, false, true);
    EXPECT_EQ(g.texts(), (QStringList{s("a"), s("b"), s("c")}));
    // The start at 5, plus 10 for the letter and 20 for the tab: blanks that are not drawn still
    // move the text on.
    EXPECT_EQ(g.drawn[1].x, 35);
    EXPECT_EQ(l.line->TotalWidth(), 60);
    g.drawn.clear();
    l.line->Paint(l.buffer, g, 5, 20, Color(9, 9, 9), glyphs, true, true);
    EXPECT_EQ(g.texts(), (QStringList{s("a"), s("➝"), s("b"), s("·"), s("c"), s("¶")}));
    EXPECT_EQ(g.drawn[1].color, Color(50, 100, 0));
    EXPECT_EQ(g.drawn[0].color, Color(9, 9, 9));
    EXPECT_EQ(l.line->TotalWidth(), 70);
}

TEST(TextLine, PaintWithoutLeadingWhitespaceStartsAtTheText)
{
    LineOf l(s("    x"));
    RecordingCanvas g;
    l.line->italic = true;
    // Four leading spaces are neither drawn nor counted, even with invisibles on. The x lands at
    // the starting position and the total is its own width of 10.
    l.line->Paint(l.buffer, g, 7, 20, Color(), Color(), true, false);
    ASSERT_EQ(g.texts(), QStringList{s("x")});
    EXPECT_EQ(g.drawn[0].x, 7);
    EXPECT_TRUE(g.drawn[0].italic);
    EXPECT_EQ(l.line->TotalWidth(), 10);
}

TEST(TextLine, ChangingFontOrInvisiblesMeasuresAgain)
{
    LineOf l(s("ab cd"));
    RecordingCanvas g;
    l.line->Paint(l.buffer, g, 0, 20, Color(), Color(), false, true);
    g.measured = 0;
    l.line->Paint(l.buffer, g, 0, 20, Color(), Color(), false, true);
    EXPECT_EQ(g.measured, 0);
    g.size = 14;
    l.line->Paint(l.buffer, g, 0, 20, Color(), Color(), false, true);
    // Two words and the space are measured again after the size changed. The counter is not reset
    // afterwards, so the 6 below is another three.
    EXPECT_EQ(g.measured, 3);
    l.line->Paint(l.buffer, g, 0, 20, Color(), Color(), true, true);
    EXPECT_EQ(g.measured, 6);
}

// A field without colouring cuts a line again after each key; the words
// the key left alone keep their widths, so that typing in a line of
// thousands of words does not measure all of them (it held the window for
// seconds).
TEST(TextLine, KeyInALineOfManyWordsMeasuresOnlyTheWordsItChanged)
{
    struct Case {
        const char *name;
        int column;
        const char *typed; // empty: one character deleted at column
        int measured;
        QString text;
    };
    // 300 words of five characters each. Column 502 lies in the word that starts at 500, between
    // "wo" and "rd", so a space there leaves three new segments to measure: both halves and the
    // space.
    const QString words = s("word ").repeated(300);
    const std::vector<Case> cases{
        {"typed at the start", 0, "x", 1, s("x") + words},
        {"typed inside a word", 502, "x", 1, words.left(502) + u'x' + words.mid(502)},
        {"a space splitting a word", 502, " ", 3, words.left(502) + u' ' + words.mid(502)},
        {"deleted inside a word", 502, "", 1, words.left(502) + words.mid(503)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineOf l(words);
        RecordingCanvas g;
        l.line->Highlight(nullptr, l.buffer, nullptr, Color());
        // Measures the whole line once, so that there are widths for the edit to keep.
        l.line->TextWidth(l.buffer, g, false, l.line->length());
        const int delta = *c.typed ? 1 : -1;
        if (delta > 0)
            l.buffer.insert(c.column, QString::fromLatin1(c.typed));
        else
            l.buffer.remove(c.column, 1);
        // The order matters: the buffer changes first, then the words are shifted and the length
        // adjusted, and only then is the line cut again. Words behind the edit must already have
        // their new offsets to be recognised as unchanged and keep their widths.
        l.line->shiftWords(c.column, delta);
        l.line->setLength(l.line->length() + delta);
        l.line->Highlight(nullptr, l.buffer, nullptr, Color());
        g.measured = 0;
        EXPECT_EQ(l.line->TextWidth(l.buffer, g, false, l.line->length()), 10.0 * c.text.size());
        EXPECT_EQ(g.measured, c.measured);
        EXPECT_EQ(l.line->TextToDisplay(l.buffer, false, -1), c.text);
    }
}

TEST(TextLine, FoldedLineDrawsItsTrailAfterTheText)
{
    LineOf l(s("If x Then\r"));
    RecordingCanvas g;
    QImage trail(8, 6, QImage::Format_ARGB32);
    l.line->folded = true;
    l.line->Paint(l.buffer, g, 0, 20, Color(), Color(), false, true, &trail);
    ASSERT_EQ(g.images.size(), 1u);
    // The text is 9 characters or 90 wide, and the image follows after a gap of 3.
    EXPECT_EQ(g.images[0].x, 90 + 3);
    EXPECT_EQ(g.images[0].y, int(20 - 12 + (16 - 6) / 2.0 + 1));
}

TEST(TextLine, PrintingWrapsOrCuts)
{
    LineOf l(s("abcdef ghijkl"));
    RecordingCanvas g;
    // The result is the number of rows printed. The first word and the space reach 70 and the
    // second would reach 130, past 80, so it starts a new row at the left edge, 16 lower.
    EXPECT_EQ(l.line->PrinterPaint(l.buffer, g, 0, 20, 80, Color(), Color(), false, true), 2);
    EXPECT_EQ(g.texts(), (QStringList{s("abcdef"), s("ghijkl")}));
    EXPECT_EQ(g.drawn[1].x, 0);
    EXPECT_EQ(g.drawn[1].y, 36);
    g.drawn.clear();
    EXPECT_EQ(l.line->PrinterPaint(l.buffer, g, 0, 20, 80, Color(), Color(), false, false), 1);
    EXPECT_EQ(g.texts(), QStringList{s("abcdef")});
    g.drawn.clear();
    LineOf wide(s("abcdefghijklmnop"));
    // Five characters take 50 of the 55. A sixth would need 60, so the word is cut there when
    // wrapping is off.
    EXPECT_EQ(wide.line->PrinterPaint(wide.buffer, g, 0, 20, 55, Color(), Color(), false, false), 1);
    EXPECT_EQ(g.texts(), QStringList{s("abcde")});
}

TEST(TextLine, PrintingAGlyphWiderThanThePageStillEnds)
{
    LineOf l(s("abc"));
    RecordingCanvas g;
    // No character fits into a width of 5, so each row takes one anyway. Without that the loop
    // would make no progress, and a width of 0 must end as well.
    EXPECT_EQ(l.line->PrinterPaint(l.buffer, g, 0, 20, 5, Color(), Color(), false, true), 3);
    EXPECT_EQ(g.texts(), (QStringList{s("a"), s("b"), s("c")}));
    g.drawn.clear();
    EXPECT_GE(l.line->PrinterPaint(l.buffer, g, 0, 20, 0, Color(), Color(), false, true), 3);
}

TEST(EditFieldGlobals, ShadingAndCommonPrefix)
{
    EXPECT_EQ(EditFieldGlobals::DarkerColor(Color::fromRgb(0x0A1464), 20).rgb(), 0x000050u);
    EXPECT_EQ(EditFieldGlobals::LighterColor(Color::fromRgb(0xF0E6C8), 20).rgb(), 0xFFFADCu);
    EXPECT_EQ(EditFieldGlobals::DarkerColor(Color::fromRgb(0x123456), 0).rgb(), 0x123456u);
    // The result is the length of the shared start, with case ignored. An empty text shares
    // nothing and gives 0.
    EXPECT_EQ(EditFieldGlobals::LongestCommonPrefixIndex(s("Print"), s("pri")), 3);
    EXPECT_EQ(EditFieldGlobals::LongestCommonPrefixIndex(s("abc"), s("abd")), 2);
    EXPECT_EQ(EditFieldGlobals::LongestCommonPrefixIndex(QString(), s("abd")), 0);
}

} // namespace
