/*
 * Checks StyledText, a text kept as a row of runs that each carry one style, and its conversion to
 * and from QTextDocument. Runs are copied on the way in but live on the way out: a change through
 * a run handed out shows in the text until SetText replaces the runs. Positions come in two kinds,
 * run indexes for calls such as StyleRun and character offsets for the range setters and
 * StyleRunAt. The later tests cover paragraphs, which are found from the line ends across run
 * borders, and the round trip through a document.
 */
#include "platform/styledtext.h"
#include "platform/styledtextdocument.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The font is left unset, which reads back as an empty name.
StyleRun makeRun(const QString &text, bool bold = false, Color color = Color(), int size = 12)
{
    StyleRun run(text);
    run.SetBold(bold);
    run.SetTextColor(color);
    run.SetSize(size);
    return run;
}

// Each run as "text" plus a "*" when bold, for compact expectations.
QStringList describe(const StyledText &text)
{
    QStringList runs;
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const auto run = text.StyleRun(i);
        runs << run->Text() + (run->Bold() ? "*" : "") + (run->Italic() ? "/" : "");
    }
    return runs;
}

TEST(StyledTextTest, RunsMakeTheText)
{
    StyledText text;
    EXPECT_EQ(text.StyleRunCount(), 0);
    EXPECT_EQ(text.Text(), "");
    text.AppendStyleRun(makeRun("Roll "));
    text.AppendStyleRun(makeRun("= 7", true, Color(255, 0, 0)));
    EXPECT_EQ(text.Text(), "Roll = 7");
    EXPECT_EQ(text.Length(), 8);
    EXPECT_EQ(text.StyleRun(1)->TextColor(), Color(255, 0, 0));
    // Two runs have indexes 0 and 1; an index outside them gives null, so callers must check
    // before using the result.
    EXPECT_EQ(text.StyleRun(2), nullptr);
    EXPECT_EQ(text.StyleRun(-1), nullptr);

    text.InsertStyleRun(makeRun(">"), 0);
    // A position past the end is taken as the end, so "!" becomes the last run.
    text.InsertStyleRun(makeRun("!"), 99);
    EXPECT_EQ(text.Text(), ">Roll = 7!");
    EXPECT_TRUE(text.RemoveStyleRun(0));
    // Three runs are left here, so index 5 is refused and the text stays as it was.
    EXPECT_FALSE(text.RemoveStyleRun(5));
    EXPECT_EQ(text.Text(), "Roll = 7!");
}

TEST(StyledTextTest, RunsHandedOutAreLiveButAppendedRunsAreCopies)
{
    StyledText text;
    StyleRun run = makeRun("abc");
    text.AppendStyleRun(run);
    // The same run goes in twice, and the later change to it must reach neither copy.
    text.AppendStyleRun(run);
    run.SetText("changed");
    EXPECT_EQ(text.Text(), "abcabc");

    text.StyleRun(0)->SetSize(20);
    EXPECT_EQ(text.StyleRun(0)->Size(), 20);
    EXPECT_EQ(text.StyleRun(1)->Size(), 12);

    // A clone has runs of its own, so changing one leaves the source alone.
    auto copy = text.Clone();
    copy->StyleRun(0)->SetText("x");
    EXPECT_EQ(text.Text(), "abcabc");
    EXPECT_EQ(copy->Text(), "xabc");
}

