#pragma once
// How menu commands reach the program. A command item is handled by name:
// first by the focused control of the front window and the widgets that hold
// it, then by the front window, then by the application's handler. A toolkit
// text field with no handler of its own is asked through a stand-in
// (textfieldcommands.h). Menu enabling runs the same chain: every item first
// takes its auto-enable state (the items only a window acts on start off),
// then each handler enables what it offers; an item no handler will act on
// stays disabled.
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QFocusEvent;
class QKeyEvent;
class QWidget;

// Implemented by windows and controls that enable or handle menu items.
class MenuHandler
{
public:
    virtual ~MenuHandler() = default;
    // Sets the enabled state (and checks) of the items this object offers.
    virtual void MenuEnable() {}
    // Runs the command of the item of that name; True when it was handled.
    virtual bool MenuAction(const QString &itemName)
    {
        Q_UNUSED(itemName);
        return false;
    }
};

namespace MenuDispatch {

// The application object's handler, asked after the front window; null for none.
void SetApplicationHandler(MenuHandler *handler);
MenuHandler *ApplicationHandler();

// The front window: the active window, or null. A window with no commands
// of its own that KeysForWindowBehind marked (the splash, a transfer
// window) stands for the program's window behind it.
QWidget *FrontWindow();
// The menu keys typed in window act as typed in the window behind it, but
// for File > Close (Ctrl+W): that closes window itself while mayClose says
// it may (the About window, a transfer window whose files are done), and
// does nothing otherwise; never the window behind.
void KeysForWindowBehind(QWidget *window, std::function<bool()> mayClose = {});
// The control the menus act on in the window: its focused control, or, while
// the menu bar holds the keys (the user walks from menu to menu with the
// keyboard or the mouse), the control that had the focus before; null when
// none.
QWidget *FocusedControl(QWidget *window);
// Whether a focus change only hands the keys to a menu or back: the control
// keeps its focus as the user sees it. Should the keys go on from the menu
// bar to another control, it is sent the focus-out it missed.
bool MenuFocusChange(const QFocusEvent *event);
// Follows the focus from now on, so that FocusedControl knows the control a
// menu bar took the keys from; once is enough.
void WatchMenuBarFocus();

// Menu enabling for the front window (or the given one).
void Refresh(QWidget *front = nullptr);
// The Edit items' enabling alone (Cut, Copy, Paste, Clear, Select All), as
// the front window's handlers set them, without the application's enabling
// that rebuilds the menus of data files: run before such an item's key acts,
// so that the key does what the menu shows where no menu was opened since
// the focus or the selection moved.
void RefreshEditItems(QWidget *front = nullptr);
// Runs the item's command through the chain; True when someone handled it.
bool Run(const QString &itemName, QWidget *front = nullptr);
// The command items whose key is the one pressed, on or off.
QList<QAction *> ItemsWithKey(const QKeyEvent *key);
// Whether the item's key stands for what a field does itself: the Edit
// items, Undo and Redo.
bool ActsInField(const QAction *item);

} // namespace MenuDispatch
