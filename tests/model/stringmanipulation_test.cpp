/*
 * Tests text helpers for searching, splitting, comparing and stripping blanks. The local helpers
 * convert between string lists and VariantListClass and turn the records of FindStrings into
 * "String@Position" texts, so that expected results stay readable. Positions count from 1, with 0
 * as the answer when nothing is found. Many rows cover letter case, empty input and start values
 * outside the text, where the functions differ from one another.
 */
#include "model/consolecheck.h"
#include "model/stringmanipulation.h"
#include "platform/dictionary.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

QStringList texts(const VariantListPtr &list)
{
    QStringList out;
    for (const Variant &item : list->ListData)
        out.append(item.toString());
    return out;
}

VariantListPtr listOf(const QStringList &items)
{
    auto list = std::make_shared<VariantListClass>();
    list->AppendArray(items);
    return list;
}

// "String@Position" for each record FindStrings returned.
QStringList records(const VariantListPtr &found)
{
    QStringList out;
    for (const Variant &item : found->ListData) {
        const auto record = item.as<Dictionary>();
        // A record holds just its two entries, String and Position; an extra one would not show in
        // the text built below.
        EXPECT_EQ(record->count(), 2);
        EXPECT_EQ(record->value(QStringLiteral("Position")).type(), Variant::TypeInteger);
        out.append(record->value(QStringLiteral("String")).toString() + u'@'
                   + record->value(QStringLiteral("Position")).toString());
    }
    return out;
}

TEST(StringManipulation, RemoveAllSpacesNotInSection)
{
    struct Case {
        const char *name;
        QString text;
        QStringList delimiters;
        QString expected;
    };
    // A section ends at the delimiter that opened it, and other delimiters inside it have no
    // effect. In "a #b 'c# d' e" the first section runs from # to #, the blank before d goes, and
    // the quote after d opens a new section that keeps the rest.
    const std::vector<Case> cases = {
        {"section kept", "1 + d6 # my note # + 2", {"#"}, "1+d6# my note #+2"},
        {"unclosed section runs to the end", "a b 'c d", {"'"}, "ab'c d"},
        {"tab and line end stay", "a\tb \nc", {}, "a\tb\nc"},
        {"runs of blanks", "  a   b  ", {}, "ab"},
        {"sections do not nest", "a #b 'c# d' e", {"#", "'"}, "a#b 'c#d' e"},
        {"empty", "", {"#"}, ""},
        {"delimiters ignore letter case", "a X b x c", {"x"}, "aX b xc"},
        {"delimiter at the very end", "a b #", {"#"}, "ab#"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringManipulation::RemoveAllSpacesNotInSection(c.text, listOf(c.delimiters)), c.expected);
    }
    // A null delimiter list means no sections, so the blank is removed.
    EXPECT_EQ(StringManipulation::RemoveAllSpacesNotInSection(QStringLiteral("a b"), VariantListPtr()),
              QStringLiteral("ab"));
}

TEST(StringManipulation, InStrBackwards)
{
    struct Case {
        const char *name;
        QString text;
        QString find;
        int start;
        int mode;
        int expected;
    };
    // A start of 0 means the end of the text, and one past the end counts the same. With bars at 2
    // and 4, starting at 3 finds 2 and starting at 1 finds nothing. A negative start gives 0, and
    // an empty search text returns the start itself.
    const std::vector<Case> cases = {
        {"from the end", "a|b|c", "|", 0, 1, 4},
        {"from 3", "a|b|c", "|", 3, 1, 2},
        {"from 1", "a|b|c", "|", 1, 1, 0},
        {"start past the end", "a|b|c", "|", 99, 1, 4},
        {"negative start", "a|b|c", "|", -2, 1, 0},
        {"empty find gives the start", "abc", "", 0, 1, 3},
        {"empty find, start given", "abc", "", 2, 1, 2},
        {"empty text", "", "", 0, 1, 0},
        {"multi-character", "a.b.tbl", ".tbl", 0, 1, 4},
        {"letter case counts in mode 1", "aXbx", "x", 0, 1, 4},
        {"letter case counts in mode 0", "aXbx", "X", 0, 0, 2},
        {"piece running past the end", "abc", "cd", 0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringManipulation::InStrBackwards(c.text, c.find, c.start, c.mode), c.expected);
    }
    EXPECT_EQ(StringManipulation::InStrBackwards(QStringLiteral("$a$b"), QStringLiteral("$"), 0), 3);
}

