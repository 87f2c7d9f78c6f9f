// The table editor's grid: what cells show and in which colour, typing in
// cells and in the text field with the key filters, the column-type pop-up,
// check boxes, the Tab walk, the arrow keys and dragging rows.
#include "tableeditorfixture.h"

#include "core/globalconstants.h"
#include "ui/controls/selectalleditfield.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

namespace {

using namespace TableEditorTest;
using Button = PromptBackend::Button;

// Grid rows and table rows differ by two: grid row 0 shows the column types, row 1 the names, and
// the data starts at row 2. cell(), cellCentre(), type() and textColor() take grid rows, while
// stored() takes table rows, so what is typed in grid row 3 is read back with stored(editor, 1,
// ...).
class EditorCells : public Fixture
{
protected:
    QColor textColor(TableEditorW *editor, int row, int column)
    {
        // The image is declared before the painter so that it is destroyed after it; a painter
        // must not outlive its device.
        QImage image(100, 18, QImage::Format_ARGB32);
        QPainter painter(&image);
        // An unlikely colour serves as a marker: if (1, 2, 3) comes back, the handler set no text
        // colour for the cell.
        QColor color(1, 2, 3);
        editor->TableLB_CellTextPaint(painter, row, column, QRect(0, 0, 100, 18), color);
        return color;
    }
    // Types into the cell's in-place editor as the user would.
    void type(TableEditorW *editor, int row, int column, const QString &keys)
    {
        QLineEdit *field = editor->TableLB->EditCell(row, column);
        // ASSERT leaves only this helper. The calling test goes on and fails at its own checks.
        ASSERT_TRUE(field);
        // Selecting everything first makes the keys replace the old value instead of being added
        // to it.
        field->selectAll();
        QTest::keyClicks(field, keys);
    }
    Variant stored(TableEditorW *editor, int row, int column)
    {
        return editor->myTable_Editing->thisTable.at(row, column);
    }
};

TEST_F(EditorCells, CellsShowTheirValuesInTheirColours)
{
    // Each letter makes one column: i Integer, d Double, s String, b Boolean, c Color. String
    // cells are filled with their own place, such as r0c2.
    auto t = table(1, "idsbc");
    t->thisTable.set(0, 0, Variant(qint32(-4)));
    t->thisTable.set(0, 1, Variant(2.5));
    auto five = table(1, "d");
    five->thisTable.set(0, 0, Variant(5.0));
    TableEditorW *editor = editorOn(t);
    struct Case {
        const char *name;
        int column;
        QString type;
        QString shown;
        QColor color;
    };
    // Boolean and colour cells show no text, and the handler leaves the marker colour alone for
    // them.
    for (const Case &c : {Case{"integer", 0, "Integer", "-4", QColor(0x00, 0x88, 0xAA)},
                          Case{"double", 1, "Double", "2.5", QColor(0x00, 0x66, 0x00)},
                          Case{"string", 2, "String", "r0c2", QColor(0, 0, 0)},
                          Case{"boolean", 3, "Boolean", "", QColor(1, 2, 3)},
                          Case{"colour", 4, "Color", "", QColor(1, 2, 3)}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cell(editor, 0, c.column), c.type);
        // Columns without a given name are lettered from A, so column 2 is C.
        EXPECT_EQ(cell(editor, 1, c.column), QString(QChar(u'A' + c.column)));
        EXPECT_EQ(cell(editor, 2, c.column), c.shown);
        EXPECT_EQ(textColor(editor, 2, c.column), c.color);
    }
    // A Boolean is shown through the check state and not through text, hence the empty string
    // expected above.
    EXPECT_EQ(editor->TableLB->model()->index(2, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(editor->nRowsST->text(), "1");
    EXPECT_EQ(editor->nColumnsST->text(), "5");
    // A whole number in a Double column keeps its ".0", which tells it from an integer.
    EXPECT_EQ(cell(editorOn(five), 2, 0), "5.0");
}

TEST_F(EditorCells, ScriptColumnShowsItsClassAndThePictureOfItsScripts)
{
    auto t = table(2, "s");
    t->SetColumnDataType(0, QStringLiteral("ScriptFileClass"));
    TableEditorW *editor = editorOn(t);
    EXPECT_EQ(cell(editor, 0, 0), "ScriptFileClass");
    EXPECT_EQ(cell(editor, 2, 0), "");
    QImage image(200, 18, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QColor color;
    // True means that the handler has drawn the cell itself.
    EXPECT_TRUE(editor->TableLB_CellTextPaint(painter, 2, 0, QRect(0, 0, 200, 18), color));
    // The painter has to be finished before the pixels are read.
    painter.end();
    bool drawn = false;
    // One line of pixels near the middle of the 18-pixel cell is searched for anything that is not
    // white, so the test does not depend on what the picture looks like.
    for (int x = 0; x < 200 && !drawn; ++x)
        drawn = image.pixelColor(x, 8) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
}

TEST_F(EditorCells, TypedKeysAreFilteredAndStoredAtOnce)
{
    struct Case {
        const char *name;
        char kind;
        QString keys;
        Variant stored;
        QString shownAfter;
    };
    // A refused key is dropped and the following ones still count: "2.5" in an Integer column
    // loses its point and becomes 25. A lone minus is stored as 0 until digits follow.
    for (const Case &c : {Case{"digits and a letter", 'i', "12x", Variant(qint32(12)), "12"},
                          Case{"a minus alone", 'i', "-", Variant(qint32(0)), "0"},
                          Case{"leading zeros", 'i', "007", Variant(qint32(7)), "7"},
                          Case{"no point in an integer", 'i', "2.5", Variant(qint32(25)), "25"},
                          Case{"double", 'd', "2.50", Variant(2.5), "2.5"},
                          Case{"letters in a double", 'd', "1e", Variant(1.0), "1.0"},
                          Case{"string", 's', "Orc; \"big\"", Variant(QStringLiteral("Orc; \"big\"")),
                               "Orc; \"big\""}}) {
        SCOPED_TRACE(c.name);
        TableEditorW *editor = editorOn(table(2, QString(QChar(c.kind))));
        // Cleared after opening, so that only the typing can set it again.
        editor->setModified(false);
        type(editor, 3, 0, c.keys);
        // The type is checked on its own, so that a number stored as a string would fail. Both
        // checks run while the cell is still being edited, which shows that storing does not wait
        // for the editor to close.
        EXPECT_EQ(stored(editor, 1, 0).type(), c.stored.type());
        EXPECT_TRUE(stored(editor, 1, 0).isSameAs(c.stored)) << stored(editor, 1, 0).toString().toStdString();
        EXPECT_TRUE(editor->Modified());
        // Once closed, the cell shows the stored value and not the keys: "007" turns into 7 and
        // "2.50" into 2.5.
        editor->TableLB->CloseEditor();
        EXPECT_EQ(cell(editor, 3, 0), c.shownAfter);
    }
}

TEST_F(EditorCells, NumbersReadTheSystemDecimalSeparator)
{
    // The separator is a global setting that other tests share. Neither EXPECT nor the ASSERT
    // inside type() ends this test early, so the last line puts it back even after a failure.
    const QString before = GlobalConstants::kDecimalCharacter();
    GlobalConstants::setDecimalCharacter(QStringLiteral(","));
    TableEditorW *editor = editorOn(table(1, "d"));
    type(editor, 2, 0, QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(stored(editor, 0, 0).toDouble(), 2.5);
    GlobalConstants::setDecimalCharacter(before);
}

TEST_F(EditorCells, IntegersBeyond32BitsAreClamped)
{
    TableEditorW *editor = editorOn(table(1, "i"));
    type(editor, 2, 0, QStringLiteral("99999999999"));
    EXPECT_EQ(stored(editor, 0, 0).toInteger(), 2147483647);
    type(editor, 2, 0, QStringLiteral("-99999999999"));
    // The lowest 32-bit value is written as a subtraction because 2147483648 itself does not fit
    // an int.
    EXPECT_EQ(stored(editor, 0, 0).toInteger(), -2147483647 - 1);
}

TEST_F(EditorCells, NameRowEditRenamesTheColumn)
{
    TableEditorW *editor = editorOn(table(1, "s"));
    editor->setModified(false);
    editor->TableLB_DoubleClick(1, 0);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    // The old name is fully selected when editing starts, so the typed name replaces it. It is
    // stored without closing the editor.
    EXPECT_EQ(editor->TableLB->ActiveCell()->selectedText(), "A");
    QTest::keyClicks(editor->TableLB->ActiveCell(), QStringLiteral("Loot"));
    EXPECT_EQ(editor->myTable_Editing->GetColumnName(0), "Loot");
    EXPECT_TRUE(editor->Modified());
}

TEST_F(EditorCells, TextFieldWritesTheActiveCellAndPastedTextByItsNumber)
{
    TableEditorW *editor = editorOn(table(2, "is"));
    // The click makes the cell active and loads its text into the field. Integer cells are filled
    // with their table row, so grid row 3 shows 1.
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 3, 0));
    EXPECT_EQ(editor->ActiveCellRow, 3);
    EXPECT_TRUE(editor->TextEF->isEnabled());
    EXPECT_EQ(editor->TextEF->toPlainText(), "1");
    // Setting the text passes by the key handler but still writes to the cell, which takes the
    // leading number, 12. The field keeps the full text, so it is not rewritten under the user's
    // cursor.
    editor->TextEF->setPlainText(QStringLiteral("12abc")); // pasted: no key filter
    EXPECT_EQ(stored(editor, 1, 0).toInteger(), 12);
    EXPECT_EQ(cell(editor, 3, 0), "12");
    EXPECT_EQ(editor->TextEF->toPlainText(), "12abc");
    // True means that the key is swallowed: in an Integer column letters and the point are refused
    // and digits pass.
    EXPECT_TRUE(editor->TextEF_KeyDown(QStringLiteral("x")));
    EXPECT_TRUE(editor->TextEF_KeyDown(QStringLiteral(".")));
    EXPECT_FALSE(editor->TextEF_KeyDown(QStringLiteral("7")));
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 1));
    // A String column takes the text unchanged, line break included.
    editor->TextEF->setPlainText(QStringLiteral("two\nlines"));
    EXPECT_EQ(stored(editor, 0, 1).toString(), "two\nlines");
}

TEST_F(EditorCells, TypePopupChangesTheColumnAfterTheQuestionAndMarksTheWindow)
{
    TableEditorW *editor = editorOn(table(3, "si"));
    editor->setModified(false);
    // Changing the type of a filled column asks first; this answer agrees to the change.
    prompts->alertAnswers = {Button::Action};
    menuAnswer = QStringLiteral("Boolean");
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 0, 0));
    ASSERT_EQ(menus.size(), 1);
    // The present type is the checked entry. Color is not offered, although a column can have that
    // type.
    EXPECT_EQ(menus[0], (QStringList{"Integer", "Double", "String (checked)", "Boolean", "ScriptFileClass"}));
    EXPECT_EQ(cell(editor, 0, 0), "Boolean");
    EXPECT_TRUE(stored(editor, 2, 0).toBoolean());
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(editor->TableLB->ListIndex(), -1); // the type row is never selected
    // Choosing the present type asks nothing.
    menuAnswer = QStringLiteral("Integer");
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 0, 1));
    // Still the single alert from the first change.
    EXPECT_EQ(prompts->alerts.size(), 1u);
}

