/*
 * Shapes the table: creates, grows, shrinks, reorders, copies and compares the cell grid together
 * with its list of column names. Operations that add rows or columns pass through fitsOrReport
 * before they touch anything, so a refused size leaves the table as it was. The grid and the name
 * list are separate stores with no automatic link, so a change to the columns has to update both.
 * Other methods build on a few basic ones: AddColumn goes through Resize, MoveRow through
 * InsertRow, and Duplicate through Copy_TableClass.
 */
#include "tables/tableclass.h"

#include "core/globalmodule.h"
#include "model/variants.h"
#include "platform/text.h"
#include "tables/tablelimits.h"
#include "tables/ownervalue.h"
#include "tables/tablescripts.h"

TableClass::TableClass(int rows, int columns)
{
    Resize(rows, columns);
}

// Takes 64-bit counts so that a caller can ask about rows() + 1 without overflowing int. On false
// the message has already been given, and the caller only has to return.
bool TableClass::fitsOrReport(qint64 rows, qint64 columns, const char *where) const
{
    if (TableLimits::fits(rows, columns))
        return true;
    GlobalModule::xERROR(QStringLiteral("%1 : table size out of bounds - %2 rows by %3 columns")
                             .arg(QLatin1String(where)).arg(rows).arg(columns));
    return false;
}

// Discards the old contents: each cell becomes an empty String rather than nil, and both the
// column names and the table's name are reset. Resize, by contrast, keeps the surviving cells and
// the table's name.
void TableClass::Create(int rows, int columns)
{
    rows = qMax(rows, 0);
    columns = qMax(columns, 0);
    if (!fitsOrReport(rows, columns, "TableClass.Create"))
        return;
    thisTable.dimension(rows, columns);
    const Variant empty{QString()};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            thisTable.set(r, c, empty);
    ColumnNames.clear();
    for (int c = 0; c < columns; ++c)
        ColumnNames.append(QStringLiteral("Column Name ") + QString::number(c + 1));
    Name.clear();
}

// Cells inside both the old and the new bounds keep their values. New columns are filled with
// empty Strings, while new rows in existing columns take columnDefault's value. Going from 2 by 2
// to 3 by 3 with an Integer first column gives 0 in the new row's column 0 and empty Strings
// throughout column 2.
void TableClass::Resize(int rows, int columns)
{
    rows = qMax(rows, 0);
    columns = qMax(columns, 0);
    if (!fitsOrReport(rows, columns, "TableClass.Resize"))
        return;
    const int oldRows = thisTable.rows();
    const int oldColumns = thisTable.columns();

    // The list must have exactly one entry per column before the copy loop below, which assigns
    // ColumnNames[c] by index.
    while (ColumnNames.size() > columns)
        ColumnNames.removeLast();
    while (ColumnNames.size() < columns)
        ColumnNames.append(QString());

    if (columns == oldColumns && rows > oldRows) {
        // Rows added at the end: the cells there stay in place rather than
        // being copied into a new grid, which a large table would feel.
        std::vector<Variant> fills;
        for (int c = 0; c < columns; ++c)
            fills.push_back(columnDefault(c));
        // The loop ends early if appendRow refuses, so a caller that needs a certain row must
        // check the row bound afterwards.
        for (int r = oldRows; r < rows && thisTable.appendRow(); ++r)
            for (int c = 0; c < columns; ++c)
                thisTable.set(r, c, fills[size_t(c)]);
        return;
    }

    // The new grid is filled completely while thisTable is still intact, because the old cells and
    // columnDefault are both read from it. Only then does it take the old grid's place.
    CellGrid grid;
    grid.dimension(rows, columns);

    for (int c = 0; c < columns; ++c) {
        Variant fill;
        if (c >= oldColumns) {
            fill = QString();
            ColumnNames[c] = QStringLiteral("Name of Column ") + QString::number(c + 1);
        } else if (rows > oldRows) {
            fill = columnDefault(c);
        }
        for (int r = 0; r < rows; ++r)
            grid.set(r, c, r < oldRows && c < oldColumns ? thisTable.at(r, c) : fill);
    }
    thisTable = std::move(grid);
}

int TableClass::AppendRow(bool onlyWhenLastRowUsed)
{
    // The bound is -1 for a table without rows, in which case there is no last row to reuse and
    // one is appended.
    const int last = thisTable.rowBound();
    if (onlyWhenLastRowUsed && last >= 0) {
        bool allNil = true;
        for (int c = thisTable.columnBound(); c >= 0 && allNil; --c)
            allNil = thisTable.at(last, c).isNil();
        if (allNil)
            return last;
    }
    if (!fitsOrReport(qint64(thisTable.rows()) + 1, thisTable.columns(), "TableClass.AppendRow"))
        return -1;
    thisTable.appendRow();
    return thisTable.rowBound();
}

// Only row 0 of the source is used, and it is read across this table's columns. An index equal to
// the row count is allowed and adds the row at the end.
void TableClass::InsertRow(const TableClass &source, int index)
{
    if (index < 0 || index > thisTable.rows()) {
        GlobalModule::xERROR(QStringLiteral("TableClass.InsertRow : index out of bounds - %1").arg(index));
        return;
    }
    if (!fitsOrReport(qint64(thisTable.rows()) + 1, thisTable.columns(), "TableClass.InsertRow"))
        return;
    // Read the source row first: the source may be this table.
    QList<Variant> cells;
    for (int c = 0; c < thisTable.columns(); ++c)
        cells.append(source.thisTable.at(0, c));
    thisTable.insertRow(index);
    for (int c = 0; c < thisTable.columns(); ++c)
        thisTable.set(index, c, cells.at(c));
}