TEST(StringManipulation, StrNComp)
{
    using StringManipulation::StrNComp;
    EXPECT_EQ(StrNComp(QStringLiteral("ab"), QStringLiteral("abc"), 0, 3), -1);
    EXPECT_EQ(StrNComp(QStringLiteral("abc"), QStringLiteral("ab"), 0, 3), 1);
    // Equal texts still give -1 when both are shorter than the count: a short first text is
    // decided before a short second one.
    EXPECT_EQ(StrNComp(QStringLiteral("ab"), QStringLiteral("ab"), 0, 3), -1);
    EXPECT_EQ(StrNComp(QStringLiteral("abc"), QStringLiteral("abd"), 0, 2), 0);
    EXPECT_EQ(StrNComp(QStringLiteral("abc"), QStringLiteral("abd"), 0, 3), -1);
    EXPECT_NE(StrNComp(QStringLiteral("Abc"), QStringLiteral("abc"), 0, 3), 0);
    // Mode 1 does not ignore letter case here, and a count of 0 compares nothing and gives 0.
    EXPECT_NE(StrNComp(QStringLiteral("Abc"), QStringLiteral("abc"), 1, 3), 0);
    EXPECT_EQ(StrNComp(QStringLiteral("x"), QStringLiteral("yz"), 1, 0), 0);
}

TEST(StringManipulation, CompareWithoutOneSection)
{
    ConsoleCheck console;
    using StringManipulation::CompareWithoutOneSection;
    // The third argument is the position, counted from 1, and the fourth the length of the piece
    // left out of the first text: "abXc" without one character at 3 is "abc".
    EXPECT_TRUE(CompareWithoutOneSection(QStringLiteral("abXc"), QStringLiteral("abc"), 3, 1));
    EXPECT_TRUE(CompareWithoutOneSection(QStringLiteral("Xabc"), QStringLiteral("abc"), 1, 1));
    EXPECT_TRUE(CompareWithoutOneSection(QStringLiteral("abcX"), QStringLiteral("abc"), 4, 1));
    EXPECT_TRUE(CompareWithoutOneSection(QStringLiteral("ABxyC"), QStringLiteral("abc"), 3, 2));
    EXPECT_FALSE(CompareWithoutOneSection(QStringLiteral("abXd"), QStringLiteral("abc"), 3, 1));
    // A position of 0 simply fails to match and must not leave a message, as the console check
    // below shows.
    EXPECT_FALSE(CompareWithoutOneSection(QStringLiteral("Xabc"), QStringLiteral("abc"), 0, 1));
    EXPECT_TRUE(console.empty());

    // Leaving out one character makes the lengths 2 and 3, which is reported as an error besides
    // returning false.
    EXPECT_FALSE(CompareWithoutOneSection(QStringLiteral("abc"), QStringLiteral("abc"), 2, 1));
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("StringManipulation.CompareWithoutOneSection: The strings "
                                                           "must be the same length after applying the sectionlength")});
}

TEST(StringManipulation, SmallHelpers)
{
    using namespace StringManipulation;
    EXPECT_EQ(AddToString(QString(), QStringLiteral("x"), QStringLiteral(", ")), QStringLiteral("x"));
    EXPECT_EQ(AddToString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(", ")), QStringLiteral("a, b"));
    // The separator is left out when the first text is empty, but not when the added one is.
    EXPECT_EQ(AddToString(QStringLiteral("a"), QString(), QStringLiteral(", ")), QStringLiteral("a, "));

    for (const char *yes : {"YES", "true", "T", "y", "Yes"})
        EXPECT_TRUE(IsBooleanStringTrue(QString::fromLatin1(yes))) << yes;
    // Blanks around the word are not trimmed, so " yes" and "yes " do not count as true.
    for (const char *no : {" yes", "1", "no", "", "yes ", "on"})
        EXPECT_FALSE(IsBooleanStringTrue(QString::fromLatin1(no))) << no;

    EXPECT_TRUE(IsWhiteSpace(QString()));
    EXPECT_TRUE(IsWhiteSpace(QStringLiteral("   ")));
    EXPECT_TRUE(IsWhiteSpace(QStringLiteral(" \t\n")));
    EXPECT_FALSE(IsWhiteSpace(QStringLiteral(" a ")));

    const QString eol = Text::EndOfLine();
    EXPECT_EQ(NumberOfLines(QString()), 0);
    EXPECT_EQ(NumberOfLines(QStringLiteral("a")), 1);
    EXPECT_EQ(NumberOfLines(QStringLiteral("a") + eol + QStringLiteral("b")), 2);
    // A line end at the very end starts another line, so this counts as 2, while an empty text has
    // 0.
    EXPECT_EQ(NumberOfLines(QStringLiteral("a") + eol), 2);
}

