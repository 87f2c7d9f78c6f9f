// A cell edited in place: the caret keys act in the field over the cell,
// not on the grid under it, and the field beside the grid shows the text
// being typed.
#include "tableeditorlongcellfixture.h"

#include <QLineEdit>

namespace {

using namespace TableEditorTest;

class EditorInPlace : public EditorLongCell
{
};

TEST_F(EditorInPlace, CaretKeysMoveInTheFieldOverTheCellAndLeaveTheGridWhereItIs)
{
    struct Case {
        const char *name;
        int column; // 0: an Integer column, 1: a String one
        Qt::Key from; // the caret put at the start (Home) or the end (End) first
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString stored; // after the key and "5" typed
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const std::vector<Case> cases{
        {"Ctrl+Home", 1, Qt::Key_End, Qt::Key_Home, ctrl, "5one two three"},
        {"Ctrl+End", 1, Qt::Key_Home, Qt::Key_End, ctrl, "one two three5"},
        {"Ctrl+Shift+Home", 1, Qt::Key_End, Qt::Key_Home, ctrlShift, "5"},
        {"Ctrl+Shift+End", 1, Qt::Key_Home, Qt::Key_End, ctrlShift, "5"},
        {"Ctrl+Left", 1, Qt::Key_End, Qt::Key_Left, ctrl, "one two 5three"},
        {"Ctrl+Right", 1, Qt::Key_Home, Qt::Key_Right, ctrl, "one 5two three"},
        {"Ctrl+Home in a number", 0, Qt::Key_End, Qt::Key_Home, ctrl, "51234"},
        {"Ctrl+End in a number", 0, Qt::Key_Home, Qt::Key_End, ctrl, "12345"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto t = table(4, "is");
        t->thisTable.set(1, 0, Variant(qint32(1234)));
        t->thisTable.set(1, 1, Variant(QStringLiteral("one two three")));
        TableEditorW *editor = editorOn(t);
        activate(editor);
        doubleClick(editor, 3, c.column);
        QLineEdit *line = editor->TableLB->ActiveCell();
        ASSERT_TRUE(line);
        keyIntoFocus(c.from);
        keyIntoFocus(c.key, c.modifiers);
        typeIntoFocus(QStringLiteral("5"));
        EXPECT_EQ(editor->TableLB->ActiveCell(), line); // still editing the same cell
        EXPECT_EQ(editor->TableLB->ListIndex(), 3);
        EXPECT_EQ(TableEditorW::DisplayText(editor->myTable_Editing->thisTable.at(1, c.column)), c.stored);
        delete editor;
    }
}

} // namespace
