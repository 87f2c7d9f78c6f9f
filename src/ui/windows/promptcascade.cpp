#include "ui/windows/promptcascade.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace PromptCascade {

namespace {

int rowsOf(const QPoint &first, const QSize &frame, const QRect &room)
{
    return std::max(1, (room.y() + room.height() - frame.height() - first.y()) / kStep + 1);
}

// The frame a window will have: before the window manager has framed it,
// that of another window it framed.
QSize frameSizeOf(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    if (frame != window->geometry())
        return frame.size();
    for (QWidget *other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && other->frameGeometry() != other->geometry())
            return window->size() + (other->frameGeometry().size() - other->geometry().size());
    return window->size() + QSize(0, 30);
}

// The menu bars of the program's other windows: a prompt over one would
// keep the user from its menus.
QList<QRect> menuBars(QWidget *prompt)
{
    QList<QRect> bars;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == prompt || !window->isVisible())
            continue;
        for (QMenuBar *bar : window->findChildren<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && !bar->isNativeMenuBar())
                bars << QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    }
    return bars;
}

struct Open {
    QPointer<QWidget> prompt;
    int place = 0;
};

struct Cascade {
    QPoint first;
    QList<Open> open;
};

Cascade &cascade()
{
    static Cascade c;
    return c;
}

} // namespace

int Places(const QPoint &first, const QSize &frame, const QRect &room)
{
    const int rows = rowsOf(first, frame, room);
    // The last column's lowest place ends at the screen's right edge.
    const int right = room.x() + room.width() - frame.width() - first.x();
    const int columns = std::max(1, right / kStep - (rows - 1) + 1);
    return rows * columns;
}

QPoint Place(int n, const QPoint &first, const QSize &frame, const QRect &room)
{
    const int rows = rowsOf(first, frame, room);
    n = n % Places(first, frame, room);
    const int column = n / rows;
    const int row = n % rows;
    return first + QPoint((column + row) * kStep, row * kStep);
}

int FreePlace(int from, const QPoint &first, const QSize &frame, const QRect &room, const QList<QRect> &keepClear)
{
    const int places = Places(first, frame, room);
    for (int k = 0; k < places; ++k) {
        const QRect at(Place(from + k, first, frame, room), frame);
        if (std::none_of(keepClear.begin(), keepClear.end(), [&](const QRect &r) { return r.intersects(at); }))
            return (from + k) % places;
    }
    return from % places;
}

void Arrange(QWidget *prompt)
{
    Cascade &c = cascade();
    // A prompt closed is gone (it deletes itself); one waiting behind a
    // dialog still counts.
    c.open.removeIf([](const Open &o) { return !o.prompt; });
    const QScreen *screen = prompt->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize frame = frameSizeOf(prompt);
    int from = 0;
    if (c.open.isEmpty())
        c.first = room.topLeft() + QPoint(std::max(0, (room.width() - frame.width()) / 2),
                                          std::max(0, (room.height() - frame.height()) / 2));
    else
        from = c.open.last().place + 1;
    const int place = FreePlace(from, c.first, frame, room, menuBars(prompt));
    prompt->move(Place(place, c.first, frame, room));
    c.open.append({prompt, place});
}

} // namespace PromptCascade
