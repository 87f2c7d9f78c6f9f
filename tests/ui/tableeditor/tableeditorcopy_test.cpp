// Copy of a grid cell the user clicked, by its key or from the Edit menu:
// the cell's whole text goes on the clipboard, not the start of its first
// line that the grid shows of a long one.
#include "tableeditorlongcellfixture.h"

#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace {

using namespace TableEditorTest;

class EditorCellCopy : public EditorLongCell
{
protected:
    // Copy as the user asks for it: Ctrl+C in the grid, or Edit > Copy,
    // which is on as the menu opens.
    static void copy(TableEditorW *editor, bool byKey)
    {
        if (byKey) {
            keyIntoFocus(Qt::Key_C, Qt::ControlModifier);
            return;
        }
        MenuDispatch::Refresh(editor);
        QAction *item = MenuBarItems::EditCopy();
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
};

TEST_F(EditorCellCopy, CopyOfAGridCellGivesTheCellsWholeTextByTheKeyAndFromTheMenu)
{
    struct Case {
        const char *name;
        QString text;
        int column; // of the first data row; column 1 holds "r0c1"
    };
    const std::vector<Case> cases{
        {"6,000 characters on one line", QString(6000, u'w'), 0},
        {"a megabyte on one line", longText, 0},
        {"40,000 characters of short lines", shortLinesUpTo(40000), 0},
        {"a short cell beside a long one", QStringLiteral("r0c1"), 1},
    };
    int file = 0;
    for (const Case &c : cases) {
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byKey ? ", Ctrl+C" : ", Edit > Copy"));
            TableEditorW *editor =
                editorInFront(c.column == 0 ? c.text : longText, QStringLiteral("Copy%1.xml").arg(++file));
            ASSERT_TRUE(editor);
            click(editor, 2, c.column);
            ASSERT_TRUE(editor->TableLB->hasFocus());
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            copy(editor, byKey);
            EXPECT_TRUE(sameText(QGuiApplication::clipboard()->text(), c.text));
            // The grid still shows only the start of a long cell.
            EXPECT_LE(cell(editor, 2, 0).size(), editor->LongCellLineChars + 1);
            delete editor;
        }
    }
}

// Copy is on whenever its key copies, and off (the key copying nothing)
// where the cell has no text to give.
TEST_F(EditorCellCopy, CopyIsOnForACellOfTextAndOffForACheckBox)
{
    auto t = table(2, "sb");
    TableEditorW *editor = editorOn(t);
    activate(editor);
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "text" : "check box");
        click(editor, 3, text ? 0 : 1);
        ASSERT_TRUE(editor->TableLB->hasFocus());
        MenuDispatch::Refresh(editor);
        EXPECT_EQ(MenuBarItems::EditCopy()->isEnabled(), text);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        keyIntoFocus(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text ? QStringLiteral("r1c0") : QStringLiteral("before"));
    }
    editor->setModified(false);
}

} // namespace
