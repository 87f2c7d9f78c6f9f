/*
 * Exercises both directions between styled texts and their HTML form: the writer puts each run in
 * a font tag inside its style tags, and the reader cuts markup into runs at the tags. The reader
 * takes the font record by reference, so what it leaves in that variable matters as much as the
 * runs it returns. Style tags are counted, and a closing tag without an opening brings up the
 * update tracker's message. The fixture opens a preference store for each test, because empty
 * input takes its text size from there.
 */
#include "core/xmlpreferences.h"
#include "model/consolecheck.h"
#include "model/styledtextbuilders.h"
#include "model/styledtexthtml.h"
#include "model/testpreferences.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

using StringManipulation::HTMLToStyledText;
using StringManipulation::StyledTextToHTML;

const QString kEndBelowZero = QStringLiteral("UpdatingTrackerClass.EndUpdating : updateCount < 0");
// The colour of a fresh font record. It is one step of blue away from black, so a test can tell an
// untouched default from an explicit Color(0, 0, 0).
const Color kNoColourMark(0, 0, 1);

// Each run as "text|flags" where flags are b, i, u for the styles it has.
QStringList runs(const StyledTextPtr &text)
{
    QStringList out;
    for (int i = 0; i < text->StyleRunCount(); ++i) {
        const StyleRunPtr r = text->StyleRun(i);
        QString flags;
        if (r->Bold())
            flags += u'b';
        if (r->Italic())
            flags += u'i';
        if (r->Underline())
            flags += u'u';
        out.append(r->Text() + u'|' + flags);
    }
    return out;
}

// Reads with a fresh font record that is dropped afterwards, for tests that look at the runs
// alone. The reader may replace the record in the variable, so it gets a named one.
StyledTextPtr read(const QString &html)
{
    FontInfoPtr font = std::make_shared<FontInfoClass>();
    return HTMLToStyledText(html, font);
}

class StyledTextHTML : public ::testing::Test
{
protected:
    TestPreferences prefs;
};

TEST_F(StyledTextHTML, WritesEveryRunWithItsTags)
{
    EXPECT_EQ(StyledTextToHTML(styledTextOf({styleRun("Hit", "Times", 12, Color(0, 0, 0))})),
              QStringLiteral("<font name = 'Times' size = 12 color = &000000>Hit</font>"));
    EXPECT_EQ(StyledTextToHTML(styledTextOf({styleRun("Hit", "Times", 12, Color(0, 0, 0), true, true)})),
              QStringLiteral("<b><i><font name = 'Times' size = 12 color = &000000>Hit</font></b></i>"));
    EXPECT_EQ(StyledTextToHTML(styledTextOf({styleRun("x", "", 9, Color(16, 8, 0), false, false, true), styleRun("y", "A", 10, Color(255, 171, 205))})),
              QStringLiteral("<u><font name = '' size = 9 color = &100800>x</font></u>"
                             "<font name = 'A' size = 10 color = &FFABCD>y</font>"));
    EXPECT_EQ(StyledTextToHTML(StyledText::create()), QString());
    EXPECT_EQ(StyledTextToHTML(nullptr), QString());
}

