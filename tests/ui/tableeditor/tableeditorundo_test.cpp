// Undo and Redo in the table editor: the Edit menu shows them on exactly
// when their keys act, in each field a cell is edited in, and an edit made
// in place and ended is undone in the grid, a long cell's whole text too,
// and a save in slices loses no step of an edit in place.
#include "tableeditorlongcellfixture.h"

#include "core/prompts.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"

#include <QLineEdit>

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
    // The saved file's cell of the first row, read by a new editor.
    testing::AssertionResult savedCell(TableEditorW *editor, const QString &name, const QString &expected,
                                       int column = 0)
    {
        if (!editor->WriteFile() || !QTest::qWaitFor([editor] { return !editor->Busy(); }, vl::test::kWaitMs))
            return testing::AssertionFailure() << "not saved";
        TableEditorW *reopened = editorOnFile(tableFile(name));
        if (!reopened
            || !QTest::qWaitFor([reopened] { return !reopened->Busy() && reopened->myTable_Editing; },
                                vl::test::kWaitMs))
            return testing::AssertionFailure() << "not read again";
        const testing::AssertionResult same = sameText(stored(reopened, 0, column), expected);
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
        EXPECT_TRUE(savedCell(editor, QStringLiteral("Emptied.xml"), text));

        redoKey();
        EXPECT_EQ(stored(editor, 0, 0), QString());
        EXPECT_EQ(cell(editor, 2, 0), QString());
        EXPECT_TRUE(savedCell(editor, QStringLiteral("Emptied.xml"), QString()));
        delete editor;
    }
}

// A cut of all or most of a long cell in place, after a key typed into it
// or none, the edit ended: the grid's Undo gives back exactly the text the
// edit began with, and Redo exactly the text the cut left, each twice; the
// clipboard holds what was cut, and the file saved after the Undo the text.
TEST_F(EditorUndo, ACutOfAllOrMostOfALongCellInPlaceIsUndoneAndRedoneExactly)
{
    struct Case {
        const char *name;
        qsizetype typedAt; // where "k" is typed first; none when negative
        qsizetype cutFrom; // to cutTo, in the text with the key; all of it by Ctrl+A when cutTo is negative
        qsizetype cutTo;
    };
    const qsizetype end = longText.size();
    const std::vector<Case> cases{
        {"all, nothing typed", -1, 0, -1},
        {"all, a key typed at the end", end, 0, -1},
        {"all, a key typed at the start", 0, 0, -1},
        {"all but the first ten, a key typed in the middle", end / 2, 10, end + 1},
        {"all but the last ten, a key typed at the end", end, 0, end + 1 - 10},
        {"all but ten at each end, a key typed near the start", 20, 10, end + 1 - 10},
    };
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("CutInPlace%1.xml").arg(++file);
        TableEditorW *editor = editorInFront(longText, name);
        ASSERT_TRUE(editor);
        CellTextField *field = openLongCell(editor, true);
        ASSERT_TRUE(field);
        QString text = longText;
        if (c.typedAt >= 0) {
            field->setSelection(int(c.typedAt), 0);
            typeIntoFocus(QStringLiteral("k"));
            text.insert(c.typedAt, u'k');
        }
        if (c.cutTo < 0)
            keyIntoFocus(Qt::Key_A, Qt::ControlModifier);
        else
            field->setSelection(int(c.cutFrom), int(c.cutTo - c.cutFrom));
        const qsizetype cutTo = c.cutTo < 0 ? text.size() : c.cutTo;
        const QString left = QString(text).remove(c.cutFrom, cutTo - c.cutFrom);
        keyIntoFocus(Qt::Key_X, Qt::ControlModifier);
        VL_TRY_VERIFY(stored(editor, 0, 0) == left);
        EXPECT_TRUE(sameText(QGuiApplication::clipboard()->text(), text.mid(c.cutFrom, cutTo - c.cutFrom)));
        keyIntoFocus(Qt::Key_Return);
        ASSERT_EQ(editor->TableLB->ActiveEditor(), nullptr);
        EXPECT_EQ(stored(editor, 0, 0), left);

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
            EXPECT_TRUE(sameText(stored(editor, 0, 0), longText));
            EXPECT_EQ(undoRedoShown(editor), std::pair(false, true));
            ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
            EXPECT_EQ(stored(editor, 0, 0), left);
        }
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
        EXPECT_TRUE(savedCell(editor, name, longText));
        delete editor;
    }
}

