// The pane's controls wired to its handlers: the outline's keys, renaming,
// double-clicks, drops, check boxes and menus; the editor's keys and undo;
// the tool row; the File and Edit menu items it answers.
#include "notes/widgets/notes_container.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "notes/notelistrecords.h"
#include "notes/widgets/noteeditfield.h"
#include "platform/clock.h"
#include "ui/controls/arrowcontrol.h"
#include "ui/controls/dwsearchfield.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_clipboard_module.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/menubar.h"
#include "ui/shell/modifierkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

// Case is ignored, but every other character counts, the three dots in "Print Note Item..."
// included. The menu handlers know an item only by its caption, so a caption changed where a menu
// is built has to change in its handler too.
bool is(const QString &text, const char *caption) { return text.compare(QLatin1String(caption), Qt::CaseInsensitive) == 0; }

bool optionOf(Qt::KeyboardModifiers m) { return m.testFlag(Qt::AltModifier); }
bool shiftOf(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ShiftModifier); }
// Qt by default reports the Mac's Command key as ControlModifier; on other platforms this is the
// Ctrl key.
bool commandOf(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ControlModifier); }

// Return with modifiers adds a note, in the list, its name cell and the editor.
bool addByReturn(Notes_Container &pane, Qt::KeyboardModifiers m)
{
    // The three-key case has to come first: the test below would match it as well and pass true,
    // true.
    if (optionOf(m) && shiftOf(m) && commandOf(m)) {
        pane.AddNoteToList(false, false);
        return true;
    }
    // Option alone passes true, false; Shift alone false, true; both together true, true. Command
    // alone matches neither test, so the caller treats it as it treats a plain Return.
    if (optionOf(m) || shiftOf(m)) {
        pane.AddNoteToList(optionOf(m), shiftOf(m));
        return true;
    }
    return false;
}

} // namespace