TEST(StringManipulation, Explode)
{
    using StringManipulation::Explode;
    EXPECT_EQ(texts(Explode(QStringLiteral("a,,b"), QStringLiteral(","))), (QStringList{"a", "", "b"}));
    EXPECT_EQ(texts(Explode(QStringLiteral(",a,"), QStringLiteral(","))), (QStringList{"", "a", ""}));
    EXPECT_EQ(texts(Explode(QStringLiteral("abc"), QString())), (QStringList{"a", "b", "c"}));
    // Empty text gives no items when split into characters, but one empty item when split at a
    // delimiter.
    EXPECT_EQ(Explode(QString(), QString())->Count(), 0);
    EXPECT_EQ(texts(Explode(QString(), QStringLiteral(","))), QStringList{QString()});
    EXPECT_EQ(texts(Explode(QStringLiteral("1 AND 2 and 3"), QStringLiteral(" and "))),
              (QStringList{"1", "2", "3"}));
    const VariantListPtr items = Explode(QStringLiteral("x;y"), QStringLiteral(";"));
    EXPECT_EQ(items->ListData.at(0).type(), Variant::TypeString);
}

TEST(StringManipulation, FindStrings)
{
    using StringManipulation::FindStrings;
    const auto find = [](const QString &text, const QStringList &strings, int start = 1) {
        return records(FindStrings(text, listOf(strings), start, false, nullptr));
    };
    // The search goes on after the end of a match, so the overlapping "aa" at 2 is not found.
    EXPECT_EQ(find(QStringLiteral("aaa"), {"aa"}), QStringList{"aa@1"});
    // Two strings may match at the same position, and both are recorded. Otherwise the order
    // follows the position in the text, not the order of the search list.
    EXPECT_EQ(find(QStringLiteral("ab"), {"ab", "a"}), (QStringList{"ab@1", "a@1"}));
    EXPECT_EQ(find(QStringLiteral("xay"), {"y", "a"}), (QStringList{"a@2", "y@3"}));
    // The record holds the spelling that was searched for, not the one in the text.
    EXPECT_EQ(find(QStringLiteral("Face"), {"face"}), QStringList{"face@1"});
    EXPECT_EQ(find(QStringLiteral("[a] [b]"), {"["}), (QStringList{"[@1", "[@5"}));
    EXPECT_EQ(find(QStringLiteral("abc"), {"", "b"}), QStringList{"b@2"});
    // A start of 0 finds nothing. With a later start, positions still count from the beginning of
    // the whole text.
    EXPECT_TRUE(find(QStringLiteral("abc"), {"a"}, 0).isEmpty());
    EXPECT_TRUE(find(QStringLiteral("abc"), {"z"}).isEmpty());
    EXPECT_EQ(find(QStringLiteral("abab"), {"b"}, 3), QStringList{"b@4"});
}

TEST(StringManipulation, FindStringsSkippingSections)
{
    using StringManipulation::FindStrings;
    const VariantListPtr quotes = listOf({"\"", "'"});
    const auto found = FindStrings(QStringLiteral("name='size' size=3"), listOf({"name", "size"}), 1, true, quotes);
    // The "size" at 7 lies between quotes and is skipped, so the one at 13 is reported.
    EXPECT_EQ(records(found), (QStringList{"name@1", "size@13"}));
    // Without a list the dice language's symbols make the sections.
    const auto dice = FindStrings(QStringLiteral("a;\"b;c\";[d;e];f"), listOf({";"}), 1, true, nullptr);
    EXPECT_EQ(records(dice), (QStringList{";@2", ";@8", ";@14"}));
}

} // namespace
