// The pane's tree edits, their undo, renaming in place, dragging, the
// clipboard, dates and check boxes.
#include "notes/widgets/notes_container.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "core/promptbackend.h"
#include "model/variantlistclass.h"
#include "model/variantsconvert.h"
#include "notes/notelistrecords.h"
#include "notes/widgets/noteeditfield.h"
#include "ui/controls/vl_clipboard_module.h"
#include "ui/controls/vl_listbox.h"
#include "ui/windows/controlref.h"

#include <QLabel>
#include <QLineEdit>

void Notes_Container::AddListUndo(const DictionaryPtr &record)
{
    // A nil record means that nothing was changed, so no undo item is made.
    if (!record)
        return;
    NoteListLB->AddUndoItem(
        std::make_shared<UndoItemClass>(ControlRef::variantOf(NoteListLB), QStringLiteral("Listbox Undo"), record));
}

void Notes_Container::AddNoteToList(bool option, bool shift)
{
    if (!mNoteData)
        return;
    // Stores the typed text while the list still shows the old tree and selection.
    UpdateStyledTextFromNoteEF();
    const auto place = NoteEdits::AddNote(mNoteData, SelectedNote(), option, shift);
    if (!place)
        return;
    // Rebuilds the list and selects the new note, so the ListIndex read next is the row whose name
    // is opened for editing.
    HighlightNoteInList(place->note);
    EditNoteNameCell(NoteListLB->ListIndex());
    setModified(true);
    AddListUndo(NoteListRecords::MakeUndelete(place->note, place->parent, place->position));
}

// Returns the undo record without putting it on the stack; that is left to the caller, as
// DeleteNoteFromList does. Nil means the note was not deleted, and the list and the modified flag
// stay as they were.
DictionaryPtr Notes_Container::DeleteNote(const NoteClassPtr &note)
{
    // Must come before the removal: the record holds the live note, which then includes the last
    // typing.
    UpdateStyledTextFromNoteEF();
    DictionaryPtr record = NoteEdits::DeleteNote(note);
    if (!record)
        return nullptr;
    InitializeNoteList();
    setModified(true);
    return record;
}

void Notes_Container::DeleteNoteFromList()
{
    // Remembered now because DeleteNote rebuilds the list and the old selection goes with it.
    const int row = NoteListLB->ListIndex();
    if (row < 0) {
        Prompts::Beep();
        return;
    }
    const DictionaryPtr record = DeleteNote(SelectedNote());
    if (!record) {
        Prompts::Beep();
        return;
    }
    AddListUndo(record);
    const int count = NoteListLB->ListCount();
    // The row that moved up takes the selection, or the one above when the end was deleted: with
    // rows 0 to 2, deleting row 2 leaves a count of 2, and 2 > 1 selects row 1.
    if (count > 0)
        NoteListLB->SetListIndex(row > count - 1 ? row - 1 : row);
}

// Like DeleteNote, leaves the undo stack to the caller and returns nil when nothing was moved.
DictionaryPtr Notes_Container::MoveNote(const NoteClassPtr &note, const NoteClassPtr &newParent, int position)
{
    UpdateStyledTextFromNoteEF();
    DictionaryPtr record = NoteEdits::MoveNote(note, newParent, position);
    if (!record)
        return nullptr;
    // Rebuilds the list by itself, so no separate InitializeNoteList is needed.
    HighlightNoteInList(note);
    setModified(true);
    return record;
}

void Notes_Container::moveByKey(const std::optional<NoteEdits::Place> &place, const QString &message)
{
    // A missing or refused target is an ordinary case and only beeps, before the tree is touched.
    // A nil record after this check is unexpected and is logged with the caller's message.
    if (!place || !NoteEdits::CanPlaceUnder(place->note, place->parent)) {
        Prompts::Beep();
        return;
    }
    const DictionaryPtr record = MoveNote(place->note, place->parent, place->position);
    if (record)
        AddListUndo(record);
    else
        GlobalModule::xERROR(message);
}

void Notes_Container::MoveNote(int sourceRow, int newPositionRow, int parentRow)
{
    // The row numbers are turned into notes while the list still shows the order they refer to;
    // MoveNote rebuilds it afterwards.
    const auto place = NoteEdits::RowMoveTarget(VisibleRows(), mNoteData, sourceRow, newPositionRow, parentRow);
    moveByKey(place, QStringLiteral("Notes_Container.MoveNote(Integer,Integer,Integer): u was NIL!"));
}

void Notes_Container::IndentNote()
{
    // Without a selection nothing happens, not even the beep that a selected note without a target
    // gets.
    if (NoteListLB->ListIndex() < 0)
        return;
    moveByKey(NoteEdits::IndentTarget(SelectedNote()), QStringLiteral("Notes_Container.IndentNote: u was NIL!"));
}

void Notes_Container::UnintedNote()
{
    if (NoteListLB->ListIndex() < 0)
        return;
    moveByKey(NoteEdits::UnindentTarget(SelectedNote()), QStringLiteral("Notes_Container.UnintedNote: u was NIL!"));
}

