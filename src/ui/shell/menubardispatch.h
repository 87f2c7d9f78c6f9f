#pragma once
// How menu commands reach the program. A command item is handled by name:
// first by the focused control of the front window and the widgets that hold
// it, then by the front window, then by the application's handler. Menu
// enabling runs the same chain: every item first takes its auto-enable state
// (the items only a window acts on start off), then each handler enables
// what it offers; an item no handler will act on stays disabled.
#include <QString>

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

// The front window: the active window, or null.
QWidget *FrontWindow();

// Menu enabling for the front window (or the given one).
void Refresh(QWidget *front = nullptr);
// Runs the item's command through the chain; True when someone handled it.
bool Run(const QString &itemName, QWidget *front = nullptr);

} // namespace MenuDispatch
