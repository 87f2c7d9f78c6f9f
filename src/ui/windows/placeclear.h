#pragma once
// Where a window goes so that it covers none of another one (a dialog and
// its buttons): below it, above it, to its right or to its left, the first
// place the screen holds whole. When none does, the window goes to the top
// of the screen, where it covers at most the dialog's top and not the
// buttons along its bottom.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace PlaceClear {

QPoint Of(const QRect &dialog, const QSize &window, const QRect &screen);

} // namespace PlaceClear
