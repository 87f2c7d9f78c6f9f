// The notes pane: adding, nesting and moving notes from the keys and buttons,
// list undo and text undo on one stack, the editor's text reaching its note,
// renaming, check boxes, dates, the clipboard and the menus.
#include "notes/widgets/notewindowsupport.h"

#include "model/variantlistclass.h"
#include "notes/notelistrecords.h"
#include "ui/controls/arrowcontrol.h"
#include "ui/controls/dwsearchfield.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_clipboard_module.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/modifierkeys.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>

using namespace notewindowtest;

namespace {

// Each test starts with one open window that has no notes yet. The helpers used throughout, such
// as add, select, undo and rows, come from the base fixture. rows() gives the visible rows from
// top to bottom, with a dot before a name that is nested one level down.
class NotesPane : public NoteWindowFixture
{
protected:
    void SetUp() override
    {
        NoteWindowFixture::SetUp();
        // The base set-up has to run first, because the window is made with what the base fixture
        // prepares.
        newWindow();
    }
    // Notes A, B, C, D at the top level.
    void fourNotes()
    {
        // A plain add puts the new note at the top of the list, so the names go in backwards to
        // read A, B, C, D. Tests rely on these row numbers: A is 0 and D is 3.
        for (const char *name : {"D", "C", "B", "A"})
            add(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(NotesPane, AddPlacesNotesAndEachAddUndoes)
{
    // Each add works from the note the one before it left selected. Child goes inside First,
    // Sibling lands after Child, and Up follows First, which is Sibling's parent.
    add("First");
    add("Child", true, false);   // Option: inside the selected note
    add("Sibling", false, true); // Shift: after the selected note
    add("Up", true, true);       // Option-Shift: after the selected note's parent
    EXPECT_EQ(rows(), (QStringList{"First", ".Child", ".Sibling", "Up"}));
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(pane().SelectedNote()->Name, QStringLiteral("Up"));
    EXPECT_EQ(pane().TopicST->text(), QStringLiteral("Topic: Up"));

    // Each add is undone with its rename, newest first.
    for (int i = 0; i < 8; ++i)
        undo();
    // Four adds at two steps each, the insertion and the rename, make the eight undos. Fewer would
    // leave a row behind.
    EXPECT_TRUE(rows().isEmpty());
    for (int i = 0; i < 8; ++i)
        redo();
    EXPECT_EQ(rows(), (QStringList{"First", ".Child", ".Sibling", "Up"}));
}

TEST_F(NotesPane, RenamingCommitsEachLetterAndUndoesAsOneStep)
{
    add("Old");
    pane().EditNoteNameCell(0);
    QLineEdit *cell = list().ActiveCell();
    ASSERT_TRUE(cell);
    // With the old name selected, the typed letters replace it. Otherwise they would be added to
    // "Old".
    cell->selectAll();
    QTest::keyClicks(cell, "New");
    // Checked while the cell is still open: the name has to reach the note and the topic label
    // without waiting for the edit to end.
    EXPECT_EQ(pane().SelectedNote()->Name, QStringLiteral("New"));
    EXPECT_EQ(pane().TopicST->text(), QStringLiteral("Topic: New"));
    pane().NoteEF->setFocus(); // ends the edit
    QApplication::processEvents();
    // Three letters were committed one by one, yet a single undo has to go from "New" straight to
    // "Old", not through "Ne" and "N".
    undo();
    EXPECT_EQ(rows(), (QStringList{"Old"}));
    redo();
    EXPECT_EQ(rows(), (QStringList{"New"}));
}

TEST_F(NotesPane, OptionArrowsMoveIndentAndUnindent)
{
    fourNotes();
    select(3); // D
    key(&list(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(rows(), (QStringList{"A", "B", "D", "C"}));
    // Indenting makes the note a child of the row above it, here B. Unindenting brings it back to
    // the top level right after that former parent, so the row order stays the same.
    key(&list(), Qt::Key_Right, Qt::AltModifier); // D under B
    EXPECT_EQ(rows(), (QStringList{"A", "B", ".D", "C"}));
    key(&list(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(rows(), (QStringList{"A", "B", "D", "C"}));
    key(&list(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(rows(), (QStringList{"A", "B", "C", "D"}));
    // D is already last, so the move is refused with a beep. The undo loop below relies on a
    // refused move leaving no step behind.
    const int before = beeps;
    key(&list(), Qt::Key_Down, Qt::AltModifier); // the last row
    EXPECT_EQ(beeps, before + 1);
    // Up, Right, Left and Down make four steps. Had the refused fifth key recorded one too, four
    // undos would stop after the first move, at A, B, D, C.
    for (int i = 0; i < 4; ++i)
        undo();
    EXPECT_EQ(rows(), (QStringList{"A", "B", "C", "D"}));
    // The selection follows the note through the moves and their undos, not the row number it
    // happened to have.
    EXPECT_EQ(pane().SelectedNote()->Name, QStringLiteral("D"));
}

TEST_F(NotesPane, ListKeys)
{
    fourNotes();
    select(1);
    key(&list(), Qt::Key_Space);
    EXPECT_TRUE(pane().SelectedNote()->Checked);
    // The check is held in two places, in the note and in the list's cell at row 1, column 0. Both
    // have to change with the one key.
    EXPECT_TRUE(list().CellCheck(1, 0));
    key(&list(), Qt::Key_Tab);
    EXPECT_TRUE(pane().NoteEF->hasFocus());
    // Tab left the focus in the editor, where Backspace would belong to the text. The list needs
    // it back before the delete key is tried.
    list().setFocus();
    key(&list(), Qt::Key_Backspace);
    EXPECT_EQ(rows(), (QStringList{"A", "C", "D"}));
    // After B is deleted the selection stays on row 1, which is now C, so another Backspace would
    // delete the next note.
    EXPECT_EQ(list().ListIndex(), 1);
    undo();
    EXPECT_EQ(rows(), (QStringList{"A", "B", "C", "D"}));
    // Row -1 clears the selection. Return then has no note to work on and answers with a beep.
    select(-1);
    const int before = beeps;
    key(&list(), Qt::Key_Return);
    EXPECT_EQ(beeps, before + 1);
}

TEST_F(NotesPane, TypedTextReachesItsNoteThroughRowClicksAndRebuilds)
{
    fourNotes();
    select(0);
    typeText("alpha text");
    clickRow(1); // the focus leaves the editor first
    EXPECT_EQ(pane().NoteOfRow(0)->PlainText(), QStringLiteral("alpha text"));
    EXPECT_FALSE(pane().NoteEF->hasFocus());
    // This text is still only in the editor when the list is rebuilt, so the rebuild has to store
    // it in B first and then select B again.
    typeText("beta");
    // Hiding the dates rebuilds the list: nothing typed is lost.
    pane().NotesUtilityB_Action(QStringLiteral("Show Note Date"));
    EXPECT_EQ(pane().NoteOfRow(1)->PlainText(), QStringLiteral("beta"));
    // Hiding the column sets its width to 0 and gives the name column the full width. The column
    // itself stays, so column numbers don't shift.
    EXPECT_EQ(list().ColumnWidths(), QStringLiteral("100%,0"));
    EXPECT_EQ(pane().SelectedNote()->Name, QStringLiteral("B"));
    EXPECT_FALSE(PreferenceKeys::ShowNoteDate.value());
}

TEST_F(NotesPane, SelectingByProgramKeepsTheTypedText)
{
    fourNotes();
    select(0);
    typeText("typed into A");
    // Since the focus does not move, a store that waits for the editor to lose it would come too
    // late. Changing the selection has to store the text itself.
    select(2); // no click, the editor keeps the focus
    EXPECT_EQ(pane().NoteOfRow(0)->PlainText(), QStringLiteral("typed into A"));
    // The text must go to the note that was selected while it was typed. C being empty shows it
    // did not follow the new selection.
    EXPECT_TRUE(pane().NoteOfRow(2)->PlainText().isEmpty());
}

TEST_F(NotesPane, TextUndoReselectsItsNote)
{
    fourNotes();
    select(2);
    typeText("words in C");
    select(0);
    ASSERT_EQ(pane().SelectedNote()->Name, QStringLiteral("A"));
    // Text steps and list steps share one stack, and the newest step is the typing in C. Undoing
    // it while A is selected has to bring C back first, or the change would be made to the wrong
    // note's text.
    undo();
    EXPECT_EQ(pane().SelectedNote()->Name, QStringLiteral("C"));
    // The check is only that the text changed, since how much typing one undo takes back is not
    // fixed here.
    EXPECT_NE(pane().NoteOfRow(2)->PlainText(), QStringLiteral("words in C"));
    EXPECT_TRUE(pane().NoteOfRow(0)->PlainText().isEmpty());
}

TEST_F(NotesPane, CopyPasteTwiceThenUndoTwiceRemovesBoth)
{
    fourNotes();
    select(0);
    VL_Clipboard_Module::CopyToClipboard(pane().COPY_Note());
    // Cleared so that the paste alone has to mark the document as changed.
    window->setModified(false);
    pane().PASTE_Note(nullptr);
    EXPECT_TRUE(window->Modified());
    pane().PASTE_Note(nullptr);
    EXPECT_EQ(rows(), (QStringList{"A", "A", "A", "B", "C", "D"}));
    // Each paste is a step of its own. Two undos remove the two pasted rows and leave the original
    // A, although the three notes bear the same name.
    undo();
    undo();
    EXPECT_EQ(rows(), (QStringList{"A", "B", "C", "D"}));

    // The program's clipboard can hold lists from other places too. This one contains a string and
    // no note, so pasting has to beep and leave the tree alone.
    auto other = std::make_shared<VariantListClass>();
    other->Append(Variant(QStringLiteral("a dice button")));
    VL_Clipboard_Module::CopyToClipboard(other);
    const int before = beeps;
    pane().PASTE_Note(nullptr);
    EXPECT_EQ(beeps, before + 1);
    EXPECT_EQ(rows(), (QStringList{"A", "B", "C", "D"}));
}

TEST_F(NotesPane, CellMenuActsOnTheClickedRow)
{
    fourNotes();
    select(1);
    QMenu menu;
    pane().NoteListLB_CellMenu(menu);
    QStringList items;
    for (QAction *a : menu.actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"New Note", "-", "Cut", "Copy", "Paste", "Delete", "-", "Print Note Item..."}));
    // The menu actions are chosen by their text and act on the selected row, so Cut takes B from
    // row 1.
    pane().NoteListLB_CellMenuAction(QStringLiteral("Cut"));
    EXPECT_EQ(rows(), (QStringList{"A", "C", "D"}));
    select(0);
    // The text is matched without regard to case: "paste" does what the item "Paste" does. From
    // this menu the note goes inside the selected row, so B comes back as a child of A.
    pane().NoteListLB_CellMenuAction(QStringLiteral("paste"));
    EXPECT_EQ(rows(), (QStringList{"A", ".B", "C", "D"}));
    undo(); // the paste
    undo(); // the cut
    EXPECT_EQ(rows(), (QStringList{"A", "B", "C", "D"}));
}

TEST_F(NotesPane, DateChangesKeepOrBeep)
{
    add("Dated");
    const NoteClassPtr note = pane().SelectedNote();
    // The quarter second matters. The date's text form stops at whole seconds, so reading the
    // unchanged text back would turn .25 into .0.
    note->theDate = Date(3786912000.25);
    window->setModified(false);

    // Answers are queued before the call that asks for them. Text equal to the one offered has to
    // leave the exact old value and the unchanged mark alone.
    prompts->textAnswers.push_back(typed(note->theDate->sqlDateTime())); // unchanged
    pane().ChangeDate(note);
    EXPECT_EQ(note->theDate->totalSeconds(), 3786912000.25);
    EXPECT_FALSE(window->Modified());

    // A very long answer that is no date: one beep, nothing written to the console, and the old
    // date stays. The count of 1 also shows that the unchanged answer above did not beep.
    prompts->textAnswers.push_back(typed(QString(10240, u'x')));
    pane().ChangeDate(note);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(TestConsole::All().isEmpty());
    EXPECT_EQ(note->theDate->totalSeconds(), 3786912000.25);

    prompts->textAnswers.push_back(typed(QStringLiteral("2030-01-02 03:04:05")));
    pane().ChangeDate(note);
    EXPECT_EQ(note->theDate->sqlDateTime(), QStringLiteral("2030-01-02 03:04:05"));
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(prompts->textPrompts.back().label, QStringLiteral("Please Enter the Date for this Item:"));
}

TEST_F(NotesPane, HighlightStopsAtANoteOutsideTheTree)
{
    fourNotes();
    select(1);
    EXPECT_FALSE(pane().HighlightNoteInList(nullptr));
    // The root holds the top-level notes but has no row of its own, so it can't be highlighted any
    // more than a note that was never added. A failed search keeps the current row.
    EXPECT_FALSE(pane().HighlightNoteInList(window->myNoteData));
    EXPECT_FALSE(pane().HighlightNoteInList(NoteClass::create()));
    EXPECT_EQ(list().ListIndex(), 1);
}

TEST_F(NotesPane, ExpandingAndCollapsingKeepTheDocumentUnchanged)
{
    add("Parent");
    add("Kid", true, false);
    window->setModified(false);
    list().SetExpanded(0, false);
    EXPECT_EQ(rows(), (QStringList{"Parent"}));
    // Whether a row is open is kept in its note, so the list and the tree have to agree. It still
    // doesn't count as a change to the document.
    EXPECT_FALSE(window->myNoteData->myChildren.at(0)->Expanded);
    list().SetExpanded(0, true);
    EXPECT_EQ(rows(), (QStringList{"Parent", ".Kid"}));
    EXPECT_FALSE(window->Modified());
}

TEST_F(NotesPane, ButtonsFollowTheSelection)
{
    fourNotes();
    select(-1);
    EXPECT_FALSE(pane().NotesDeleteB->isEnabled());
    EXPECT_FALSE(pane().NoteEF->isEnabled());
    // Clearing a selection leaves the label with the blank after its colon and no name.
    EXPECT_EQ(pane().TopicST->text(), QStringLiteral("Topic: "));
    select(0);
    EXPECT_TRUE(pane().NotesDeleteB->isEnabled());
    // The first row has no row above it to become a child of. Row 1 has one, but being at the top
    // level it has nothing to unindent from.
    EXPECT_FALSE(pane().NotesIndentB->isEnabled());
    select(1);
    EXPECT_TRUE(pane().NotesIndentB->isEnabled());
    EXPECT_FALSE(pane().NotesUnindentB->isEnabled());
}

TEST_F(NotesPane, CommandGStepsAtMostFourTimesASecondAndKeepsTypedText)
{
    fourNotes();
    select(0);
    typeText(QStringLiteral("cat"));
    select(2);
    typeText(QStringLiteral("a cat"));
    pane().SearchField->setText(QStringLiteral("cat"));
    // The search finds two places: "cat" at 0 in A and at 2 in "a cat" in C. It selects the first
    // one at once.
    pane().SearchField->NewSearch(QStringLiteral("cat"));
    ASSERT_EQ(pane().SelectedNote()->Name, QStringLiteral("A"));
    EXPECT_EQ(pane().NoteEF->textCursor().selectionStart(), 0);
    // The found word is selected, so typing now would replace it. Moving to the end first makes
    // the text "cat dog".
    pane().NoteEF->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane().NoteEF, QStringLiteral(" dog"));

    // The clock is set by hand, so the limit can be tested without waiting. The step at 5000
    // counts, the key at 5010 comes too soon and is ignored, and the one at 5030 acts again.
    ticks = 5000;
    pane().ContainerKeyDown(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pane().SelectedNote()->Name, QStringLiteral("C"));
    EXPECT_EQ(pane().NoteOfRow(0)->PlainText(), QStringLiteral("cat dog")); // kept through the step
    ticks += 10;
    pane().ContainerKeyDown(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(pane().SelectedNote()->Name, QStringLiteral("C"));
    // Still the first place in C: the early key changed neither the note nor the selected word.
    EXPECT_EQ(pane().NoteEF->textCursor().selectionStart(), 2);
    ticks += 20;
    const int before = beeps;
    pane().ContainerKeyDown(Qt::Key_G, Qt::ControlModifier); // past the last: beep
    EXPECT_EQ(beeps, before + 1);

    // Cancelled: Command-G does nothing.
    pane().SearchField->CancelVisible = false;
    // The time moves on as it did before the last key, so the silence has to come from the
    // cancelled search and not from the limit.
    ticks += 20;
    pane().ContainerKeyDown(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(beeps, before + 1);
}

TEST_F(NotesPane, SearchMenuAndBothSeparators)
{
    fourNotes();
    // "And" and "Or" count as operators whatever their case. Mixing them is refused with one beep
    // and one notice.
    pane().Search_GenerateTermsAndResults(QStringLiteral("cat And dog Or bird"));
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(TestConsole::Notices().size(), 1);
    EXPECT_EQ(TestConsole::Notices().at(0),
              QStringLiteral("Error\n\nYou may not use both \"AND\" and \"OR\" in the same search"));
    pane().SearchField->Searches = QStringList{QStringLiteral("older")};
    QMenu menu;
    pane().SearchField_Menu(menu);
    QStringList items;
    for (QAction *a : menu.actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
    // After the refused search there is nothing to step through, so both Find items are off.
    // Earlier searches follow below the line, and choosing one puts its text back into the field.
    EXPECT_EQ(items, (QStringList{"Find Again (off)", "Find From Beginning (off)", "-", "older"}));
    pane().SearchField_MenuAction(QStringLiteral("older"));
    EXPECT_EQ(pane().SearchField->Text(), QStringLiteral("older"));
}

TEST_F(NotesPane, DropOntoItsOwnSubtreeBeepsAndKeepsTheTree)
{
    add("Parent");
    add("Kid", true, false);
    add("Other");
    ASSERT_EQ(rows(), (QStringList{"Other", "Parent", ".Kid"}));
    select(1);
    // A refused drop must not leave an undo step, or the next undo would appear to do nothing.
    const int undos = window->UndoManager()->UndoCount();
    // Parent dropped as Kid's first child: rows counted after Parent left.
    pane().MoveNote(1, 2, 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(rows(), (QStringList{"Other", "Parent", ".Kid"}));
    EXPECT_EQ(window->UndoManager()->UndoCount(), undos);
    EXPECT_TRUE(TestConsole::Errors().isEmpty());
}

TEST_F(NotesPane, UndoingADeleteOrARenameMarksTheDocumentChanged)
{
    fourNotes();
    select(1);
    pane().DeleteNoteFromList();
    // The delete marked the document as changed. Clearing the mark shows whether the undo sets it
    // by itself, as the file may have been saved in between.
    window->setModified(false);
    undo();
    EXPECT_TRUE(window->Modified());
    // The record holds the name an undo will put in place. Adding it renames nothing, so A becomes
    // "Renamed" only when the undo runs.
    pane().AddListUndo(NoteListRecords::MakeChangeName(pane().NoteOfRow(0), QStringLiteral("Renamed")));
    window->setModified(false);
    undo();
    EXPECT_EQ(pane().NoteOfRow(0)->Name, QStringLiteral("Renamed"));
    EXPECT_TRUE(window->Modified());
}

TEST_F(NotesPane, TextTypedIntoANewNoteTakesTheDefaultSize)
{
    PreferenceKeys::DefaultNoteFontSize.set(13, false);
    add("Fresh");
    typeText("abc");
    // The click takes the focus out of the editor, which stores the text and its style in the
    // note. Without it the run below would not be there yet.
    clickRow(0);
    const NoteClassPtr note = pane().SelectedNote();
    // Three letters in one style have to make a single run. The size is then read twice, from the
    // stored note and from the editor.
    ASSERT_EQ(note->sNote->StyleRunCount(), 1);
    EXPECT_EQ(note->sNote->StyleRun(0)->Size(), 13);
    pane().NoteEF->selectAll();
    EXPECT_EQ(pane().NoteEF->selTextSize(), 13);
}

TEST_F(NotesPane, DateColumnShowsTheWholeDate)
{
    add("Dated");
    const QString date = list().Cell(0, 1);
    ASSERT_FALSE(date.isEmpty());
    // Measured in the list's own font, so the check holds for whatever font the system gives.
    const int needed = QFontMetrics(list().font()).horizontalAdvance(date);
    EXPECT_GE(list().columnWidth(1), needed + Notes_Container::kDateCellMargins);
    // The two columns together have to fill the visible width. One pixel is allowed for rounding.
    EXPECT_GE(list().columnWidth(0) + list().columnWidth(1), list().viewport()->width() - 1);
}

TEST_F(NotesPane, NameEditorOfANewNoteSpansTheNameColumn)
{
    add("Goblins");
    // The add button, as the user presses it: the new row's name editor opens.
    QTest::mouseClick(pane().NotesAddB, Qt::LeftButton);
    QLineEdit *cell = list().ActiveCell();
    ASSERT_TRUE(cell);
    QTest::keyClicks(cell, QStringLiteral("Troll lair"));
    // Lets the list finish its layout, so that the positions read below are the final ones.
    QApplication::processEvents();
    const QRect row = list().visualItemRect(list().topLevelItem(list().ListIndex()));
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(cell->geometry().top(), row.top());
    // All of the name column but the check box.
    EXPECT_GE(cell->width(), list().columnWidth(0) - 40) << cell->width() << " of " << list().columnWidth(0);
    EXPECT_GE(cell->width(), cell->fontMetrics().horizontalAdvance(QStringLiteral("Troll lair")));
    // The editor must also not run into the date column.
    EXPECT_LE(cell->geometry().right(), list().columnWidth(0));
    // Saving a picture does not create folders, so the folder has to exist first.
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(VL_SCREENS_DIR "/note_name_editor.png")));
}

TEST_F(NotesPane, RunsOfZeroAndAMillionPointsShowAndKeepTheirText)
{
    add("Zero");
    add("Million");
    // No note may be in the editor while the texts are replaced below, or its old content could be
    // stored over the new one.
    select(-1);
    for (int row : {0, 1}) {
        auto text = StyledText::create();
        StyleRun run(QStringLiteral("odd size"));
        // The size is chosen by name because newer notes come first: Million is row 0 and Zero row
        // 1.
        run.SetSize(pane().NoteOfRow(row)->Name == QStringLiteral("Zero") ? 0 : 1000000);
        text->AppendStyleRun(run);
        pane().NoteOfRow(row)->sNote = text;
    }
    // Going back to row 0 shows a note that has already been stored once by the editor, so a text
    // lost on the way would be noticed.
    for (int row : {0, 1, 0}) {
        SCOPED_TRACE(row);
        clickRow(row);
        EXPECT_EQ(pane().NoteEF->toPlainText(), QStringLiteral("odd size"));
        QApplication::processEvents(); // laid out and drawn
    }
    for (int row : {0, 1})
        EXPECT_EQ(pane().NoteOfRow(row)->PlainText(), QStringLiteral("odd size"));
}

TEST_F(NotesPane, AWordLongerThanAnyLineBreaksAnywhere)
{
    add("Blob");
    add("Prose");
    select(-1);
    // 20,007 characters, of which 20,000 form one word with no place to break.
    pane().NoteOfRow(0)->sNote->SetText(QStringLiteral("begins ") + QString(20000, u'x'));
    pane().NoteOfRow(1)->sNote->SetText(QStringLiteral("a few words"));
    select(0);
    // The wrap mode is chosen anew for each selected note, so the long word's mode must not stay
    // on for the ordinary text that follows.
    EXPECT_EQ(pane().NoteEF->wordWrapMode(), QTextOption::WrapAnywhere);
    select(1);
    EXPECT_EQ(pane().NoteEF->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(NotesPane, CtrlVWithNothingOnTheClipboardLeavesTheNoteAsItWas)
{
    add(QStringLiteral("Goblins"));
    typeText(QStringLiteral("hp 7"));
    // Nothing owns the clipboard: it reads as data of no format at all.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    // The key is sent once through the window and once straight to the editor, since the two take
    // different ways to the paste.
    QTest::keyClick(window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(pane().NoteEF, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane().NoteEF->toPlainText(), QStringLiteral("hp 7"));
    QGuiApplication::clipboard()->setText(QStringLiteral(", armed"));
    // The same key with text on the clipboard does paste, which shows that the earlier presses did
    // arrive and simply found nothing.
    QTest::keyClick(pane().NoteEF, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane().NoteEF->toPlainText(), QStringLiteral("hp 7, armed"));
}

TEST_F(NotesPane, SelectAllAndPasteAreReadWithTheModifiersTheyWereTypedWith)
{
    add(QStringLiteral("Goblins"));
    typeText(QStringLiteral("hp 7"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Dim x\nxyz"));
    // A busy program reads the keys after Control was let go.
    ModifierKeys::SetSource([] { return Qt::KeyboardModifiers(); });
    // Puts the normal source back however the test ends, since it is shared with the tests that
    // follow.
    const auto restore = qScopeGuard([] { ModifierKeys::SetSource({}); });
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    // The paste replaced "hp 7", so Control-A really had selected the text.
    EXPECT_EQ(pane().NoteEF->toPlainText(), QStringLiteral("Dim x\nxyz"));
    // And a letter typed while Control is held again for the next key.
    ModifierKeys::SetSource([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    // The reverse case: the event has no modifier though the live state reports Control. The key
    // has to type an "a" at the end and not select the text.
    QTest::keyClick(window->windowHandle(), Qt::Key_A);
    EXPECT_EQ(pane().NoteEF->toPlainText(), QStringLiteral("Dim x\nxyza"));
}

TEST_F(NotesPane, EditPasteInTheListIsOnOnlyWithACopiedNote)
{
    fourNotes();
    select(1);
    list().setFocus();
    // The focus change has to be complete, because the menu is judged by the control that has the
    // focus.
    QApplication::processEvents();
    ASSERT_EQ(MenuDispatch::FocusedControl(window), &list());
    QAction *paste = Menu1::instance()->Item(QStringLiteral("EditPaste"));
    ASSERT_TRUE(paste);
    // The item's state is brought up to date only by a refresh, so each check does one first.
    const auto pasteShown = [&] {
        MenuDispatch::Refresh(window);
        return paste->isEnabled();
    };
    auto button = std::make_shared<VariantListClass>();
    button->Append(Variant(QStringLiteral("a dice button")));
    // Plain text is on the system clipboard throughout. It would do for a text field, but it must
    // not turn Paste on for the list.
    QGuiApplication::clipboard()->setText(QStringLiteral("Goblins"));
    for (const VariantListPtr &held : {VariantListPtr(), button}) {
        VL_Clipboard_Module::CopyToClipboard(held);
        EXPECT_FALSE(pasteShown()) << "text or a list that holds no note";
    }
    VL_Clipboard_Module::CopyToClipboard(pane().COPY_Note());
    ASSERT_TRUE(pasteShown());
    MenuDispatch::Run(QStringLiteral("EditPaste"), window);
    // Pasted from the Edit menu, B goes to the top of the list and not inside the selected row, as
    // it does from the cell menu.
    EXPECT_EQ(rows(), (QStringList{"B", "A", "B", "C", "D"}));
    // Both clipboards outlive the window, so they are emptied for the tests that come after.
    VL_Clipboard_Module::CopyToClipboard(nullptr);
    QGuiApplication::clipboard()->clear();
}
