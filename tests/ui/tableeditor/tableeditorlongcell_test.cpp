// A cell of a megabyte on one line: the grid shows its start; it is edited
// whole beside the grid and in place, in the field for long cells, where a
// text typed or pasted long goes on at once; and its whole text is saved.
// Without such a field it is shown, read-only, and left alone in place. A
// cell of many short lines is edited as any other.
#include "tableeditorlongcellfixture.h"

#include "core/prompts.h"
#include "editor/gapbuffer.h"
#include "editor/widgets/cellcodefield.h"
#include "editor/widgets/codeeditfield.h"
#include "platform/idlework.h"
#include "support/waitfor.h"
#include "ui/controls/celltextfield.h"
#include "ui/shell/menubardispatch.h"
#include "ui/tableeditor/storedroom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextCursor>

#include <algorithm>

namespace {

using namespace TableEditorTest;

TEST_F(EditorLongCell, ALongCellShowsTheStartOfItsLineInTheGridAndItsWholeTextInTheField)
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
    ASSERT_TRUE(longFieldShown(editor));
    EXPECT_TRUE(editor->LongEF->isEnabled());
    EXPECT_TRUE(sameText(editor->LongEF->text(), longText));
    EXPECT_TRUE(editor->TextEF->toPlainText().isEmpty()); // nothing of it laid out under the field

    // A short cell beside it is shown and edited in the toolkit's field as before.
    click(editor, 2, 1);
    EXPECT_FALSE(longFieldShown(editor));
    EXPECT_FALSE(editor->TextEF->isReadOnly());
    EXPECT_EQ(editor->TextEF->toPlainText(), "r0c1");
}

TEST_F(EditorLongCell, WithoutAFieldForLongCellsALongCellIsShownReadOnlyWithItsNoteFirstAndLeftAloneInPlace)
{
    CellTextField::SetMaker({});
    TableEditorW *editor = editorOnLongCell();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->LongEF);
    click(editor, 2, 0);
    EXPECT_TRUE(editor->TextEF->isEnabled());
    EXPECT_TRUE(editor->TextEF->isReadOnly());
    const QString field = editor->TextEF->toPlainText();
    // The note comes first, where it is seen.
    EXPECT_TRUE(field.startsWith(QStringLiteral("(This cell holds %1 characters").arg(longText.size())))
        << field.left(200).toStdString();
    EXPECT_TRUE(field.contains(longText.first(editor->LongCellLineChars)));
    EXPECT_LT(field.size(), editor->LongCellLineChars + 300);

    doubleClick(editor, 2, 0);
    EXPECT_EQ(editor->TableLB->ActiveEditor(), nullptr);
    click(editor, 2, 0);
    QTest::keyClick(editor->TableLB, Qt::Key_Return);
    EXPECT_EQ(editor->TableLB->ActiveEditor(), nullptr);
    // Tab from the last cell wraps to the first data row, past the long cell.
    doubleClick(editor, 4, 1);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    QTest::keyClick(editor->TableLB->ActiveCell(), Qt::Key_Tab);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    EXPECT_EQ(editor->TableLB->editRow(), 2);
    EXPECT_EQ(editor->TableLB->editColumn(), 1);
    EXPECT_TRUE(sameText(stored(editor, 0, 0), longText));
}

TEST_F(EditorLongCell, ALongCellIsEditedInPlaceAndTabStopsAtIt)
{
    TableEditorW *editor = editorOnLongCell();
    ASSERT_TRUE(editor);
    activate(editor);
    doubleClick(editor, 2, 0);
    CellTextField *inPlace = longInPlace(editor);
    ASSERT_TRUE(inPlace);
    EXPECT_TRUE(sameText(inPlace->text(), longText));
    EXPECT_EQ(inPlace->selectionLength(), longText.size()); // selected whole, as any cell
    keyIntoFocus(Qt::Key_End);
    typeIntoFocus(QStringLiteral("end"));
    EXPECT_TRUE(sameText(stored(editor, 0, 0), longText + QStringLiteral("end")));
    keyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(editor->TableLB->ActiveEditor(), nullptr);
    EXPECT_TRUE(editor->TableLB->hasFocus());

    // Return in the grid opens it again; Tab from the last cell stops at it.
    click(editor, 2, 0);
    QTest::keyClick(editor->TableLB, Qt::Key_Return);
    EXPECT_TRUE(longInPlace(editor));
    doubleClick(editor, 4, 1);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    QTest::keyClick(editor->TableLB->ActiveCell(), Qt::Key_Tab);
    ASSERT_TRUE(longInPlace(editor));
    EXPECT_EQ(editor->TableLB->editRow(), 2);
    EXPECT_EQ(editor->TableLB->editColumn(), 0);
    // Tab goes on from it to the next cell.
    keyIntoFocus(Qt::Key_Tab);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    EXPECT_EQ(editor->TableLB->editColumn(), 1);
    EXPECT_TRUE(sameText(stored(editor, 0, 0), longText + QStringLiteral("end")));
}

