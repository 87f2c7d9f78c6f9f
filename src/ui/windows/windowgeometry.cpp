/*
 * Computes where windows go from plain rectangles and reads the real screens in one place,
 * ScreenBounds. Its list feeds StayOnScreen, which picks a screen through GetMyScreen and then
 * shifts the window without resizing it. Both treat index 0 as the main screen, so the order of
 * the list matters.
 */
#include "ui/windows/windowgeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace WindowGeometry {

int GetMyScreen(const QRect &w, const QList<QRect> &screens)
{
    if (screens.size() <= 1)
        return 0;
    for (int i = int(screens.size()) - 1; i >= 0; --i) {
        const QRect &s = screens.at(i);
        // Strict on all four sides: a window flush with a screen's edge, or straddling two
        // screens, is not held and falls back to screen 0.
        if (s.left() < w.left() && w.left() + w.width() < s.left() + s.width() && s.top() < w.top()
            && w.top() + w.height() < s.top() + s.height())
            return i;
    }
    return 0;
}

QRect StayOnScreen(const QRect &window, const QList<QRect> &screens, int barHeight, int toolbarHeight)
{
    if (screens.isEmpty())
        return window;
    const int index = GetMyScreen(window, screens);
    const QRect &s = screens.at(index);
    int left = window.left();
    int top = window.top();
    const int width = window.width();
    const int height = window.height();
    // On a screen 1080 high at 0, a window 700 high at top 500 ends at 1200, so it moves to 1080 -
    // 700 - 20 = 360.
    if (s.top() + s.height() < top + height)
        top = s.top() + s.height() - height - 20;
    if (left < s.left())
        left = s.left() + 20;
    if (s.left() + s.width() < left + width)
        left = s.left() + s.width() - width - 20;
    // Checked last so that the top edge wins for a window too tall to fit.
    const int limit = s.top() + toolbarHeight + (index == 0 ? 3 * barHeight : 0);
    if (top < limit)
        top = limit;
    return QRect(left, top, width, height);
}

QPoint CenterWindow(const QSize &window, const QRect &mainScreen)
{
    // Dividing by 2.5 lifts the window: 300 high on 1080 gives 312, where the true middle is 390.
    const double top = (double(mainScreen.height()) - window.height()) / 2.5;
    const double left = (double(mainScreen.width()) - window.width()) / 2.0;
    return QPoint(int(std::lround(left)), int(std::lround(top)));
}

QList<QRect> ScreenBounds()
{
    QList<QRect> bounds;
    const QScreen *main = QGuiApplication::primaryScreen();
    if (main)
        bounds.append(main->geometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != main)
            bounds.append(screen->geometry());
    }
    return bounds;
}

} // namespace WindowGeometry
