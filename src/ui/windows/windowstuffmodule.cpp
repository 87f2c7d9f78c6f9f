#include "ui/windows/windowstuffmodule.h"

#include "platform/text.h"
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
    const QPoint corner = WindowGeometry::CenterWindow(w->geometry().size(), main->geometry());
    w->setGeometry(QRect(corner, w->geometry().size()));
}

QList<QWidget *> OpenWindows()
{
    // Qt keeps no stacking order: the active window is taken as the front
    // one, then the newest windows first.
    QList<QWidget *> windows;
    QWidget *front = QApplication::activeWindow();
    if (front && front->isVisible())
        windows.append(front);
    const QWidgetList all = QApplication::topLevelWidgets();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        QWidget *w = *it;
        if (w != front && w->isWindow() && w->isVisible() && !w->inherits("QMenu"))
            windows.append(w);
    }
    return windows;
}

bool IsWindowTypeOpen(const QString &typeName)
{
    if (!Text::Equals(typeName, QStringLiteral("DiceRoller")))
        return false;
    for (QWidget *w : OpenWindows()) {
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
        if (window && window->Call_IsEditingData(data))
            return window;
    }
    return nullptr;
}

} // namespace WindowStuffModule

namespace WindowExtensions {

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