TEST_F(EditorLongCell, ALongCellIsEditedInTheFieldWithUndoAndRedoAndSavedWhole)
{
    TableEditorW *editor = editorOnLongCell();
    ASSERT_TRUE(editor);
    activate(editor);
    click(editor, 2, 0);
    ASSERT_TRUE(longFieldShown(editor));
    editor->TextEF->setFocus(); // the focus goes to the field over it
    EXPECT_TRUE(editor->LongEF->hasFocus());
    typeIntoFocus(QStringLiteral("typed "));
    keyIntoFocus(Qt::Key_Backspace);
    const QString typed = QStringLiteral("typed") + longText;
    EXPECT_TRUE(sameText(stored(editor, 0, 0), typed));
    EXPECT_TRUE(editor->Modified());

    keyIntoFocus(Qt::Key_End);
    QGuiApplication::clipboard()->setText(QStringLiteral(" pasted"));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditPaste"), editor));
    EXPECT_TRUE(sameText(stored(editor, 0, 0), typed + QStringLiteral(" pasted")));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
    EXPECT_TRUE(sameText(stored(editor, 0, 0), typed));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
    EXPECT_TRUE(sameText(stored(editor, 0, 0), typed + QStringLiteral(" pasted")));
    // Select All and Cut leave the cell empty, and the text on the clipboard.
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditSelectAll"), editor));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditCut"), editor));
    EXPECT_EQ(stored(editor, 0, 0), QString());
    EXPECT_TRUE(sameText(QGuiApplication::clipboard()->text(), typed + QStringLiteral(" pasted")));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
    const QString edited = typed + QStringLiteral(" pasted");
    EXPECT_TRUE(sameText(stored(editor, 0, 0), edited));

    // The short cell of its row is edited in place.
    doubleClick(editor, 2, 1);
    ASSERT_TRUE(editor->TableLB->ActiveCell());
    editor->TableLB->ActiveCell()->selectAll();
    QTest::keyClicks(editor->TableLB->ActiveCell(), QStringLiteral("edited"));
    QTest::keyClick(editor->TableLB->ActiveCell(), Qt::Key_Return);
    ASSERT_TRUE(editor->WriteFile());
    VL_TRY_VERIFY(!editor->Busy());

    TableEditorW *reopened = editorReadFrom(QStringLiteral("Long.xml"));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(sameText(stored(reopened, 0, 0), edited));
    EXPECT_EQ(stored(reopened, 0, 1), "edited");
}

