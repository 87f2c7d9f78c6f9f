/*
 * Answers questions about the open windows by walking one list, built afresh by OpenWindows on
 * each call. The searches for a dice roller and for the editor of a data object both go through
 * that list and stop at the first match. The parent lookups climb from a control to its window
 * instead, and the typed forms narrow that result by a cast.
 */
#include "ui/windows/windowstuffmodule.h"

#include "platform/text.h"
#include "storage/openwindows.h"
#include "ui/windows/controlref.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/windowgeometry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowStuffModule {

void CenterWindow(QWidget *w)
{
    const QScreen *main = QGuiApplication::primaryScreen();
    if (!w || !main)
        return;
    // Only the size of the current geometry counts; the old position is discarded.
    const QPoint corner = WindowGeometry::CenterWindow(w->geometry().size(), main->geometry());
    w->setGeometry(QRect(corner, w->geometry().size()));
}

QList<QWidget *> OpenWindows()
{
    // The program's windows in the order of the open-window list (Qt keeps
    // no stacking order), then any other visible window, newest first.
    QList<QWidget *> windows;
    for (OpenWindow *open : OpenWindows::instance().frontToBack()) {
        // An entry of the open-window list need not be a widget, so the cast crosses over to
        // QWidget and drops those that are not.
        auto *w = dynamic_cast<QWidget *>(open);
        if (w && w->isVisible())
            windows.append(w);
    }
    const QWidgetList all = QApplication::topLevelWidgets();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        QWidget *w = *it;
        // The contains test keeps a window already taken from the first list from appearing twice;
        // menus are top-level widgets in Qt too and are left out.
        if (!windows.contains(w) && w->isWindow() && w->isVisible() && !w->inherits("QMenu"))
            windows.append(w);
    }
    return windows;
}

bool IsWindowTypeOpen(const QString &typeName)
{
    if (!Text::Equals(typeName, QStringLiteral("DiceRoller")))
        return false;
    for (QWidget *w : OpenWindows()) {
        // Compares the class name through Qt's meta-object, so subclasses of DiceRollerW count as
        // well.
        if (w->inherits("DiceRollerW"))
            return true;
    }
    return false;
}

bool IsDiceRollerOpen()
{
    return IsWindowTypeOpen(QStringLiteral("DiceRoller"));
}

QWidget *GetParentWindow(QObject *obj)
{
    auto *widget = qobject_cast<QWidget *>(obj);
    if (!widget || widget->isWindow())
        return nullptr;
    QWidget *window = widget->window();
    return window == widget ? nullptr : window;
}

QWidget *GetParentWindow(const Variant &obj)
{
    return GetParentWindow(ControlRef::controlOf(obj));
}

UndoWindowClass *GetParentUndoWindow(QObject *obj)
{
    // qobject_cast passes null through, so a control without a window gives null here as well.
    return qobject_cast<UndoWindowClass *>(GetParentWindow(obj));
}

ModifiedDotWindowClass *GetParentModifiedDotWindow(QObject *obj)
{
    return qobject_cast<ModifiedDotWindowClass *>(GetParentWindow(obj));
}

ModifiedDotWindowClass *IsEditingData(const Variant &data)
{
    for (QWidget *w : OpenWindows()) {
        auto *window = qobject_cast<ModifiedDotWindowClass *>(w);
        // Each window decides for itself whether it edits the data; with two editors of the same
        // object, the one nearer the front is returned.
        if (window && window->Call_IsEditingData(data))
            return window;
    }
    return nullptr;
}

} // namespace WindowStuffModule

namespace WindowExtensions {

// Ignores both arguments and answers false, which makes Resizable false for every window.
bool TestWindowStyle(const QWidget *w, int mask)
{
    Q_UNUSED(w);
    Q_UNUSED(mask);
    return false;
}

bool Resizable(const QWidget *w)
{
    return TestWindowStyle(w, 0x40000);
}

} // namespace WindowExtensions
