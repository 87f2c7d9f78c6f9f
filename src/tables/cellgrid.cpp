#include "tables/cellgrid.h"

#include "core/globalmodule.h"
#include "tables/tablelimits.h"

#include <algorithm>

const Variant &CellGrid::nilCell()
{
    static const Variant nil;
    return nil;
}

bool CellGrid::set(int row, int column, const Variant &value)
{
    if (!contains(row, column)) {
        GlobalModule::xERROR(QStringLiteral("TableClass.thisTable : cell [%1, %2] is out of bounds - last cell is [%3, %4]")
                                 .arg(row).arg(column).arg(rowBound()).arg(columnBound()));
        return false;
    }
    mCells[index(row, column)] = value;
    return true;
}

bool CellGrid::dimension(int rows, int columns)
{
    if (!TableLimits::fits(rows, columns))
        return false;
    std::vector<Variant> cells(size_t(rows) * size_t(columns));
    mCells.swap(cells);
    mRows = rows;
    mColumns = columns;
    return true;
}

bool CellGrid::appendRow()
{
    if (!TableLimits::fits(qint64(mRows) + 1, mColumns))
        return false;
    mCells.resize(mCells.size() + size_t(mColumns));
    ++mRows;
    return true;
}

void CellGrid::insertRow(int at)
{
    if (!appendRow())
        return;
    // The new nil row sits at the end; rotate it into place.
    auto first = mCells.begin() + std::ptrdiff_t(index(at, 0));
    std::rotate(first, mCells.end() - mColumns, mCells.end());
}

void CellGrid::removeRow(int at)
{
    auto first = mCells.begin() + std::ptrdiff_t(index(at, 0));
    mCells.erase(first, first + mColumns);
    --mRows;
}

void CellGrid::removeColumn(int at)
{
    std::vector<Variant> cells;
    cells.reserve(size_t(mRows) * size_t(mColumns - 1));
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mColumns; ++c)
            if (c != at)
                cells.push_back(std::move(mCells[index(r, c)]));
    mCells.swap(cells);
    --mColumns;
}

void CellGrid::swapRows(int first, int second)
{
    if (first == second)
        return;
    std::swap_ranges(mCells.begin() + std::ptrdiff_t(index(first, 0)),
                     mCells.begin() + std::ptrdiff_t(index(first, 0)) + mColumns,
                     mCells.begin() + std::ptrdiff_t(index(second, 0)));
}
