#pragma once
// The rectangular array of cells behind a table, indexed [row, column] from 0.
// It may have columns but no rows, as a table emptied of its rows keeps its
// column count. Reads outside it give nil and stores outside it are refused,
// so no caller can reach memory beyond the cells. Every change gives the grid
// a new revision number, so that work derived from the cells (the weights of
// a roll) can be kept until the cells change.
#include "platform/variant.h"

#include <vector>

class CellGrid
{
public:
    CellGrid() : mRevision(nextRevision()) {}
    CellGrid(const CellGrid &other);
    CellGrid(CellGrid &&other) noexcept;
    CellGrid &operator=(const CellGrid &other);
    CellGrid &operator=(CellGrid &&other) noexcept;

    // Unique to this grid's present contents among all grids; never 0.
    quint64 revision() const { return mRevision; }

    int rows() const { return mRows; }
    int columns() const { return mColumns; }
    int rowBound() const { return mRows - 1; }
    int columnBound() const { return mColumns - 1; }
    bool contains(int row, int column) const
    {
        return row >= 0 && row < mRows && column >= 0 && column < mColumns;
    }

    // The cell, or a nil value when the position lies outside the grid.
    const Variant &at(int row, int column) const
    {
        return contains(row, column) ? mCells[index(row, column)] : nilCell();
    }
    // Stores the value; a position outside the grid is reported and refused.
    bool set(int row, int column, const Variant &value);

    // New dimensions with every cell nil. Sizes beyond the table limits are
    // refused (false) and leave the grid as it was.
    bool dimension(int rows, int columns);
    void clear() { dimension(0, 0); }
    // Takes cells laid out row after row, built elsewhere a piece at a time,
    // as the grid's own. Sizes beyond the table limits, or cells that do not
    // fill exactly that many rows and columns, are refused (false) and leave
    // the grid as it was.
    bool adopt(int rows, int columns, std::vector<Variant> &&cells);

    // Row and column surgery; indices are checked by the caller.
    bool appendRow();
    void insertRow(int index);
    void removeRow(int index);
    void removeColumn(int index);
    void swapRows(int first, int second);

    bool operator==(const CellGrid &) const = delete;

private:
    size_t index(int row, int column) const { return size_t(row) * size_t(mColumns) + size_t(column); }
    static const Variant &nilCell();
    static quint64 nextRevision();
    void touch() { mRevision = nextRevision(); }

    int mRows = 0;
    int mColumns = 0;
    std::vector<Variant> mCells;
    quint64 mRevision;
};
