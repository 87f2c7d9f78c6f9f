// Keys typed while a table is saved or read in slices: the controls are
// held, so nothing changes the table under the work, and every key (a paste
// too) reaches the control that has them once it has ended, in order.
#include "tableeditorlongcellfixture.h"

#include "support/waitfor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextCursor>
#include <limits>
#include <optional>

namespace {

using namespace TableEditorTest;

class EditorHeldKeys : public EditorLongCell
{
protected:
    // A key as the keyboard sends it: to the focused control, or to the
    // window in front when none has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(target);
        QTest::keyClick(target, key, modifiers);
    }
};

TEST_F(EditorHeldKeys, KeysTypedWhileATableIsSavedInSlicesReachTheCellAfterTheSaveInOrder)
{
    enum class Where { InPlace, BesideTheGrid, Grid };
    struct Case {
        const char *name;
        Where where;
        int row; // the data row the keys change
    };
    const std::vector<Case> cases{
        {"in place", Where::InPlace, 0},
        {"beside the grid", Where::BesideTheGrid, 0},
        {"in the grid", Where::Grid, 1},
    };
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("Held%1.xml").arg(++file);
        // A cell of a megabyte: the table is saved in slices.
        TableEditorW *editor = editorInFront(longText, name);
        ASSERT_TRUE(editor);
        QString expected = stored(editor, c.row, 1);
        switch (c.where) {
        case Where::InPlace:
            doubleClick(editor, 2, 1);
            ASSERT_TRUE(editor->TableLB->ActiveCell());
            editor->TableLB->ActiveCell()->end(false);
            break;
        case Where::BesideTheGrid:
            click(editor, 2, 1);
            editor->TextEF->setFocus();
            editor->TextEF->moveCursor(QTextCursor::End);
            break;
        case Where::Grid:
            click(editor, 2, 1);
            break;
        }
        if (c.where != Where::Grid) {
            typeIntoFocus(QStringLiteral("ab"));
            expected += QStringLiteral("ab");
            ASSERT_EQ(stored(editor, c.row, 1), expected);
        }
        const QString saved = expected;
        QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
        {
            SteppedClock clock(150000); // each step of the save a slice of its own
            ASSERT_TRUE(editor->WriteFile());
            ASSERT_TRUE(editor->Busy());
            // In the grid: down a row, into its cell, typed over, and out.
            if (c.where == Where::Grid) {
                press(Qt::Key_Down);
                press(Qt::Key_Return);
                expected.clear();
            }
            press(Qt::Key_C);
            press(Qt::Key_D);
            press(Qt::Key_V, Qt::ControlModifier);
            press(Qt::Key_E);
            press(Qt::Key_Left);
            press(Qt::Key_F);
            if (c.where == Where::Grid)
                press(Qt::Key_Return);
            expected += QStringLiteral("cdXYfe");
            ASSERT_TRUE(editor->Busy()); // every key came during the save
            EXPECT_EQ(stored(editor, c.row, 1), saved);
            VL_TRY_VERIFY(!editor->Busy());
        }
        EXPECT_EQ(stored(editor, c.row, 1), expected);
        EXPECT_TRUE(editor->Modified()); // changed after the save
        editor->setModified(false);
        delete editor;

        // The file holds the table as it was when it was saved.
        TableEditorW *reopened = editorReadFrom(name);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(stored(reopened, c.row, 1), saved);
        EXPECT_TRUE(sameText(stored(reopened, 0, 0), longText));
        delete reopened;
    }
}

TEST_F(EditorHeldKeys, KeysHeldAfterAPasteThatMakesTheCellLongGoOnInTheFieldForLongCells)
{
    const QString pasted(40000, u'w'); // over the characters of a short cell
    int file = 0;
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        TableEditorW *editor = editorInFront(longText, QStringLiteral("HeldPaste%1.xml").arg(++file));
        ASSERT_TRUE(editor);
        // The short cell beside the long one, open for keys.
        if (inPlace) {
            doubleClick(editor, 2, 1);
            ASSERT_TRUE(editor->TableLB->ActiveCell());
        } else {
            click(editor, 2, 1);
            editor->TextEF->setFocus();
        }
        QGuiApplication::clipboard()->setText(pasted);
        {
            SteppedClock clock(150000);
            ASSERT_TRUE(editor->WriteFile());
            press(Qt::Key_A, Qt::ControlModifier);
            press(Qt::Key_V, Qt::ControlModifier);
            for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_Left, Qt::Key_C})
                press(key);
            ASSERT_TRUE(editor->Busy());
            VL_TRY_VERIFY(!editor->Busy());
        }
        EXPECT_TRUE(sameText(stored(editor, 0, 1), pasted + QStringLiteral("acb")));
        EXPECT_TRUE(inPlace ? longInPlace(editor) != nullptr : longFieldShown(editor));
        editor->setModified(false);
        delete editor;
    }
}

TEST_F(EditorHeldKeys, KeysTypedWhileATableIsReadInSlicesReachTheGridAfterTheReadInOrder)
{
    struct Case {
        const char *name;
        bool opening; // else the file read again under the editor
        int row;      // the data row and column the keys type into
        int column;
    };
    const std::vector<Case> cases{
        {"opening", true, 0, 0},
        {"reading again", false, 2, 1},
    };
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItemPtr path = writeMultiTable(QStringLiteral("Read%1.xml").arg(++file), [] {
            auto tables = MultiTableClass::New();
            tables->AddUpdateTable(QStringLiteral("Small"), table(3, "ss"));
            return tables;
        }());
        auto *editor = track(new TableEditorW());
        // Each step of the read a slice of its own.
        editor->SlicedFileBytes = 100;
        std::optional<SteppedClock> clock;
        if (c.opening) {
            clock.emplace(150000);
            ASSERT_TRUE(editor->Constructor(path, QString()));
            editor->show();
            activate(editor);
        } else {
            editor->SlicedFileBytes = std::numeric_limits<qint64>::max();
            ASSERT_TRUE(editor->Constructor(path, QString()));
            editor->show();
            activate(editor);
            click(editor, 2, 0);
            editor->SlicedFileBytes = 100;
            clock.emplace(150000);
            ASSERT_TRUE(editor->ReadFile(editor->myCurrentMultiTable));
        }
        ASSERT_TRUE(editor->Busy());
        // Down to the last data row, or to the first from nothing, right a
        // column, into the cell, typed over, and out.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return,
                                  Qt::Key_C, Qt::Key_D, Qt::Key_Return})
            press(key);
        ASSERT_TRUE(editor->Busy()); // every key came during the read
        VL_TRY_VERIFY(!editor->Busy());
        clock.reset();
        ASSERT_TRUE(editor->myTable_Editing);
        EXPECT_EQ(stored(editor, c.row, c.column), "cd");
        EXPECT_EQ(editor->TableLB->ListIndex(), c.row + 2);
        EXPECT_TRUE(editor->Modified()); // changed after the read
        editor->setModified(false);
        delete editor;
    }
}

} // namespace
