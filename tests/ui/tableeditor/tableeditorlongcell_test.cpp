// A cell of a megabyte on one line: the grid and the text field beside it
// show its start, in-place editing and Tab leave it alone, and its whole
// text is saved, whatever the user types at it. A cell of many short lines
// is edited as any other.
#include "tableeditorfixture.h"

#include "support/waitfor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextCursor>

#include <algorithm>

namespace {

using namespace TableEditorTest;

class EditorLongCell : public Fixture
{
protected:
    // A table of three rows of two texts whose first cell holds text, in
    // the file name.
    TableEditorW *editorOnCell(const QString &text, const QString &name)
    {
        auto t = table(3, "ss");
        t->thisTable.set(0, 0, Variant(text));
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

    const QString longText = [] {
        QString text = QStringLiteral("The start of a long cell: ");
        while (text.size() < (1 << 20))
            text += QStringLiteral("a long line of words without an end ");
        return text;
    }();
};

TEST_F(EditorLongCell, ALongCellShowsTheStartOfItsLineInTheGridAndAReadOnlyStartInTheField)
{
    TableEditorW *editor = editorOnLongCell();
    ASSERT_TRUE(editor);
    const QString shown = cell(editor, 2, 0);
    EXPECT_LE(shown.size(), editor->LongCellLineChars + 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(longText.startsWith(shown.chopped(1)));
    EXPECT_EQ(cell(editor, 2, 1), "r0c1");

    click(editor, 2, 0);
    EXPECT_TRUE(editor->TextEF->isEnabled());
    EXPECT_TRUE(editor->TextEF->isReadOnly());
    const QString field = editor->TextEF->toPlainText();
    EXPECT_TRUE(field.startsWith(longText.first(editor->LongCellLineChars)));
    EXPECT_LT(field.size(), editor->LongCellLineChars + 300);
    EXPECT_TRUE(field.contains(QStringLiteral("%1 characters").arg(longText.size()))) << field.right(200).toStdString();

    // A short cell beside it is shown and edited in the field as before.
    click(editor, 2, 1);
    EXPECT_FALSE(editor->TextEF->isReadOnly());
    EXPECT_EQ(editor->TextEF->toPlainText(), "r0c1");
}

TEST_F(EditorLongCell, ALongCellOpensNoInPlaceEditorAndTabPassesIt)
{
    TableEditorW *editor = editorOnLongCell();
    ASSERT_TRUE(editor);
    QTest::mouseDClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 0));
    EXPECT_EQ(editor->TableLB->ActiveCell(), nullptr);
    click(editor, 2, 0);
    QTest::keyClick(editor->TableLB, Qt::Key_Return);
    EXPECT_EQ(editor->TableLB->ActiveCell(), nullptr);

    // Tab from the last cell wraps to the first data row, past the long cell.
    QTest::mouseDClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 4, 1));
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    QTest::keyClick(editor->TableLB->ActiveCell(), Qt::Key_Tab);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    EXPECT_EQ(editor->TableLB->editRow(), 2);
    EXPECT_EQ(editor->TableLB->editColumn(), 1);
    EXPECT_EQ(editor->TableLB->ActiveCell()->text(), "r0c1");
}

TEST_F(EditorLongCell, ALongCellKeepsItsWholeTextWhenItsRowIsEditedAndSaved)
{
    TableEditorW *editor = editorOnLongCell();
    ASSERT_TRUE(editor);
    click(editor, 2, 0);
    editor->TextEF->setFocus();
    QTest::keyClicks(editor->TextEF, QStringLiteral("typed"));
    QTest::keyClick(editor->TextEF, Qt::Key_Backspace);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    editor->TextEF->MenuAction(QStringLiteral("EditPaste"));
    EXPECT_TRUE(sameText(editor->myTable_Editing->thisTable.at(0, 0).toString(), longText));

    // The short cell of its row is edited in place.
    QTest::mouseDClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 1));
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    editor->TableLB->ActiveCell()->selectAll();
    QTest::keyClicks(editor->TableLB->ActiveCell(), QStringLiteral("edited"));
    QTest::keyClick(editor->TableLB->ActiveCell(), Qt::Key_Return);
    ASSERT_TRUE(editor->WriteFile());

    TableEditorW *reopened = editorOnFile(tableFile(QStringLiteral("Long.xml")));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(sameText(reopened->myTable_Editing->thisTable.at(0, 0).toString(), longText));
    EXPECT_EQ(reopened->myTable_Editing->thisTable.at(0, 1).toString(), "edited");
}