TEST_F(EditorLongCell, ALongPasteGoesIntoTheFieldForLongCellsByEveryRouteAndIsUndone)
{
    // Each way of pasting into the in-place editor of a short cell.
    const std::vector<std::pair<const char *, std::function<void(TableEditorW *)>>> routes{
        {"Ctrl+V", [](TableEditorW *e) { QTest::keyClick(e->TableLB->ActiveCell(), Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](TableEditorW *e) { QTest::keyClick(e->TableLB->ActiveCell(), Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit menu", [](TableEditorW *e) { ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditPaste"), e)); }},
    };
    for (const auto &[name, paste] : routes) {
        SCOPED_TRACE(name);
        TableEditorW *editor = editorOnCell(QStringLiteral("short"), QStringLiteral("Pasted.xml"));
        ASSERT_TRUE(editor);
        activate(editor);
        QGuiApplication::clipboard()->setText(longText);
        doubleClick(editor, 2, 1);
        ASSERT_TRUE(editor->TableLB->ActiveCell());
        editor->TableLB->ActiveCell()->setCursorPosition(2);
        editor->TableLB->ActiveCell()->setSelection(2, 2); // "c1" of "r0c1"
        paste(editor);
        CellTextField *inPlace = longInPlace(editor);
        ASSERT_TRUE(inPlace);
        const QString pasted = QStringLiteral("r0") + longText;
        EXPECT_TRUE(sameText(stored(editor, 0, 1), pasted));
        EXPECT_TRUE(sameText(inPlace->text(), pasted));
        EXPECT_EQ(inPlace->selectionStart(), pasted.size()); // the caret after the paste
        EXPECT_TRUE(inPlace->hasFocus());
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
        EXPECT_EQ(stored(editor, 0, 1), "r0c1");
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
        EXPECT_TRUE(sameText(stored(editor, 0, 1), pasted));
        keyIntoFocus(Qt::Key_Return);
        EXPECT_LE(cell(editor, 2, 1).size(), editor->LongCellLineChars + 1);
        delete editor;
    }

    // In the field beside the grid: the paste goes on in the field over it.
    TableEditorW *editor = editorOnCell(QStringLiteral("short"), QStringLiteral("Pasted.xml"));
    ASSERT_TRUE(editor);
    activate(editor);
    QGuiApplication::clipboard()->setText(longText);
    click(editor, 2, 0);
    ASSERT_FALSE(longFieldShown(editor));
    editor->TextEF->setFocus();
    editor->TextEF->selectAll();
    editor->TextEF->MenuAction(QStringLiteral("EditPaste"));
    ASSERT_TRUE(longFieldShown(editor));
    EXPECT_TRUE(editor->LongEF->hasFocus());
    EXPECT_TRUE(sameText(stored(editor, 0, 0), longText));
    EXPECT_TRUE(sameText(editor->LongEF->text(), longText));
    EXPECT_EQ(editor->TextEF->toPlainText(), "short"); // never took the paste
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
    EXPECT_EQ(stored(editor, 0, 0), "short");
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
    EXPECT_TRUE(sameText(stored(editor, 0, 0), longText));

    ASSERT_TRUE(editor->WriteFile());
    VL_TRY_VERIFY(!editor->Busy()); // a megabyte: saved in slices
    TableEditorW *reopened = editorReadFrom(QStringLiteral("Pasted.xml")); // and read in steps
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(sameText(stored(reopened, 0, 0), longText));
    EXPECT_EQ(stored(reopened, 0, 1), "r0c1");
}

// The stored text follows each key where it is typed, counted in UTF-16
// units past characters that take two, beside the grid and in place; a
// copy of the text taken before the keys keeps its characters.
TEST_F(EditorLongCell, KeysAmongAstralCharactersReachTheStoredTextWhereTyped)
{
    const char32_t clefs[] = {0x1D11E, 0x1D11E};
    const QString two = QString::fromUcs4(clefs, 2);
    const QString text = two + longText.first(longText.size() / 2) + two + longText.sliced(longText.size() / 2);
    const int middle = int(2 * two.size() + longText.size() / 2); // after the second pair of clefs
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        TableEditorW *editor = nullptr;
        CellTextField *field = openOnCell(editor, text, QStringLiteral("Astral.xml"), inPlace);
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->hasFocus());
        const QString before = stored(editor, 0, 0);
        field->setSelection(middle, 0);
        typeIntoFocus(QStringLiteral("ab"));
        keyIntoFocus(Qt::Key_Left);
        keyIntoFocus(Qt::Key_Left);
        keyIntoFocus(Qt::Key_Backspace); // the clef before the keys, both its units
        QString expected = text;
        expected.insert(middle, QStringLiteral("ab"));
        expected.remove(middle - 2, 2);
        EXPECT_TRUE(sameText(stored(editor, 0, 0), expected));
        // A selection of two clefs typed over.
        field->setSelection(0, 4);
        typeIntoFocus(QStringLiteral("z"));
        expected.replace(0, 4, QStringLiteral("z"));
        EXPECT_TRUE(sameText(stored(editor, 0, 0), expected));
        EXPECT_TRUE(sameText(field->text(), expected));
        EXPECT_TRUE(sameText(before, text));
        EXPECT_TRUE(editor->Modified());
        editor->setModified(false);
        delete editor;
    }
}

TEST_F(EditorLongCell, TypingPastTheLimitGoesOnInTheFieldForLongCellsAndLosesNoKey)
{
    // Short lines up to 10 characters below the limit (beside the grid, or
    // of the line editor in place): the eleventh key makes the cell long.
    const TableEditorW limits;
    const QString typed = QString(100, u'k');
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        const QString start = shortLinesUpTo((inPlace ? limits.InPlaceLineChars : limits.BesideChars) - 10);
        const QString expected = start + typed;
        TableEditorW *editor = editorOnCell(start, QStringLiteral("Typed.xml"));
        ASSERT_TRUE(editor);
        activate(editor);
        caretAtCellEnd(editor, inPlace);
        typeIntoFocus(typed);
        EXPECT_TRUE(sameText(stored(editor, 0, 0), expected));
        if (inPlace) {
            ASSERT_TRUE(longInPlace(editor));
            EXPECT_TRUE(longInPlace(editor)->hasFocus());
            EXPECT_EQ(editor->TableLB->editRow(), 2);
        } else {
            ASSERT_TRUE(longFieldShown(editor));
            EXPECT_TRUE(editor->LongEF->hasFocus());
            EXPECT_TRUE(sameText(editor->LongEF->text(), expected));
            // Drawn under the long field at each key, the short one keeps
            // nothing to lay out.
            EXPECT_EQ(editor->TextEF->toPlainText(), QString());
        }
        // Deleting it short again keeps to the field the keys are in.
        for (int i = 0; i < 50; ++i)
            keyIntoFocus(Qt::Key_Backspace);
        EXPECT_TRUE(sameText(stored(editor, 0, 0), expected.chopped(50)));
        delete editor;
    }
}

