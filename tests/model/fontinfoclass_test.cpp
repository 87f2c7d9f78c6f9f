/*
 * Checks how a font description is put together from the attribute text of a font tag and from the
 * preferences. The constructor picks name, size and colour out of the text; what is absent keeps
 * its default, and SetColor keeps the present colour when it does not know a name. Defaults are
 * read when a font is made, so the tests set up TestPreferences first. ConsoleCheck then shows
 * which inputs are reported and which pass silently.
 */
#include "core/xmlpreferences.h"
#include "model/consolecheck.h"
#include "model/fontinfoclass.h"
#include "model/testpreferences.h"

#include <gtest/gtest.h>

namespace {

// The expected default colour. It is one step away from black, so a font left at its default can
// be told from one set to black on purpose.
const Color kMark(0, 0, 1);

TEST(FontInfoClass, DefaultsFollowThePreferences)
{
    TestPreferences prefs;
    ConsoleCheck console;
    FontInfoClass plain;
    EXPECT_EQ(plain.mName, QString());
    EXPECT_EQ(plain.mSize, 12);
    EXPECT_EQ(plain.mColor, kMark);
    EXPECT_NE(plain.mColor, Color(0, 0, 0));

    XMLPreferences::SetPrefInteger(QStringLiteral("ChatTextSize"), 16, false);
    // The default size is read anew for each font, so one made after the change has 16. Empty
    // attribute text must give the same result as no argument.
    EXPECT_EQ(FontInfoClass().mSize, 16);
    EXPECT_EQ(FontInfoClass(QString()).mSize, 16);
    EXPECT_TRUE(console.empty());
}

TEST(FontInfoClass, ReadsFontTagAttributes)
{
    TestPreferences prefs;
    ConsoleCheck console;
    struct Case {
        const char *name;
        QString attributes;
        QString fontName;
        int size;
        Color colour;
    };
    // A size of 12 is also the default. In the unclosed quote case the name swallows the text
    // size=12, so the 12 there is the default and not a value read. The name Sizeable contains a
    // keyword, which must not be taken for one inside quotes.
    const std::vector<Case> cases = {
        {"writer's form", "name = 'Times' size = 12 color = &FF0000", "Times", 12, Color(255, 0, 0)},
        {"face with spaces", "face='Times New Roman' size=14", "Times New Roman", 14, kMark},
        {"double quotes", "face=\"Times New Roman\" size=14", "Times New Roman", 14, kMark},
        {"quoted size", "size='14'", "", 14, kMark},
        {"quoted colour", "color='#00FF00'", "", 12, Color(0, 255, 0)},
        {"empty", "", "", 12, kMark},
        {"unquoted value ends at white space", "face=Drifter size=12", "Drifter", 12, kMark},
        {"unclosed quote runs to the end", "face='Drifter size=12", "Drifter size=12", 12, kMark},
        {"quoted name ends before size", "face='Drifter' size=12", "Drifter", 12, kMark},
        {"last occurrence wins", "size = 10 size = 12", "", 12, kMark},
        {"fraction dropped", "size=12.5", "", 12, kMark},
        {"keyword case ignored", "NAME='Arial' SIZE=9 COLOR=blue", "Arial", 9, Color(0, 0, 255)},
        {"keyword inside a quoted name", "name='Sizeable' size=8", "Sizeable", 8, kMark},
        {"text before the first keyword", "junk name='A'", "A", 12, kMark},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FontInfoClass font(c.attributes);
        EXPECT_EQ(font.mName, c.fontName);
        EXPECT_EQ(font.mSize, c.size);
        EXPECT_EQ(font.mColor, c.colour);
    }
    EXPECT_TRUE(console.empty());
}

TEST(FontInfoClass, SetColorNamesAndDigitsAndReportsUnknownNames)
{
    TestPreferences prefs;
    ConsoleCheck console;
    // The colour before SetColor, expected again wherever a name is not known.
    const Color kept = FontInfoClass().mColor;
    struct Case {
        QString text;
        Color expected;
    };
    // The sign in front is optional and blanks are ignored. &F00 gives a red of 240, not 255, and
    // of twelve digits the first six count: 11, 22, 33. Empty text or a lone sign means black and
    // is not reported. A prefix of &h is not understood, and the known name is lavendar in just
    // this spelling.
    const std::vector<Case> cases = {
        {"Red", Color(255, 0, 0)},      {"&RED", Color(255, 0, 0)},     {"#red", Color(255, 0, 0)},
        {"& FF0000", Color(255, 0, 0)}, {"# FF0000", Color(255, 0, 0)}, {"&F00", Color(240, 0, 0)},
        {"&ff8000", Color(255, 128, 0)}, {"#ff8000", Color(255, 128, 0)}, {"", Color(0, 0, 0)},
        {"&", Color(0, 0, 0)},          {"gray", kept},     {"&hFF0000", kept},
        {"lavender", kept}, {"lavendar", Color(153, 204, 255)}, {"darkblue", Color(0, 0, 204)},
        {"  yellow  ", Color(255, 255, 204)}, {"112233445566", Color(0x11, 0x22, 0x33)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FontInfoClass font;
        font.SetColor(c.text);
        EXPECT_EQ(font.mColor, c.expected);
    }
    EXPECT_EQ(console.errors(), (QStringList{QStringLiteral("FontInfoClass : unknown colour - gray"),
                                             QStringLiteral("FontInfoClass : unknown colour - &hFF0000"),
                                             QStringLiteral("FontInfoClass : unknown colour - lavender")}));
}

TEST(FontInfoClass, HugeOrNegativeSizesAreReportedAndBounded)
{
    TestPreferences prefs;
    ConsoleCheck console;
    // The number does not fit in 32 bits, so it has to be caught rather than wrap round. Too large
    // ends at kMaxSize and negative at 0; the report quotes the text as it was written.
    EXPECT_EQ(FontInfoClass(QStringLiteral("size=99999999999")).mSize, FontInfoClass::kMaxSize);
    EXPECT_EQ(FontInfoClass(QStringLiteral("size=-5")).mSize, 0);
    EXPECT_EQ(console.errors(), (QStringList{QStringLiteral("FontInfoClass : font size out of range - 99999999999"),
                                             QStringLiteral("FontInfoClass : font size out of range - -5")}));
}

} // namespace