TEST_F(StyledTextHTML, ReadsTheStyleTags)
{
    ConsoleCheck console;
    struct Case {
        const char *name;
        QString html;
        QStringList expected;
    };
    // Bold is counted, not switched: in the nested case the first closing tag takes the count from
    // 2 to 1, so "y" stays bold and "z" does not. A "<" opens a tag wherever it stands: in "1 < 2
    // > 0" the " 2 " is taken as an unknown tag, which vanishes but still splits the run.
    const std::vector<Case> cases = {
        {"no tags", "plain text", {"plain text|"}},
        {"bold in the middle", "a<b>b</b>c", {"a|", "b|b", "c|"}},
        {"nested bold", "<b><b>x</b>y</b>z", {"x|b", "y|b", "z|"}},
        {"all three", "<b><i><u>x</u></i></b>", {"x|biu"}},
        {"unknown tag splits runs", "x<p>y", {"x|", "y|"}},
        {"empty bold", "<b></b>", {}},
        {"unclosed tag drops the rest", "x < y", {"x |"}},
        {"text between angles is a tag", "1 < 2 > 0", {"1 |", " 0|"}},
        {"upper case tags", "<B>x</B>", {"x|b"}},
        {"blanks inside tags", "< b >x</ b >y", {"x|b", "y|"}},
        {"italic and underline", "<i>a</i><u>b</u>", {"a|i", "b|u"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runs(read(c.html)), c.expected);
    }
    EXPECT_TRUE(console.empty());
}

TEST_F(StyledTextHTML, LineEndMarker)
{
    // The marker turns into text inside the current run, so one run is expected here, where an
    // unknown tag would give two.
    const QString expected = QStringLiteral("a") + Text::EndOfLine() + QStringLiteral("b|");
    EXPECT_EQ(runs(read(QStringLiteral("a<ENDOFLINE>b"))), QStringList{expected});
    EXPECT_EQ(runs(read(QStringLiteral("a<endofline>b"))), QStringList{expected});
}

TEST_F(StyledTextHTML, EmptyInputGivesOneEmptyRun)
{
    // Empty input takes its size from this preference and black as its colour, not the size 12 and
    // default colour of the record passed in; 14 shows which size was used.
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatTextSize"), 14, false);
    const StyledTextPtr text = read(QString());
    ASSERT_EQ(text->StyleRunCount(), 1);
    const StyleRunPtr r = text->StyleRun(0);
    EXPECT_EQ(r->Text(), QString());
    EXPECT_EQ(r->Font(), QString());
    EXPECT_EQ(r->Size(), 14);
    EXPECT_EQ(r->TextColor(), Color(0, 0, 0));
    EXPECT_FALSE(r->Bold() || r->Italic() || r->Underline());
}

TEST_F(StyledTextHTML, PlainTextTakesTheCallersFont)
{
    auto font = std::make_shared<FontInfoClass>();
    font->mName = QStringLiteral("Courier");
    font->mSize = 18;
    font->mColor = Color(1, 2, 3);
    const FontInfoPtr given = font;
    const StyledTextPtr text = HTMLToStyledText(QStringLiteral("x"), font);
    ASSERT_EQ(text->StyleRunCount(), 1);
    EXPECT_EQ(*text->StyleRun(0), styleRun("x", "Courier", 18, Color(1, 2, 3)));
    EXPECT_EQ(font, given);
}

TEST_F(StyledTextHTML, FontTagsNestOnTheCallersRecord)
{
    auto font = std::make_shared<FontInfoClass>();
    const FontInfoPtr given = font;
    const StyledTextPtr text =
        HTMLToStyledText(QStringLiteral("<font face='Times' size=14 color=#FF0000>x</font>y"), font);
    ASSERT_EQ(text->StyleRunCount(), 2);
    EXPECT_EQ(*text->StyleRun(0), styleRun("x", "Times", 14, Color(255, 0, 0)));
    // Closing the font tag goes back to the caller's record, so "y" has its default size and
    // colour, and the variable ends up pointing at the same record as before.
    EXPECT_EQ(*text->StyleRun(1), styleRun("y", "", 12, kNoColourMark));
    EXPECT_EQ(font, given);

    const StyledTextPtr upper = read(QStringLiteral("<FONT NAME='Times'>x</Font>"));
    EXPECT_EQ(upper->StyleRun(0)->Font(), QStringLiteral("Times"));
}

TEST_F(StyledTextHTML, AnOpenFontCarriesToTheNextPiece)
{
    FontInfoPtr font = std::make_shared<FontInfoClass>();
    HTMLToStyledText(QStringLiteral("<font color=red>x"), font);
    // The tag is still open when the text ends, so the variable now holds the red record and the
    // next call goes on from it.
    EXPECT_EQ(font->mColor, Color(255, 0, 0));
    const StyledTextPtr next = HTMLToStyledText(QStringLiteral("y</font>z"), font);
    // The closing tag finds only the carried record, which stays.
    ASSERT_EQ(runs(next), (QStringList{"y|", "z|"}));
    EXPECT_EQ(next->StyleRun(0)->TextColor(), Color(255, 0, 0));
    EXPECT_EQ(next->StyleRun(1)->TextColor(), Color(255, 0, 0));
}

TEST_F(StyledTextHTML, ColourTagsStartFromTheDefaults)
{
    auto font = std::make_shared<FontInfoClass>();
    font->mName = QStringLiteral("Courier");
    font->mSize = 30;
    const StyledTextPtr blue = HTMLToStyledText(QStringLiteral("<color=blue>x</color>"), font);
    // The colour tag takes nothing from the record around it: Courier 30 gives way to an empty
    // name and size 12, with just the colour set.
    EXPECT_EQ(*blue->StyleRun(0), styleRun("x", "", 12, Color(0, 0, 255)));
    EXPECT_EQ(read(QStringLiteral("<color>x"))->StyleRun(0)->TextColor(), Color(0, 0, 0));
    const StyledTextPtr kept = read(QStringLiteral("</font>x"));
    EXPECT_EQ(kept->StyleRun(0)->TextColor(), kNoColourMark);
}

TEST_F(StyledTextHTML, NilFontVariableGetsADefaultRecord)
{
    FontInfoPtr font;
    HTMLToStyledText(QStringLiteral("x"), font);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->mSize, 12);
    EXPECT_EQ(font->mColor, kNoColourMark);
}

TEST_F(StyledTextHTML, UnmatchedClosingTagIsReportedOnce)
{
    ConsoleCheck console;
    EXPECT_EQ(runs(read(QStringLiteral("</b>x"))), QStringList{"x|"});
    EXPECT_EQ(console.errors(), QStringList{kEndBelowZero});
}

