/*
 * Checks a search that skips text inside brackets, paired symbols and if...end blocks. Positions
 * count from 1, and 0 means not found. Each row names the rule it covers and gives the start and
 * the expected position; the second test passes its own symbols instead of the default ones.
 */
#include "model/sectionsearch.h"

#include <gtest/gtest.h>

namespace {

struct FindCase {
    const char *name;
    QString text;
    QString find;
    int start;
    int expected;
};

TEST(SectionSearch, FindsOutsideSectionsAndBlocks)
{
    // In "if x then y; end; z" the semicolon at 12 lies inside the block, so the one at 17 is
    // found. An opener that is never closed hides the rest of the text, which gives 0.
    const std::vector<FindCase> cases = {
        {"plain", "1d6+2", "+", 1, 4},
        {"from start", "a;b;c", ";", 3, 4},
        {"letter case ignored", "2D6 THEN x", "then", 1, 5},
        {"opener at top level", "2+[1d6]", "[", 1, 3},
        {"inside brackets skipped", "[1+2]+3", "+", 1, 6},
        {"matching closer of nested brackets", "[a[b]c]d", "]", 1, 7},
        {"quoted comment skipped", "\"a;b\";c", ";", 1, 6},
        {"symbol is the target at top level", "x$y$", "$", 1, 2},
        {"unpaired symbol hides the rest", "a#b;c", ";", 1, 0},
        {"unclosed bracket hides the rest", "[a;b", ";", 1, 0},
        {"if block up to end", "if x then y; end; z", ";", 1, 17},
        {"end of if found from the if", "if a then b end", "end", 1, 13},
        {"then is not an end", "if a thend end;x", ";", 1, 15},
        {"if inside a word opens a block", "Sniff;x end;y", ";", 1, 12},
        {"question pair", "?a;b?;c", ";", 1, 6},
        {"bar pair", "|t;u|;v", ";", 1, 6},
        {"lone angle not inside a double one", "a<<b<c", "<", 1, 5},
        {"double angle found whole", "a<<b", "<<", 1, 2},
        {"not found", "abc", "z", 1, 0},
        {"start below 1 counts as 1", "a;b", ";", -4, 2},
        {"start past the end", "a;b", ";", 9, 0},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SectionSearch::FindStr(c.text, c.find, c.start), c.expected);
    }
}

TEST(SectionSearch, TakesTheGivenSymbols)
{
    const QStringList quotes{QStringLiteral("'")};
    EXPECT_EQ(SectionSearch::FindStr(QStringLiteral("'a,b',c"), QStringLiteral(","), quotes, 1), 6);
    // "#" is no section mark with this list.
    EXPECT_EQ(SectionSearch::FindStr(QStringLiteral("#a,b"), QStringLiteral(","), quotes, 1), 3);
}

} // namespace