// The keys before the one that made the cell long, typed in another
// field, are undone too: Undo reaches back to the text the edit began with.
TEST_F(EditorLongCell, UndoAfterTypingPastTheLimitReachesBackToTheCellsText)
{
    // Short lines 5 characters below the limit: the sixth key makes it long.
    const TableEditorW limits;
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        const QString start = shortLinesUpTo((inPlace ? limits.InPlaceLineChars : limits.BesideChars) - 5);
        TableEditorW *editor = editorOnCell(start, QStringLiteral("Undone.xml"));
        ASSERT_TRUE(editor);
        activate(editor);
        caretAtCellEnd(editor, inPlace);
        typeIntoFocus(QStringLiteral("kkkkkkkkkk"));
        ASSERT_TRUE(inPlace ? longInPlace(editor) != nullptr : longFieldShown(editor));
        for (int i = 0; i < 20 && stored(editor, 0, 0) != start; ++i)
            MenuDispatch::Run(QStringLiteral("EditUndo"), editor);
        EXPECT_TRUE(sameText(stored(editor, 0, 0), start));
        // Redo brings back the keys typed before the field took over.
        MenuDispatch::Run(QStringLiteral("EditRedo"), editor);
        const QString redone = stored(editor, 0, 0);
        EXPECT_TRUE(redone.startsWith(start) && redone.size() > start.size() && redone.size() <= start.size() + 10)
            << redone.size();
        delete editor;
    }
}

TEST_F(EditorLongCell, ParagraphsOfEveryLengthAreEditedAndShortenedInTheFieldAndInPlace)
{
    QString lines;
    while (lines.size() < 40000)
        lines += QStringLiteral("A line of a long description.\n");
    const std::vector<std::pair<const char *, QString>> cases{
        {"6,000 characters on one line", QString(6000, u'p')},
        {"40,000 characters in short lines", lines},
        {"a megabyte on one line", longText},
    };
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        TableEditorW *editor = editorOnCell(text, QStringLiteral("Paragraph.xml"));
        ASSERT_TRUE(editor);
        activate(editor);
        click(editor, 2, 0);
        ASSERT_TRUE(longFieldShown(editor));
        EXPECT_TRUE(sameText(editor->LongEF->text(), text));
        editor->TextEF->setFocus();
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditSelectAll"), editor));
        typeIntoFocus(QStringLiteral("short"));
        EXPECT_EQ(stored(editor, 0, 0), "short");

        // In place, from the whole text again.
        editor->myTable_Editing->thisTable.set(0, 0, Variant(text));
        doubleClick(editor, 2, 0);
        ASSERT_TRUE(longInPlace(editor));
        EXPECT_TRUE(sameText(longInPlace(editor)->text(), text));
        typeIntoFocus(QStringLiteral("brief")); // over the whole text, selected
        keyIntoFocus(Qt::Key_Return);
        EXPECT_EQ(stored(editor, 0, 0), "brief");
        EXPECT_EQ(cell(editor, 2, 0), "brief");
        EXPECT_EQ(editor->TextEF->toPlainText(), "brief");
        EXPECT_FALSE(longFieldShown(editor));
        delete editor;
    }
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

        // Beside the grid too, in the field for long cells.
        activate(editor);
        click(editor, 2, 0);
        ASSERT_TRUE(longFieldShown(editor));
        EXPECT_TRUE(sameText(editor->LongEF->text(), script));
        editor->TextEF->setFocus();
        editor->LongEF->setSelection(int(script.size()), 0);
        typeIntoFocus(QStringLiteral("End"));
        const QString typed = script + QStringLiteral("End");
        EXPECT_TRUE(sameText(editor->myTable_Editing->thisTable.at(0, 0).toString(), typed));

        // Too long for the line editor over the cell: the field for long
        // cells is there.
        activate(editor);
        doubleClick(editor, 2, 0);
        CellTextField *inPlace = longInPlace(editor);
        ASSERT_TRUE(inPlace);
        EXPECT_TRUE(sameText(inPlace->text(), typed));
        inPlace->setSelection(int(typed.size()), 0);
        typeIntoFocus(QStringLiteral(" If"));
        keyIntoFocus(Qt::Key_Return);
        const QString edited = typed + QStringLiteral(" If");
        EXPECT_TRUE(sameText(editor->myTable_Editing->thisTable.at(0, 0).toString(), edited));
        ASSERT_TRUE(editor->WriteFile());

        TableEditorW *reopened = editorOnFile(tableFile(name));
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(sameText(reopened->myTable_Editing->thisTable.at(0, 0).toString(), edited));
    }
}


