#pragma once
// The contextual menu of the program's text fields: the owner's items first,
// then the menu bar's own Cut, Copy, Paste, Clear, a separator and Select
// All (the same items, so choosing one performs that Edit command on the
// field, and only that); an owner's item's text then goes to the field's own
// handling and otherwise to its owner.
#include <QString>
#include <functional>

class QMenu;
class QMouseEvent;
class QPoint;
class QWidget;

namespace FieldMenus {

void AppendStandardEditItems(QMenu &menu);

struct ContextualMenu {
    std::function<void(QMenu &)> ownerItems;      // vl_ContextualMenuClick
    std::function<void(QMenu &)> standardItems;   // BuildStandardCM
    std::function<bool(const QString &)> handle;  // HandleStandardCM
    std::function<void(const QString &)> action;  // vl_ContextualMenuAction
};
// Gives the field the focus, enables the menus for it, builds the menu and
// pops it up at the point.
void Run(QWidget *field, const QPoint &screenPos, const ContextualMenu &menu);
// A mouse press on a field: a contextual click runs the menu, any other
// press goes to the owner's mouseDown. True when the press was taken.
bool TakePress(QWidget *field, QMouseEvent *event, const ContextualMenu &menu,
               const std::function<bool(int x, int y)> &mouseDown);

} // namespace FieldMenus
