// A value typed for a variable is checked before it is stored: a term that
// the roll would read as 0 because it holds no number is named, and every
// roll text the language reads as a number, dice, a reference or a text
// passes.
#include "dice/eval/rolltextcheck.h"

#include <gtest/gtest.h>

namespace {

TEST(RollTextCheck, NamesTheFirstTermThatReadsNoNumber)
{
    const struct {
        QString text;
        QString unread;
    } cases[] = {
        {"2", ""},
        {"-1", ""},
        {"1.5", ""},
        {"~3", ""},
        {"1d6+2", ""},
        {"d20", ""},
        {"2D6 - 1", ""},
        {"3d6>10~1", ""},
        {"4m6", ""},
        {"\"Longsword\"", ""},
        {"'big hit' 2d6", ""},
        {"$str$+1", ""},
        {"_Attack_*2", ""},
        {"[2d6]*2", ""},
        {"(1d6+1)*2", ""},
        {"Script(foo, 3)", ""},
        {"@Other Set@1d8", ""},
        {"if 1d6 >> 3 then 2 else 1 end", ""},
        {"2+", ""},
        {"1;2d4", ""},
        {"abc", "abc"},
        {"two", "two"},
        {"one", "one"},
        {"bad", "bad"},
        {"2dx", "2dx"},
        {"1d6 + x", "x"},
        {"abc \"note\"", "abc \"note\""},
        {"+", "+"},
        {"1;abc", "abc"},
        {"(abc)", "abc"},
        {"2*(3+two)", "two"},
        {"[1d6+x]", "x"},
        {"((bad))+1", "bad"},
        {"(abc", "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RollTextCheck::TermWithoutNumber(c.text), c.unread) << c.text.toStdString();
}

TEST(RollTextCheck, TheRefusalOfAVariableValueNamesTheTermAndSaysWhatToType)
{
    EXPECT_EQ(RollTextCheck::VariableValueRefusal(QStringLiteral("1d6+abc")),
              QStringLiteral("The variable's value was not taken.\n\n'abc' is neither a number nor dice, and a roll "
                             "would count it as 0. Please type a number or a roll, such as 2 or 1d6+1, or put a "
                             "text in double quotes."));
    EXPECT_EQ(RollTextCheck::VariableValueRefusal(QStringLiteral("1d6+2")), QString());
    EXPECT_EQ(RollTextCheck::VariableValueRefusal(QString()), QString()) << "an empty value is the caller's";
}

} // namespace