// The Edit menu's keys act in the field for long cells beside the grid as
// they do in place: the field under it, which shows nothing meanwhile, has
// no say over them.
TEST_F(EditorLongCell, EditKeysSelectCopyCutAndUndoInTheFieldBesideTheGrid)
{
    TableEditorW *editor = editorOnLongCell();
    ASSERT_TRUE(editor);
    activate(editor);
    click(editor, 2, 0);
    ASSERT_TRUE(longFieldShown(editor));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    editor->TextEF->setFocus();
    ASSERT_TRUE(editor->LongEF->hasFocus());
    keyIntoFocus(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->LongEF->selectionLength(), longText.size());
    keyIntoFocus(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(sameText(QGuiApplication::clipboard()->text(), longText));
    keyIntoFocus(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(stored(editor, 0, 0).isEmpty());
    keyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(sameText(stored(editor, 0, 0), longText));
}

} // namespace

// A paste of megabytes in short lines, among characters that take two
// units, undone and redone again and again beside the grid and in place:
// each step gives back exactly the text and the caret it had before or
// after the paste, and the stored cell follows it at every step.
TEST_F(EditorLongCell, RepeatedUndoAndRedoOfALongPasteGiveBackTheTextAndCaretAndTheStoredCellFollows)
{
    const char32_t clef = 0x1D11E;
    for (const auto &[astral, inPlace] : {std::pair{QString(), false}, std::pair{QString::fromUcs4(&clef, 1), false},
                                          std::pair{QString(), true}, std::pair{QString::fromUcs4(&clef, 1), true}}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        SCOPED_TRACE(astral.isEmpty() ? "plain" : "with clefs");
        const QString text = astral + shortLinesUpTo(300000) + astral;
        QString pasted;
        while (pasted.size() < (3 << 20) / 2)
            pasted += QStringLiteral("a pasted line ") + astral + u'\n';
        const int at = int(text.size() / 2); // between two short lines' characters
        QString after = text;
        after.insert(at, pasted);
        TableEditorW *editor = nullptr;
        CellTextField *field = openOnCell(editor, text, QStringLiteral("Repeated.xml"), inPlace);
        ASSERT_TRUE(field);
        field->setSelection(at, 0);
        QGuiApplication::clipboard()->setText(pasted);
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditPaste"), editor));
        const auto expect = [&](const QString &whole, int caret, const char *step) {
            SCOPED_TRACE(step);
            EXPECT_TRUE(sameText(field->text(), whole));
            EXPECT_TRUE(sameText(stored(editor, 0, 0), whole));
            EXPECT_EQ(field->selectionStart(), caret);
            EXPECT_EQ(field->selectionLength(), 0);
        };
        expect(after, int(at + pasted.size()), "pasted");
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
            expect(text, at, "undone");
            ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
            expect(after, int(at + pasted.size()), "redone");
        }
        // A key typed after the paste, then both undone in turn.
        typeIntoFocus(QStringLiteral("k"));
        QString typed = after;
        typed.insert(at + pasted.size(), u'k');
        expect(typed, int(at + pasted.size() + 1), "typed");
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
        expect(after, int(at + pasted.size()), "key undone");
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
        expect(text, at, "paste undone");
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
        expect(typed, int(at + pasted.size() + 1), "both redone");
        editor->setModified(false);
        delete editor;
    }
}

