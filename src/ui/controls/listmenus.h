#pragma once
// What the program's two lists (VL_ListBox over its own items, VL_ModelListBox
// over an owner's model) do alike with the mouse and the keys: where the rows
// end, the contextual menus their owners fill, the keys that ask for a row's
// deletion and the Edit menu's commands they pass on.
#include <QString>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QMenu;
class QPoint;

namespace ListMenus {

// True below the last row, and anywhere in a list without rows.
bool BelowRows(const QAbstractItemView &list, const QPoint &viewportPoint);

// Lets fill build a menu and pops it up at the screen point (through
// ControlHooks::PopUp, which tests answer); chosen gets the picked item's
// text. False, with nothing shown, when fill added no item.
bool PopUp(const QPoint &screen, const std::function<void(QMenu &)> &fill,
           const std::function<void(const QString &)> &chosen);

// Backspace and Delete: the keys that ask for the selected row's deletion.
bool IsDeleteKey(const QKeyEvent &event);

enum class EditCommand { None, Cut, Copy, Paste };
// The Edit menu item ("EditCut", "EditCopy", "EditPaste", any letter case) a list answers.
EditCommand EditMenuCommand(const QString &itemName);

} // namespace ListMenus