// An edit in place of a long cell in several places, each reaching past
// what was typed there (Backspace and Delete over the cell's own text), a
// paste undone in the field between, its keys applied at once or gathered:
// ended by Return or Escape, the grid's Undo gives back exactly the text the
// edit began with and Redo exactly the text it left, and the file saved
// holds each. In a cell of millions of characters the keys at its start
// reach over more of its text than is copied at once.
TEST_F(EditorUndo, ALongCellEditedInPlaceInSeveralPlacesIsUndoneAndRedoneExactly)
{
    for (const QString &begun : {longText, shortLinesUpTo(9 << 20 >> 1)}) {
        for (const bool gathered : {false, true}) {
            for (const Qt::Key ending : {Qt::Key_Return, Qt::Key_Escape}) {
                SCOPED_TRACE(begun.size());
                SCOPED_TRACE(gathered ? "keys gathered" : "keys applied at once");
                SCOPED_TRACE(ending == Qt::Key_Return ? "Return" : "Escape");
                const QString name = QStringLiteral("Stretches.xml");
                TableEditorW *editor = editorInFront(begun, name);
                ASSERT_TRUE(editor);
                editor->GatheredEditChars = gathered ? 0 : qint64(1) << 30;
                CellTextField *field = openLongCell(editor, true);
                ASSERT_TRUE(field);
                QString expected = begun;
                // At the end: four typed, six taken back.
                field->setSelection(int(expected.size()), 0);
                typeIntoFocus(QStringLiteral("tail"));
                for (int i = 0; i < 6; ++i)
                    keyIntoFocus(Qt::Key_Backspace);
                expected.chop(2);
                // At the start: three deleted, four typed.
                field->setSelection(0, 0);
                for (int i = 0; i < 3; ++i)
                    keyIntoFocus(Qt::Key_Delete);
                typeIntoFocus(QStringLiteral("head"));
                expected.replace(0, 3, QStringLiteral("head"));
                // In the middle: a paste over ten, undone in the field, then
                // two typed and one deleted before them.
                field->setSelection(500000, 10);
                ASSERT_NO_FATAL_FAILURE(pasteAndType(QStringLiteral("<pasted>"), QString()));
                keyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
                field->setSelection(500000, 0);
                typeIntoFocus(QStringLiteral("mi"));
                field->setSelection(499999, 0);
                keyIntoFocus(Qt::Key_Backspace);
                expected.insert(500000, QStringLiteral("mi"));
                expected.remove(499998, 1);
                ASSERT_TRUE(sameText(field->text(), expected));
                keyIntoFocus(ending);
                ASSERT_EQ(editor->TableLB->ActiveEditor(), nullptr);
                EXPECT_TRUE(sameText(stored(editor, 0, 0), expected));
                EXPECT_TRUE(savedCell(editor, name, expected));

                // By the menu: the file read again has had the keys meanwhile.
                ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
                EXPECT_TRUE(sameText(stored(editor, 0, 0), begun));
                EXPECT_EQ(undoRedoShown(editor), std::pair(false, true));
                EXPECT_TRUE(savedCell(editor, name, begun));
                ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditRedo"), editor));
                EXPECT_TRUE(sameText(stored(editor, 0, 0), expected));
                EXPECT_TRUE(savedCell(editor, name, expected));
                ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
                EXPECT_TRUE(sameText(stored(editor, 0, 0), begun));
                delete editor;
            }
        }
    }
}