// A cell of megabytes (not the one active at the start) opened in a field
// is made the table's own, with room to grow, a slice at a time from the
// event loop: keys typed while that goes on, and after, all reach the
// stored cell, none lost to the copy.
// Lines pasted with CR LF or lone CRs, as other programs copy them, end in
// line feeds in a long cell as typed ones do: each line end is one
// character to the caret, and the field and the cell hold the same text.
TEST_F(EditorLongCell, LinesPastedWithCarriageReturnsEndInLineFeedsAsTypedOnes)
{
    const QString text = shortLinesUpTo(100000);
    for (const bool inPlace : {false, true}) {
        for (const QString &pasted : {QStringLiteral("A\r\nB\r\nC"), QStringLiteral("A\rB\rC")}) {
            SCOPED_TRACE(std::string(inPlace ? "in place, " : "beside the grid, ") + pasted.toStdString());
            TableEditorW *editor = nullptr;
            CellTextField *field = openOnCell(editor, text, QStringLiteral("Lines.xml"), inPlace);
            ASSERT_TRUE(field);
            field->setSelection(int(text.size()), 0);
            QGuiApplication::clipboard()->setText(pasted);
            ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditPaste"), editor));
            EXPECT_TRUE(sameText(stored(editor, 0, 0), text + QStringLiteral("A\nB\nC")));
            EXPECT_TRUE(sameText(field->text(), text + QStringLiteral("A\nB\nC")));
            // The last line end and the two letters around it.
            for (int i = 0; i < 3; ++i)
                keyIntoFocus(Qt::Key_Left, Qt::ShiftModifier);
            keyIntoFocus(Qt::Key_Backspace);
            typeIntoFocus(QStringLiteral("K"));
            EXPECT_TRUE(sameText(stored(editor, 0, 0), text + QStringLiteral("A\nK")));
            EXPECT_TRUE(sameText(field->text(), text + QStringLiteral("A\nK")));
            editor->setModified(false);
            delete editor;
        }
    }
}