// Handlers assigned to the list's members can give it an answer; the connected signals only
// notify. Rows become notes through NoteOfRow, which may find none, so the handlers that use the
// note directly test it first.
void Notes_Container::connectList()
{
    VL_ListBox *lb = NoteListLB;
    lb->ExpandRow = [this](int row) {
        if (const NoteClassPtr note = NoteOfRow(row)) {
            // The note's rows go in before its flag is set, so PutNotesDataToListbox runs while
            // Expanded still has its former value.
            PutNotesDataToListbox(note);
            note->Expanded = true;
        }
    };
    // Only the flag changes here; the handler takes no rows out itself.
    lb->CollapseRow = [this](int row) {
        if (const NoteClassPtr note = NoteOfRow(row))
            note->Expanded = false;
    };
    lb->CellGotFocus = [this](int row, int) {
        // The note and its old name are captured before any typing. CellTextChange overwrites Name
        // as the text changes, so by the time the cell loses focus the old name exists only in
        // PreviousNoteNameChange_Text, where the undo record finds it.
        mEditingNote = NoteOfRow(row);
        PreviousNoteNameChange_Text = mEditingNote ? mEditingNote->Name : QString();
    };
    lb->CellTextChange = [this](int row, int) {
        // The note remembered at focus wins over the row, so typing still reaches the note being
        // renamed if rows shift while its cell is open.
        const NoteClassPtr note = mEditingNote ? mEditingNote : NoteOfRow(row);
        if (!note) {
            Prompts::Beep();
            return;
        }
        // While a cell editor is open its text is the newest; the list's own cell is the fallback
        // when there is none.
        note->Name = NoteListLB->ActiveCell() ? NoteListLB->ActiveCell()->text() : NoteListLB->Cell(row, 0);
        {
            // The flag is up just for the label's update and down again before setModified, so the
            // rename itself is recorded with the flag down.
            setUpdatingNoteData(true);
            TopicST->setText(QStringLiteral("Topic: ") + note->Name);
            setUpdatingNoteData(false);
        }
        setModified(true);
    };
    lb->CellLostFocus = [this](int row, int) {
        // The local pointer keeps the note for the undo record after mEditingNote is cleared.
        // Clearing it matters: a leftover note would take the text of a later edit, because
        // CellTextChange prefers it to the row.
        const NoteClassPtr note = mEditingNote ? mEditingNote : NoteOfRow(row);
        mEditingNote.reset();
        AddListUndo(NoteListRecords::MakeChangeName(note, PreviousNoteNameChange_Text));
    };
    lb->CellKeyDown = [this](int, int, const QString &key) {
        Q_UNUSED(key);
        return false; // the editor's own keys are filtered in eventFilter
    };
    // The last argument tells the callers apart: false here, where the list reports the box, and
    // true from the Space key.
    lb->CellAction = [this](int row, int column) { ChecktheBox(row, column, false); };
    // The list passes the destination but not the source, so the dragged row is taken to be the
    // selected one. With no selection nothing moves and the list is told so.
    lb->DragReorderRows = [this](int newPosition, int parentRow) {
        if (NoteListLB->ListIndex() < 0)
            return false;
        MoveNote(NoteListLB->ListIndex(), newPosition, parentRow);
        return true;
    };
    lb->Undo = [this](const UndoItemPtr &item) { return NoteListLB_Undo(item); };
    connect(lb, &VL_ListBox::Change, this, [this] { ChangeNote(); });
    connect(lb, &VL_ListBox::DoubleClick, this, [this](int row, int column) {
        const NoteClassPtr note = NoteOfRow(row);
        if (!note) // a stale row from before a rebuild
            return;
        // Column 0 opens the name for editing and column 1 changes the date; a double-click in
        // another column does nothing.
        if (column == 0) {
            EditNoteNameCell(row);
        } else if (column == 1) {
            ChangeDate(note);
            // The cell is written after ChangeDate returns, so it shows whatever date the note
            // then has.
            setDateCell(row, note);
        }
    });
    connect(lb, &VL_ListBox::vl_CellContextualMenuClick, this, [this](QMenu *menu, int, int) { NoteListLB_CellMenu(*menu); });
    connect(lb, &VL_ListBox::vl_CellContextualMenuAction, this,
            [this](const QString &item, int, int) { NoteListLB_CellMenuAction(item); });
    connect(lb, &VL_ListBox::vl_ContextualMenuClick, this, [this](QMenu *menu, int, int) { NoteListLB_ListMenu(*menu); });
    connect(lb, &VL_ListBox::vl_ContextualMenuAction, this,
            [this](const QString &item, int, int) { NoteListLB_ListMenuAction(item); });
    connect(lb, &VL_ListBox::vl_Copy, this, [this] { VL_Clipboard_Module::CopyToClipboard(COPY_Note()); });
    connect(lb, &VL_ListBox::vl_Cut, this, [this] { VL_Clipboard_Module::CopyToClipboard(CUT_Note()); });
    // What the list offers to paste is ignored; PASTE_Note is called without a target note, while
    // the cell menu passes the selected one.
    connect(lb, &VL_ListBox::vl_Paste, this, [this](const VariantListPtr &) { PASTE_Note(nullptr); });
    connect(lb, &VL_ListBox::vl_RowDeleted, this, [this](int, int) { DeleteNoteFromList(); });
}

void Notes_Container::connectEditor()
{
    // Three moments bring the field's text into the note: leaving the field, a change of its
    // styled text and the end of an undo. Saving, searching and printing call the same method
    // again before they read the tree.
    connect(NoteEF, &SelectAllEditField::LostFocus, this, [this] { UpdateStyledTextFromNoteEF(); });
    connect(NoteEF, &SelectAllEditField::StyledTextChanged, this, [this] { UpdateStyledTextFromNoteEF(); });
    connect(NoteEF, &SelectAllEditField::Undo_UndoEnd, this, [this] { UpdateStyledTextFromNoteEF(); });
    NoteEF->KeyDown = [this](QKeyEvent *event) { return NoteEF_KeyDown(event->key(), event->modifiers()); };
    // The note selected when an undo item is made becomes its context, and comes back as the
    // argument of Undo_UndoStart. With no note selected the context is an empty Variant.
    NoteEF->Undo_AddUndoItem = [this]() -> Variant {
        const NoteClassPtr note = SelectedNote();
        return note ? Variant(note) : Variant();
    };
    // One field serves all the notes, so an undo made in another note must first bring that note
    // back by highlighting it. Otherwise the old text would land in whichever note is selected
    // now. Both failures report an error and answer true; false is answered once the right note is
    // selected.
    NoteEF->Undo_UndoStart = [this](const Variant &context) {
        const NoteClassPtr note = context.as<NoteClass>();
        if (!note) {
            GlobalModule::xERROR(
                QStringLiteral("Notes_Container.NoteEF.Undo_UndoStart:  There wasn't a note in the undo to reference!"));
            return true;
        }
        if (SelectedNote() == note)
            return false;
        if (!HighlightNoteInList(note)) {
            GlobalModule::xERROR(
                QStringLiteral("Notes_Container.NoteEF.Undo_UndoStart: Couldn't find the note in the list for the undo!"));
            return true;
        }
        return false;
    };
}

