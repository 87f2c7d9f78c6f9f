/*
 * Small helpers without state for mouse and key handling in lists: a hit test, a pop-up menu
 * runner and two key and command lookups.
 */
#include "ui/controls/listmenus.h"

#include "ui/controls/controlhooks.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenu>

namespace ListMenus {

bool BelowRows(const QAbstractItemView &list, const QPoint &v)
{
    const QAbstractItemModel *model = list.model();
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0)
        return true;
    // The rectangle's bottom is its last pixel row: with a bottom of 99, y 99 is still on the row
    // and y 100 is below it.
    return v.y() > list.visualRect(model->index(rows - 1, 0)).bottom();
}

bool PopUp(const QPoint &screen, const std::function<void(QMenu &)> &fill,
           const std::function<void(const QString &)> &chosen)
{
    QMenu menu;
    fill(menu);
    if (menu.actions().isEmpty())
        return false;
    // A null result, with nothing picked, skips chosen but still returns true, because a menu was
    // put up.
    if (QAction *picked = ControlHooks::PopUp(menu, screen))
        chosen(picked->text());
    return true;
}

bool IsDeleteKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete;
}

EditCommand EditMenuCommand(const QString &name)
{
    if (name.compare(QLatin1String("EditPaste"), Qt::CaseInsensitive) == 0)
        return EditCommand::Paste;
    if (name.compare(QLatin1String("EditCut"), Qt::CaseInsensitive) == 0)
        return EditCommand::Cut;
    if (name.compare(QLatin1String("EditCopy"), Qt::CaseInsensitive) == 0)
        return EditCommand::Copy;
    return EditCommand::None;
}

} // namespace ListMenus
