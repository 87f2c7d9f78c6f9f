#pragma once
// Commands of the running program chosen as the user chooses them, and the
// windows a test of the program leaves open closed after it.
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/shellmenuitem.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

namespace ProgramCommands {

// The command item of that caption in any menu (its occurrence-th enabled
// one), chosen after every menu was shown as a click on its title shows it,
// so that its items enabled.
inline bool ChooseItem(const QString &caption, int occurrence = 0)
{
    for (QMenu *menu : Menu1::instance()->Menus()) {
        menu->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        menu->hide();
    }
    for (QAction *item : Menu1::instance()->CommandItems()) {
        auto *own = dynamic_cast<ShellMenuItem *>(item);
        if (own && own->Caption() == caption && item->isEnabled() && occurrence-- == 0) {
            own->Action();
            return true;
        }
    }
    return false;
}

// The menu item of that name, when the handlers enable it.
inline bool RunItem(const char *name)
{
    QAction *action = Menu1::instance()->Item(QString::fromLatin1(name));
    MenuDispatch::Refresh();
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

template<class W>
W *Shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<W *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// Closes every visible window but those kept, unmodified, with the windows
// they own.
inline void CloseWindows(const QList<QWidget *> &keep = {})
{
    // Deleting a window deletes its own windows too: hold them weakly.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && !keep.contains(w))
            windows.append(w);
    for (const QPointer<QWidget> &w : windows) {
        if (auto *document = qobject_cast<ModifiedDotWindowClass *>(w.data()))
            document->setModified(false);
        if (w)
            w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ProgramCommands
