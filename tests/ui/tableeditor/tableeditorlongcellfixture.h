#pragma once
// The set-up of the tests of long cells: an editor on a table whose cell
// holds a given text, opened beside the grid or in place, and the keys typed
// where the focus is, as the user types them.
#include "tableeditorfixture.h"

#include "support/waitfor.h"
#include "ui/controls/celltextfield.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextCursor>

#include <algorithm>

namespace TableEditorTest {

class EditorLongCell : public Fixture
{
protected:
    // A table of three rows of two texts whose first cell (of row) holds
    // text, in the file name.
    TableEditorW *editorOnCell(const QString &text, const QString &name, int row = 0)
    {
        auto t = table(3, "ss");
        t->thisTable.set(row, 0, Variant(text));
        auto tables = MultiTableClass::New();
        tables->AddUpdateTable(QStringLiteral("Long"), t);
        return editorOnFile(writeMultiTable(name, tables));
    }
    TableEditorW *editorOnLongCell() { return editorOnCell(longText, QStringLiteral("Long.xml")); }
    // The expected text, told without printing a megabyte when it is not.
    static testing::AssertionResult sameText(const QString &text, const QString &expected)
    {
        if (text == expected)
            return testing::AssertionSuccess();
        const qsizetype at = std::ranges::mismatch(text, expected).in1 - text.begin();
        return testing::AssertionFailure() << text.size() << " characters, not " << expected.size()
                                           << "; first difference at " << at << ": "
                                           << text.mid(at, 40).toStdString();
    }
    void click(TableEditorW *editor, int row, int column)
    {
        QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, row, column));
    }
    void doubleClick(TableEditorW *editor, int row, int column)
    {
        QTest::mouseDClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, row, column));
    }
    // The editor in front with the keys, as the user has it.
    static void activate(TableEditorW *editor)
    {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    }
    // Keys typed one by one into whatever has the focus when each comes.
    static void typeIntoFocus(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(focus) << "no focus for " << QString(c).toStdString();
            QTest::keyClick(focus, char(c.unicode()));
        }
    }
    static void keyIntoFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, modifiers);
    }
    // pasted (unless empty) with the paste key where the caret is, then keys typed.
    static void pasteAndType(const QString &pasted, const QString &keys)
    {
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            ASSERT_NO_FATAL_FAILURE(keyIntoFocus(Qt::Key_V, Qt::ControlModifier));
        }
        typeIntoFocus(keys);
    }
    // The field for long cells open in place, or null.
    static CellTextField *longInPlace(TableEditorW *editor)
    {
        return qobject_cast<CellTextField *>(editor->TableLB->ActiveEditor());
    }
    static bool longFieldShown(TableEditorW *editor) { return editor->LongEF && editor->LongEF->isVisible(); }
    // The long first cell opened in place, or in the field beside the grid
    // with the keys there; that field.
    CellTextField *openLongCell(TableEditorW *editor, bool inPlace, int row = 0)
    {
        if (inPlace) {
            doubleClick(editor, row + 2, 0);
            return longInPlace(editor);
        }
        click(editor, row + 2, 0);
        editor->TextEF->setFocus();
        return editor->LongEF;
    }
    // A new editor on a table whose first cell (of row) holds text (in the
    // file name), read and in front; null when it cannot be.
    TableEditorW *editorInFront(const QString &text, const QString &name, int row = 0)
    {
        TableEditorW *editor = editorOnCell(text, name, row);
        if (!editor)
            return nullptr;
        editor->activateWindow();
        // Megabytes are read in steps.
        if (!QTest::qWaitForWindowActive(editor)
            || !QTest::qWaitFor([editor] { return !editor->Busy() && editor->myTable_Editing; }, vl::test::kWaitMs))
            return nullptr;
        return editor;
    }
    // Such an editor with that cell opened as above; the field, or null.
    CellTextField *openOnCell(TableEditorW *&editor, const QString &text, const QString &name, bool inPlace,
                              int row = 0)
    {
        editor = editorInFront(text, name, row);
        return editor ? openLongCell(editor, inPlace, row) : nullptr;
    }
    // Short lines, then "y" up to size characters.
    static QString shortLinesUpTo(qsizetype size)
    {
        const QString line = QString(59, u'x') + u'\n';
        QString text;
        while (text.size() + line.size() <= size)
            text += line;
        return text + QString(size - text.size(), u'y');
    }
    // The caret at the end of the first cell, in place or beside the grid.
    void caretAtCellEnd(TableEditorW *editor, bool inPlace)
    {
        if (inPlace) {
            doubleClick(editor, 2, 0);
            ASSERT_TRUE(editor->TableLB->ActiveCell());
            editor->TableLB->ActiveCell()->end(false);
        } else {
            click(editor, 2, 0);
            ASSERT_FALSE(longFieldShown(editor));
            editor->TextEF->setFocus();
            editor->TextEF->moveCursor(QTextCursor::End);
        }
    }
    static QString stored(TableEditorW *editor, int row, int column)
    {
        return editor->myTable_Editing->thisTable.at(row, column).toString();
    }
    // The file name, read again, holds text in (row, column).
    void expectReadBack(const QString &name, int row, int column, const QString &text)
    {
        TableEditorW *reopened = editorReadFrom(name);
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(sameText(stored(reopened, row, column), text));
        delete reopened;
    }

    const QString longText = [] {
        QString text = QStringLiteral("The start of a long cell: ");
        while (text.size() < (1 << 20))
            text += QStringLiteral("a long line of words without an end ");
        return text;
    }();
};

} // namespace TableEditorTest