// Shift+Insert, Ctrl+Insert and Shift+Delete paste, copy and cut in the
// field for long cells, beside the grid and in place, as in the toolkit's
// fields.
TEST_F(EditorLongCell, InsertAndDeleteKeysPasteCopyAndCutInTheFieldForLongCells)
{
    const QString text = shortLinesUpTo(100000);
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        TableEditorW *editor = nullptr;
        CellTextField *field = openOnCell(editor, text, QStringLiteral("InsertKeys.xml"), inPlace);
        ASSERT_TRUE(field);
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        field->setSelection(0, 0);
        keyIntoFocus(Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_TRUE(sameText(stored(editor, 0, 0), QStringLiteral("pasted") + text));
        field->setSelection(0, 3);
        keyIntoFocus(Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pas"));
        EXPECT_TRUE(sameText(field->text(), QStringLiteral("pasted") + text));
        field->setSelection(3, 3);
        keyIntoFocus(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ted"));
        EXPECT_TRUE(sameText(stored(editor, 0, 0), QStringLiteral("pas") + text));
        // Nothing selected: the clipboard stays as it was.
        field->setSelection(0, 0);
        keyIntoFocus(Qt::Key_Delete, Qt::ShiftModifier);
        keyIntoFocus(Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ted"));
        EXPECT_TRUE(sameText(stored(editor, 0, 0), QStringLiteral("pas") + text));
        editor->setModified(false);
        delete editor;
    }
}

// A save in slices holds the grid and the fields: after it, the keys go on
// where they were (in the field over the cell, open again with its caret),
// and a long cell just opened, given its room meanwhile, is neither refused
// as a change of the table nor changed.
TEST_F(EditorLongCell, AfterASaveInSlicesTheKeysGoOnWhereTheyWereAndTheCellGetsItsRoom)
{
    const QString text = shortLinesUpTo(9 << 20 >> 1); // 4.5 M characters
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        const QString name = inPlace ? QStringLiteral("RoomSavedInPlace.xml") : QStringLiteral("RoomSaved.xml");
        TableEditorW *editor = nullptr;
        CellTextField *field = openOnCell(editor, text, name, inPlace, 1);
        ASSERT_TRUE(field);
        ASSERT_TRUE(editor->mStoredRoom->isRunning());
        field->setSelection(2, 0);
        Prompts::ConsoleMessages().clear();
        editor->setModified(true);
        ASSERT_TRUE(editor->WriteFile());
        VL_TRY_VERIFY(!editor->Busy());
        for (const QString &message : Prompts::ConsoleMessages())
            EXPECT_FALSE(message.contains(QStringLiteral("not saved"))) << message.toStdString();
        EXPECT_FALSE(editor->Modified());
        // The keys go on where they were, and the text is given its room.
        VL_TRY_VERIFY(!editor->mStoredRoom->isRunning());
        if (inPlace) {
            field = longInPlace(editor);
            ASSERT_TRUE(field);
            EXPECT_EQ(editor->TableLB->editRow(), 3);
            EXPECT_EQ(editor->TableLB->editColumn(), 0);
        }
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->selectionStart(), 2);
        typeIntoFocus(QStringLiteral("k"));
        // Keys into megabytes reach the stored text together, a moment later.
        VL_TRY_VERIFY(sameText(stored(editor, 1, 0), text.first(2) + u'k' + text.sliced(2)));
        editor->setModified(false);
        delete editor;

        ASSERT_NO_FATAL_FAILURE(expectReadBack(name, 1, 0, text));
    }
}

// The line editor over a short cell is open again after the save too, with
// its selection, and the keys typed go on into the cell.
TEST_F(EditorLongCell, AfterASaveInSlicesTheLineEditorOverACellIsOpenAgainWithItsSelection)
{
    TableEditorW *editor = editorInFront(shortLinesUpTo(9 << 20 >> 1), QStringLiteral("LineSaved.xml"), 1);
    ASSERT_TRUE(editor);
    doubleClick(editor, 2, 1);
    QLineEdit *line = editor->TableLB->ActiveCell();
    ASSERT_TRUE(line);
    typeIntoFocus(QStringLiteral("typed"));
    line->setSelection(4, -3); // "ype", the caret before it
    {
        // The first slice ends after its first step, however fast the
        // disk: the rest of the save runs from the event loop.
        SteppedClock clock(25000);
        ASSERT_TRUE(editor->WriteFile());
        ASSERT_TRUE(editor->Busy());
    }
    VL_TRY_VERIFY(!editor->Busy());
    line = editor->TableLB->ActiveCell();
    ASSERT_TRUE(line);
    EXPECT_EQ(editor->TableLB->editRow(), 2);
    EXPECT_EQ(editor->TableLB->editColumn(), 1);
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(line->selectedText(), "ype");
    EXPECT_EQ(line->cursorPosition(), 1);
    typeIntoFocus(QStringLiteral("i"));
    EXPECT_EQ(stored(editor, 0, 1), "tid");
    editor->setModified(false);
}

// A long cell typed over short keeps its block for the next long text, and
// the field beside the grid, now showing the short text, holds none of it:
// a long paste after is copied into that block, not into fresh memory, and
// the block is not held twice over by a text of a few characters. In place
// the block keeps the old text for the window's Undo, the one copy of it:
// the edit ended, Undo puts that very text back.
TEST_F(EditorLongCell, ALongCellTypedOverShortGivesItsBlockToTheNextLongPaste)
{
    const QString text = shortLinesUpTo(9 << 20); // 9 M characters: its block has room for it and the next copy's
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        TableEditorW *editor = nullptr;
        CellTextField *field = openOnCell(editor, text, QStringLiteral("ShortAgain.xml"), inPlace, 1);
        ASSERT_TRUE(field);
        // The cell's own block, and the field's copy made from it after.
        VL_TRY_VERIFY(!editor->mStoredRoom->isRunning() && !IdleWork::Running());
        const QChar *block = editor->myTable_Editing->thisTable.at(1, 0).stringIf()->constData();
        field->setSelection(0, int(text.size()));
        typeIntoFocus(QStringLiteral("k"));
        VL_TRY_VERIFY(stored(editor, 1, 0) == QStringLiteral("k"));
        const QString *cell = editor->myTable_Editing->thisTable.at(1, 0).stringIf();
        if (inPlace) {
            keyIntoFocus(Qt::Key_Return);
            ASSERT_EQ(editor->TableLB->ActiveEditor(), nullptr);
            ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
            EXPECT_TRUE(sameText(stored(editor, 1, 0), text));
            EXPECT_EQ(editor->myTable_Editing->thisTable.at(1, 0).stringIf()->constData(), block);
            ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
            EXPECT_EQ(stored(editor, 1, 0), QStringLiteral("k"));
            editor->setModified(false);
            delete editor;
            continue;
        }
        EXPECT_EQ(cell->constData(), block);
        EXPECT_TRUE(cell->isDetached()); // nothing else holds the block
        // Pasted long again after it: copied into that block once the copy
        // is done.
        ASSERT_NO_FATAL_FAILURE(pasteAndType(text, QString()));
        VL_TRY_VERIFY(sameText(stored(editor, 1, 0), u'k' + text) && !editor->mStoredRoom->isRunning());
        EXPECT_EQ(editor->myTable_Editing->thisTable.at(1, 0).stringIf()->constData(), block);
        editor->setModified(false);
        delete editor;
    }
}

