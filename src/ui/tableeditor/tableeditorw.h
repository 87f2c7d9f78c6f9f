#pragma once
// The editor of every table-shaped data file: a single table, a table file of
// named sub-tables, a generator, or the tables of a dice set. It works on
// objects read fresh from the file (or handed over by a caller), shows the
// current table in a grid whose row 0 holds the column types, row 1 the
// column names and the rows below the data, and writes the whole file back on
// Save, after which the cache of the file's kind reloads it.
//
// The grid is a view over the table (TableGridModel): every change goes into
// the table at once, and a change of shape ends with RefreshWholeTable.
// Grid rows are "list rows": table row = list row - 2.
#include "model/vl_datanotifier.h"
#include "platform/folderitem.h"
#include "platform/variant.h"
#include "ui/tableeditor/inplacenote.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QDateTime>
#include <QPointer>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CellTextField;
class CMUtilityButton;
class GeneralinfoClass;
class GatheredEdit;
class HeldKeys;
class HoverTimer;
class MultiTableClass;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class StoredRoom;
class QSlider;
class SelectAllEditField;
class SlicedJob;
class SmartSplitterWidget;
class TableClass;
class TableGridModel;
class UtilityButton;
namespace Prompts {
enum class YesNo;
}
class VL_ListBox;
class VL_ModelListBox;

class TableEditorW : public ModifiedDotWindowClass
{
    Q_OBJECT
public:
    explicit TableEditorW(QWidget *parent = nullptr);
    ~TableEditorW() override;

    // --- The ways the editor is opened (one runs after the controls exist) ---
    // An empty editor that asks for the size of a new table.
    void Constructor();
    // A table held in memory, untitled and modified.
    void Constructor(const std::shared_ptr<TableClass> &table);
    // A table or multi-table file; false (window closed) when it cannot be read.
    bool Constructor(const FolderItemPtr &file, const QString &tableName);
    // An empty editor, asking for the size (of a new table) when told.
    void Constructor(bool askSize, bool newTable);
    // A multi-table in memory: dice set, generator or new multi-table.
    void Constructor(const std::shared_ptr<MultiTableClass> &tables, const std::shared_ptr<GeneralinfoClass> &header,
                     const QString &title, const QString &tableName, const FolderItemPtr &file);

    // --- Files (tableeditorfiles.cpp) ---
    bool ReadFile(const QString &tableName);
    bool WriteFile();
    bool DoFileSave();
    void SetDefaultSaveLocation(const QString &location);
    void SetupGeneralinfo();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    // Coming to the front: reloads a file that changed elsewhere (asking first when modified).
    void Event_Activate();

    // --- Large files in slices (tableeditorfilejobs.cpp) ---
    // Files of at least this many bytes are read, and tables of at least
    // this many cells or characters of cell text written, in slices from the
    // event loop with the import's progress line and Stop; FileReadEnded and
    // FileSaveEnded tell the outcome. ReadFile and WriteFile then give True
    // for the work begun.
    qint64 SlicedFileBytes = qint64(2) << 20;
    qint64 SlicedTableCells = 50000;
    qint64 SlicedTableChars = qint64(1) << 20;
    // Keys typed into a cell of at least this many characters are gathered
    // and applied to its stored text together (gatherededit.h).
    qint64 GatheredEditChars = qint64(4) << 20;
    // The read or save in progress, or nil.
    SlicedJob *FileJob() const { return mFileJob; }
    // True while an import, a read or a save runs: the commands that would
    // touch the table are off or refused.
    bool Busy() const { return mImport || mFileJob; }
    // True, after a message, when a change that arrives now (the answer of
    // a prompt opened before) would touch the table while it is busy.
    bool RefusedWhileBusy();