bool Notes_Container::AllowIndentNote() const { return NoteEdits::AllowIndentNote(SelectedNote()); }
bool Notes_Container::AllowUnindentNote() const { return NoteEdits::AllowUnindentNote(SelectedNote()); }

// Applies one record to the tree and hands back an item with the inverse record, through which the
// same edit can be taken the other way. Nil means there is nothing to take back.
UndoItemPtr Notes_Container::NoteListLB_Undo(const UndoItemPtr &item)
{
    if (!item)
        return nullptr;
    UpdateStyledTextFromNoteEF();
    const NoteEdits::Applied applied = NoteEdits::ApplyRecord(item->GetData());
    if (applied.changed) {
        // A record that names no note to select still changed the tree, so the rows are rebuilt
        // without choosing one.
        if (applied.select)
            HighlightNoteInList(applied.select);
        else
            InitializeNoteList();
        setModified(true);
    }
    if (!applied.inverse)
        return nullptr;
    return std::make_shared<UndoItemClass>(ControlRef::variantOf(NoteListLB), QStringLiteral("Listbox Undo"),
                                           applied.inverse);
}

// --- Renaming in place ----------------------------------------------------------

void Notes_Container::EditNoteNameCell(int row)
{
    if (row < 0 || row >= NoteListLB->ListCount())
        return;
    NoteListLB->EditCell(row, 0);
    if (QLineEdit *editor = NoteListLB->ActiveCell()) {
        // With the whole name selected, the first typed character replaces it.
        editor->selectAll();
        // The pane's eventFilter then sees the name editor's events first, as it does the list's.
        editor->installEventFilter(this);
    }
}

// --- Clipboard --------------------------------------------------------------------

VariantListPtr Notes_Container::COPY_Note()
{
    const NoteClassPtr note = mNoteData ? SelectedNote() : nullptr;
    if (!note)
        return nullptr;
    // Stored before duplicating, so that the copy includes what was just typed.
    UpdateStyledTextFromNoteEF();
    auto list = std::make_shared<VariantListClass>();
    list->Append(Variant(note->Duplicate()));
    return list;
}

VariantListPtr Notes_Container::CUT_Note()
{
    const NoteClassPtr note = mNoteData ? SelectedNote() : nullptr;
    if (!note)
        return nullptr;
    auto list = std::make_shared<VariantListClass>();
    // The live note goes in, not a duplicate, so the text that DeleteNote stores into it is in the
    // cut note as well. It has to be taken before the deletion, which changes the selection.
    list->Append(Variant(note));
    DeleteNoteFromList();
    return list;
}

bool Notes_Container::pasteAllowed() const { return bool(VL_Clipboard_Module::VL_DataAvailable().as<NoteClass>()); }

void Notes_Container::PASTE_Note(const NoteClassPtr &parent)
{
    if (!mNoteData)
        return;
    if (!pasteAllowed()) {
        Prompts::Beep();
        return;
    }
    const VariantListPtr held = VL_Clipboard_Module::PasteFromClipboard();
    UpdateStyledTextFromNoteEF();
    // An empty clipboard result is passed on as an empty list; when nothing was pasted, neither
    // the undo stack nor the modified flag changes.
    const auto pasted = NoteEdits::Paste(mNoteData, parent, held ? held->ListData : QList<Variant>());
    if (!pasted)
        return;
    AddListUndo(pasted->record);
    HighlightNoteInList(pasted->note);
    setModified(true);
}

// --- Dates and check boxes ---------------------------------------------------------

void Notes_Container::ChangeDate(const NoteClassPtr &note)
{
    if (!note)
        return;
    // Serves as the default text and, after the prompt, as the measure of whether anything was
    // edited. A note without a date starts with an empty field.
    const QString shown = note->theDate ? note->theDate->sqlDateTime() : QString();
    PromptBackend::TextPrompt prompt;
    prompt.defaultText = shown;
    prompt.label = QStringLiteral("Please Enter the Date for this Item:");
    prompt.width = 400;
    prompt.height = 110;
    const PromptBackend::TextAnswer answer = Prompts::backend().showTextPrompt(prompt);
    if (answer.ButtonPressed.compare(QLatin1String("Okay"), Qt::CaseInsensitive) != 0)
        return;
    // The unchanged text keeps the date to the fraction of a second.
    if (answer.theText == shown && note->theDate)
        return;
    const std::optional<Date> date = Variants::TextToDate(answer.theText);
    // Text that cannot be read as a date beeps and keeps the old one.
    if (!date) {
        Prompts::Beep();
        return;
    }
    note->theDate = *date;
    setModified(true);
}

void Notes_Container::ChecktheBox(int row, int column, bool toggle)
{
    if (!mNoteData || column != 0)
        return;
    const NoteClassPtr note = NoteOfRow(row);
    if (!note)
        return;
    // With toggle the note leads and the cell follows: an unchecked note becomes checked, then its
    // box. Without it the box has already changed and the note takes over its state.
    if (toggle) {
        note->Checked = !note->Checked;
        NoteListLB->SetCellCheck(row, 0, note->Checked);
    } else {
        note->Checked = NoteListLB->CellCheck(row, 0);
    }
    setModified(true);
}