// A long cell shown beside the grid is copied once at a time: the field
// waits while the cell's copy with room is made, then takes that copy in
// place of the text read from the file, which is let go of, and makes its
// own from it. Both made at once from the text read held three whole
// copies of the cell.
TEST_F(EditorLongCell, ALongCellShownBesideTheGridIsCopiedOnceAtATime)
{
    const QString text = shortLinesUpTo(9 << 20);
    TableEditorW *editor = editorInFront(text, QStringLiteral("OneCopyAtATime.xml"), 1);
    ASSERT_TRUE(editor);
    const QString loaded = *editor->myTable_Editing->thisTable.at(1, 0).stringIf(); // shared, as read
    auto *field = qobject_cast<CellCodeField *>(openLongCell(editor, false, 1));
    ASSERT_TRUE(field);
    const std::shared_ptr<GapBuffer> store = field->field()->TextStorage();
    ASSERT_TRUE(editor->mStoredRoom->isRunning());
    int ownCopies = 0;
    for (int turn = 0; turn < 100000 && editor->mStoredRoom->isRunning(); ++turn) {
        ownCopies += store->ownBlockBegun() ? 1 : 0;
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(editor->mStoredRoom->isRunning());
    EXPECT_EQ(ownCopies, 0) << "turns in which the field copied while the cell's copy was made";
    const QString *cell = editor->myTable_Editing->thisTable.at(1, 0).stringIf();
    ASSERT_TRUE(cell);
    EXPECT_NE(cell->constData(), loaded.constData());
    EXPECT_TRUE(loaded.isDetached()); // no one but this test holds the text read
    EXPECT_EQ(static_cast<const void *>(store->unitsRun(0, 1)), static_cast<const void *>(cell->constData()));
    // The field's own copy after: the cell's block is the cell's alone.
    VL_TRY_VERIFY(!IdleWork::Running());
    cell = editor->myTable_Editing->thisTable.at(1, 0).stringIf();
    EXPECT_TRUE(cell->isDetached());
    EXPECT_FALSE(store->ownBlockBegun());
    EXPECT_NE(static_cast<const void *>(store->unitsRun(0, 1)), static_cast<const void *>(cell->constData()));
    EXPECT_TRUE(sameText(field->text(), text));
    EXPECT_TRUE(sameText(stored(editor, 1, 0), text));
    // Typed into there, both change where they lie.
    const QChar *block = cell->constData();
    field->setSelection(int(text.size()), 0);
    typeIntoFocus(QStringLiteral("k"));
    VL_TRY_VERIFY(sameText(stored(editor, 1, 0), text + u'k'));
    EXPECT_EQ(editor->myTable_Editing->thisTable.at(1, 0).stringIf()->constData(), block);
    EXPECT_TRUE(sameText(field->text(), text + u'k'));
    editor->setModified(false);
    delete editor;
}

TEST_F(EditorLongCell, KeysTypedWhileALongCellIsGivenRoomToGrowAllReachTheStoredCell)
{
    const QString text = shortLinesUpTo(9 << 20 >> 1); // 4.5 M characters
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        TableEditorW *editor = nullptr;
        CellTextField *field = openOnCell(editor, text, QStringLiteral("Room.xml"), inPlace, 1);
        ASSERT_TRUE(field);
        ASSERT_TRUE(editor->mStoredRoom->isRunning());
        field->setSelection(int(text.size()), 0);
        QCoreApplication::processEvents(); // a slice or so
        typeIntoFocus(QStringLiteral("k"));
        // What the key set going (a field hidden, a layout) leaves the copy
        // to its idle turns: the key waits for it rather than finish it now.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(editor->mStoredRoom->isRunning());
        QString expected = text + u'k';
        // Keys into megabytes reach the stored text together, a moment later.
        VL_TRY_VERIFY(sameText(stored(editor, 1, 0), expected));
        EXPECT_FALSE(editor->mStoredRoom->isRunning());
        typeIntoFocus(QStringLiteral("ey"));
        expected += QStringLiteral("ey");
        VL_TRY_VERIFY(sameText(stored(editor, 1, 0), expected));
        EXPECT_TRUE(sameText(field->text(), expected));

        // Left alone until the copy is done, the first key changes the copy.
        delete editor;
        field = openOnCell(editor, text, QStringLiteral("Room.xml"), inPlace, 1);
        ASSERT_TRUE(field);
        VL_TRY_VERIFY(!editor->mStoredRoom->isRunning());
        const QChar *copy = editor->myTable_Editing->thisTable.at(1, 0).stringIf()->constData();
        field->setSelection(0, 0);
        typeIntoFocus(QStringLiteral("k"));
        VL_TRY_VERIFY(sameText(stored(editor, 1, 0), u'k' + text));
        EXPECT_TRUE(sameText(field->text(), u'k' + text));
        EXPECT_EQ(editor->myTable_Editing->thisTable.at(1, 0).stringIf()->constData(), copy); // edited where it lies
        editor->setModified(false);
        delete editor;
    }
}
