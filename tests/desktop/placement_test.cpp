// The New Table size prompt on a desktop with a window manager: centred on
// the frame of the table editor that asks it as it opens (from the script
// editor's menu bar: windows_test.cpp), and answered with keys typed through
// the X server, Tab selecting the second field's text.
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "roller/dicerollerw.h"
#include "tables/tableclass.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/multiprompter.h"

#include <QTest>
#include <QTextEdit>

namespace {

constexpr int kPlacementTries = 20;

class PromptPlacement : public Desktop::ProgramOnDesktop
{
protected:
    // File > New Table; the size prompt of the editor it opened, mapped and
    // active.
    static MultiPrompter *newTableSizePrompt(TableEditorW *&editor)
    {
        MultiPrompter *prompt = nullptr;
        if (!chooseItem(QStringLiteral("New Table"))
            || !QTest::qWaitFor([&] { return (prompt = shown<MultiPrompter>()) != nullptr; }, vl::test::kWaitMs))
            return nullptr;
        editor = qobject_cast<TableEditorW *>(prompt->parentWidget());
        if (!editor || !Desktop::WaitMapped(prompt) || !Desktop::WaitMapped(editor) || !Desktop::WaitActive(prompt))
            return nullptr;
        return prompt;
    }

    // The prompt's centre comes to the centre of the editor's frame, where
    // the window manager put the editor, within a few pixels of rounding.
    static void expectCentredOn(MultiPrompter *prompt, TableEditorW *editor)
    {
        const auto offset = [&] { return prompt->frameGeometry().center() - editor->frameGeometry().center(); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return offset().manhattanLength() <= 4; }, vl::test::kWaitMs))
            << "prompt centre " << prompt->frameGeometry().center().x() << "," << prompt->frameGeometry().center().y()
            << " editor frame centre " << editor->frameGeometry().center().x() << ","
            << editor->frameGeometry().center().y();
        // Framed by the window manager.
        VL_TRY_VERIFY(editor->frameGeometry().height() > editor->height());
    }
};

TEST_F(PromptPlacement, NewTableSizePromptIsCentredOnItsEditorsFrame)
{
    for (int i = 0; i < kPlacementTries; ++i) {
        SCOPED_TRACE(i);
        TableEditorW *editor = nullptr;
        MultiPrompter *prompt = newTableSizePrompt(editor);
        ASSERT_TRUE(prompt);
        expectCentredOn(prompt, editor);
        if (i == 0) {
            QTest::qWait(300); // drawn
            Desktop::SaveScreen({editor, prompt}, QStringLiteral("desktop_new_table_prompt_centred"));
        }
        prompt->OkayB->click();
        // Every other try with the earlier editors still open.
        if (i % 2 == 1)
            ProgramCommands::CloseWindows({DiceRollerW::IfOpen()});
    }
}

TEST_F(PromptPlacement, TabIntoTheColumnsFieldReplacesItsValue)
{
    for (int i = 0; i < kPlacementTries; ++i) {
        SCOPED_TRACE(i);
        TableEditorW *editor = nullptr;
        MultiPrompter *prompt = newTableSizePrompt(editor);
        ASSERT_TRUE(prompt);
        auto *rows = qobject_cast<QTextEdit *>(prompt->Fields().value(0));
        ASSERT_TRUE(rows);
        VL_TRY_VERIFY(rows->hasFocus());
        // Typed at once, as a user who knows the prompt types.
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("3"), QStringLiteral("Tab"), QStringLiteral("2"),
                                       QStringLiteral("Return")}));
        VL_TRY_VERIFY(editor->myTable_Editing != nullptr);
        EXPECT_EQ(editor->myTable_Editing->NumRows(), 3);
        EXPECT_EQ(editor->myTable_Editing->NumColumns(), 2);
        if (i % 2 == 1)
            ProgramCommands::CloseWindows({DiceRollerW::IfOpen()});
    }
}

} // namespace
