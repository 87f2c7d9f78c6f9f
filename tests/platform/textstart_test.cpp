// What a view is given of a text: its first lines, each cut to what a line
// shows, read without copying a long text.
#include "platform/textstart.h"

#include <gtest/gtest.h>

namespace {

// Input lines may end in a return, a line feed or both together, but the result joins them with a
// single return. What was dropped is reported in two separate flags.
TEST(TextStart, LinesAreCutToTheViewAndJoinedByOneLineEnd)
{
    const QString pair = QString::fromUcs4(U"\U0001F3B2"); // one character, two code units
    struct Case {
        const char *name;
        QString text;
        int lines;
        // Columns count UTF-16 code units. With the pair after "a", a limit of 2 would cut the
        // pair, so only "a" is shown; a limit of 3 holds 1 + 2 units and keeps it whole.
        int columns;
        QString shown;
        // A line end opens another line even when nothing follows it: "ab" plus a return, limited
        // to one line, sets this flag.
        bool linesLeftOut;
        bool lineCut;
    };
    for (const Case &c : {
             Case{"fits", "ab\rcd", 3, 5, "ab\rcd", false, false},
             Case{"every kind of line end", "a\nb\r\nc\rd", 4, 5, "a\rb\rc\rd", false, false},
             Case{"lines left out", "a\rb\rc", 2, 5, "a\rb", true, false},
             Case{"a long line cut", "abcdef\rgh", 2, 3, "abc\rgh", false, true},
             Case{"an empty text", "", 2, 3, "", false, false},
             Case{"a last line end", "ab\r", 1, 5, "ab", true, false},
             Case{"no pair split", "a" + pair + "b", 1, 2, "a", false, true},
             Case{"a pair kept whole", "a" + pair + "b", 1, 3, "a" + pair, false, true},
         }) {
        SCOPED_TRACE(c.name);
        const TextStart::Start start = TextStart::Lines(c.text, c.lines, c.columns);
        EXPECT_EQ(start.text, c.shown);
        EXPECT_EQ(start.linesLeftOut, c.linesLeftOut);
        EXPECT_EQ(start.lineCut, c.lineCut);
    }
}

TEST(TextStart, FirstLineEndsAtItsLineEndOrWithAnEllipsis)
{
    // The ellipsis comes on top of the columns: "abcd" at 3 gives three letters and the ellipsis.
    // It marks a cut within the line only, so "abc" followed directly by a line end gets none.
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char *name;
        QString text;
        int columns;
        QString shown;
    };
    for (const Case &c : {
             Case{"fits", "abc", 3, "abc"},
             Case{"cut", "abcd", 3, "abc" + ellipsis},
             Case{"a line end ends it", "ab\ncd", 5, "ab"},
             Case{"a return ends it", "ab\rcd\nef", 5, "ab"},
             Case{"a line end just past the columns", "abc\nd", 3, "abc"},
             Case{"a line end far past the columns", "abcdef\ng", 3, "abc" + ellipsis},
             Case{"empty", "", 3, ""},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextStart::FirstLine(c.text, c.columns), c.shown);
    }
}

TEST(TextStart, ALineOverTheColumnsIsFoundWhereverItIs)
{
    // Three units just fit the limit of 3 used below, and four are one too many. The limit holds
    // for each line on its own: the fourth row has 16 units in all but no line over 3.
    const QString three(3, u'x');
    const QString four(4, u'x');
    struct Case {
        const char *name;
        QString text;
        bool over;
    };
    for (const Case &c : {
             Case{"empty", "", false},
             Case{"one line that fits", three, false},
             Case{"one line over", four, true},
             Case{"many short lines longer than the columns in all", three + "\r" + three + "\n" + three + "\r\n" + three, false},
             Case{"the first line over", four + "\n" + three, true},
             Case{"a middle line over", three + "\r" + four + "\r" + three, true},
             Case{"the last line over", three + "\r\n" + three + "\r\n" + four, true},
             Case{"line ends of each kind that end short lines", "ab\r\ncd\n\ref\r", false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextStart::HasLineOver(c.text, 3), c.over);
    }
}

TEST(TextStart, AMegabyteLineGivesOnlyWhatTheViewShows)
{
    // 1 shifted by 20 gives 1,048,576 units, of which a view of 100 columns needs only the
    // beginning.
    const QString line(1 << 20, u'x');
    const TextStart::Start start = TextStart::Lines(line + "\rsecond\rthird", 2, 100);
    // The cut first line does not use up the second: the scan has to get past its remaining units
    // to find "second". The third line is then left out.
    EXPECT_EQ(start.text, QString(100, u'x') + "\rsecond");
    EXPECT_TRUE(start.linesLeftOut);
    EXPECT_EQ(TextStart::FirstLine(line, 100), QString(100, u'x') + QChar(0x2026));
    EXPECT_EQ(TextStart::Cut(line, 100), QString(100, u'x') + QChar(0x2026));
    // Unlike FirstLine, Cut does not stop at a line end: the line feed counts as one of the three
    // units and the text stays whole.
    EXPECT_EQ(TextStart::Cut("a\nb", 3), "a\nb");
}

} // namespace