TEST(StyledTextTest, RunsAppendedByStyleIndexReadBackWithTheirStyles)
{
    StyledText text;
    RunStyle red;
    red.Size = 12;
    red.TextColor = Color(255, 0, 0);
    red.Bold = true;
    RunStyle plain;
    plain.Size = 12;
    const int redIndex = text.StyleIndex(red);
    const int plainIndex = text.StyleIndex(plain);
    EXPECT_NE(redIndex, plainIndex);
    // An equal style gets the index it already has, not a second entry.
    EXPECT_EQ(text.StyleIndex(red), redIndex);
    text.AppendRun(u"4", redIndex);
    text.AppendRun(u", ", plainIndex);
    // An empty piece still makes a run, which is why the count below is 4 although only three runs
    // have text.
    text.AppendRun(u"", plainIndex);
    text.AppendRun(u"2", redIndex);
    // Lengthens the run "2" to "20" and keeps its style; no run is added.
    text.AppendToLastRun(u"0");
    EXPECT_EQ(text.Text(), "4, 20");
    EXPECT_EQ(text.Length(), 5);
    EXPECT_EQ(text.StyleRunCount(), 4);
    // Run 2 is the empty one, so true here comes from the run after it; index 4 lies past the last
    // run and gives false.
    EXPECT_TRUE(text.HasText(2));
    EXPECT_FALSE(text.HasText(4));
    // Drops the empty run at index 2, and "20" moves down into its place.
    text.RemoveEmptyRuns(1);
    EXPECT_EQ(describe(text), QStringList({"4*", ", ", "20*"}));
    EXPECT_EQ(*text.StyleRun(0), StyleRun("4", red));
    EXPECT_EQ(*text.StyleRun(1), StyleRun(", ", plain));
}

TEST(StyledTextTest, RunsHandedOutStayLiveWhileMoreAreAppended)
{
    StyledText text;
    text.AppendStyleRun(makeRun("a"));
    // Held across the appends below, which must neither move nor replace the run it points to.
    const StyleRunPtr first = text.StyleRun(0);
    text.AppendRun(u"b", text.StyleIndex(RunStyle()));
    text.AppendStyleRun(makeRun("c", true));
    text.AppendToLastRun(u"d");
    // Written only after the appends, so a text that had switched to other storage would miss the
    // change.
    first->SetText("A");
    first->SetBold(true);
    EXPECT_EQ(text.StyleRun(0), first);
    EXPECT_EQ(text.Text(), "Abcd");
    EXPECT_EQ(describe(text), QStringList({"A*", "b", "cd*"}));

    // Replacing the text lets go of the runs handed out.
    text.SetText("new");
    // The write reaches only the detached run. The star on "new" comes from the bold set through
    // this pointer earlier, as SetText takes over the first run's style.
    first->SetText("gone");
    EXPECT_EQ(describe(text), QStringList({"new*"}));
}

TEST(StyledTextTest, AppendRunsCopiesTheRunsAndATextAppendedToItselfDoublesOnce)
{
    // Both states must give the same results, as a text whose runs were handed out has to keep
    // those live while it copies.
    for (const bool handedOut : {false, true}) {
        SCOPED_TRACE(handedOut ? "runs handed out" : "runs never handed out");
        StyledText text;
        text.AppendStyleRun(makeRun("x", true));
        text.AppendStyleRun(makeRun("y"));
        // The result is not needed; asking for a run is what brings the text into the handed-out
        // state.
        if (handedOut)
            text.StyleRun(0);
        StyledText other;
        other.AppendStyleRun(makeRun("z", false, Color(0, 0, 255)));
        // Starts at run 1, so "x" is left out and only "y" is copied.
        other.AppendRuns(text, 1);
        // Source and target are the same object, so the runs to copy must be settled before the
        // text grows; otherwise the copying would meet its own additions.
        text.AppendRuns(text);
        EXPECT_EQ(describe(text), QStringList({"x*", "y", "x*", "y"}));
        EXPECT_EQ(describe(other), QStringList({"z", "y"}));
        EXPECT_EQ(other.StyleRun(0)->TextColor(), Color(0, 0, 255));
        // Run 2 is the copy of run 0, and the two must not share their text.
        text.StyleRun(2)->SetText("changed");
        EXPECT_EQ(text.StyleRun(0)->Text(), "x");
        const StyledTextPtr copy = text.Clone();
        EXPECT_EQ(describe(*copy), QStringList({"x*", "y", "changed*", "y"}));
    }
}

struct RangeCase {
    const char *name;
    int offset;
    int length;
    QStringList expected;
};

