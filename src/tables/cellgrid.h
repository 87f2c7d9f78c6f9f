#pragma once
// The rectangular array of cells behind a table, indexed [row, column] from 0.
// It may have columns but no rows, as a table emptied of its rows keeps its
// column count. Reads outside it give nil and stores outside it are refused,
// so no caller can reach memory beyond the cells.
#include "platform/variant.h"

#include <vector>

class CellGrid
{
public:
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

    // The cells of one row, for loops that walk a row without bounds checks.
    const Variant *rowData(int row) const { return mCells.data() + index(row, 0); }
    Variant *rowData(int row) { return mCells.data() + index(row, 0); }

    // New dimensions with every cell nil. Sizes beyond the table limits are
    // refused (false) and leave the grid as it was.
    bool dimension(int rows, int columns);
    void clear() { dimension(0, 0); }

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

    int mRows = 0;
    int mColumns = 0;
    std::vector<Variant> mCells;
};
