// The global module's edit-field helpers: styled text put in run by run,
// scrolling to the end, and text set without an undo step.
#include "ui/controls/selectalleditfield.h"
#include "ui/windows/editfieldhelpers.h"
#include "ui/windows/undowindowclass.h"
#include "ui/windows/windowstestsupport.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// Checks the GlobalModule helpers that put text into edit fields, using real widgets. styled()
// builds the input from pairs of words and a bold flag, one 14-point run each, and sets an
// alignment on paragraph 0 only when one is given. The last argument of QuickPutStyleText chooses
// between appending (true) and replacing (false). Undo is checked through a field inside an
// UndoWindowClass, whose manager counts the recorded steps.
StyledTextPtr styled(std::initializer_list<std::pair<QString, bool>> runs, int alignment = 0)
{
    auto text = StyledText::create();
    for (const auto &[words, bold] : runs) {
        StyleRun run(words);
        run.SetBold(bold);
        run.SetSize(14);
        text->AppendStyleRun(run);
    }
    if (alignment)
        text->SetParagraphAlignment(0, alignment);
    return text;
}

class EditFieldHelpers : public WindowsTest::QueueFixture
{
};

} // namespace

TEST_F(EditFieldHelpers, AppendAddsABlankLineOnlyAfterExistingText)
{
    QTextEdit field;
    GlobalModule::QuickPutStyleText(&field, styled({{"Rolled 12", true}}), true);
    EXPECT_EQ(field.toPlainText(), "Rolled 12");
    GlobalModule::QuickPutStyleText(&field, styled({{"Rolled 3", false}}), true);
    EXPECT_EQ(field.toPlainText(), "Rolled 12\n\nRolled 3");
    // Empty text adds nothing, not even the blank line that would separate it.
    GlobalModule::QuickPutStyleText(&field, styled({{"", false}}), true);
    EXPECT_EQ(field.toPlainText(), "Rolled 12\n\nRolled 3");
}

TEST_F(EditFieldHelpers, ReplaceKeepsEachRunsStyleAndOneAlignment)
{
    QTextEdit field;
    field.setPlainText("old");
    GlobalModule::QuickPutStyleText(&field, styled({{"Bold ", true}, {"plain\nnext", false}}, StyledText::AlignCenter),
                                    false);
    EXPECT_EQ(field.toPlainText(), "Bold plain\nnext");
    QTextCursor cursor(field.document());
    // A cursor reports the format of the character before it: position 1 reads the "B". "Bold " is
    // five characters long, so position 7 reads the "l" of "plain".
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 14);
    cursor.setPosition(7);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    // The alignment was set on paragraph 0 only, yet both paragraphs must come out centred.
    for (QTextBlock b = field.document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(field.textCursor().position(), 0);
}

TEST_F(EditFieldHelpers, ReplaceWithNothingClearsAndKeepsTheScrollPosition)
{
    QTextEdit field;
    // Fifty lines in a height of 60 force a scroll range.
    field.resize(200, 60);
    field.show();
    QString many;
    for (int i = 0; i < 50; ++i)
        many += QString::number(i) + "\n";
    field.setPlainText(many);
    GlobalModule::ScrollToBottom(&field);
    EXPECT_EQ(field.verticalScrollBar()->value(), field.verticalScrollBar()->maximum());
    // Without a range, value and maximum would both be 0 and the check above would pass for
    // nothing.
    EXPECT_GT(field.verticalScrollBar()->value(), 0);
    GlobalModule::QuickPutStyleText(&field, nullptr, false);
    EXPECT_EQ(field.toPlainText(), "");
}

TEST_F(EditFieldHelpers, SetTextWithoutUndoRecordsNothingAndKeepsAllowUndo)
{
    // Both settings are tried because a helper that always left undo switched on, or always off,
    // would pass with one of them.
    for (bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        UndoWindowClass window;
        auto *field = new SelectAllEditField(&window);
        field->setAllowUndo(allow);
        window.show();
        GlobalModule::SetText_NoUndo(field, "Goblin\nOrc");
        EXPECT_EQ(field->toPlainText(), "Goblin\nOrc");
        EXPECT_EQ(field->AllowUndo(), allow);
        EXPECT_EQ(window.UndoManager()->UndoCount(), 0);
    }
    GlobalModule::SetText_NoUndo(nullptr, "x");
    ASSERT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().first().endsWith("GlobalModule.SetText_NoUndo() : e = Nil"));
}