TEST_F(EditorCells, CheckBoxChangeStoresAndMarksTheWindow)
{
    TableEditorW *editor = editorOn(table(2, "sb"));
    editor->setModified(false);
    const QRect box = editor->TableLB->visualRect(editor->TableLB->model()->index(3, 1));
    // The click goes near the cell's top left corner, where the box is, and not to the centre.
    // Boolean cells start checked, so one click stores false.
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, box.topLeft() + QPoint(8, 8));
    EXPECT_FALSE(stored(editor, 1, 1).toBoolean());
    EXPECT_TRUE(editor->Modified());
}

TEST_F(EditorCells, TabSkipsCheckBoxesAndWrapsToTheFirstDataRow)
{
    TableEditorW *editor = editorOn(table(2, "sbi"));
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 0));
    editor->TableLB_DoubleClick(2, 0);
    // From (2,0) Tab passes over the check box in column 1 to (2,2), goes on to the next row and,
    // after the last cell, returns to (2,0). It does not enter the type and name rows.
    const std::vector<std::pair<int, int>> walk = {{2, 2}, {3, 0}, {3, 2}, {2, 0}};
    for (const auto &[row, column] : walk) {
        // ActiveCell() is asked again on each pass, because the editor belongs to a single cell
        // and Tab moves it to another.
        QTest::keyClick(editor->TableLB->ActiveCell(), Qt::Key_Tab);
        EXPECT_EQ(editor->ActiveCellRow, row);
        EXPECT_EQ(editor->ActiveCellColumn, column);
        ASSERT_TRUE(editor->TableLB->ActiveCell());
        EXPECT_EQ(editor->TableLB->editRow(), row);
    }
}