TEST_F(EditorLongCell, ATextPastedLongIntoACellLeavesTheEditorsForTheLongViewAndIsKeptWhole)
{
    TableEditorW *editor = editorOnCell(QStringLiteral("short"), QStringLiteral("Pasted.xml"));
    ASSERT_TRUE(editor);
    QGuiApplication::clipboard()->setText(longText);

    // In place: the editor closes, the field shows the long cell's view.
    QTest::mouseDClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 1));
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    editor->TableLB->ActiveCell()->selectAll();
    editor->TableLB->ActiveCell()->paste();
    VL_TRY_VERIFY(editor->TableLB->ActiveCell() == nullptr);
    EXPECT_TRUE(sameText(editor->myTable_Editing->thisTable.at(0, 1).toString(), longText));
    EXPECT_TRUE(editor->TextEF->isReadOnly());
    EXPECT_TRUE(editor->TextEF->toPlainText().contains(QStringLiteral("%1 characters").arg(longText.size())));
    EXPECT_LE(cell(editor, 2, 1).size(), editor->LongCellLineChars + 1);

    // In the field beside the grid: it turns read-only with the view.
    click(editor, 2, 0);
    ASSERT_FALSE(editor->TextEF->isReadOnly());
    editor->TextEF->setFocus();
    editor->TextEF->selectAll();
    editor->TextEF->MenuAction(QStringLiteral("EditPaste"));
    VL_TRY_VERIFY(editor->TextEF->isReadOnly());
    EXPECT_TRUE(sameText(editor->myTable_Editing->thisTable.at(0, 0).toString(), longText));
    EXPECT_TRUE(editor->TextEF->toPlainText().contains(QStringLiteral("%1 characters").arg(longText.size())));

    ASSERT_TRUE(editor->WriteFile());
    VL_TRY_VERIFY(!editor->Busy()); // two megabytes: saved in slices
    TableEditorW *reopened = editorOnFile(tableFile(QStringLiteral("Pasted.xml")));
    ASSERT_TRUE(reopened);
    VL_TRY_VERIFY(!reopened->Busy() && reopened->myTable_Editing); // and read in steps
    EXPECT_TRUE(sameText(reopened->myTable_Editing->thisTable.at(0, 0).toString(), longText));
    EXPECT_TRUE(sameText(reopened->myTable_Editing->thisTable.at(0, 1).toString(), longText));
}

TEST_F(EditorLongCell, AScriptCellOfManyShortLinesIsEditedInTheFieldAndInPlaceAndSavedExactly)
{
    // About 20 KB, and about 30 KB, near the most a cell is edited with.
    for (const int lines : {300, 440}) {
        SCOPED_TRACE(lines);
        QString script;
        for (int i = 0; i < lines; ++i)
            script += QStringLiteral("Dim total%1 As Integer = Roll(\"3d6\") + %1 ' line %1 of the script\n").arg(i);
        const QString name = QStringLiteral("Script%1.xml").arg(lines);
        TableEditorW *editor = editorOnCell(script, name);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(sameText(cell(editor, 2, 0), script));

        click(editor, 2, 0);
        EXPECT_FALSE(editor->TextEF->isReadOnly());
        EXPECT_TRUE(sameText(editor->TextEF->toPlainText(), script));
        editor->TextEF->setFocus();
        editor->TextEF->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->TextEF, QStringLiteral("End"));
        const QString typed = script + QStringLiteral("End");
        EXPECT_TRUE(sameText(editor->myTable_Editing->thisTable.at(0, 0).toString(), typed));

        QTest::mouseDClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 0));
        QLineEdit *inPlace = editor->TableLB->ActiveCell();
        ASSERT_TRUE(inPlace);
        EXPECT_TRUE(sameText(inPlace->text(), typed));
        inPlace->end(false);
        QTest::keyClicks(inPlace, QStringLiteral(" If"));
        QTest::keyClick(inPlace, Qt::Key_Return);
        const QString edited = typed + QStringLiteral(" If");
        EXPECT_TRUE(sameText(editor->myTable_Editing->thisTable.at(0, 0).toString(), edited));
        ASSERT_TRUE(editor->WriteFile());

        TableEditorW *reopened = editorOnFile(tableFile(name));
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(sameText(reopened->myTable_Editing->thisTable.at(0, 0).toString(), edited));
    }
}

} // namespace