TEST(StyledTextTest, RangeStylesSplitRunsAtTheirEnds)
{
    // Offsets count characters over all runs. Offset 4 with length 3 covers characters 4 to 6, so
    // "abcdef" splits before "e" and "gh" after "g"; "ef" and "g" stay two runs though both are
    // now bold. Offset -3 with length 4 ends before character 1, so only "a" changes.
    const std::vector<RangeCase> cases = {
        {"middle of one run", 1, 2, {"a", "bc*", "def", "gh"}},
        {"across two runs", 4, 3, {"abcd", "ef*", "g*", "h"}},
        {"whole run", 0, 6, {"abcdef*", "gh"}},
        {"start of text", 0, 1, {"a*", "bcdef", "gh"}},
        {"clipped at end", 7, 50, {"abcdef", "g", "h*"}},
        {"negative offset clipped", -3, 4, {"a*", "bcdef", "gh"}},
        {"empty range", 2, 0, {"abcdef", "gh"}},
        {"beyond the text", 20, 5, {"abcdef", "gh"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StyledText text;
        text.AppendStyleRun(makeRun("abcdef"));
        text.AppendStyleRun(makeRun("gh"));
        text.SetBold(c.offset, c.length, true);
        // Comparing the runs, not just the styles, also shows that no empty run is left where a
        // range meets a run's border.
        EXPECT_EQ(describe(text), c.expected);
        EXPECT_EQ(text.Text(), "abcdefgh");
    }
}

TEST(StyledTextTest, EveryRangeSetterAndTheRangeTests)
{
    StyledText text;
    text.AppendStyleRun(makeRun("0123456789"));
    text.SetItalic(2, 3, true);
    text.SetUnderline(3, 1, true);
    text.SetFont(0, 2, "Courier");
    text.SetSize(8, 2, 20);
    text.SetTextColor(5, 1, Color(0, 102, 0));
    EXPECT_TRUE(text.Italic(2, 3));
    // Characters 2 to 4 are italic, but this range starts at 1: one plain character is enough for
    // false.
    EXPECT_FALSE(text.Italic(1, 3));
    EXPECT_TRUE(text.Underline(3, 1));
    EXPECT_FALSE(text.Bold(0, 10));
    // An empty range gives false here, not true for want of a character that contradicts it.
    EXPECT_FALSE(text.Bold(3, 0));
    EXPECT_EQ(text.StyleRunAt(0)->Font(), "Courier");
    EXPECT_EQ(text.StyleRunAt(2)->Font(), "");
    EXPECT_EQ(text.StyleRunAt(9)->Size(), 20);
    EXPECT_EQ(text.StyleRunAt(5)->TextColor(), Color(0, 102, 0));
    // The argument is a character position, and 10 is just past the last of ten characters.
    EXPECT_EQ(text.StyleRunAt(10), nullptr);
    EXPECT_EQ(text.Text(), "0123456789");
}

TEST(StyledTextTest, SetTextKeepsTheFirstRunStyle)
{
    StyledText text;
    text.AppendStyleRun(makeRun("a", true, Color(1, 2, 3), 18));
    text.AppendStyleRun(makeRun("b"));
    text.SetText("new");
    ASSERT_EQ(text.StyleRunCount(), 1);
    EXPECT_EQ(*text.StyleRun(0), makeRun("new", true, Color(1, 2, 3), 18));
    // An empty text leaves no run at all, so none remains to carry the first style on.
    text.SetText("");
    EXPECT_EQ(text.StyleRunCount(), 0);
}

TEST(StyledTextTest, ParagraphsAreThePiecesBetweenLineEnds)
{
    StyledText text;
    // A text without runs has no paragraph, whereas the empty piece after a final line end counts
    // as one below.
    EXPECT_EQ(text.ParagraphCount(), 0);
    text.AppendStyleRun(makeRun("one\ntw"));
    text.AppendStyleRun(makeRun("o\n"));
    EXPECT_EQ(text.ParagraphCount(), 3);
    // "one" and its line end fill positions 0 to 3. The length of 3 leaves out the line end, and
    // "two" is counted whole although it is spread over two runs.
    EXPECT_EQ(text.ParagraphAt(1).StartPos, 4);
    EXPECT_EQ(text.ParagraphAt(1).Length, 3);
    EXPECT_EQ(text.ParagraphAt(2).Length, 0);
    text.SetParagraphAlignment(1, StyledText::AlignRight);
    text.SetParagraphAlignment(7, StyledText::AlignRight); // no such paragraph
    EXPECT_EQ(text.ParagraphAlignment(0), StyledText::AlignDefault);
    EXPECT_EQ(text.ParagraphAlignment(1), StyledText::AlignRight);
    EXPECT_EQ(text.ParagraphAt(1).Alignment, StyledText::AlignRight);
    // Reading past the last paragraph gives the default, which also shows that the call for
    // paragraph 7 stored nothing.
    EXPECT_EQ(text.ParagraphAlignment(7), StyledText::AlignDefault);
}

// Every character's style, so round trips that merge or move run boundaries compare equal.
std::vector<std::pair<QChar, StyleRun>> characterStyles(const StyledText &text)
{
    std::vector<std::pair<QChar, StyleRun>> styles;
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        // A copy, since the run handed out is live and emptying it would change the text under
        // test.
        StyleRun style = *text.StyleRun(i);
        const QString chars = style.Text();
        // With the text emptied, comparing two entries' runs compares their styles alone; the
        // characters were saved just before.
        style.SetText(QString());
        for (const QChar c : chars)
            styles.emplace_back(c, style);
    }
    return styles;
}

TEST(StyledTextTest, QTextDocumentRoundTripKeepsTextStylesAndAlignment)
{
    StyledText text;
    StyleRun header = makeRun("Bob: ", true, Color(0, 0, 255), 14);
    header.SetFont("Helvetica");
    text.AppendStyleRun(header);
    // The line end belongs to this italic run, so its style has to survive although a document
    // holds it as a border between blocks.
    StyleRun body = makeRun("rolls 3d6\n", false, Color(0, 0, 0), 12);
    body.SetItalic(true);
    text.AppendStyleRun(body);
    StyleRun result = makeRun("= 11", true, Color(255, 0, 0), 12);
    result.SetUnderline(true);
    text.AppendStyleRun(result);
    text.SetParagraphAlignment(1, StyledText::AlignCenter);

    QTextDocument document;
    StyledTextDocument::Write(text, document);
    EXPECT_EQ(document.toPlainText(), "Bob: rolls 3d6\n= 11");
    EXPECT_EQ(document.blockCount(), 2);
    // The mask leaves out vertical alignment flags, which the same value can hold.
    EXPECT_EQ(document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const StyledTextPtr back = StyledTextDocument::Read(document);
    EXPECT_EQ(back->Text(), text.Text());
    EXPECT_EQ(characterStyles(*back), characterStyles(text));
    // Neighbouring runs differ in style here, so even the run borders must come back the same.
    EXPECT_EQ(describe(*back), describe(text));
    // A paragraph never aligned must come back as default, not as an explicit left.
    EXPECT_EQ(back->ParagraphAlignment(0), StyledText::AlignDefault);
    EXPECT_EQ(back->ParagraphAlignment(1), StyledText::AlignCenter);
}

TEST(StyledTextTest, DocumentWithEmptyLinesAndDefaultFontReadsBack)
{
    QTextDocument document;
    document.setPlainText("\n\nx\n");
    const StyledTextPtr text = StyledTextDocument::Read(document);
    EXPECT_EQ(text->Text(), "\n\nx\n");
    // The document's default font reads as no font, so a text does not pick up a font name nobody
    // chose.
    EXPECT_EQ(text->StyleRun(0)->Font(), "");
    EXPECT_EQ(text->ParagraphCount(), 4);

    // The document still holds the lines from above, so writing an empty text has to clear them.
    StyledText empty;
    StyledTextDocument::Write(empty, document);
    EXPECT_TRUE(document.isEmpty());
    // Even an empty QTextDocument has one block, which must not turn into an empty run.
    EXPECT_EQ(StyledTextDocument::Read(document)->StyleRunCount(), 0);
}

} // namespace
