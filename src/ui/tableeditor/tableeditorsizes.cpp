// Making and reshaping the edited tables: importing a text file, the size
// prompt and its resize, adding a sub-table, and which cells Tab may enter.
#include "ui/tableeditor/tableeditorw.h"

#include "core/prompts.h"
#include "model/variantlistclass.h"
#include "platform/text.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "tables/tablelimits.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/slicedjob.h"
#include "ui/tableeditor/textimport.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/promptowner.h"

#include <QPushButton>

// Reads the file in slices through a SlicedJob and reports the end with TextImportEnded. A busy
// editor returns without that signal, so a caller cannot count on it then. Both callbacks share
// the reader, which keeps it alive as long as the job holds them.
void TableEditorW::ImportTextFile(const FolderItemPtr &file, bool firstSliceNow)
{
    if (Busy())
        return; // one import, read or save at a time
    std::shared_ptr<TextImport::Reader> reader =
        file && file->Exists() ? TextImport::Reader::Open(file) : nullptr;
    if (!reader) {
        emit TextImportEnded(false); // refused with its message
        return;
    }
    // Nothing of the editor answers while the text is read.
    SetGridEnabled(false);
    mImport = new SlicedJob(
        this, QStringLiteral("Importing"),
        [this, reader] {
            // Step returns true while there is more to read, which is what keeps the job going.
            const bool more = reader->Step();
            mImport->setProgress(reader->Done(), reader->Total());
            return more;
        },
        [this, reader](bool stopped) {
            // This callback belongs to the job, so the job is deleted later rather than under its
            // own running code. The pointer is cleared before the menus are refreshed, so they no
            // longer find an import running.
            mImport->deleteLater();
            mImport = nullptr;
            RefreshMenusIfFront(); // Save and Save As again
            // A stopped import drops what was read so far. Without a table the grid is enabled
            // again only if the editor had one before.
            const TablePtr table = stopped ? nullptr : reader->Table();
            if (table)
                showImportedTable(table);
            else
                SetGridEnabled(myTable_Editing != nullptr);
            // Sent last, when the editor's state is settled, because a listener may close the
            // editor in answer.
            emit TextImportEnded(table != nullptr);
        });
    RefreshMenusIfFront(); // nothing to save until the text is read
    if (firstSliceNow)
        mImport->start();
    else
        mImport->startLater();
}

void TableEditorW::showImportedTable(const std::shared_ptr<TableClass> &table)
{
    // The imported table replaces the whole set being edited, not just the current sub-table. The
    // name is stored before the refresh, which looks it up to select the menu entry.
    myTable_Editing = table;
    myMultiTable_Editing = MultiTableClass::New();
    myMultiTable_Editing->AddUpdateTable(QStringLiteral("Untitled"), table);
    myCurrentMultiTable = QStringLiteral("Untitled");
    RefreshWholeTable(false);
    // Comes after the refresh because it divides by the list's new column count: 4 columns give
    // 25% each.
    SetColumnWidthSlider(0);
    ClearActiveCell();
    SetGridEnabled(true);
    setModified(true);
}

