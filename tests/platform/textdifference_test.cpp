// Where one text differs from another, as a field changed into the other
// text by one replacement needs it: replacing the stretch gives the other
// text, and a character beyond the first plane is never cut in two.
#include "platform/textdifference.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(TextDifference, ReplacingTheStretchFoundGivesTheOtherTextWithoutCuttingAPair)
{
    const QString die = QString::fromUcs4(U"\U0001F3B2");
    const QString star = QString::fromUcs4(U"\U0001F31F");
    struct Case {
        const char *name;
        QString before;
        QString after;
        qsizetype start;
        qsizetype removed;
        qsizetype inserted;
    };
    const std::vector<Case> cases{
        {"a key at the end", "abc", "abcd", 3, 0, 1},
        {"a key at the start", "abc", "xabc", 0, 0, 1},
        {"a backspace in the middle", "abcd", "abd", 2, 1, 0},
        {"a letter typed over another", "abcd", "abxd", 2, 1, 1},
        {"a repeated letter typed after its like", "aaa", "aaaa", 3, 0, 1},
        {"all replaced", "abc", "xyz", 0, 3, 3},
        {"emptied", "abc", "", 0, 3, 0},
        {"from nothing", "", "abc", 0, 0, 3},
        {"one pair for another of the same first unit", "a" + die + "b", "a" + star + "b", 1, 2, 2},
        {"a pair typed after a pair", die, die + die, 2, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TextDifference> d = TextDifference::Between(c.before, c.after);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->start, c.start);
        EXPECT_EQ(d->removed, c.removed);
        EXPECT_EQ(d->inserted, c.inserted);
        EXPECT_EQ(QString(c.before).replace(d->start, d->removed, c.after.mid(d->start, d->inserted)), c.after);
    }
    EXPECT_FALSE(TextDifference::Between(QStringLiteral("same"), QStringLiteral("same")).has_value());
}

} // namespace
