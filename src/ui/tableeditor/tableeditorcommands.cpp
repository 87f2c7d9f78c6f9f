// The commands that change the table's shape: the grid's background and cell
// menus, the utility menu, the add and delete buttons, the replies of the size
// prompt and the header editor, and the column-reorder panel.
#include "ui/tableeditor/tableeditorw.h"

#include "core/prompts.h"
#include "model/generalinfoclass.h"
#include "model/variantlistclass.h"
#include "platform/text.h"
#include "tables/tableclass.h"
#include "tables/tablelimits.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/splitter/smartsplitter.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/tableeditor/cellnumbers.h"
#include "ui/tableeditor/tablegridmodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

namespace {

// Changes the table's shape from the menus, buttons, prompt replies and reorder panel. The menu
// texts below double as command keys: one handler adds them to a menu and its partner compares the
// chosen text with the same constants. Most commands end in the same steps, which are to change
// myTable_Editing, rebuild the grid from it, set or clear the active cell, and mark the window
// modified. Grid rows run two ahead of table rows, so grid row 2 is table row 0, while columns
// have the same index in both. Reordering goes through a separate list whose items carry the old
// column indices.
const QString kAddRow = QStringLiteral("Add a New Row");
const QString kAddColumn = QStringLiteral("Add a New Column");
const QString kDeleteRow = QStringLiteral("Delete Row");
const QString kDeleteColumn = QStringLiteral("Delete Column");
const QString kReorder = QStringLiteral("Reorder Columns");
const QString kEditSize = QStringLiteral("Edit Table Size");
const QString kEditInfo = QStringLiteral("Edit General Info");
// PutColumnReorderData writes this as the list's header and ReorderOkB_Action compares the header
// with it before reordering, so both have to use the same constant.
const QString kReorderHeading = QStringLiteral("Reorder Columns");

void addItems(QMenu &menu, const QStringList &items)
{
    for (const QString &item : items) {
        if (item == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(item);
    }
}

// The pending events run once, as the old framework's DoEvents did.
void doEvents() { QCoreApplication::processEvents(); }

} // namespace

void TableEditorW::TableLB_vl_ContextualMenuClick(QMenu *base)
{
    if (TableLB->isEnabled() && myTable_Editing)
        addItems(*base, {kAddRow, kAddColumn});
}

void TableEditorW::TableLB_vl_ContextualMenuAction(const QString &item)
{
    // Every change of the table marks the window, from this menu as well.
    if (Text::Equals(item, kAddRow))
        AddNewRow(true);
    else if (Text::Equals(item, kAddColumn))
        AddNewColumn(true);
}

void TableEditorW::TableLB_vl_CellContextualMenuClick(QMenu *base, int row, int column)
{
    // Grid rows 0 and 1 are not table rows, so they get no cell menu.
    if (row < 2 || !myTable_Editing)
        return;
    // The clicked cell becomes the active one before the menu opens. The utility menu later reads
    // these fields to decide whether its delete commands are enabled.
    ActiveCellRow = row;
    ActiveCellColumn = column;
    TableLB->setListIndex(row);
    doEvents();
    addItems(*base, {kAddRow, kAddColumn, QStringLiteral("-"), kDeleteRow, kDeleteColumn});
}

// The deletions act on the row and column handed in with the click, not on the active cell.
// DeleteRow and DeleteColumn check the range and ask the user themselves.
void TableEditorW::TableLB_vl_CellContextualMenuAction(const QString &item, int row, int column)
{
    if (Text::Equals(item, kAddRow))
        AddNewRow(true);
    else if (Text::Equals(item, kAddColumn))
        AddNewColumn(true);
    else if (Text::Equals(item, kDeleteRow))
        DeleteRow(row);
    else if (Text::Equals(item, kDeleteColumn))
        DeleteColumn(column);
}

// Unlike the grid's menus, this one lists every command and greys out those that do not apply at
// the moment.
bool TableEditorW::MenuB_vl_ContextualMenuClick(QMenu &base)
{
    const auto add = [&base](const QString &text, bool enabled) { base.addAction(text)->setEnabled(enabled); };
    add(kEditSize, true);
    base.addSeparator();
    add(kAddRow, myTable_Editing != nullptr);
    add(kAddColumn, myTable_Editing != nullptr);
    base.addSeparator();
    add(kDeleteRow, ActiveCellRow >= 2);
    add(kDeleteColumn, ActiveCellColumn >= 0);
    base.addSeparator();
    // A proportion of 1 is what closing the reorder panel sets, and OpenReorderPanel sets 0.6, so
    // the command is off while the panel is open.
    add(kReorder, SmartSplitter2->splitter().proportion() >= 1 && myTable_Editing != nullptr);
    base.addSeparator();
    add(kEditInfo, true);
    return true;
}

void TableEditorW::MenuB_vl_ContextualMenuAction(const QString &item)
{
    if (Text::Equals(item, kEditSize)) {
        ShowResizePrompt(false);
    } else if (Text::Equals(item, kAddRow)) {
        AddNewRow(true);
    } else if (Text::Equals(item, kAddColumn)) {
        AddNewColumn(true);
    } else if (Text::Equals(item, kDeleteRow)) {
        if (TableLB->ListIndex() >= 2)
            DeleteRow(TableLB->ListIndex());
    } else if (Text::Equals(item, kDeleteColumn)) {
        if (ActiveCellColumn >= 0)
            DeleteColumn(ActiveCellColumn);
    } else if (Text::Equals(item, kReorder)) {
        OpenReorderPanel();
    } else if (Text::Equals(item, kEditInfo)) {
        if (!myGeneralinfo_Edit)
            SetupGeneralinfo();
        // The token carries kEditInfo as its message, and MenuB_DataAvailable takes a header
        // answer only when it finds that message again.
        auto token = std::make_shared<vl_DataNotifier>(RequesterOf(MenuB), Variant(), kEditInfo, 0, 0);
        myGeneralinfo_Edit->Edit(token, Title());
    }
}

// Two kinds of reply arrive here and are told apart by the type of their data: a Dictionary is the
// header editor's, a VariantListClass holds the row and column counts. A reply may come while a
// file is being read or saved, and is then refused with a message.
void TableEditorW::MenuB_DataAvailable(const DataNotifierPtr &token)
{
    if (!token || RefusedWhileBusy())
        return;
    if (const auto answer = token->myData.as<Dictionary>()) {
        if (!Text::Equals(token->myMessageCaller, kEditInfo) || !myGeneralinfo_Edit)
            return;
        // A dictionary without a GeneralInfo entry changes nothing and leaves the window unmarked.
        if (const auto info = answer->value(QStringLiteral("GeneralInfo")).as<Dictionary>()) {
            myGeneralinfo_Edit->FromDict(info);
            setModified(true);
        }
        return;
    }
    const auto sizes = token->myData.as<VariantListClass>();
    // Both entries are read by position below, so a shorter list has to be turned away first.
    if (!sizes || sizes->Count() < 2)
        return;
    const int rows = CellNumbers::IntegerVal(sizes->ListData.at(0).toString());
    const int columns = CellNumbers::IntegerVal(sizes->ListData.at(1).toString());
    const bool newTable = Text::Equals(token->myMessageCaller, QStringLiteral("NewTable"));
    if (!newTable) {
        ResizeTable(rows, columns);
    } else if (rows < 1 || columns < 1) {
        // A new table needs at least one row and one column, so an answer such as 0 by 5 brings
        // the prompt back.
        ShowResizePrompt(true);
    } else if (!TableLimits::fits(rows, columns)) {
        AddNewTableToMultiTable(nullptr, token); // refused with its message, and asked again
    } else {
        auto table = TableClass::New();
        table->Resize(rows, columns);
        AddNewTableToMultiTable(table, token);
    }
}

void TableEditorW::AddB_Action()
{
    if (!myTable_Editing)
        return;
    // A table without columns gets one here, so that the new row has a cell: 5 rows by 0 columns
    // becomes 6 by 1. AddNewRow leaves the column count as it is.
    myTable_Editing->Resize(RowCount() + 1, std::max(1, ColumnCountOfTable()));
    RefreshWholeTable(false);
    // Read after the refresh, when the grid already has the added row. If the table grew from five
    // rows to six, the new table row 5 is grid row 7.
    ActiveCellRow = TableLB->ListCount() - 1;
    ActiveCellColumn = 0;
    TableLB->setListIndex(ActiveCellRow);
    setModified(true);
}

void TableEditorW::AddNewRow(bool setModifiedMark)
{
    if (!myTable_Editing)
        return;
    myTable_Editing->Resize(RowCount() + 1, ColumnCountOfTable());
    RefreshWholeTable(false);
    ActiveCellRow = TableLB->ListCount() - 1;
    ActiveCellColumn = 0;
    TableLB->setListIndex(ActiveCellRow);
    if (setModifiedMark)
        setModified(true);
}

void TableEditorW::AddNewColumn(bool setModifiedMark)
{
    if (!myTable_Editing)
        return;
    myTable_Editing->Resize(RowCount(), ColumnCountOfTable() + 1);
    RefreshWholeTable(true);
    // Without data rows there is no row 2 to make active.
    ActiveCellRow = RowCount() > 0 ? 2 : -1;
    // The new column is active even when there are no rows, so the utility menu can still offer to
    // delete it.
    ActiveCellColumn = TableLB->ColumnCount() - 1;
    TableLB->setListIndex(ActiveCellRow);
    if (setModifiedMark)
        setModified(true);
}

void TableEditorW::DeleteRow(int row)
{
    // The second test looks at the row alone, so a row can be deleted even from a table that has
    // no columns. With three table rows, grid rows 2 to 4 pass.
    if (!InTable(row, 0) && !(myTable_Editing && row >= 2 && row - 2 < RowCount()))
        return;
    // The row is marked and the pending events run, so that it can be repainted before the
    // question appears.
    SelectedRow = row;
    InvalidateRow(row);
    doEvents();
    if (Prompts::OKtoProceed(QStringLiteral("Are you sure?"),
                             QStringLiteral("This will remove the whole row of data. This cannot be undone."))) {
        myTable_Editing->RemoveRow(row - 2);
        // The mark and the active cell are dropped before the refresh, because their indices would
        // now point at whatever row moved up into the gap.
        SelectedRow = -1;
        ClearActiveCell();
        RefreshWholeTable(false);
        setModified(true);
        return;
    }
    // The user declined: the table is untouched, and only the mark is taken off and the row
    // redrawn.
    SelectedRow = -1;
    InvalidateRow(row);
}

void TableEditorW::DeleteB_Action()
{
    const int row = TableLB->ListIndex();
    // With nothing selected the index is -1, which the first test also covers.
    if (row < 2 || !myTable_Editing || row - 2 >= RowCount())
        return;
    DeleteRow(row);
    doEvents();
}

void TableEditorW::DeleteColumn(int column)
{
    // No offset is taken off here as it is for rows: the grid column is the table column.
    if (!myTable_Editing || column < 0 || column >= ColumnCountOfTable())
        return;
    SelectedColumn = column;
    InvalidateColumn(column);
    doEvents();
    if (Prompts::OKtoProceed(QStringLiteral("Are you sure?"),
                             QStringLiteral("This will remove the whole column of data. This cannot be undone."))) {
        myTable_Editing->RemoveColumn(column);
        SelectedColumn = -1;
        ClearActiveCell();
        RefreshWholeTable(true);
        setModified(true);
        return;
    }
    SelectedColumn = -1;
    InvalidateColumn(column);
}

// --- Column reordering --------------------------------------------------------

void TableEditorW::OpenReorderPanel()
{
    // SmartSplitter1 moves only when it is nearly at its end: 0.95 becomes 0.75, while 0.8 stays.
    if (SmartSplitter1->splitter().proportion() > 0.89)
        SmartSplitter1->splitter().setProportion(Variant(0.75));
    SmartSplitter2->splitter().setConceal(false);
    SmartSplitter2->splitter().setProportion(Variant(0.6));
    PutColumnReorderData();
}

void TableEditorW::PutColumnReorderData()
{
    StartUpdating();
    ReorderColumnsLB->clear();
    if (myTable_Editing) {
        // The bound is the highest index and not a count, hence the <=.
        for (int i = 0; i <= myTable_Editing->ColumnNamesUbound(); ++i) {
            auto *item = new QTreeWidgetItem(ReorderColumnsLB, {myTable_Editing->GetColumnName(i)});
            // The old index travels with the item as it is dragged. Names could not identify a
            // column, since two may be equal.
            item->setData(0, Qt::UserRole, i);
            // Without the drop flag an item cannot be dropped onto another and become its child,
            // where reorderList, which reads top-level items only, would miss it.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    ReorderColumnsLB->setHeaderLabels({kReorderHeading});
    EndUpdating();
}

namespace {

// The list's order as old column indices: empty unless it holds each of the
// table's columns exactly once (columns were added or removed meanwhile).
QList<int> reorderList(const VL_ListBox *list, int columns)
{
    QList<int> order;
    QList<bool> seen(columns, false);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        bool ok = false;
        const int k = list->topLevelItem(i)->data(0, Qt::UserRole).toInt(&ok);
        if (!ok || k < 0 || k >= columns || seen[k])
            return {};
        seen[k] = true;
        order.append(k);
    }
    // A list of three items for a table now four columns wide passes the loop but fails here. A
    // table with no columns also gives an empty list, which the caller treats as a mismatch.
    return order.size() == columns ? order : QList<int>();
}

} // namespace

void TableEditorW::ReorderColumns()
{
    const int columns = ColumnCountOfTable();
    const QList<int> order = reorderList(ReorderColumnsLB, columns);
    ReorderOkB->setEnabled(false);
    if (order.isEmpty() || !myTable_Editing) {
        ReorderCancelB_Action(); // the list no longer matches the table: nothing changes
        return;
    }
    const int rows = RowCount();
    auto reordered = TableClass::New();
    reordered->thisTable.dimension(rows, columns);
    reordered->ColumnNamesResize(myTable_Editing->ColumnNamesUbound());
    for (int i = 0; i < columns; ++i) {
        // Position i of the list names the old column that moves there: the order 2, 0, 1 puts old
        // column 2 first. Names and cells follow the same index, so they stay together.
        const int k = order.at(i);
        reordered->SetColumnName(i, myTable_Editing->GetColumnName(k));
        for (int j = 0; j < rows; ++j)
            reordered->thisTable.set(j, i, myTable_Editing->thisTable.at(j, k));
    }
    StartUpdating();
    // The active cell, the selection and the text field are let go before the copy, since their
    // column index could mean a different column afterwards.
    ClearActiveCell();
    TableLB->setListIndex(-1);
    EnableTextEF(false, -1, -1);
    EndUpdating();
    // The rebuilt table was never given the name, so it is kept across the copy. Copying into the
    // existing object, instead of replacing the pointer, lets other holders of that pointer see
    // the new order.
    const QString name = myTable_Editing->Name;
    myTable_Editing->Copy_TableClass(*reordered);
    myTable_Editing->Name = name;
    SetListBoxSize();
    PutDataToListBox();
    PutColumnNamesToListBox();
    PutDataTypeColums();
    ShowRowsColumnsCount();
    SmartSplitter2->splitter().setProportion(Variant(1.0));
    SmartSplitter2->splitter().setConceal(true);
    ReorderColumnsLB->clear();
    setModified(true);
}

void TableEditorW::ReorderOkB_Action()
{
    const QTreeWidgetItem *heading = ReorderColumnsLB->headerItem();
    if (heading && Text::Equals(heading->text(0), kReorderHeading))
        ReorderColumns();
}

void TableEditorW::ReorderCancelB_Action()
{
    // The list keeps its items, which does no harm because opening the panel refills it.
    SmartSplitter2->splitter().setProportion(Variant(1.0));
    SmartSplitter2->splitter().setConceal(true);
}