// Takes one of three ways once the size is accepted: reshape the table being edited, add a new one
// to the set, or start with a single table outside any set. Both size checks come before anything
// is changed.
void TableEditorW::ResizeTable(int rows, int columns)
{
    if (rows < 1 || columns < 1) {
        Prompts::MsgBox_vl(QStringLiteral("Error!") + Text::EndOfLine() + Text::EndOfLine()
                           + QStringLiteral("You cannot have less than 1 row or column!"));
        return;
    }
    if (!TableLimits::fits(rows, columns)) {
        Prompts::MsgBox_vl(QStringLiteral("Error!") + Text::EndOfLine() + Text::EndOfLine()
                           + QStringLiteral("A table can't hold that many rows and columns."));
        return;
    }
    if (myTable_Editing) {
        // Asks when either side shrinks, even if the other grows: 5 by 5 to 6 by 4 loses a column.
        // Declining leaves the table untouched.
        if ((rows < RowCount() || columns < ColumnCountOfTable())
            && !Prompts::OKtoProceed(
                QStringLiteral("Warning!"),
                QStringLiteral("The Table will be smaller, and some data will be lost. Do you wish to proceed?")))
            return;
        myTable_Editing->Resize(rows, columns);
        RefreshWholeTable(true);
        // The active cell may lie outside the new shape, so it is dropped.
        ClearActiveCell();
        TableLB->scrollToTop();
        setModified(true);
        return;
    }
    auto table = TableClass::New();
    table->Create(rows, columns);
    // A set without a current table occurs after its last sub-table was deleted; the new table
    // then joins the set under a generated name.
    if (myMultiTable_Editing) {
        AddNewTableToMultiTable(table, nullptr);
    } else {
        myTable_Editing = table;
        RefreshWholeTable(false);
        SetColumnWidthSlider(0);
        ClearActiveCell();
        SetGridEnabled(true);
    }
    setModified(true);
}

// Only puts the question: the answer travels by the token, whose "NewTable" mark tells a new table
// from a resize. The fields start with the present size, or 5 by 5 without a table.
void TableEditorW::ShowResizePrompt(bool newTable)
{
    auto labels = std::make_shared<VariantListClass>();
    labels->Append(QStringLiteral("Number of Rows"));
    labels->Append(QStringLiteral("Number of Columns"));
    auto values = std::make_shared<VariantListClass>();
    values->Append(myTable_Editing ? QString::number(RowCount()) : QStringLiteral("5"));
    values->Append(myTable_Editing ? QString::number(ColumnCountOfTable()) : QStringLiteral("5"));
    auto token = std::make_shared<vl_DataNotifier>(RequesterOf(MenuB), Variant(),
                                                   newTable ? QStringLiteral("NewTable") : QString(), 0, 0);
    auto *prompter = new MultiPrompter(PromptOwner::Of(token));
    prompter->setAttribute(Qt::WA_DeleteOnClose);
    prompter->Show(labels, values, token, QStringLiteral("Enter the Size of the Table"));
    if (newTable)
        prompter->CancelB->hide(); // a new table cannot be declined
}

// Called with no table, it asks for a size and returns with nothing added; CurrentTablePB_Change
// uses it so. The message appears only with a token, so a plain request for a new table goes
// straight to the prompt.
void TableEditorW::AddNewTableToMultiTable(const std::shared_ptr<TableClass> &table, const DataNotifierPtr &token)
{
    if (!table || table->NumRows() < 1 || table->NumColumns() < 1 || table->NumColumns() > 64) {
        if (token)
            Prompts::MsgBox_vl(QStringLiteral("A table must have atleast one row and one column.  Also, the number of "
                                              "columns can't be greater than 64."));
        ShowResizePrompt(true);
        return;
    }
    // The new name becomes the current one before RefreshWholeTable fills the selector and looks
    // for it there.
    if (myMultiTable_Editing) {
        const QString name = myMultiTable_Editing->GetNextNewTableName();
        myMultiTable_Editing->AddUpdateTable(name, table);
        myCurrentMultiTable = name;
        // A new sub-table is a change of the file.
        setModified(true);
    }
    myTable_Editing = table;
    RefreshWholeTable(true);
    SetColumnWidthSlider(0);
    ClearActiveCell();
    SetGridEnabled(true);
}

// Row counts from the table's first data row, hence the + 2 for IsLongCell, which takes list rows.
// The range is tested before the cell is read. Booleans and objects are skipped, and long texts
// too unless the editor has a field that can edit them; empty values may be entered.
bool TableEditorW::AllowTabToCell(int row, int column) const
{
    if (!myTable_Editing || !myTable_Editing->thisTable.contains(row, column))
        return false;
    const Variant &value = myTable_Editing->thisTable.at(row, column);
    return value.type() != Variant::TypeBoolean && value.type() != Variant::TypeObject
           && (EditsLongCells() || !IsLongCell(row + 2, column));
}