// A long cell changed beside the grid after an edit in place of it ended:
// the grid's Undo of that edit leaves the text as it is and says why,
// rather than put the old stretch into a text it no longer fits.
TEST_F(EditorUndo, AnEditInPlaceOfALongCellChangedBesideTheGridSinceIsNotUndoneOverIt)
{
    const QString name = QStringLiteral("ChangedSince.xml");
    TableEditorW *editor = editorInFront(longText, name);
    ASSERT_TRUE(editor);
    CellTextField *field = openLongCell(editor, true);
    ASSERT_TRUE(field);
    field->setSelection(0, 0);
    typeIntoFocus(QStringLiteral("in place "));
    keyIntoFocus(Qt::Key_Return);
    ASSERT_EQ(editor->TableLB->ActiveEditor(), nullptr);
    const QString inPlace = QStringLiteral("in place ") + longText;
    ASSERT_TRUE(sameText(stored(editor, 0, 0), inPlace));
    ASSERT_TRUE(editor->LongEF && editor->LongEF->isVisible());
    editor->LongEF->setFocus();
    editor->LongEF->setSelection(0, 2);
    typeIntoFocus(QStringLiteral("beside "));
    const QString beside = QStringLiteral("beside ") + inPlace.mid(2);
    ASSERT_TRUE(sameText(stored(editor, 0, 0), beside));
    editor->TableLB->setFocus();
    Prompts::ConsoleMessages().clear();
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
    VL_TRY_VERIFY(!Prompts::ConsoleMessages().isEmpty());
    EXPECT_EQ(Prompts::ConsoleMessages().size(), 1);
    EXPECT_TRUE(Prompts::ConsoleMessages().last().contains(QStringLiteral("can't be undone")));
    EXPECT_TRUE(sameText(stored(editor, 0, 0), beside));
    EXPECT_TRUE(savedCell(editor, name, beside));
    delete editor;
}

// A save in slices leaves an edit in place going on with its history: Undo
// is on after it and takes the keys typed before it back, step by step, in
// the cell and then in the file.
TEST_F(EditorUndo, AnEditInPlaceKeepsItsUndoStepsThroughASaveInSlices)
{
    struct Case {
        const char *name;
        QString text;   // the first cell's, which is long enough for a save in slices or made so
        int column;     // the cell edited in place: the first, or the short one beside it
        QString pasted; // at its end, before "kq" is typed there
    };
    const QString beyondSliced = QString((1 << 20) + 1000, u'p'); // over the characters saved at once
    const std::vector<Case> cases{
        {"a short cell made long by a paste", QStringLiteral("short"), 0, beyondSliced},
        {"a long cell typed into", longText, 0, QString()},
        {"a short cell beside a long one", longText, 1, QString()},
    };
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("SavedInPlace%1.xml").arg(++file);
        TableEditorW *editor = editorInFront(c.text, name);
        ASSERT_TRUE(editor);
        const QString before = stored(editor, 0, c.column);
        doubleClick(editor, 2, c.column);
        ASSERT_TRUE(editor->TableLB->ActiveEditor());
        keyIntoFocus(Qt::Key_End, Qt::ControlModifier);
        pasteAndType(c.pasted, QStringLiteral("kq"));
        ASSERT_TRUE(sameText(stored(editor, 0, c.column), before + c.pasted + QStringLiteral("kq")));

        {
            SteppedClock clock(150000); // each step of the save a slice of its own
            ASSERT_TRUE(editor->WriteFile());
            ASSERT_TRUE(editor->Busy());
            VL_TRY_VERIFY(!editor->Busy());
        }
        ASSERT_TRUE(editor->TableLB->ActiveEditor()); // still editing
        EXPECT_EQ(undoRedoShown(editor), std::pair(true, false));
        undoKey();
        EXPECT_TRUE(sameText(stored(editor, 0, c.column), before + c.pasted));
        if (!c.pasted.isEmpty())
            undoKey();
        EXPECT_TRUE(sameText(stored(editor, 0, c.column), before));
        EXPECT_EQ(undoRedoShown(editor), std::pair(false, true));
        EXPECT_TRUE(savedCell(editor, name, before, c.column));
        delete editor;
    }
}

