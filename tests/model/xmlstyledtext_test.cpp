// Styled text as an element of the format: its runs, their style attribute
// and their texts.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "platform/styledtext.h"

using namespace xmltest;

namespace {

// Sets every style property, so a comparison of runs covers each of them. The three flags come in
// the order bold, italic, underline, the order in which the letters T and F open the Attributes
// text: true, false, true is written as TFT.
StyleRun run(const QString &text, const QString &font, int size, Color color, bool bold, bool italic, bool underline)
{
    StyleRun r(text);
    r.SetFont(font);
    r.SetSize(size);
    r.SetTextColor(color);
    r.SetBold(bold);
    r.SetItalic(italic);
    r.SetUnderline(underline);
    return r;
}

StyledTextPtr textOf(const std::vector<StyleRun> &runs)
{
    auto text = StyledText::create();
    for (const StyleRun &r : runs)
        text->AppendStyleRun(r);
    return text;
}

// Gives the first element of the snippet, which parse() wraps in a Root. The result is null when
// the value read is no StyledText, so tests check it before use.
StyledTextPtr read(const QString &xml)
{
    const Parsed p = parse(xml);
    return XMLmodule::FromXML(p.element, Variant()).as<StyledText>();
}

} // namespace

TEST(XmlStyledText, RunsKeepTheirTextsAndStyles)
{
    // Texts and fonts that are easy to lose: a trailing space, a lone line break, blanks only, and
    // a font name with underscores. Underscores also part the fields of the attribute, so
    // FFF_1_2_3_9_My_Font_2 splits into eight pieces where a simple name gives six.
    const StyledTextPtr text = textOf({run(QStringLiteral("Bold red "), QStringLiteral("Times"), 18, Color(255, 0, 0),
                                           true, false, true),
                                       run(QStringLiteral("\n"), QStringLiteral("Geneva"), 12, Color(), false, true, false),
                                       run(QStringLiteral("   "), QStringLiteral("My_Font_2"), 9, Color(1, 2, 3), false,
                                           false, false)});
    ConsoleCheck console;
    const auto back = roundTrip(Variant(text)).as<StyledText>();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->StyleRunCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(*back->StyleRun(i) == *text->StyleRun(i)) << i;
    EXPECT_TRUE(console.empty());
}

TEST(XmlStyledText, WritesTheRunAttributesAndLayout)
{
    const StyledTextPtr text = textOf({run(QStringLiteral("Hi"), QStringLiteral("Times"), 18, Color(255, 0, 0), true,
                                           false, true)});
    // Each level indents by five spaces: Run stands at five and Text at ten, for S at level 0. The
    // attribute holds flags, red, green, blue, size and font.
    const QString runs = QStringLiteral("\n     <Run Attributes=\"TFT_255_0_0_18_Times\">\n          <Text "
                                        "Type=\"String\">Hi</Text>\n     </Run>");
    // The closing argument changes only the end: with false the end tag follows the last run
    // directly, with true it gets a line of its own.
    EXPECT_EQ(written(Variant(text), QStringLiteral("S"), 0, false),
              QStringLiteral("\n<S Type=\"StyledText\">") + runs + QStringLiteral("</S>"));
    EXPECT_EQ(written(Variant(text), QStringLiteral("S"), 0, true),
              QStringLiteral("\n<S Type=\"StyledText\">") + runs + QStringLiteral("\n</S>"));
}

TEST(XmlStyledText, EmptyStyledTextWritesNothingButAnEmptyElementReadsAsEmpty)
{
    EXPECT_EQ(written(Variant(StyledText::create())), QString());
    // An element without runs still yields an object, with a count of zero, and not null.
    const StyledTextPtr text = read(QStringLiteral("<S Type=\"StyledText\"/>"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->StyleRunCount(), 0);
}

TEST(XmlStyledText, FaultyRunsAreReportedAndTheRestIsRead)
{
    // The runs go inside the S element. The errors must match exactly, in number and order.
    struct Case {
        const char *name;
        QString runs;
        QStringList errors;
        int runCount;
    };
    const QString good = QStringLiteral("<Run Attributes=\"tft_1_2_3_4_F\"><Text Type=\"String\">ok</Text></Run>");
    // A run with missing attributes or a surplus child is reported but kept. A run without a Text
    // child and a foreign element beside the runs are dropped, so the count of 1 there comes from
    // the good run after them.
    const std::vector<Case> cases = {
        {"lower-case flags", good, {}, 1},
        {"no attributes", QStringLiteral("<Run><Text Type=\"String\">x</Text></Run>"),
         {QStringLiteral("CountFields <> 6 in StyledText_FromXML()")}, 1},
        {"no text", QStringLiteral("<Run Attributes=\"FFF_0_0_0_12_A\"/>") + good,
         {QStringLiteral("ChildCount <> 1 in StyledText_FromXML()")}, 1},
        {"foreign child of the run",
         QStringLiteral("<Run Attributes=\"FFF_0_0_0_12_A\"><Text Type=\"String\">x</Text><Y Type=\"String\">y</Y></Run>"),
         {QStringLiteral("ChildCount <> 1 in StyledText_FromXML()"),
          QStringLiteral("Unknown XML Filed type in StyledText_FromXML - A")}, 1},
        {"foreign child of the text", QStringLiteral("<Para/>") + good,
         {QStringLiteral("Unknown XML Filed type in StyledText_FromXML - B")}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and before the read, so the errors compared are those of this
        // case.
        ConsoleCheck console;
        const StyledTextPtr text = read(QStringLiteral("<S Type=\"StyledText\">") + c.runs + QStringLiteral("</S>"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->StyleRunCount(), c.runCount);
        EXPECT_EQ(console.errors(), c.errors);
    }
    const StyledTextPtr flags = read(QStringLiteral("<S Type=\"StyledText\">") + good + QStringLiteral("</S>"));
    EXPECT_TRUE(flags->StyleRun(0)->Bold());
    EXPECT_FALSE(flags->StyleRun(0)->Italic());
    EXPECT_TRUE(flags->StyleRun(0)->Underline());
    EXPECT_EQ(flags->StyleRun(0)->TextColor(), Color(1, 2, 3));
    EXPECT_EQ(flags->StyleRun(0)->Size(), 4);
    // A run kept despite its missing attributes has an empty font, size 0 and no bold.
    const StyledTextPtr plain = read(QStringLiteral("<S Type=\"StyledText\"><Run><Text Type=\"String\">x</Text></Run></S>"));
    EXPECT_EQ(plain->StyleRun(0)->Font(), QString());
    EXPECT_EQ(plain->StyleRun(0)->Size(), 0);
    EXPECT_FALSE(plain->StyleRun(0)->Bold());
}
