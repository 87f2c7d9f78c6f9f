#pragma once
// The placement rules of windows as pure functions over rectangles, so that
// they can be checked without screens: a window's content bounds (left, top,
// width, height) and the full bounds of each screen, screen 0 being the main
// screen that carries the menu bar.
#include <QList>
#include <QRect>

namespace WindowGeometry {

// The screen that wholly (strictly) holds the window, tried from the last
// screen down; 0 when none does or there is only one.
int GetMyScreen(const QRect &window, const QList<QRect> &screens);

// The window moved onto its screen: bottom edge, left edge, right edge, then
// top edge, in that order. barHeight is the menu bar's height (the main
// screen keeps three times that clear); toolbarHeight the window's toolbar.
QRect StayOnScreen(const QRect &window, const QList<QRect> &screens, int barHeight, int toolbarHeight);

// The top-left corner of a window of that size centred on the main screen,
// a little above the middle.
QPoint CenterWindow(const QSize &window, const QRect &mainScreen);

// The screens' full bounds, main screen first.
QList<QRect> ScreenBounds();

} // namespace WindowGeometry