void TableClass::RemoveRow(int index)
{
    if (index < 0 || index > thisTable.rowBound()) {
        GlobalModule::xERROR(QStringLiteral("TableClass.RemoveRow : index out of bounds - %1").arg(index));
        return;
    }
    thisTable.removeRow(index);
}

// The target is the row's final position, counted after the row has been taken out. Moving row 0
// to 2 in A, B, C, D first leaves B, C, D and then gives B, C, A, D.
void TableClass::MoveRow(int from, int to)
{
    if (from < 0 || from > thisTable.rowBound() || to < 0 || to > thisTable.rowBound()) {
        GlobalModule::xERROR(QStringLiteral("TableClass.MoveRow : index out of bounds - %1 to %2").arg(from).arg(to));
        return;
    }
    // A one-row table carries the cells, since InsertRow takes its row from a table. They must be
    // copied before removeRow drops the original.
    TableClass moved(0, 0);
    moved.thisTable.dimension(1, thisTable.columns());
    for (int c = 0; c < thisTable.columns(); ++c)
        moved.thisTable.set(0, c, thisTable.at(from, c));
    thisTable.removeRow(from);
    InsertRow(moved, to);
}

void TableClass::SwapRows(int first, int second)
{
    const int last = thisTable.rowBound();
    if (first < 0 || second < 0 || first > last || second > last) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SwapRows: thisTable's size was correct for the swap!"));
        return;
    }
    thisTable.swapRows(first, second);
}

void TableClass::AddColumn(const QString &name)
{
    const int columns = thisTable.columns();
    Resize(thisTable.rows(), columns + 1);
    // A refused Resize leaves the column count unchanged. Without this test the name would
    // overwrite that of the existing last column.
    if (thisTable.columns() == columns + 1)
        SetColumnName(ColumnNamesUbound(), name);
}

void TableClass::RemoveColumn(int index)
{
    if (index < 0 || index > thisTable.columnBound()) {
        GlobalModule::xERROR(QStringLiteral("TableClass.RemoveColumn : index out of bounds - %1").arg(index));
        return;
    }
    thisTable.removeColumn(index);
    // The name list can be shorter than the grid, for instance after ColumnNamesResize, so the
    // column may have no name to remove.
    if (index < ColumnNames.size())
        ColumnNames.removeAt(index);
}

void TableClass::SetColumnName(int index, const QString &name)
{
    // The list grows to reach the index, so the upper limit keeps a stray index from growing it
    // without end.
    if (index < 0 || index > TableLimits::kMaxColumns) {
        GlobalModule::xERROR(QStringLiteral("idx out of bounds in TableClass.SetColumnName()"));
        return;
    }
    if (index > ColumnNamesUbound() && ColumnNamesUbound() != thisTable.columnBound())
        ColumnNamesResize(thisTable.columns());
    // A name beyond even the grown list extends it to reach the index.
    if (index > ColumnNamesUbound())
        ColumnNamesResize(index);
    ColumnNames[index] = name;
}

QString TableClass::GetColumnName(int index) const
{
    if (index < 0 || index > ColumnNamesUbound()) {
        GlobalModule::xERROR(QStringLiteral("idx out of bounds in TableClass.GetColumnName()"));
        return {};
    }
    return ColumnNames.at(index);
}

void TableClass::ColumnNamesResize(int bound)
{
    // The argument is the highest index, not a count: 2 leaves three names and -1 leaves none. New
    // entries are empty, and shrinking drops names from the end.
    bound = qBound(-1, bound, TableLimits::kMaxColumns);
    ColumnNames.resize(bound + 1);
}

void TableClass::Copy_TableClass(const TableClass &source)
{
    if (&source == this)
        return;
    ColumnNames = source.ColumnNames;
    thisTable = source.thisTable;
    Name = source.Name;
}

TablePtr TableClass::Duplicate() const
{
    auto copy = New(0, 0);
    copy->Copy_TableClass(*this);
    return copy;
}

// The type of the cell in row 0 stands for the whole column. Booleans start as true, and objects
// other than scripts start as nil.
Variant TableClass::columnDefault(int column) const
{
    const Variant &first = thisTable.at(0, column);
    switch (first.type()) {
    case Variant::TypeInteger: return qint32(0);
    case Variant::TypeDouble: return 0.0;
    case Variant::TypeString: return QString();
    case Variant::TypeBoolean: return true;
    case Variant::TypeObject:
        // One new script is shared by every new cell of a script column.
        return TableScripts::IsScript(first) ? TableScripts::NewScript(OwnerValue(*this)) : Variant();
    default: return {};
    }
}

bool TableClass::Equals_TableClass(const TableClass &other) const
{
    // The sizes must agree before the cell loop, which uses one pair of indexes for both grids.
    if (thisTable.rows() != other.thisTable.rows() || thisTable.columns() != other.thisTable.columns())
        return false;
    if (ColumnNames.size() != other.ColumnNames.size() || !Text::Equals(Name, other.Name))
        return false;
    // Column names must match exactly, letter case included.
    if (ColumnNames != other.ColumnNames)
        return false;
    for (int r = 0; r < thisTable.rows(); ++r)
        for (int c = 0; c < thisTable.columns(); ++c)
            if (!Variants::VariantEquals(thisTable.at(r, c), other.thisTable.at(r, c)))
                return false;
    return true;
}

std::optional<bool> TableClass::valueEquals(const Object &other) const
{
    const auto *table = dynamic_cast<const TableClass *>(&other);
    // An object of another class gives a definite false, not an empty optional.
    return table && Equals_TableClass(*table);
}
