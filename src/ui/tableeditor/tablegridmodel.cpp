/*
 * Serves the edited table to a Qt view cell by cell, with two heading rows above the table's own,
 * so list row r from 2 on is table row r - 2. Rebuild stores the table's size, and index, rowCount
 * and columnCount answer from that copy, while data, setData and flags read the live table. A
 * change in the number of rows or columns therefore needs a Rebuild, or the view's indexes no
 * longer match the table.
 */
#include "ui/tableeditor/tablegridmodel.h"

#include "platform/textstart.h"
#include "tables/tableclass.h"
#include "ui/tableeditor/tableeditorw.h"

TableGridModel::TableGridModel(TableEditorW *editor) : QAbstractTableModel(editor), mEditor(editor) {}

void TableGridModel::Rebuild(const std::shared_ptr<TableClass> &table)
{
    beginResetModel();
    mTable = table;
    // The heading rows count even when the table has none: 5 table rows give 7 list rows, 0 give
    // 2.
    mRows = table ? table->NumRows() + 2 : 0;
    mColumns = table ? table->NumColumns() : 0;
    endResetModel();
}

void TableGridModel::RowChanged(int row)
{
    // Takes a list row, so table row 3 comes in as 5. Without columns there is no last cell to
    // name, hence the test.
    if (row >= 0 && row < mRows && mColumns > 0)
        emit dataChanged(index(row, 0), index(row, mColumns - 1));
}

void TableGridModel::ColumnChanged(int column, int first)
{
    if (column >= 0 && column < mColumns && first < mRows)
        emit dataChanged(index(first, column), index(mRows - 1, column));
}

QModelIndex TableGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= mRows || column < 0 || column >= mColumns)
        return {};
    return createIndex(row, column);
}

int TableGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : mRows; }
int TableGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : mColumns; }

QVariant TableGridModel::data(const QModelIndex &index, int role) const
{
    if (!mTable || !index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return row < 2 ? QVariant(int(Qt::AlignHCenter)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole)
        return {};
    // Types are read from the first table row, so a table without rows shows none.
    if (row == 0) {
        if (role == Qt::CheckStateRole || mTable->NumRows() < 1)
            return {};
        return TableEditorW::TypeRowText(mTable->thisTable.at(0, column));
    }
    // The names may end before the columns do: with an upper bound of 2, column 3 stays blank.
    if (row == 1)
        return role == Qt::CheckStateRole || column > mTable->ColumnNamesUbound() ? QVariant()
                                                                                    : mTable->GetColumnName(column);
    const Variant &value = mTable->thisTable.at(row - 2, column);
    // A Boolean cell shows only its check box, with no text to display or edit.
    if (value.type() == Variant::TypeBoolean)
        return role == Qt::CheckStateRole ? QVariant(value.toBoolean() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::CheckStateRole)
        return {};
    const QString text = TableEditorW::DisplayText(value);
    // The view is given what a cell can show of a long text: the start of
    // its first line. Editing reads it whole.
    if (role == Qt::DisplayRole && mEditor->IsLongText(text))
        return TextStart::FirstLine(text, mEditor->LongCellLineChars);
    return text;
}

bool TableGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check boxes change through the view; text goes through the editor's events.
    if (role != Qt::CheckStateRole || !mTable || index.row() < 2)
        return false;
    const int row = index.row() - 2;
    if (mTable->thisTable.at(row, index.column()).type() != Variant::TypeBoolean)
        return false;
    // Only Qt::Checked stores true; a partly checked state would store false.
    mTable->thisTable.set(row, index.column(), Variant(value.toInt() == Qt::Checked));
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex &index) const
{
    // Rows never have children: the view lays out a table of many thousand
    // rows without looking up each row's expansion.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // An invalid index has row -1 and stops at the row test, before the table is read.
    if (mTable && index.row() >= 2
        && mTable->thisTable.at(index.row() - 2, index.column()).type() == Variant::TypeBoolean)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