// The keys gone to another window by the save's end: the edit ends there,
// and the grid's Undo takes it back whole.
TEST_F(EditorUndo, AnEditInPlaceLeftForAnotherWindowDuringASaveInSlicesIsUndoneInTheGrid)
{
    TableEditorW *editor = editorInFront(longText, QStringLiteral("SavedLeft.xml"));
    ASSERT_TRUE(editor);
    doubleClick(editor, 2, 0);
    ASSERT_TRUE(longInPlace(editor));
    keyIntoFocus(Qt::Key_End, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("kq"));
    QLineEdit *other = track(new QLineEdit()); // a window whose field takes the keys
    {
        SteppedClock clock(150000);
        ASSERT_TRUE(editor->WriteFile());
        ASSERT_TRUE(editor->Busy());
        other->show();
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
        ASSERT_EQ(QApplication::focusWidget(), other);
        VL_TRY_VERIFY(!editor->Busy());
    }
    EXPECT_FALSE(editor->TableLB->ActiveEditor());
    EXPECT_TRUE(sameText(stored(editor, 0, 0), longText + QStringLiteral("kq")));
    activate(editor);
    EXPECT_EQ(undoRedoShown(editor), std::pair(true, false));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor));
    EXPECT_TRUE(sameText(stored(editor, 0, 0), longText));
    EXPECT_TRUE(savedCell(editor, QStringLiteral("SavedLeft.xml"), longText));
    delete editor;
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


// A paste of megabytes at the end of a short cell, undone and redone again
// and again beside the grid and in place, with a key typed and undone
// between: the field and the cell give back exactly the text before or
// after it each time, and the saved file holds the last. Redone, the text
// the paste made is put back whole, one block the field and the cell share
// (copying it into each again held the window for a third of a second).
TEST_F(EditorUndo, ALongPasteIntoAShortCellUndoneAndRedoneGivesBackItsTextsSharedByFieldAndCell)
{
    const QString shortText = QStringLiteral("a short cell");
    QString pasted = QStringLiteral("<the paste>");
    while (pasted.size() < (3 << 19))
        pasted += QStringLiteral(" words pasted on one line");
    const QString whole = shortText + pasted;
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        TableEditorW *editor = editorInFront(shortText, QStringLiteral("PastedLong.xml"));
        ASSERT_TRUE(editor);
        ASSERT_NO_FATAL_FAILURE(caretAtCellEnd(editor, inPlace));
        QGuiApplication::clipboard()->setText(pasted);
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditPaste"), editor));
        CellTextField *field = inPlace ? longInPlace(editor) : editor->LongEF;
        ASSERT_TRUE(field && field->isVisible());
        const auto expect = [&](const QString &text, const char *step) {
            SCOPED_TRACE(step);
            EXPECT_TRUE(sameText(field->text(), text));
            EXPECT_TRUE(sameText(stored(editor, 0, 0), text));
        };
        expect(whole, "pasted");
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            undoKey();
            expect(shortText, "undone");
            redoKey();
            expect(whole, "redone");
            EXPECT_EQ(field->text().constData(), stored(editor, 0, 0).constData()) << "copied, not shared";
            typeIntoFocus(QStringLiteral("k"));
            expect(whole + u'k', "typed");
            undoKey();
            expect(whole, "key undone");
        }
        EXPECT_TRUE(savedCell(editor, QStringLiteral("PastedLong.xml"), whole));
        editor->setModified(false);
        delete editor;
    }
}

} // namespace