void Notes_Container::connectTools()
{
    // The button's signal carries no modifiers, so the keys are read as the click is handled. They
    // go in the same order as in addByReturn, Option first and then Shift, but Command plays no
    // part here.
    connect(NotesAddB, &UtilityButton::Action, this,
            [this] { AddNoteToList(ModifierKeys::OptionDown(), ModifierKeys::ShiftDown()); });
    connect(NotesDeleteB, &UtilityButton::Action, this, [this] { DeleteNoteFromList(); });
    connect(NotesUnindentB, &ArrowControl::Action, this, [this] { UnintedNote(); });
    connect(NotesIndentB, &ArrowControl::Action, this, [this] { IndentNote(); });
    // The menu is filled each time it opens, so its check mark and enabled items match the pane at
    // that moment. The choice comes back separately, as the item's caption.
    NotesUtilityB->vl_ContextualMenuClick = [this](QMenu &base) {
        NotesUtilityB_Menu(base);
        return true;
    };
    connect(NotesUtilityB, &CMUtilityButton::vl_ContextualMenuAction, this,
            [this](const QString &item) { NotesUtilityB_Action(item); });
    SearchField->BeginSearch = [this](const QString &text) {
        Search_GenerateTermsAndResults(text);
        return false;
    };
    SearchField->vl_MakeMenu = [this](QMenu &base) {
        SearchField_Menu(base);
        return true;
    };
    // A menu closed without a choice gives a null action, which is dropped.
    connect(SearchField, &DWSearchField::vl_HandleMenu, this, [this](QAction *chosen) {
        if (chosen)
            SearchField_MenuAction(chosen->text());
    });
    connect(SearchField, &DWSearchField::SearchCancelled, this, [this] { mSearch.Cancel(); });
}

// --- Keys -----------------------------------------------------------------------

