// Undo and Redo in the table editor: the Edit menu shows them on exactly
// when their keys act, in each field a cell is edited in.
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
};

TEST_F(EditorUndo, UndoAndRedoInTheEditMenuAreOnExactlyWhenTheirKeysActInTheCellsField)
{
    const std::vector<std::tuple<const char *, QString, bool>> cases{
        {"a short cell in place", QStringLiteral("short"), true},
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

} // namespace