TEST_F(StyledTextHTML, FloodOfClosingTagsReportsOncePerStyleNotPerTag)
{
    ConsoleCheck console;
    // The count still goes below zero, so two openings are needed to turn bold on.
    const QString html = QStringLiteral("</b>").repeated(1000) + QStringLiteral("</i></i><b>a") +
                         QStringLiteral("<b>").repeated(1000) + QStringLiteral("b");
    // One opening after the closings is not enough, so "a" stays plain. The tracker by itself
    // reports each end below zero, so the reader has to hold back repeats: 1000 bold and two
    // italic closings leave one message per style.
    EXPECT_EQ(runs(read(html)), (QStringList{"a|", "b|b"}));
    EXPECT_EQ(console.errors(), (QStringList{kEndBelowZero, kEndBelowZero}));
}

TEST_F(StyledTextHTML, HostileMarkupGivesTextNotCrash)
{
    ConsoleCheck console;
    // With 5000 openings against 6000 closings, the extra 1000 find no open font tag and leave the
    // caller's record in place, so "y" has size 12.
    const QString deep = QStringLiteral("<font size=9>").repeated(5000) + QStringLiteral("x") +
                         QStringLiteral("</font>").repeated(6000) + QStringLiteral("y");
    const StyledTextPtr text = read(deep);
    ASSERT_EQ(text->StyleRunCount(), 2);
    EXPECT_EQ(text->StyleRun(0)->Size(), 9);
    EXPECT_EQ(text->StyleRun(1)->Size(), 12);

    // 2147483648 is one above the largest signed 32-bit integer; the size is held to kMaxSize and
    // the message shows the number as written. The unclosed quote in the second tag does not
    // swallow the ">", so "q" is still text.
    const StyledTextPtr bad = read(QStringLiteral("<font size=2147483648 color=&zz>big</font><font color='>q"));
    EXPECT_EQ(bad->StyleRun(0)->Size(), FontInfoClass::kMaxSize);
    EXPECT_EQ(bad->StyleRun(0)->TextColor(), FontInfoClass().mColor); // an unknown colour keeps the default
    EXPECT_EQ(runs(bad), (QStringList{"big|", "q|"}));
    EXPECT_EQ(console.errors(), (QStringList{QStringLiteral("FontInfoClass : font size out of range - 2147483648"),
                                             QStringLiteral("FontInfoClass : unknown colour - &zz")}));
    // The first "<" runs to the first ">", with "<<<" as the tag's content; the other three ">"
    // are text, and the last "<" has no end and is dropped.
    EXPECT_EQ(runs(read(QStringLiteral("<<<<>>>>x<"))), (QStringList{">>>x|"}));
}

TEST_F(StyledTextHTML, WriterOutputReadsBack)
{
    const StyledTextPtr source = styledTextOf({styleRun("Hit ", "Times", 12, Color(0, 0, 0), true),
                                         styleRun("the orc", "Times New Roman", 14, Color(18, 52, 86), false, true, true),
                                         styleRun(" for 7", "", 9, Color(255, 255, 255))});
    FontInfoPtr font = std::make_shared<FontInfoClass>();
    const FontInfoPtr given = font;
    const StyledTextPtr back = HTMLToStyledText(StyledTextToHTML(source), font);
    ASSERT_EQ(back->StyleRunCount(), source->StyleRunCount());
    for (int i = 0; i < source->StyleRunCount(); ++i)
        EXPECT_EQ(*back->StyleRun(i), *source->StyleRun(i)) << i;
    EXPECT_EQ(font, given);
}

TEST_F(StyledTextHTML, TextHoldingAnglesAndAmpersandsIsEscapedAndReadsBackAsOneRun)
{
    const StyledTextPtr source = styledTextOf({styleRun("3 < 4 > 2 & &lt;", "Times", 12, Color(0, 0, 0))});
    const QString html = StyledTextToHTML(source);
    // The text's own "&lt;" has its ampersand escaped as well; left bare, it would read back as
    // "<". Without escaping, " 4 " between the angles would be taken as a tag and split the run.
    EXPECT_EQ(html, QStringLiteral("<font name = 'Times' size = 12 color = &000000>3 &lt; 4 &gt; 2 &amp; &amp;lt;</font>"));
    EXPECT_EQ(runs(read(html)), QStringList{"3 < 4 > 2 & &lt;|"});
    // A bare "&" that starts no escape stays as it stands.
    EXPECT_EQ(runs(read(QStringLiteral("R&D"))), QStringList{"R&D|"});
}

TEST_F(StyledTextHTML, OneEmptyRunWritesTheEmptyText)
{
    // Reading empty input gives one empty run. Writing must not wrap that run in a font tag, or an
    // empty text would turn into markup on its way through both.
    EXPECT_EQ(StyledTextToHTML(read(QString())), QString());
}

TEST_F(StyledTextHTML, FormatStyleRunTakesTheRecordsFont)
{
    FontInfoClass font;
    font.mName = QStringLiteral("Arial");
    font.mSize = 20;
    font.mColor = Color(9, 8, 7);
    const StyleRunPtr r = StringManipulation::FormatStyleRun(QStringLiteral("x"), font, true, false, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, styleRun("x", "Arial", 20, Color(9, 8, 7), true, false, true));
    EXPECT_EQ(StringManipulation::FormatStyleRun(QString(), font, true, true, true), nullptr);
}

} // namespace