bool Notes_Container::eventFilter(QObject *watched, QEvent *event)
{
    // List keys are handled here only while no cell is being edited; an open cell's keys go to the
    // second branch. Returning true stops the event, so the list or cell doesn't see it; otherwise
    // it goes on as usual.
    if (watched == NoteListLB && event->type() == QEvent::KeyPress && !NoteListLB->ActiveCell()) {
        auto *key = static_cast<QKeyEvent *>(event);
        // With row 3 selected, Delete is left to the list and comes back through vl_RowDeleted,
        // which calls DeleteNoteFromList. Handling it here too would run the deletion twice. With
        // ListIndex() at -1 the key does go to NoteListLB_KeyDown.
        const bool deleteKey = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        // With a row selected the list turns these into its delete event.
        if (!(deleteKey && NoteListLB->ListIndex() >= 0) && NoteListLB_KeyDown(key->key(), key->modifiers()))
            return true;
    }
    // ActiveCell() is asked again for each event because the editor comes and goes; when it is
    // null the comparison fails.
    if (watched == NoteListLB->ActiveCell() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (NoteListLB_CellKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Notes_Container::keyPressEvent(QKeyEvent *event)
{
    // The answer isn't needed: the event goes to QWidget in either case, which by default lets it
    // travel on to the parent widget.
    ContainerKeyDown(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

// Shared by the list and its name cell for Tab. False means the focus was not moved, so Tab keeps
// its ordinary effect; that happens without a tree, without a selected note or when the note has
// no name yet.
bool Notes_Container::focusEditorFromList()
{
    const NoteClassPtr note = mNoteData ? SelectedNote() : nullptr;
    if (!note || note->Name.isEmpty())
        return false;
    NoteEF->setFocus(Qt::TabFocusReason);
    return true;
}

// True tells eventFilter that the key is used up. Arrows without Option answer false, so the list
// can still move its selection with them.
bool Notes_Container::NoteListLB_KeyDown(int key, Qt::KeyboardModifiers m)
{
    const int row = NoteListLB->ListIndex();
    const bool option = optionOf(m);
    switch (key) {
    case Qt::Key_Left:
        if (!option)
            return false;
        // A refused indent or unindent beeps and still lets the key through to the list, whereas
        // the refused moves up and down below beep and keep it.
        if (AllowUnindentNote()) {
            UnintedNote();
            return true;
        }
        Prompts::Beep();
        return false;
    case Qt::Key_Right:
        if (!option)
            return false;
        if (AllowIndentNote()) {
            IndentNote();
            return true;
        }
        Prompts::Beep();
        return false;
    case Qt::Key_Up:
        if (!option)
            return false;
        // Row 0 has nothing above it and -1 means no selection, so both beep. The target is worked
        // out by NoteEdits from the visible rows.
        if (row >= 1)
            moveByKey(NoteEdits::MoveUpTarget(VisibleRows(), row),
                      QStringLiteral("Notes_Container.NoteListLB.KeyDown: Move Note Up: u was NIL!"));
        else
            Prompts::Beep();
        return true;
    case Qt::Key_Down:
        if (!option)
            return false;
        // The last row that can move down is ListCount() - 2: of 5 rows, row 3 can move and row 4
        // beeps. In an empty list the limit is -2, so no row passes.
        if (row >= 0 && row <= NoteListLB->ListCount() - 2)
            moveByKey(NoteEdits::MoveDownTarget(VisibleRows(), row),
                      QStringLiteral("Notes_Container.NoteListLB.KeyDown: Move Note Down: u was NIL!"));
        else
            Prompts::Beep();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        DeleteNoteFromList();
        return true;
    case Qt::Key_Return:
        // Return with Option or Shift adds a note before the row matters. Plain Return, or Return
        // with Command alone, opens the selected name, and beeps when no row is selected.
        if (addByReturn(*this, m))
            return true;
        if (row >= 0)
            EditNoteNameCell(row);
        else
            Prompts::Beep();
        return true;
    case Qt::Key_Tab:
        return !shiftOf(m) && focusEditorFromList();
    case Qt::Key_Space:
        // Without a row or a tree nothing is checked, yet the key is still used up.
        if (row >= 0 && mNoteData)
            ChecktheBox(row, 0, true);
        return true; // the list would toggle the box a second time
    default:
        return false;
    }
}

bool Notes_Container::NoteListLB_CellKeyDown(int key, Qt::KeyboardModifiers m)
{
    // A plain Return answers false and so reaches the cell editor itself.
    if (key == Qt::Key_Return)
        return addByReturn(*this, m);
    if (key == Qt::Key_Tab && !shiftOf(m))
        return focusEditorFromList();
    return false;
}

bool Notes_Container::NoteEF_KeyDown(int key, Qt::KeyboardModifiers m)
{
    // A plain Return answers false, leaving it to the field as ordinary typing.
    if (key == Qt::Key_Return)
        return addByReturn(*this, m);
    // Qt usually delivers Shift+Tab as Key_Backtab; the second test covers a Tab that arrives with
    // the Shift flag instead. The way back has the same condition as focusEditorFromList, a
    // selected note with a name.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shiftOf(m))) {
        const NoteClassPtr note = mNoteData ? SelectedNote() : nullptr;
        if (!note || note->Name.isEmpty())
            return false;
        NoteListLB->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool Notes_Container::ContainerKeyDown(int key, Qt::KeyboardModifiers m)
{
    if (!commandOf(m) || key != Qt::Key_G)
        return false;
    // Stepping needs a search that is still showing its cancel button and has found something;
    // MenuEnable and the search menu use the same pair of conditions.
    if (!SearchField->CancelVisible || !mSearch.Found())
        return false;
    const qint64 now = Clock::ticks();
    // Steps closer than 16 ticks are dropped: after one at tick 100, a press at 115 does nothing
    // and one at 116 steps. A dropped press leaves LastFindTicks alone, so a held key keeps
    // stepping at that pace instead of blocking itself.
    if (now - LastFindTicks <= 15)
        return false;
    LastFindTicks = now;
    Search_ShowResults();
    return false;
}

// --- Menus -------------------------------------------------------------------------

void Notes_Container::NoteListLB_ListMenu(QMenu &menu)
{
    menu.addAction(QStringLiteral("New Note"));
    menu.addSeparator();
    // Paste stays in the menu when it can't be used, but greyed out.
    menu.addAction(QStringLiteral("Paste"))->setEnabled(pasteAllowed());
}

void Notes_Container::NoteListLB_ListMenuAction(const QString &text)
{
    if (is(text, "New Note"))
        AddNoteToList(false, false);
    else if (is(text, "Paste"))
        PASTE_Note(nullptr);
}

void Notes_Container::NoteListLB_CellMenu(QMenu &menu)
{
    menu.addAction(QStringLiteral("New Note"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Cut"));
    menu.addAction(QStringLiteral("Copy"));
    menu.addAction(QStringLiteral("Paste"))->setEnabled(pasteAllowed());
    menu.addAction(QStringLiteral("Delete"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Print Note Item..."));
}

void Notes_Container::NoteListLB_CellMenuAction(const QString &text)
{
    // With a row selected, New Note passes true first, as Option+Return does; without one it is
    // the same plain add as in the list's own menu. Paste follows the same split, with the
    // selected note as target or none.
    const bool selected = NoteListLB->ListIndex() >= 0;
    if (is(text, "New Note"))
        AddNoteToList(selected, false);
    else if (is(text, "Cut"))
        VL_Clipboard_Module::CopyToClipboard(CUT_Note());
    else if (is(text, "Copy"))
        VL_Clipboard_Module::CopyToClipboard(COPY_Note());
    else if (is(text, "Paste"))
        PASTE_Note(mNoteData && selected ? SelectedNote() : nullptr);
    else if (is(text, "Delete"))
        DeleteNoteFromList();
    else if (is(text, "Print Note Item..."))
        PrintNote();
}

void Notes_Container::MenuEnable()
{
    Menu1 *bar = Menu1::instance();
    auto enable = [bar](const char *name, bool on) {
        // An item the menu bar doesn't have is skipped.
        if (QAction *item = bar->Item(QString::fromLatin1(name)))
            item->setEnabled(on);
    };
    enable("FilePrintAllItems", bool(mNoteData));
    enable("FilePrint", mNoteData && NoteListLB->ListIndex() >= 0);
    enable("FindFindNext", SearchField->CancelVisible && mSearch.Found());
    // Copy, Cut and Paste are set only while the list has the focus. Otherwise they keep the state
    // they already had, which NoteW::MenuEnable lets its base class set before it calls this.
    if (MenuDispatch::FocusedControl(window()) == NoteListLB) {
        enable("FileNewNoteItem", bool(mNoteData));
        // The list pastes only notes it copied; text is for the note's field.
        enable("EditPaste", mNoteData && pasteAllowed());
        enable("EditCopy", NoteListLB->ListIndex() >= 0);
        enable("EditCut", NoteListLB->ListIndex() >= 0);
    } else {
        enable("FileNewNoteItem", bool(mNoteData));
    }
}

// True means the item was answered here; on false NoteW::MenuAction passes it on to its base
// class.
bool Notes_Container::MenuAction(const QString &itemName)
{
    if (is(itemName, "FilePrint")) {
        PrintNote();
        return true;
    }
    if (is(itemName, "FilePrintAllItems")) {
        PrintNoteAll();
        return true;
    }
    if (is(itemName, "FindFindNext") && SearchField->CancelVisible && mSearch.Found()) {
        // The menu item takes the key's path rather than calling Search_ShowResults, so it shares
        // the tick limit: one press that arrives both as a key and as a menu shortcut steps once,
        // not twice.
        ContainerKeyDown(Qt::Key_G, Qt::ControlModifier);
        return true;
    }
    if (is(itemName, "FileNewNoteItem")) {
        AddNoteToList(false, false);
        return true;
    }
    return false;
}