TEST_F(EditorCells, TabWithoutAStopEndsTheEdit)
{
    TableEditorW *editor = editorOn(table(2, "bb"));
    // The data cells are all check boxes and cannot open an editor, so the name row is opened and
    // the active cell is then moved to a data row by hand. The search for the next stop finds none
    // and must end instead of going round forever.
    editor->TableLB_DoubleClick(1, 0);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    editor->ActiveCellRow = 2;
    editor->ActiveCellColumn = 0;
    // Character 9 is Tab. The key counts as handled even though there is nowhere to go.
    EXPECT_TRUE(editor->TableLB_CellKeyDown(2, 0, QString(QChar(9))));
    EXPECT_FALSE(editor->TableLB->ActiveCell());
}

TEST_F(EditorCells, ArrowKeysAndReturnInTheGrid)
{
    TableEditorW *editor = editorOn(table(3, "is"));
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 0));
    // The handler takes keys as single characters: 28 left, 29 right, 30 up, 31 down and 13
    // Return.
    const QString up(QChar(30)), down(QChar(31)), left(QChar(28)), right(QChar(29)), ret(QChar(13));
    EXPECT_TRUE(editor->TableLB_KeyDown(up)); // on the first data row: consumed, nothing moves
    EXPECT_EQ(editor->ActiveCellRow, 2);
    // At the left and right edges the key is reported as not handled, whereas up on the first data
    // row is consumed; otherwise it could move on into the header rows.
    EXPECT_FALSE(editor->TableLB_KeyDown(left));
    EXPECT_TRUE(editor->TableLB_KeyDown(down));
    EXPECT_TRUE(editor->TableLB_KeyDown(right));
    EXPECT_EQ(editor->ActiveCellRow, 3);
    EXPECT_EQ(editor->ActiveCellColumn, 1);
    EXPECT_EQ(editor->TextEF->toPlainText(), "r1c1");
    EXPECT_FALSE(editor->TableLB_KeyDown(right));
    // The first Return opens the active cell with its text selected, and the second, sent to the
    // editor, closes it.
    EXPECT_TRUE(editor->TableLB_KeyDown(ret));
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    EXPECT_EQ(editor->TableLB->ActiveCell()->selectedText(), "r1c1");
    QTest::keyClick(editor->TableLB->ActiveCell(), Qt::Key_Return);
    EXPECT_FALSE(editor->TableLB->ActiveCell());
}

