/*
 * Checks that Copy makes a separate text with runs of its own, and that AppendStyledText adds the
 * runs of one text to the end of another. The cases around null differ: copying null gives null,
 * appending nothing is silent even without a target, and appending real runs to a null target is
 * reported on the console. ConsoleCheck gathers those messages, so it is created before the calls
 * it watches.
 */
#include "model/consolecheck.h"
#include "model/styledtextbuilders.h"
#include "model/styledtextcopy.h"

#include <gtest/gtest.h>

namespace {

TEST(StyledTextCopy, CopiesEveryRunIntoANewText)
{
    const StyledTextPtr source =
        styledTextOf({styleRun("Hit", "Times", 14, Color(18, 52, 86), true, false, true), styleRun(" for 5", "Courier", 9)});
    source->SetParagraphAlignment(0, StyledText::AlignCenter);

    const StyledTextPtr copy = StringManipulation::Copy(source);
    ASSERT_NE(copy, source);
    ASSERT_EQ(copy->StyleRunCount(), 2);
    EXPECT_EQ(*copy->StyleRun(0), *source->StyleRun(0));
    EXPECT_EQ(*copy->StyleRun(1), *source->StyleRun(1));
    EXPECT_EQ(copy->StyleRun(0)->TextColor(), Color(18, 52, 86));
    // Only runs are copied, not paragraph alignment.
    EXPECT_EQ(copy->ParagraphAlignment(0), StyledText::AlignDefault);

    // Runs shared between the two texts would pass the value comparisons above and fail here,
    // where the copy changes and the source must still say "Hit" in bold.
    copy->StyleRun(0)->SetText(QStringLiteral("Miss"));
    copy->StyleRun(0)->SetBold(false);
    EXPECT_EQ(source->StyleRun(0)->Text(), QStringLiteral("Hit"));
    EXPECT_TRUE(source->StyleRun(0)->Bold());
}

TEST(StyledTextCopy, EmptyAndNilSources)
{
    const StyledTextPtr empty = StringManipulation::Copy(StyledText::create());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->StyleRunCount(), 0);
    EXPECT_EQ(StringManipulation::Copy(nullptr), nullptr);
}

TEST(StyledTextCopy, AppendAddsRunsInOrder)
{
    const StyledTextPtr text = styledTextOf({styleRun("a")});
    StringManipulation::AppendStyledText(text, styledTextOf({styleRun("b", "", 12, Color(), true), styleRun("c"), styleRun("d")}));
    ASSERT_EQ(text->StyleRunCount(), 4);
    EXPECT_EQ(text->Text(), QStringLiteral("abcd"));
    EXPECT_TRUE(text->StyleRun(1)->Bold());
}

TEST(StyledTextCopy, AppendingNothingChangesNothing)
{
    ConsoleCheck console;
    const StyledTextPtr text = styledTextOf({styleRun("a")});
    StringManipulation::AppendStyledText(text, nullptr);
    StringManipulation::AppendStyledText(text, StyledText::create());
    EXPECT_EQ(text->StyleRunCount(), 1);
    StringManipulation::AppendStyledText(nullptr, nullptr);
    StringManipulation::AppendStyledText(nullptr, StyledText::create());
    EXPECT_TRUE(console.empty());
}

TEST(StyledTextCopy, AppendToNilTextIsReportedNotCrash)
{
    ConsoleCheck console;
    StringManipulation::AppendStyledText(nullptr, styledTextOf({styleRun("x")}));
    EXPECT_EQ(console.errors().size(), 1);
}

TEST(StyledTextCopy, AppendingATextToItselfDoublesItOnce)
{
    const StyledTextPtr text = styledTextOf({styleRun("a"), styleRun("b")});
    // Source and target are one object, so the source grows while it is being read; just the two
    // runs present at the start may be added.
    StringManipulation::AppendStyledText(text, text);
    EXPECT_EQ(text->Text(), QStringLiteral("abab"));
}

} // namespace