    // --- Grid display (tableeditorgrid.cpp) ---
    void SetListBoxSize();
    void PutDataToListBox();
    void PutColumnNamesToListBox();
    void PutDataTypeColums();
    void ShowRowsColumnsCount();
    void InvalidateRow(int row);
    void InvalidateColumn(int column);
    void UpdateColumnWidths(double percent);
    void SetColumnWidthSlider(double percent);
    void RefreshColumnWidths();
    void RefreshWholeTable(bool refreshWidths);
    // The text a value shows in a cell and in the text field; empty for other kinds.
    static QString DisplayText(const Variant &value);
    // The type row's text of a column's first value.
    static QString TypeRowText(const Variant &value);
    bool TableLB_CellTextPaint(QPainter &g, int row, int column, const QRect &cell, QColor &textColor);
    bool TableLB_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);
    void ColumnWidthsSlider_ValueChanged();

    // --- Cell editing (tableeditorcells.cpp) ---
    bool TableLB_CellClick(int row, int column, int x, int y);
    void TableLB_DoubleClick(int row, int column);
    void TableLB_CellTextChange(int row, int column);
    void TableLB_CellLostFocus(int row, int column);
    bool TableLB_CellKeyDown(int row, int column, const QString &key);
    bool TableLB_KeyDown(const QString &key);
    // The whole text of the cell the user picked, for Copy: the grid shows
    // only the start of a long one. Empty for a check box or an object.
    QString TableLB_CopiedText() const;
    void TableLB_CellAction(int row, int column);
    bool TableLB_DragReorderRows(int newPosition, int parentRow);
    void TableLB_Change();
    void TableLB_DataAvailable(const DataNotifierPtr &token);
    // The column-type pop-up of the type row.
    void ShowColumnTypeMenu(int column);

    // --- Commands (tableeditorcommands.cpp) ---
    void TableLB_vl_ContextualMenuClick(QMenu *base);
    void TableLB_vl_ContextualMenuAction(const QString &item);
    void TableLB_vl_CellContextualMenuClick(QMenu *base, int row, int column);
    void TableLB_vl_CellContextualMenuAction(const QString &item, int row, int column);
    bool MenuB_vl_ContextualMenuClick(QMenu &base);
    void MenuB_vl_ContextualMenuAction(const QString &item);
    void MenuB_DataAvailable(const DataNotifierPtr &token);
    void AddB_Action();
    void DeleteB_Action();
    void AddNewRow(bool setModified);
    void AddNewColumn(bool setModified);
    void DeleteRow(int row);
    void DeleteColumn(int column);
    void OpenReorderPanel();
    void PutColumnReorderData();
    void ReorderColumns();
    void ReorderOkB_Action();
    void ReorderCancelB_Action();

    // --- Sizes, import and sub-tables (tableeditorsizes.cpp) ---
    // Reads the text file into a new sub-table, in slices from the event
    // loop when it is large; TextImportEnded tells the outcome.
    // With firstSliceNow false even a small text is read from the event
    // loop, after the turn that asked for it.
    void ImportTextFile(const FolderItemPtr &file, bool firstSliceNow = true);
    // The import in progress, or nil.
    SlicedJob *ImportJob() const { return mImport; }
    void ResizeTable(int rows, int columns);
    void ShowResizePrompt(bool newTable);
    void AddNewTableToMultiTable(const std::shared_ptr<TableClass> &table, const DataNotifierPtr &token);
    bool AllowTabToCell(int row, int column) const;

    // --- Text field and sub-table selector (tableeditortext.cpp) ---
    // A cell with more characters than LongCellChars in all, or than
    // LongCellLineChars on one of its lines, is too long for the toolkit's
    // fields beside the grid and in place, which lay a whole paragraph out
    // at once. It is edited in a field that lays out only what shows
    // (CellTextField, LongEF beside the grid and one over the cell in
    // place), and a text typed or pasted long goes on there at once, with
    // its caret, its selection and the keys that follow. Without such a
    // field the text field shows its start, read-only, with a note, and the
    // cell is not edited in place. Its whole text is kept, and saved.
    qsizetype LongCellChars = 32000;
    qsizetype LongCellLineChars = 5000;
    // Over a grid cell the toolkit's line editor lays all of a text out on
    // one line at each key (a few milliseconds a key at 10,000 characters):
    // a text of more characters than this is edited in place in the field
    // for long cells, when there is one, and one typed or pasted past it
    // goes on there.
    qsizetype InPlaceLineChars = 1000;
    // The text field beside the grid lays out a whole paragraph again at
    // each key, and its whole text takes a millisecond and more a key from
    // 10,000 characters: a text of more characters than this, or with a
    // line longer than the second, is shown there in the field for long
    // cells, when there is one.
    qsizetype BesideChars = 10000;
    qsizetype BesideLineChars = 1000;
    // Whether a cell holding text is long, as above.
    bool IsLongText(const QString &text) const;
    // Whether it is too long for the line editor in place, or for the text
    // field beside the grid.
    bool IsLongInPlace(const QString &text) const;
    bool IsLongBeside(const QString &text) const;
    // A field just loaded with the text of (row, column) of the table in
    // hand waits for the cell's copy with room under way and then shares
    // it, or shares the cell's text that has room already, so that the
    // field's own copy is made from the cell's and the text read from the
    // file is let go of: three whole copies of a long cell were held.
    void ShareCellCopy(CellTextField *field, int row, int column);
    // The copy with room of (row, column)'s long text begun, unless the
    // text has room already.
    void GiveCellRoom(int row, int column);
    // Whether the list cell's text is long.
    bool IsLongCell(int row, int column) const;
    // Whether text with its length characters at start replaced by
    // inserted is long.
    bool IsLongInsert(const QString &text, int start, int length, const QString &inserted) const;
    // Whether long cells are edited: a field for them can be made.
    static bool EditsLongCells();
    // Without a field for long cells: a cell that an edit (a paste) made
    // long leaves the in-place editor and the field for the long cell's
    // view, on the next turn. True when the stored value is such a text.
    bool ShowAsLongCellLater(const Variant &stored, int row, int column);
    // Opens the field for long cells over the list cell; null without one.
    CellTextField *EditLongInPlace(int row, int column);
    // Opens the cell's in-place editor: a line editor, or for a cell too
    // long to lay out in one the field for long cells (none without one).
    QWidget *EditInPlace(int row, int column);
    // The text of the open in-place editor, of either kind.
    QString InPlaceText() const;
    // A text about to be pasted or dropped into the in-place line editor,
    // or into the text field: True when it makes the text long and went
    // into the field for long cells instead.
    bool TableLB_CellInserting(int row, int column, const QString &text);
    bool TextEF_Inserting(const QString &text);
    void LongEF_TextChange();
    // A change a field for long cells names, beside the grid and in place:
    // made in the stored text itself, which is not copied whole per key.
    void LongEF_TextEdited(int start, int removed, const QString &inserted);
    bool TableLB_CellTextEdited(int row, int column, int start, int removed, const QString &inserted);
    // What a cell holding current stores for the text typed into it: nil
    // when the cell is of no kind that is typed.
    static Variant TypedValue(const Variant &current, const QString &text);
    void EnableTextEF(bool enable, int row, int column);
    bool TextEF_KeyDown(const QString &key);
    void TextEF_TextChange();
    void CurrentTablePB_Change();
    void SetCurrentTableMenu(const QString &name, bool bracket);
    bool curTableNameEF_KeyDown(const QString &key);
    void curTableNameEF_LostFocus();
    void SetCurTableName(const QString &name);

    // --- Hover preview and splitters (tableeditorhover.cpp) ---
    void TableLB_CellMouseMove(int row, int column, int x, int y);
    void StopHoveringWindow();
    void HoverTimer1_Action();
    void SmartSplitter1_Open();
    void SmartSplitter2_Open();
    void SmartSplitter1_Moved(int distance);
    void SmartSplitter2_Moved(int distance);

    // The value of the active cell's table cell (nil outside the table).
    Variant ActiveValue() const;
    // The table cell of a list cell, nil outside the table.
    Variant CellValue(int row, int column) const;
    // Whether the list cell names a cell of the table.
    bool InTable(int row, int column) const;

    // The window's state, read and set by the openers and the tests.
    FolderItemPtr myFile_Edit;
    std::shared_ptr<TableClass> myTable_Editing;
    int ActiveCellRow = -1;
    int ActiveCellColumn = -1;
    int SelectedRow = -1;
    int SelectedColumn = -1;
    std::shared_ptr<GeneralinfoClass> myGeneralinfo_Edit;
    std::shared_ptr<MultiTableClass> myMultiTable_Editing;
    QString myCurrentMultiTable;
    QString myDefaultSaveLocation;

    // Controls, in the order of creation (the tab order).
    QLabel *RowsST = nullptr;
    QLabel *ColumnsST = nullptr;
    VL_ModelListBox *TableLB = nullptr;
    UtilityButton *AddB = nullptr;
    UtilityButton *DeleteB = nullptr;
    CMUtilityButton *MenuB = nullptr;
    SmartSplitterWidget *SmartSplitter1 = nullptr;
    SelectAllEditField *TextEF = nullptr;
    // The field beside the grid for long cells, over TextEF while it shows
    // one; null when no such field can be made.
    CellTextField *LongEF = nullptr;
    // Gives the stored text of a long cell open in a field room to grow.
    StoredRoom *mStoredRoom = nullptr;
    // The field that waits for the cell's copy with room (ShareCellCopy).
    QPointer<CellTextField> mCopyFollower;
    GatheredEdit *mGathered = nullptr;
    VL_ListBox *ReorderColumnsLB = nullptr;
    SmartSplitterWidget *SmartSplitter2 = nullptr;
    QPushButton *ReorderOkB = nullptr;
    QPushButton *ReorderCancelB = nullptr;
    QSlider *ColumnWidthsSlider = nullptr;
    QLabel *nRowsST = nullptr;
    QLabel *nColumnsST = nullptr;
    QComboBox *CurrentTablePB = nullptr;
    SelectAllEditField *curTableNameEF = nullptr;
    HoverTimer *HoverTimer1 = nullptr;
    TableGridModel *GridModel = nullptr;

    QString windowClassName() const override { return QStringLiteral("TableEditorW"); }
    FolderItemPtr shownFile() const override { return myFile_Edit; }
    bool MenuAction(const QString &itemName) override;
    // True for the editor's own file, letter case included.
    bool IsEditingCacheFile(const FolderItemPtr &file) override;
    // Counts each write of the editor's file that another window tells of.
    void CacheChanged(const FolderItemPtr &file) override;
    // A save in progress holds a quit, which goes on once the save ends.
    bool HoldQuit() override;

