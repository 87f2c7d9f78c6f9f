#pragma once
// The mouse as the user moves it, and text as the user types it, through
// the X server (xdotool), at points of the program's widgets; events run
// meanwhile.
#include "desktopsupport.h"

#include <QMenuBar>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace Desktop {

inline bool Xdotool(const QStringList &arguments)
{
    int code = -1;
    RunWhileAnswering(QStringLiteral("xdotool"), arguments, &code);
    QTest::qWait(60);
    return code == 0 && CaughtUp();
}

inline bool MoveTo(const QWidget *widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    return Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Buttons as xdotool numbers them: 1 left, 2 middle, 3 right.
inline bool ClickAt(const QWidget *widget, QPoint at, int button = 1, int times = 1)
{
    return MoveTo(widget, at)
        && Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(times),
                    QString::number(button)});
}

// A click in the middle of the window's title bar, which the window
// manager draws; false for a window without one.
inline bool ClickTitleBar(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const int titleHeight = window->geometry().top() - frame.top();
    if (titleHeight <= 0)
        return false;
    const QPoint title(frame.center().x(), frame.top() + titleHeight / 2);
    return Xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

inline bool PressAt(const QWidget *widget, QPoint at)
{
    return MoveTo(widget, at) && Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
}

inline bool Release() { return Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}); }

// Text typed through the X server, character by character.
inline bool TypeText(const QString &text)
{
    return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// The middle of the title of the bar's menu at that index.
inline QPoint TitleOf(const QMenuBar *bar, int index) { return bar->actionGeometry(bar->actions().at(index)).center(); }

} // namespace Desktop
