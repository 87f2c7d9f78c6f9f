/*
 * Turns window width, nominal button size and row count into a grid, from which buttonRect places
 * single buttons by index.
 */
#include "roller/rollergrid.h"

#include <QtGlobal>

namespace RollerGrid {

int ClampRows(int rows)
{
    return qBound(kMinRows, rows, kMaxRows);
}

Geometry Compute(int windowWidth, int buttonSize, int rows)
{
    Geometry g;
    const int span = qMax(0, windowWidth - kDiceSetMenuFromRight - kGridLeft);
    int columns = buttonSize > 0 ? span / (buttonSize + kGap) : 0;
    if (columns < 1)
        columns = 1;
    g.columns = columns;
    // One gap precedes each column and one closes the row. Width 1024 gives a span of 617; size 72
    // then gives 617 / 77 = 8 columns, each (617 - 40 - 5) / 8 = 71 wide.
    g.buttonWidth = qMax(1, (span - kGap * columns - kGap) / columns);
    g.rows = ClampRows(rows);
    // Ten rows give 188 + 2 * 22 = 232; fewer than eight shrink the window.
    g.windowHeight = kDesignHeight + (g.rows - kStandardRows) * kRowPitch;
    return g;
}

QRect Geometry::buttonRect(int index) const
{
    const int row = index / columns;
    const int k = index % columns + 1;
    const int left = kGridLeft + buttonWidth * (k - 1) + kGap * k;
    return QRect(left, kFirstRowTop + kRowPitch * row, buttonWidth, kButtonHeight);
}

} // namespace RollerGrid
