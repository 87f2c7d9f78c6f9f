#include "ui/controls/fieldmenus.h"

#include "ui/controls/controlhooks.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/menufonttarget.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace FieldMenus {

void AppendStandardEditItems(QMenu &menu)
{
    for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                          MenuBarItems::EditClear()})
        if (item)
            menu.addAction(item);
    MenuModule::AddMenuSeparator(&menu);
    if (QAction *all = MenuBarItems::EditSelectAll())
        menu.addAction(all);
}

void Run(QWidget *field, const QPoint &screenPos, const ContextualMenu &spec)
{
    field->setFocus(Qt::MouseFocusReason);
    // The menu shows the bar's own items: they take the field's state, and
    // its window's, first.
    MenuDispatch::Refresh(field->window());
    QMenu menu;
    if (spec.ownerItems)
        spec.ownerItems(menu);
    if (spec.standardItems)
        spec.standardItems(menu);
    QAction *chosen = ControlHooks::PopUp(menu, screenPos);
    if (!chosen)
        return;
    // The menu bar's own items have performed their Edit command as they
    // were triggered: handed on too, the field or its owner would do it twice.
    for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                          MenuBarItems::EditClear(), MenuBarItems::EditSelectAll()})
        if (item && item == chosen)
            return;
    const QString text = chosen->text();
    if (spec.handle && spec.handle(text))
        return;
    if (spec.action)
        spec.action(text);
}

bool TakePress(QWidget *field, QMouseEvent *event, const ContextualMenu &menu,
               const std::function<bool(int x, int y)> &mouseDown)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        Run(field, event->globalPosition().toPoint(), menu);
        return true;
    }
    const QPoint at = event->position().toPoint();
    if (mouseDown && mouseDown(at.x(), at.y())) {
        event->accept();
        return true;
    }
    return false;
}

} // namespace FieldMenus