TEST_F(EditorCells, DraggedRowTakesTheDropPlace)
{
    TableEditorW *editor = editorOn(table(6, "i"));
    editor->setModified(false);
    QWidget *view = editor->TableLB->viewport();
    // Grid row 7 is table row 5, the last one, and it is dropped on table row 0. The values 0 1 2
    // 3 4 5 become 5 0 1 2 3 4.
    const QPoint from = cellCentre(editor, 7, 0);
    const QPoint to = cellCentre(editor, 2, 0);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // A move event names no button as changed and the left one as held down, which makes it a drag
    // and not a mere hover.
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    EXPECT_EQ(stored(editor, 0, 0).toInteger(), 5);
    EXPECT_EQ(stored(editor, 1, 0).toInteger(), 0);
    EXPECT_EQ(stored(editor, 5, 0).toInteger(), 4);
    // The active cell follows the dragged row to its new place.
    EXPECT_EQ(editor->ActiveCellRow, 2);
    EXPECT_TRUE(editor->Modified());
    // The header rows neither move nor take a row.
    editor->TableLB->DragRow(1, 4);
    editor->TableLB->DragRow(4, 1);
    EXPECT_EQ(stored(editor, 0, 0).toInteger(), 5);
}

TEST_F(EditorCells, ReloadLeavingTheActiveCellOutsideResetsIt)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Loot"), table(5, "ss"));
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Shrinks.xml"), tables);
    TableEditorW *editor = editorOnFile(file);
    ASSERT_TRUE(editor);
    // Grid row 6 is table row 4, the last of five. After the resize to two rows and one column,
    // both its row and its column lie outside the table.
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 6, 1));
    EXPECT_EQ(editor->ActiveCellRow, 6);
    tables->GetTableNamed(QStringLiteral("Loot"))->Resize(2, 1);
    writeMultiTable(QStringLiteral("Shrinks.xml"), tables);
    // An empty argument reads the editor's own file again, which has just been overwritten with
    // the smaller table.
    ASSERT_TRUE(editor->ReadFile(QString()));
    EXPECT_EQ(editor->ActiveCellRow, -1);
    EXPECT_EQ(editor->ActiveCellColumn, -1);
    editor->TextEF->setPlainText(QStringLiteral("x")); // writes nowhere
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 2);
}

