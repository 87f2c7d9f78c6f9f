// Undo and Redo in the table editor: the Edit menu shows them on exactly
// when their keys act, in each field a cell is edited in, and an edit made
// in place and ended is undone in the grid, a long cell's whole text too.
#include "tableeditorlongcellfixture.h"

#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"

namespace {

using namespace TableEditorTest;

class EditorUndo : public EditorLongCell
{
protected:
    // The Edit menu as the user opens it: Undo and Redo on or off.
    static std::pair<bool, bool> undoRedoShown(TableEditorW *editor)
    {
        MenuDispatch::Refresh(editor);
        return {MenuBarItems::EditUndo()->isEnabled(), MenuBarItems::EditRedo()->isEnabled()};
    }
    static void undoKey() { keyIntoFocus(Qt::Key_Z, Qt::ControlModifier); }
    static void redoKey() { keyIntoFocus(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    // The saved file's first cell, read by a new editor.
    testing::AssertionResult savedFirstCell(TableEditorW *editor, const QString &name, const QString &expected)
    {
        if (!editor->WriteFile() || !QTest::qWaitFor([editor] { return !editor->Busy(); }, vl::test::kWaitMs))
            return testing::AssertionFailure() << "not saved";
        TableEditorW *reopened = editorOnFile(tableFile(name));
        if (!reopened
            || !QTest::qWaitFor([reopened] { return !reopened->Busy() && reopened->myTable_Editing; },
                                vl::test::kWaitMs))
            return testing::AssertionFailure() << "not read again";
        const testing::AssertionResult same = sameText(stored(reopened, 0, 0), expected);
        delete reopened;
        return same;
    }
};

TEST_F(EditorUndo, UndoAndRedoInTheEditMenuAreOnExactlyWhenTheirKeysActInTheCellsField)
{
    const std::vector<std::tuple<const char *, QString, bool>> cases{
        {"a short cell in place", QStringLiteral("short"), true},
        {"a short cell beside the grid", QStringLiteral("short"), false},
        {"a long cell in place", longText, true},
        {"a long cell beside the grid", longText, false},
    };
    using Shown = std::pair<bool, bool>;
    for (const auto &[name, text, inPlace] : cases) {
        SCOPED_TRACE(name);
        TableEditorW *editor = editorInFront(text, QStringLiteral("Undo.xml"));
        ASSERT_TRUE(editor);
        openLongCell(editor, inPlace); // or the short cell's editor
        EXPECT_EQ(undoRedoShown(editor), Shown(false, false));
        keyIntoFocus(Qt::Key_End);
        typeIntoFocus(QStringLiteral("k"));
        ASSERT_TRUE(sameText(stored(editor, 0, 0), text + u'k'));
        EXPECT_EQ(undoRedoShown(editor), Shown(true, false));
        undoKey();
        EXPECT_TRUE(sameText(stored(editor, 0, 0), text));
        EXPECT_EQ(undoRedoShown(editor), Shown(false, true));
        // The menu's items do what the keys do.
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
        EXPECT_TRUE(sameText(stored(editor, 0, 0), text + u'k'));
        EXPECT_EQ(undoRedoShown(editor), Shown(true, false));
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
        EXPECT_TRUE(sameText(stored(editor, 0, 0), text));
        redoKey();
        EXPECT_TRUE(sameText(stored(editor, 0, 0), text + u'k'));
        editor->setModified(false);
        delete editor;
    }
}

// Keys typed after the caret jumped to the other end, or after Select All,
// are a step of their own: one undo does not take the keys before with them.
TEST_F(EditorUndo, KeysTypedAfterTheCaretJumpedOrAllWasSelectedAreAStepOfTheirOwn)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        TableEditorW *editor = editorInFront(longText, QStringLiteral("Steps.xml"));
        ASSERT_TRUE(editor);
        ASSERT_TRUE(openLongCell(editor, inPlace));
        keyIntoFocus(Qt::Key_End);
        typeIntoFocus(QStringLiteral("tail"));
        keyIntoFocus(Qt::Key_Home);
        typeIntoFocus(QStringLiteral("head"));
        undoKey();
        EXPECT_TRUE(sameText(stored(editor, 0, 0), longText + QStringLiteral("tail")));
        redoKey();
        const QString both = QStringLiteral("head") + longText + QStringLiteral("tail");
        EXPECT_TRUE(sameText(stored(editor, 0, 0), both));
        keyIntoFocus(Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("WXYZ"));
        EXPECT_EQ(stored(editor, 0, 0), QStringLiteral("WXYZ"));
        undoKey();
        EXPECT_TRUE(sameText(stored(editor, 0, 0), both));
        editor->setModified(false);
        delete editor;
    }
}

// The in-place editor's history goes with it: the grid's Undo puts the
// cell's text back whole, and its Redo takes it away again; the saved file
// follows each.
TEST_F(EditorUndo, ACellEmptiedInPlaceAndEndedComesBackWholeByUndoInTheGrid)
{
    for (const QString &text : {QStringLiteral("short"), longText}) {
        SCOPED_TRACE(text.size());
        TableEditorW *editor = editorInFront(text, QStringLiteral("Emptied.xml"));
        ASSERT_TRUE(editor);
        doubleClick(editor, 2, 0);
        ASSERT_TRUE(editor->TableLB->ActiveEditor());
        keyIntoFocus(Qt::Key_A, Qt::ControlModifier);
        keyIntoFocus(Qt::Key_Delete);
        keyIntoFocus(Qt::Key_Return);
        ASSERT_EQ(editor->TableLB->ActiveEditor(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), editor->TableLB);
        EXPECT_EQ(stored(editor, 0, 0), QString());
        EXPECT_EQ(undoRedoShown(editor), std::pair(true, false));

        undoKey();
        EXPECT_TRUE(sameText(stored(editor, 0, 0), text));
        EXPECT_TRUE(text.startsWith(cell(editor, 2, 0).chopped(text.size() > 100 ? 1 : 0)));
        EXPECT_EQ(undoRedoShown(editor), std::pair(false, true));
        EXPECT_TRUE(savedFirstCell(editor, QStringLiteral("Emptied.xml"), text));

        redoKey();
        EXPECT_EQ(stored(editor, 0, 0), QString());
        EXPECT_EQ(cell(editor, 2, 0), QString());
        EXPECT_TRUE(savedFirstCell(editor, QStringLiteral("Emptied.xml"), QString()));
        delete editor;
    }
}

// Texts are compared exactly: a change of letter case alone is undone too.
TEST_F(EditorUndo, ACellWhoseLetterCaseAloneChangedInPlaceIsUndoneInTheGrid)
{
    TableEditorW *editor = editorInFront(QStringLiteral("short"), QStringLiteral("Case.xml"));
    ASSERT_TRUE(editor);
    doubleClick(editor, 2, 0);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    typeIntoFocus(QStringLiteral("SHORT")); // over the whole text, selected
    keyIntoFocus(Qt::Key_Return);
    ASSERT_EQ(stored(editor, 0, 0), "SHORT");
    undoKey();
    EXPECT_EQ(stored(editor, 0, 0), "short");
    editor->setModified(false);
}

} // namespace
