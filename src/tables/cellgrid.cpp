/*
 * Keeps the cells of a table in one vector, row after row, so that cell [r, c] lies at r * columns
 * + c. The vector's size must stay rows * columns, which is why a change of shape sets the cells
 * and the counts together. A change ends by drawing a new revision from one counter shared by all
 * grids.
 */
#include "tables/cellgrid.h"

#include "core/globalmodule.h"
#include "tables/tablelimits.h"

#include <algorithm>

const Variant &CellGrid::nilCell()
{
    static const Variant nil;
    return nil;
}

quint64 CellGrid::nextRevision()
{
    static quint64 last = 0;
    return ++last;
}

// The copy draws a revision of its own although its cells are equal, so a number stands for one
// grid only.
CellGrid::CellGrid(const CellGrid &other)
    : mRows(other.mRows), mColumns(other.mColumns), mCells(other.mCells), mRevision(nextRevision())
{
}

CellGrid::CellGrid(CellGrid &&other) noexcept
    : mRows(other.mRows), mColumns(other.mColumns), mCells(std::move(other.mCells)), mRevision(nextRevision())
{
    // The counts are reset with the cells; otherwise contains() would admit positions in the
    // emptied vector.
    other.mRows = other.mColumns = 0;
    other.mCells.clear();
    other.touch();
}

CellGrid &CellGrid::operator=(const CellGrid &other)
{
    if (this != &other) {
        mRows = other.mRows;
        mColumns = other.mColumns;
        mCells = other.mCells;
        touch();
    }
    return *this;
}

CellGrid &CellGrid::operator=(CellGrid &&other) noexcept
{
    // Without this test a grid moved onto itself would be cleared.
    if (this != &other) {
        mRows = other.mRows;
        mColumns = other.mColumns;
        mCells = std::move(other.mCells);
        other.mRows = other.mColumns = 0;
        other.mCells.clear();
        other.touch();
        touch();
    }
    return *this;
}

bool CellGrid::set(int row, int column, const Variant &value)
{
    if (!contains(row, column)) {
        GlobalModule::xERROR(QStringLiteral("TableClass.thisTable : cell [%1, %2] is out of bounds - last cell is [%3, %4]")
                                 .arg(row).arg(column).arg(rowBound()).arg(columnBound()));
        return false;
    }
    mCells[index(row, column)] = value;
    touch();
    return true;
}

bool CellGrid::dimension(int rows, int columns)
{
    if (!TableLimits::fits(rows, columns))
        return false;
    // Built aside before anything changes, so a failed allocation leaves the grid as it was.
    std::vector<Variant> cells(size_t(rows) * size_t(columns));
    mCells.swap(cells);
    mRows = rows;
    mColumns = columns;
    touch();
    return true;
}

bool CellGrid::adopt(int rows, int columns, std::vector<Variant> &&cells)
{
    if (!TableLimits::fits(rows, columns) || cells.size() != size_t(rows) * size_t(columns))
        return false;
    mCells = std::move(cells);
    mRows = rows;
    mColumns = columns;
    touch();
    return true;
}

bool CellGrid::appendRow()
{
    // Widened to 64 bits so that the sum cannot overflow before the limit is checked.
    if (!TableLimits::fits(qint64(mRows) + 1, mColumns))
        return false;
    mCells.resize(mCells.size() + size_t(mColumns));
    ++mRows;
    touch();
    return true;
}

void CellGrid::insertRow(int at)
{
    if (!appendRow())
        return;
    // The new nil row sits at the end; rotate it into place.
    auto first = mCells.begin() + std::ptrdiff_t(index(at, 0));
    // With 3 rows of 2 columns and at = 1, the append makes 8 cells; cells 6 and 7 move to 2 and
    // 3, and old rows 1 and 2 become 2 and 3. first is taken after the append, which may move the
    // vector's memory.
    std::rotate(first, mCells.end() - mColumns, mCells.end());
    touch();
}

void CellGrid::removeRow(int at)
{
    auto first = mCells.begin() + std::ptrdiff_t(index(at, 0));
    mCells.erase(first, first + mColumns);
    --mRows;
    touch();
}

void CellGrid::removeColumn(int at)
{
    // The cells of a column lie apart, one in each row, so the others are gathered into a new
    // vector. index() needs the old mColumns until that is done.
    std::vector<Variant> cells;
    cells.reserve(size_t(mRows) * size_t(mColumns - 1));
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mColumns; ++c)
            if (c != at)
                cells.push_back(std::move(mCells[index(r, c)]));
    mCells.swap(cells);
    --mColumns;
    touch();
}

void CellGrid::swapRows(int first, int second)
{
    // swap_ranges must not be given overlapping ranges; a row swapped with itself also keeps the
    // revision.
    if (first == second)
        return;
    std::swap_ranges(mCells.begin() + std::ptrdiff_t(index(first, 0)),
                     mCells.begin() + std::ptrdiff_t(index(first, 0)) + mColumns,
                     mCells.begin() + std::ptrdiff_t(index(second, 0)));
    touch();
}
