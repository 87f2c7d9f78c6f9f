#pragma once
// Where the dice roller's custom buttons go: the column count, the button
// width and each button's place, worked out from the window's width, the
// nominal button size and the number of rows. Pure arithmetic, so the layout
// can be checked without a window.
#include <QRect>
#include <QVector>

namespace RollerGrid {

// Design values of the window that bound the grid.
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 188;          // the height for the eight standard rows
constexpr int kStandardRows = 8;
constexpr int kMinRows = 1;
constexpr int kMaxRows = 35;
constexpr int kGridLeft = 144;              // 5 pixels right of the standard dice
constexpr int kFirstRowTop = 10;
constexpr int kRowPitch = 22;
constexpr int kButtonHeight = 18;
constexpr int kGap = 5;
constexpr int kDiceSetMenuFromRight = 263;  // the dice-set button keeps this distance to the right edge

struct Geometry {
    int columns = 1;
    int buttonWidth = 0;
    int rows = kStandardRows;   // rows shown, kept within kMinRows..kMaxRows
    int windowHeight = kDesignHeight;
    // Every laid-out button: the eight standard rows always, then the extra rows.
    int laidOutCount() const { return columns * qMax(rows, kStandardRows); }
    // Buttons shown: rows x columns, counted from index 0.
    int visibleCount() const { return columns * rows; }
    int lastStandardIndex() const { return columns * kStandardRows - 1; }
    int rightmostFirstRowIndex() const { return columns - 1; }
    // The rectangle of the button at index (row by row, column first).
    QRect buttonRect(int index) const;
    // Where the light grey fill right of the grid begins.
    int gridRightEdge() const { return buttonRect(columns - 1).right() + 1; }
};

// A button size that leaves no column, or is not positive, gives one column.
Geometry Compute(int windowWidth, int buttonSize, int rows);

// The row count kept within the bounds the window can lay out.
int ClampRows(int rows);

} // namespace RollerGrid
