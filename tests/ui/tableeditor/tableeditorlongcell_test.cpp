// A cell of a megabyte on one line: the grid and the text field beside it
// show its start, in-place editing and Tab leave it alone, and its whole
// text is saved, whatever the user types at it.
#include "tableeditorfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

using namespace TableEditorTest;

class EditorLongCell : public Fixture
{
protected:
    // A table of three rows of two texts whose first cell holds the long line.
    TableEditorW *editorOnLongCell()
    {
        auto t = table(3, "ss");
        t->thisTable.set(0, 0, Variant(longText));
        auto tables = MultiTableClass::New();
        tables->AddUpdateTable(QStringLiteral("Long"), t);
        return editorOnFile(writeMultiTable(QStringLiteral("Long.xml"), tables));
    }
    // The long text, told without printing a megabyte when it is not.
    testing::AssertionResult sameText(const QString &text) const
    {
        if (text == longText)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << text.size() << " characters, starting " << text.left(40).toStdString();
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
    EXPECT_LE(shown.size(), editor->LongCellChars + 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(longText.startsWith(shown.chopped(1)));
    EXPECT_EQ(cell(editor, 2, 1), "r0c1");

    click(editor, 2, 0);
    EXPECT_TRUE(editor->TextEF->isEnabled());
    EXPECT_TRUE(editor->TextEF->isReadOnly());
    const QString field = editor->TextEF->toPlainText();
    EXPECT_TRUE(field.startsWith(longText.first(editor->LongCellChars)));
    EXPECT_LT(field.size(), editor->LongCellChars + 300);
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
    EXPECT_TRUE(sameText(editor->myTable_Editing->thisTable.at(0, 0).toString()));

    // The short cell of its row is edited in place.
    QTest::mouseDClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 1));
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    editor->TableLB->ActiveCell()->selectAll();
    QTest::keyClicks(editor->TableLB->ActiveCell(), QStringLiteral("edited"));
    QTest::keyClick(editor->TableLB->ActiveCell(), Qt::Key_Return);
    ASSERT_TRUE(editor->WriteFile());

    TableEditorW *reopened = editorOnFile(tableFile(QStringLiteral("Long.xml")));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(sameText(reopened->myTable_Editing->thisTable.at(0, 0).toString()));
    EXPECT_EQ(reopened->myTable_Editing->thisTable.at(0, 1).toString(), "edited");
}

} // namespace
