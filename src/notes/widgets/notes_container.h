#pragma once
// The pane that edits one note document: the outline list of the notes on
// the left, the selected note's styled text on the right, a tool row (add,
// delete, unindent, indent, the utility menu, search) and the format bar.
//
// Tree first: every change of the tree's shape changes the notes' links,
// then rebuilds the whole list from the root and selects the affected note.
// Each row's note is the cell tag of column 0. The editor's text is written
// back into the shown note before every rebuild of the list, so nothing typed
// is lost to one. Programmatic refills run inside the host window's updating
// counter, during which the editor neither writes back nor records undo.
#include "notes/noteclass.h"
#include "notes/noteedits.h"
#include "notes/notesearch.h"
#include "platform/dictionary.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/undoitemclass.h"

#include <QWidget>

class ArrowControl;
class CMUtilityButton;
class DWSearchField;
class ModifiedDotWindowClass;
class NoteEditField;
class QLabel;
class QMenu;
class StyledTextButtonsContainer;
class UtilityButton;
class VL_ListBox;

class Notes_Container : public QWidget, public MenuHandler
{
    Q_OBJECT
public:
    explicit Notes_Container(QWidget *parent = nullptr);

    // --- The document ---------------------------------------------------------
    NoteClassPtr MyNoteData() const { return mNoteData; }
    void setMyNoteData(const NoteClassPtr &root) { mNoteData = root; }
    bool Modified() const;
    void setModified(bool modified);
    bool UpdatingNoteData() const;
    void setUpdatingNoteData(bool updating);
    bool IsUndoing() const;

    // --- The list and the shown note -------------------------------------------
    void InitializeNoteList();
    void PutNotesDataToListbox(const NoteClassPtr &parent);
    bool HighlightNoteInList(const NoteClassPtr &note);
    void ChangeNote();
    void UpdateStyledTextFromNoteEF();
    void Show_Hide_Date();
    // The date column's width in pixels: a quarter of the list, or more when
    // a short date needs it.
    int DateColumnWidth() const;
    static constexpr int kDateCellMargins = 12;
    // The note of a row (cell tag of column 0), nil for none.
    NoteClassPtr NoteOfRow(int row) const;
    NoteClassPtr SelectedNote() const;
    NoteEdits::Rows VisibleRows() const;

    // --- Tree edits --------------------------------------------------------------
    void AddNoteToList(bool option, bool shift);
    void DeleteNoteFromList();
    DictionaryPtr DeleteNote(const NoteClassPtr &note);
    DictionaryPtr MoveNote(const NoteClassPtr &note, const NoteClassPtr &newParent, int position);
    void MoveNote(int sourceRow, int newPositionRow, int parentRow);
    void IndentNote();
    void UnintedNote();
    bool AllowIndentNote() const;
    bool AllowUnindentNote() const;
    void EditNoteNameCell(int row);
    // Hands a record to the window's undo stack as a list item.
    void AddListUndo(const DictionaryPtr &record);
    UndoItemPtr NoteListLB_Undo(const UndoItemPtr &item);

    // --- Clipboard, dates, check boxes -------------------------------------------
    VariantListPtr COPY_Note();
    VariantListPtr CUT_Note();
    void PASTE_Note(const NoteClassPtr &parent);
    void ChangeDate(const NoteClassPtr &note);
    void ChecktheBox(int row, int column, bool toggle);

    // --- Search --------------------------------------------------------------------
    void Search_GenerateTermsAndResults(const QString &text);
    void Search_ShowResults();
    const NoteSearch &Search() const { return mSearch; }
    qint64 LastFindTicks = 0;

    // --- Printing --------------------------------------------------------------------
    int CountItems(const NoteClassPtr &note) const;
    void PrintNote();
    void PrintNoteAll();

    // --- Key and menu handlers (public for the window and the tests) --------------
    bool NoteListLB_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool NoteListLB_CellKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool NoteEF_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool ContainerKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void NotesUtilityB_Menu(QMenu &base);
    void NotesUtilityB_Action(const QString &text);
    void NoteListLB_CellMenu(QMenu &menu);
    void NoteListLB_CellMenuAction(const QString &text);
    void NoteListLB_ListMenu(QMenu &menu);
    void NoteListLB_ListMenuAction(const QString &text);
    void SearchField_Menu(QMenu &base);
    void SearchField_MenuAction(const QString &text);

    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;

    QString PreviousNoteNameChange_Text;

    UtilityButton *NotesAddB = nullptr;
    UtilityButton *NotesDeleteB = nullptr;
    ArrowControl *NotesUnindentB = nullptr;
    ArrowControl *NotesIndentB = nullptr;
    CMUtilityButton *NotesUtilityB = nullptr;
    DWSearchField *SearchField = nullptr;
    VL_ListBox *NoteListLB = nullptr;
    QLabel *TopicST = nullptr;
    NoteEditField *NoteEF = nullptr;
    StyledTextButtonsContainer *StyledTextButtonsCT = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void connectList();
    void connectEditor();
    void connectTools();
    void Open();
    ModifiedDotWindowClass *host() const;
    // Puts a styled text into the editor, replacing everything.
    void putText(const StyledTextPtr &text);
    void setDateCell(int row, const NoteClassPtr &note);
    void moveByKey(const std::optional<NoteEdits::Place> &place, const QString &message);
    bool focusEditorFromList();
    bool pasteAllowed() const;
    void storeEditorText(const NoteClassPtr &note);

    NoteClassPtr mNoteData;
    // The note whose name is being edited in place.
    NoteClassPtr mEditingNote;
    // The note whose text the editor holds.
    NoteClassPtr mShownNote;
    NoteSearch mSearch;
    bool mLoggedUpdate = false;
};