signals:
    // An import ended: with a table shown, or refused or stopped.
    void TextImportEnded(bool imported);
    // A read or a save in slices ended: done, or failed or stopped.
    void FileReadEnded(bool read);
    void FileSaveEnded(bool saved);

protected:
    void Open() override;
    void Activate() override;
    void Deactivate() override;
    void Close() override;
    bool CancelClose() override;
    void EnableMenuItems() override;
    bool EnableUndo() override;
    bool EnableRedo() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the keys are in a field for long cells, beside the grid or in
    // place: that field keeps a history of its own, and its handler has set
    // Undo and Redo from it.
    bool LongCellFieldHasKeys() const;
    // Leaves the item as a field set it, or off while the table is busy;
    // False: the window's stack sets it.
    bool EnableOwnUndoItem(const QString &item);
    void CreateControls();
    void ConnectControls();
    void LayoutControls(int contentTop);
    void ShowNewTable(const std::shared_ptr<TableClass> &table);
    // The opened file's table shown, as the editor's opening ends.
    void ShowOpenedFile();
    // What a reading of the file gave, taken into the editor; false (after
    // the report) when it held no table.
    bool TakeFileElements(std::vector<std::pair<QString, Variant>> elements, const QString &tableName);
    // The title, the mark and the cache after a save; a large table's cache
    // (saved in slices) is read again in slices too.
    void FileWritten(bool inSlices = false);
    // The tables a save writes: the one edited, or each of the multi table's.
    std::vector<std::shared_ptr<TableClass>> TablesToWrite() const;
    qint64 CellsToWrite() const;
    // The characters of the cells' texts, counted until they reach limit.
    qint64 CellTextToWrite(qint64 limit) const;
    bool StartSlicedRead(const QString &tableName);
    bool StartSlicedSave(std::vector<std::pair<QString, Variant>> values);
    // Turns the window's controls, and Save and Save As, off while a file
    // job runs, and back.
    void HoldControls(bool held);
    void EndFileJob();
    void showImportedTable(const std::shared_ptr<TableClass> &table);
    void SetGridEnabled(bool enabled);
    void ClearActiveCell();
    // Shows text in LongEF over TextEF, with the selection, and the focus
    // there when asked; and hides it. Its undo reaches back to begun, the
    // text the edit of the cell began with.
    void ShowLongEF(const QString &begun, const QString &text, int start, int length, bool focus);
    void HideLongEF();
    // The field beside the grid follows a change made in place to the
    // active cell's short text by changing only what differs, as a key
    // does: loading the whole text again laid it all out per key. False,
    // with nothing done, where it shows something else or the change is
    // not one it can make so (a line break, a long text).
    bool FollowInTextEF(int row, int column);
    // The field beside the grid follows a change made in place to the
    // active cell's long text, up to kFollowedChars characters; beyond, it
    // waits, saying so, until the edit ends.
    void FollowInLongEF(int row, int column, int start, int removed, const QString &inserted);
    static constexpr qsizetype kFollowedChars = qsizetype(1) << 20;
    // Beyond that: the field beside the grid says so, and holds no copy.
    void WaitForEditInPlace();
    bool mLongEFWaitsForEdit = false;
    // Loads field with begun and changes it to text as one step to undo,
    // telling its owner nothing: a cell's edit that goes on in a field for
    // long cells is undone back to where it began.
    static void LoadFromBegun(CellTextField *field, const QString &begun, const QString &text);
    // The text the in-place line editor was opened with.
    static QString BegunText(const QLineEdit *line);
    // The text of the active cell TextEF was loaded with, while it is
    // still that cell's.
    QString TextEFBegun() const;
    QString mTextEFBegun;
    const void *mTextEFBegunTable = nullptr;
    int mTextEFBegunRow = -1;
    int mTextEFBegunColumn = -1;
    // An edit in place keeps its history while its editor is open; ended,
    // a change it made is one step of the window's Undo, which puts back
    // what the cell held before its first change: the value whole, or in a
    // long text the stretch the edit changed (inplacenote.h).
    void NoteInPlaceBegun(int row, int column);
    // Told before the text of the list cell edited in place changes:
    // removed units at start replaced by inserted units.
    void NoteInPlaceEdit(int row, int column, qsizetype start, qsizetype removed, qsizetype inserted);
    void EndInPlaceEdit(int row, int column);
    // Puts change into the list cell as the window's Undo and Redo do; the
    // change that puts back what it replaced, nothing outside the table or
    // for a stretch of a text changed since.
    std::optional<CellChange> PutCellChange(int row, int column, CellChange change);
    // Puts value into the list cell; the value it replaced, nil outside
    // the table.
    Variant PutCellValue(int row, int column, const Variant &value);
    // count units from from of the text of the list cell, as it reads with
    // the keys gathered for it.
    QString CellTextNow(int row, int column, qsizetype from, qsizetype count) const;
    InPlaceNote mInPlaceNote;
    // The fields that still read text, the stored text of a cell about to be
    // edited where it lies, make their own copies and let go of it.
    void LetFieldsGoOf(const QString &text);
    // The line editor gives way to the field for long cells: the edit goes on.
    bool mSwitchingInPlace = false;
    // Stores the text typed into the active cell, as its kind takes it;
    // False when its kind takes none.
    bool StoreTypedText(const QString &text);
    // Replaces removed units at start of the text the table's cell holds by
    // inserted, in place; False, with nothing changed, when the cell holds no
    // text or no such units.
    bool EditStoredText(int row, int column, int start, int removed, const QString &inserted);
    // The same, gathered with the keys before it in a cell of megabytes.
    bool EditStoredTextSoon(int row, int column, int start, int removed, const QString &inserted);
    QString EditorTitle(const QString &name) const;
    int RowCount() const;
    int ColumnCountOfTable() const;
    void Event_Resizing();

    QSize mLaidOutSize;
    SlicedJob *mImport = nullptr;
    SlicedJob *mFileJob = nullptr;
    // The controls a file job turned off, turned on again when it ends.
    std::vector<QPointer<QWidget>> mHeldControls;
    // The keys typed while a save or a read holds the controls, given to
    // the control with the keys once it has ended.
    HeldKeys *mHeldKeys = nullptr;
    // The control that had the keys when they were held: it has them again
    // after, so that typing after a save goes on where it was.
    QPointer<QWidget> mFocusBeforeHold;
    // An editor over a grid cell closes as the grid is held for a read: the
    // grid has the keys after. Held for a save, the editor stays open with
    // its history and has the keys again after, with the caret and the
    // selection it had.
    bool mFocusInGridBeforeHold = false;
    struct HeldEdit {
        int row = -1;
        int column = -1;
        int anchor = 0;
        int caret = 0;
    };
    std::optional<HeldEdit> mEditBeforeHold;
    // The open in-place editor's cell and selection, if it has the keys.
    std::optional<HeldEdit> InPlaceEditWithKeys() const;
    // The keys back to the edit, its editor opened again if it was closed.
    void ResumeInPlaceEdit(const HeldEdit &edit);
    // The questions of a close with changes: True when the window stays
    // (Cancel, a save that failed, or one in slices that closes it after).
    bool AskBeforeClosing();
    // The editor is being opened on its file (a read in slices finishes it).
    bool mOpening = false;
    // The file job is a save, which a quit waits for.
    bool mSaving = false;
    // A save in slices: the window closes once it is saved (asked on
    // closing, or closed while it saved), and Save As gives the file back
    // when it fails.
    bool mCloseWhenSaved = false;
    // A quit waits for the save (its answer, or begun before it) and goes
    // on once the save has ended.
    bool mQuitWhenSaved = false;
    // A question of the window's was left with Cancel or Escape: the window
    // comes to the front again as it closes, which is no return of the user's.
    bool mBackFromSaveQuestion = false;
    // The file as the editor last read or wrote it: another program may
    // write it meanwhile, which no cache reports, and the windows of this
    // one that write it tell of each write.
    struct FileState {
        QDateTime time;
        qint64 bytes = -1;
        quint64 writesToldOf = 0;
        bool operator==(const FileState &) const = default;
    };
    FileState mFileRead;
    quint64 mWritesToldOf = 0;
    FileState FileNow() const;
    void NoteFileStamp();
    bool FileChangedElsewhere() const;
    // The file as it stood when the user chose, at the question that names
    // it, to write the editor's table over it: held for one save or one
    // close, never past it.
    std::optional<FileState> mWriteOverAgreed;
    // Whether a save would write over another window's or program's write
    // that the user has not chosen, in this save or close, to write over.
    bool WriteOverUndecided() const;
    // Asks whether to take the file's table; No is held for this attempt.
    Prompts::YesNo AskAboutFileWrittenElsewhere();
    bool mSavingAs = false;
    FolderItemPtr mFileBeforeSaveAs;
    // Children of the file's root that the editor does not edit, written back.
    std::vector<std::pair<QString, Variant>> mOtherChildren;
};