TEST_F(EditorCells, EditReplyCopiesIntoTheCellsObject)
{
    auto t = table(1, "s");
    t->SetColumnDataType(0, QStringLiteral("ScriptFileClass"));
    TableEditorW *editor = editorOn(t);
    editor->setModified(false);
    // Keeps hold of the cell's own object, so that the loop can check it is still the same one
    // after a reply.
    const Variant original = stored(editor, 0, 0);
    struct Case {
        const char *name;
        QString caller;
        bool copied;
    };
    // The order matters: the modified mark is cleared once before the loop, so the reply that must
    // be ignored has to come before the one that sets the mark. The caller's name is compared
    // without regard to case.
    for (const Case &c : {Case{"other caller", "Something", false}, Case{"any case", "editcell", true}}) {
        SCOPED_TRACE(c.name);
        // The token carries the caller's name and the cell's place in grid rows, here row 2 and
        // column 0. callerData is the object in the cell, myData the edited one.
        auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(), c.caller, 2, 0);
        token->callerData = original;
        // A duplicate stands in for the edited object. The contents are to be copied from it, so
        // the cell must not end up holding the duplicate itself.
        auto edited = std::dynamic_pointer_cast<BaseXMLObj>(original.as<BaseXMLObj>()->Duplicate());
        ASSERT_TRUE(edited);
        token->myData = Variant(edited);
        editor->TableLB_DataAvailable(token);
        EXPECT_EQ(editor->Modified(), c.copied);
        EXPECT_TRUE(stored(editor, 0, 0).isSameAs(original)); // the cell keeps its own object
    }
    // This reply has the right caller but no callerData, so there is no object to copy into, and
    // an error is reported.
    auto empty = std::make_shared<vl_DataNotifier>(Variant(), Variant(), QStringLiteral("EditCell"), 2, 0);
    editor->TableLB_DataAvailable(empty);
    ASSERT_FALSE(ShellTest::errors().isEmpty());
    EXPECT_TRUE(ShellTest::errors().last().contains("theData.callerData was Nil!"));
}

// The text field keeps a typed paragraph's glyphs between keys: after keys,
// a bigger font and a style over part of it, it wraps as a field given the
// same text afresh does.
TEST_F(EditorCells, TextFieldWrapsTypedTextAsAFreshFieldAfterFontAndStyleChanges)
{
    TableEditorW *editor = editorOn(table(2, "is"));
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 2, 1));
    SelectAllEditField *field = editor->TextEF;
    // The second paragraph is one word of 200 letters without a blank, so it can only wrap inside
    // the word. Typing at the end then extends a paragraph that has already been laid out.
    field->setPlainText(QStringLiteral("a line of words\n") + QString(200, u'w'));
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral("xyzxyzxyz"));
    QApplication::processEvents();
    EXPECT_EQ(stored(editor, 0, 1).toString(), QStringLiteral("a line of words\n") + QString(200, u'w') + "xyzxyzxyz");
    // Gives the number of wrapped lines for each paragraph, so two layouts can be compared without
    // looking at pixels.
    const auto lines = [](const QTextDocument *document) {
        QList<int> counts;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            counts << block.layout()->lineCount();
        return counts;
    };
    // Clones the document with its text and formats, gives the copy the same font and width and
    // lays it out from nothing. The field, which reuses earlier work, must arrive at the same line
    // counts.
    const auto freshLines = [&] {
        const std::unique_ptr<QTextDocument> fresh(field->document()->clone());
        fresh->setDefaultFont(field->document()->defaultFont());
        fresh->setTextWidth(field->document()->textWidth());
        // Asking for the size forces the layout; without it the line counts could be read too
        // early.
        fresh->documentLayout()->documentSize(); // laid out now
        return lines(fresh.get());
    };
    const QList<int> before = lines(field->document());
    ASSERT_EQ(before.size(), 2);
    EXPECT_GT(before.last(), 1); // the long word wraps
    EXPECT_EQ(before, freshLines());
    QFont big = field->font();
    // This relies on a font sized in points, since pointSize() gives -1 for one sized in pixels.
    big.setPointSize(big.pointSize() * 2);
    field->setFont(big);
    QApplication::processEvents();
    const QList<int> bigger = lines(field->document());
    EXPECT_GT(bigger.last(), before.last());
    EXPECT_EQ(bigger, freshLines());
    QTextCursor part(field->document());
    // The first paragraph has 15 characters and its break, so the second starts at position 16.
    // The range from 20 to 120 covers 100 letters within the long word and leaves unstyled ones on
    // both sides.
    part.setPosition(20);
    part.setPosition(120, QTextCursor::KeepAnchor);
    QTextCharFormat wide;
    wide.setFontPointSize(big.pointSize() * 2);
    // Merging changes only the point size, now four times the original, and keeps the other
    // character settings. The paragraph then mixes two sizes, which must add lines and still match
    // the fresh layout.
    part.mergeCharFormat(wide);
    QApplication::processEvents();
    EXPECT_GT(lines(field->document()).last(), bigger.last());
    EXPECT_EQ(lines(field->document()), freshLines());
}

} // namespace
