/*
 * Pins down the string rules of Text: positions and fields count from 1, 0 stands for not found,
 * and searches ignore letter case unless a call is exact or binary. Most tests feed literal inputs
 * to static calls and compare the results, with tables where edge cases are many. No state passes
 * between tests. NthField is also checked against Split, so the two must change together.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// Both start and expected count from 1, and an expected 0 means no match.
struct InStrCase {
    const char *name;
    int start;
    QString source;
    QString find;
    int expected;
};

TEST(TextTest, InStrCountsFromOneIgnoresCaseAndGivesZeroWhenMissing)
{
    // The result counts from the beginning of the source, not from start: searching "abcabc" for
    // "a" from 4 gives 4, not 1. An empty find, a start of 0 and a start beyond the end all give 0
    // rather than an error.
    const std::vector<InStrCase> cases = {
        {"first character", 1, "abc", "a", 1},
        {"later match", 1, "abcabc", "c", 3},
        {"start skips earlier match", 4, "abcabc", "a", 4},
        {"start after last match", 5, "abcabc", "a", 0},
        {"letter case ignored", 1, "Hello World", "WORLD", 7},
        {"not found", 1, "abc", "x", 0},
        {"empty find", 1, "abc", "", 0},
        {"empty source", 1, "", "a", 0},
        {"start zero", 0, "abc", "a", 0},
        {"start beyond end", 9, "abc", "c", 0},
        {"start at last character", 3, "abc", "c", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::InStr(c.start, c.source, c.find), c.expected);
    }
    // Without a start the search begins at the first character. The exact form tells D from d, so
    // "d6" is missing where "D6" is found at 6.
    EXPECT_EQ(Text::InStr("dice D6", "d6"), 6);
    EXPECT_EQ(Text::InStrExact(1, "dice D6", "d6"), 0);
    EXPECT_EQ(Text::InStrExact(1, "dice D6", "D6"), 6);
}

TEST(TextTest, PiecesUseOneBasedPositions)
{
    EXPECT_EQ(Text::Left("abcdef", 2), "ab");
    // Lengths out of range are clamped: too long gives the whole text, zero or negative gives an
    // empty one.
    EXPECT_EQ(Text::Left("abc", 9), "abc");
    EXPECT_EQ(Text::Left("abc", -1), "");
    EXPECT_EQ(Text::Right("abcdef", 2), "ef");
    EXPECT_EQ(Text::Right("abc", 0), "");
    EXPECT_EQ(Text::Mid("abcdef", 3), "cdef");
    EXPECT_EQ(Text::Mid("abcdef", 1), "abcdef");
    // A start of 0 acts like 1. A start one past the end, 7 for six characters, gives an empty
    // text.
    EXPECT_EQ(Text::Mid("abcdef", 0), "abcdef");
    EXPECT_EQ(Text::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Text::Mid("abcdef", 5, 9), "ef");
    EXPECT_EQ(Text::Mid("abcdef", 7), "");
    EXPECT_EQ(Text::Mid("abcdef", 2, 0), "");
}

TEST(TextTest, ReplaceMatchesWithoutLetterCase)
{
    // Replace changes the first match only, while ReplaceAll changes each one, "A" included.
    EXPECT_EQ(Text::Replace("a-A-a", "a", "x"), "x-A-a");
    EXPECT_EQ(Text::Replace("Roll D6", "d6", "d8"), "Roll d8");
    EXPECT_EQ(Text::ReplaceAll("a-A-a", "a", "x"), "x-x-x");
    EXPECT_EQ(Text::ReplaceAll("abc", "x", "y"), "abc");
    // An empty find matches nothing, so the text comes back unchanged.
    EXPECT_EQ(Text::ReplaceAll("abc", "", "y"), "abc");
    EXPECT_EQ(Text::Replace("abc", "", "y"), "abc");
    // Text just put in is not searched again: three letters become six, and the replacement's own
    // "a" cannot keep the loop going.
    EXPECT_EQ(Text::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
}

TEST(TextTest, FieldsAreOneBasedWithCaseInsensitiveSeparator)
{
    EXPECT_EQ(Text::CountFields("a,b,,c", ","), 4);
    EXPECT_EQ(Text::NthField("a,b,,c", ",", 1), "a");
    // An empty field between two separators still counts. The result looks the same as for index 5
    // or 0, so only CountFields tells an empty field from a missing one.
    EXPECT_EQ(Text::NthField("a,b,,c", ",", 3), "");
    EXPECT_EQ(Text::NthField("a,b,,c", ",", 4), "c");
    EXPECT_EQ(Text::NthField("a,b,,c", ",", 5), "");
    EXPECT_EQ(Text::NthField("a,b,,c", ",", 0), "");
    EXPECT_EQ(Text::CountFields("1x2X3", "x"), 3);
    EXPECT_EQ(Text::NthField("1x2X3", "x", 3), "3");
    EXPECT_EQ(Text::CountFields("abc", ","), 1);
    EXPECT_EQ(Text::NthField("abc", ",", 1), "abc");
    // An empty text has no fields, whereas a text without the separator has one.
    EXPECT_EQ(Text::CountFields("", ","), 0);
    EXPECT_EQ(Text::CountFields("Arial_12_0_0_0_0", "_"), 6);
}

TEST(TextTest, NthFieldAgreesWithSplitAtTheEdges)
{
    // The rows put separators at the ends, side by side and where matches could overlap, as "aa"
    // in "aaaaa". In the last row the Kelvin sign folds to k and so separates too; the escape
    // takes exactly four hex digits, which leaves the following 2 as text.
    const struct {
        const char *text, *separator;
    } cases[] = {
        {"a,", ","}, {",a", ","}, {",", ","}, {",,", ","}, {"a", ","}, {"aXxbxXc", "xx"}, {"aaaaa", "aa"},
        {"Descending", ","}, {"1, 2 ,3", ","}, {"1, 2 ,3", ", "}, {"x1y1z", "1"}, {"k\u00c4\u00e4k", "\u00e4"},
        {"1\u212a2K3k4", "k"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString separator = QString::fromUtf8(c.separator);
        SCOPED_TRACE(text.toStdString());
        const QStringList fields = Text::Split(text, separator);
        // The index runs from 0 to one past the last field, so both out-of-range sides are
        // compared with an empty string as well.
        for (int index = 0; index <= int(fields.size()) + 1; ++index)
            EXPECT_EQ(Text::NthField(text, separator, index),
                      index >= 1 && index <= fields.size() ? fields.at(index - 1) : QString())
                << "field " << index;
    }
}

TEST(TextTest, SplitAndJoinRoundTrip)
{
    // The separator defaults to one space, so two spaces in a row enclose an empty field.
    EXPECT_EQ(Text::Split("a b  c"), QStringList({"a", "b", "", "c"}));
    EXPECT_EQ(Text::Split(",a,", ","), QStringList({"", "a", ""}));
    EXPECT_EQ(Text::Split("1AND2and3", "and"), QStringList({"1", "2", "3"}));
    // An empty separator splits into single characters.
    EXPECT_EQ(Text::Split("abc", ""), QStringList({"a", "b", "c"}));
    // The list has no entries here, not one empty entry, which matches CountFields giving 0.
    EXPECT_TRUE(Text::Split("", ",").isEmpty());
    EXPECT_EQ(Text::Join({"a", "", "b"}, ", "), "a, , b");
    EXPECT_EQ(Text::Join(Text::Split("x|y|z", "|"), "|"), "x|y|z");
}

TEST(TextTest, TrimsRemoveWhiteSpaceAtTheirEnds)
{
    EXPECT_EQ(Text::Trim(" \t a b \n"), "a b");
    EXPECT_EQ(Text::LTrim("  a b  "), "a b  ");
    EXPECT_EQ(Text::RTrim("  a b  "), "  a b");
    EXPECT_EQ(Text::Trim("   "), "");
    EXPECT_EQ(Text::LTrim(""), "");
}

TEST(TextTest, EqualityAndOrderingIgnoreCase)
{
    EXPECT_TRUE(Text::Equals("Dice", "dICE"));
    EXPECT_FALSE(Text::Equals("Dice", "Dices"));
    // The lengths are equal and only the last letter differs, so a check of length or beginning
    // alone would not do.
    EXPECT_FALSE(Text::Equals("Dice", "Dicf"));
    // Letters beyond ASCII fold too, including those that fold to ASCII.
    EXPECT_TRUE(Text::Equals(QStringLiteral("Ärger"), QStringLiteral("äRGER")));
    // The Kelvin sign lies outside ASCII but folds to k, so a shortcut for ASCII letters must not
    // reject it.
    EXPECT_TRUE(Text::Equals(QStringLiteral("\u212Aelvin"), QStringLiteral("kELVIN")));
    // Folding maps one character to one character; the sharp s is not widened to two letters.
    EXPECT_FALSE(Text::Equals(QStringLiteral("Straße"), QStringLiteral("STRASSE")));
    // Compare gives exactly -1, 0 or 1, not just a sign.
    EXPECT_EQ(Text::Compare("apple", "BANANA"), -1);
    EXPECT_EQ(Text::Compare("Zed", "alpha"), 1);
    EXPECT_EQ(Text::Compare("Same", "sAME"), 0);
    EXPECT_TRUE(Text::StartsWith("Heading", "HEAD"));
    EXPECT_TRUE(Text::EndsWith("file.XML", ".xml"));
    EXPECT_TRUE(Text::Contains("Some Text", "me t"));
    EXPECT_EQ(Text::IndexOf({"one", "Two", "three"}, "TWO"), 1);
    EXPECT_EQ(Text::IndexOf({"one"}, "four"), -1);

    QStringList list = {"beta", "Alpha", "alpha", "Gamma"};
    Text::Sort(list);
    // "Alpha" and "alpha" compare equal and come out in the order they went in.
    EXPECT_EQ(list, QStringList({"Alpha", "alpha", "beta", "Gamma"}));

    std::map<QString, int, Text::LessNoCase> map;
    map["Key"] = 1;
    // Under LessNoCase both spellings are one key, so this overwrites the value 1 and adds no
    // entry.
    map["KEY"] = 2;
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(Text::Fold("ABC"), Text::Fold("abc"));
}

// One pair of texts with the result expected from each of the two comparison modes.
struct CompareCase {
    const char *name;
    QString a;
    QString b;
    int binary;
    int lexicographic;
};

TEST(TextTest, ComparisonModesCountLetterCase)
{
    // Binary order goes by character code, lexicographic order by letter first and case second.
    // "B" (66) is below "a" (97) in binary, yet b follows a in the dictionary. When only case
    // differs, the lexicographic mode puts lower case first, the reverse of binary. Digits are
    // compared as characters in both, so "10" comes before "9".
    const std::vector<CompareCase> cases = {
        {"equal", "Spam", "Spam", 0, 0},
        {"case only", "Spam", "spam", -1, 1},
        {"case only reversed", "spam", "Spam", 1, -1},
        {"upper before lower in codes", "B", "a", -1, 1},
        {"dictionary order", "apple", "Banana", 1, -1},
        {"prefix shorter", "ab", "abc", -1, -1},
        {"empty", "", "a", -1, -1},
        {"digits", "10", "9", -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::CompareBinary(c.a, c.b), c.binary);
        // Mode 0 of StrComp must agree with CompareBinary, and mode 1 with CompareLexicographic.
        EXPECT_EQ(Text::StrComp(c.a, c.b, 0), c.binary);
        EXPECT_EQ(Text::CompareLexicographic(c.a, c.b), c.lexicographic);
        EXPECT_EQ(Text::StrComp(c.a, c.b, 1), c.lexicographic);
    }
}

TEST(TextTest, TitleCaseAndLineEnd)
{
    // A hyphen starts a new word too, and letters after the first are lowered.
    EXPECT_EQ(Text::TitleCase("hello wORLD-wide"), "Hello World-Wide");
    EXPECT_EQ(Text::EndOfLine(), "\n");
}

} // namespace

TEST(TextTest, SignsInTellsWhichSignsOccurAnywhereInTheText)
{
    EXPECT_EQ(Text::SignsIn(u"3d6+2", "()'="), 0u);
    // Each sign owns the bit of its place in the list: "(" is 1, ")" is 2, the apostrophe 4 and
    // "=" 8. Both brackets give 1 + 2 = 3, and the next line gives 4 + 8 = 12.
    EXPECT_EQ(Text::SignsIn(u"(1d8+3)*2", "()'="), 3u);
    EXPECT_EQ(Text::SignsIn(u"$x$ = 'a'", "()'="), 12u);
    EXPECT_EQ(Text::SignsIn(u"Straße: 1d6 #drum#", "\"#:"), 6u); // past a letter beyond ASCII
    EXPECT_EQ(Text::SignsIn(u"", "\"#:"), 0u);
}

TEST(TextTest, EscapeMarkupEscapesTheQuoteOnlyInAttributes)
{
    // Ampersands that the escapes themselves bring in are not escaped again.
    EXPECT_EQ(Text::EscapeMarkup(QStringLiteral("a<b> & \"c\"")), QStringLiteral("a&lt;b&gt; &amp; \"c\""));
    EXPECT_EQ(Text::EscapeMarkup(QStringLiteral("a<b> & \"c\""), true),
              QStringLiteral("a&lt;b&gt; &amp; &quot;c&quot;"));
    EXPECT_EQ(Text::EscapeMarkup(QStringLiteral("plain")), QStringLiteral("plain"));
}

// The first surrogate is found wherever it sits among the vector blocks
// (before, inside, at the edge of or after a block of 32), paired or lone,
// high or low; a text without one gives its length.
TEST(TextTest, FindSurrogateGivesTheFirstSurrogateOrTheLength)
{
    struct Case {
        qsizetype length;
        // Positions and code units to plant. They need not be in ascending order: with 70 listed
        // before 40, the answer is still 40.
        std::vector<std::pair<qsizetype, char16_t>> surrogates;
        qsizetype expected;
    };
    const Case cases[] = {
        {0, {}, 0},
        {5, {}, 5},
        {100, {}, 100},
        {5, {{3, 0xD83D}}, 3},
        {31, {{30, 0xDFFF}}, 30},
        {32, {{31, 0xD800}}, 31},
        {64, {{32, 0xDC00}}, 32},
        {100, {{70, 0xDBFF}, {40, 0xDE00}}, 40},
        {100, {{99, 0xD83D}}, 99},
        {40, {{0, 0xDE00}, {1, 0xD800}}, 0},
    };
    for (const Case &c : cases) {
        QString text(c.length, u'x');
        // Units on both sides of the surrogate range are no surrogates.
        for (qsizetype i = 0; i < c.length; i += 3)
            text[i] = QChar(i % 2 ? 0xD7FF : 0xE000);
        // Planting comes after the filling, which would otherwise overwrite surrogates at
        // multiples of 3.
        for (const auto &[at, unit] : c.surrogates)
            text[at] = QChar(unit);
        const auto *units = reinterpret_cast<const char16_t *>(text.constData());
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        EXPECT_EQ(Text::FindSurrogate(units, text.size()), c.expected);
        // A result equal to the length means none was found, which also covers the empty text.
        EXPECT_EQ(Text::HasSurrogates(units, text.size()), c.expected < c.length);
    }
}
