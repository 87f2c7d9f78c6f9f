// Keyed access: the table as a settings store whose keys stand in column 0
// and whose values are found by column name.
#include "tables/tableclass.h"

#include "core/globalmodule.h"
#include "platform/text.h"
#include "tables/tablelimits.h"

// An empty name stands for the default value column, which is column 1, next to the keys. It gives
// -1 when the table has fewer than two columns.
int TableClass::GetColumnNumber(const QString &name) const
{
    if (name.isEmpty())
        return thisTable.columns() >= 2 ? 1 : -1;
    // The name list may be longer than the grid, so a name that matches past the last column
    // counts as not found.
    const int index = Text::IndexOf(ColumnNames, name);
    return index >= 0 && index < thisTable.columns() ? index : -1;
}

// A blank name looks for a column called "Key". If nothing matches, column 0 serves as long as the
// table has any column names; without names the result stays -1.
int TableClass::GetKeyColumn(const QString &name) const
{
    const QString trimmed = Text::Trim(name);
    const int column = GetColumnNumber(trimmed.isEmpty() ? QStringLiteral("Key") : trimmed);
    if (column == -1 && !ColumnNames.isEmpty())
        return 0;
    return column;
}

// Returns the first matching row from the top, so a later row with the same key is never reached.
int TableClass::GetRowNumber(const QString &key, int column) const
{
    if (column < 0 || column >= thisTable.columns())
        return -1;
    for (int r = 0; r < thisTable.rows(); ++r) {
        // Key cells are nearly always texts: compared in place, not copied.
        const Variant &cell = thisTable.at(r, column);
        const QString *text = cell.stringIf();
        if (text ? Text::Equals(*text, key) : Text::Equals(cell.toString(), key))
            return r;
    }
    return -1;
}

// An unknown column name falls back to the key column 0. An empty name does not: with two or more
// columns it searches column 1.
int TableClass::GetRowNumber(const QString &key, const QString &columnName) const
{
    const int column = GetColumnNumber(columnName);
    return GetRowNumber(key, column == -1 ? 0 : column);
}

Variant TableClass::ValueForKey(const QString &key, const QString &columnName) const
{
    return ValueForKey_ByKeyPos(GetRowNumber(key, 0), columnName);
}

Variant TableClass::ValueForKey_ByKeyPos(int row, const QString &columnName) const
{
    return ValueForKey_ByRowCol(row, GetColumnNumber(columnName));
}

Variant TableClass::ValueForKey_ByRowCol(int row, int column) const
{
    // The indexes go to the grid unchecked, including the -1 of a key or column that was not
    // found. GetCellValue is the variant that checks and reports.
    return thisTable.at(row, column);
}

void TableClass::SetValueForKey(const QString &key, const Variant &value, const QString &columnName)
{
    int row = GetRowNumber(key, 0);
    if (row == -1) {
        // The flag reuses a last row that is entirely nil, so a blank row at the end is filled
        // before the table grows.
        row = AppendRow(true);
        if (row < 0)
            return;
        thisTable.set(row, 0, key);
    }
    SetValueForKey_ByRowCol(row, value, GetColumnNumber(columnName));
}

void TableClass::SetValueForKey_ByKeyPos(int row, const Variant &value, const QString &columnName)
{
    SetValueForKey_ByRowCol(row, value, GetColumnNumber(columnName));
}

// A negative row or a column outside the grid is ignored without a message. A row past the end
// grows the table: writing row 5 of a three-row table makes it six rows, and the other new cells
// take their columns' defaults.
void TableClass::SetValueForKey_ByRowCol(int row, const Variant &value, int column)
{
    if (column < 0 || column > thisTable.columnBound() || row < 0)
        return;
    if (row > thisTable.rowBound()) {
        Resize(row + 1, thisTable.columns());
        if (row > thisTable.rowBound())
            return; // refused as too large; Resize has said so
    }
    thisTable.set(row, column, value);
}

// Tests the value in column 1, not merely the key: a key whose value is nil counts as absent.
bool TableClass::HasKey(const Variant &key) const
{
    return !ValueForKey(key.toString(), QString()).isNil();
}

// With removeRow the later rows move up by one. Otherwise the key and its column 1 value become
// nil, while the row and any further cells stay.
void TableClass::RemoveKeyAndValue(const Variant &key, bool removeRow)
{
    const QString text = key.toString();
    const int row = GetRowNumber(text, 0);
    if (row == -1)
        return;
    if (removeRow) {
        RemoveRow(row);
        return;
    }
    // The key must still be in place while its value is cleared.
    SetValueForKey(text, Variant(), QString());
    thisTable.set(row, 0, Variant());
}

Variant TableClass::GetCellValue(int row, int column) const
{
    // Ends the message with the limit that was broken: index 7 with bound 4 reads "7 > 4", and
    // index -1 reads "-1 < 0".
    const auto outOfBounds = [](const char *what, int index, int bound) {
        const QString limit = index < 0 ? QStringLiteral(" < 0") : QStringLiteral(" > %1").arg(bound);
        GlobalModule::xERROR(QStringLiteral("TableClass.GetCellValue() : %1 is out of bounds - %2")
                                 .arg(QLatin1String(what)).arg(index) + limit);
    };
    if (row < 0 || row > thisTable.rowBound()) {
        outOfBounds("row", row, thisTable.rowBound());
        return {};
    }
    if (column < 0 || column > thisTable.columnBound()) {
        outOfBounds("column", column, thisTable.columnBound());
        return {};
    }
    return thisTable.at(row, column);
}
