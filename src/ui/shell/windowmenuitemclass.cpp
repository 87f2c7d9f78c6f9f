/*
 * Choosing the entry runs the virtual Action(), which hands myWindow to WindowFront::Show.
 */
#include "ui/shell/windowmenuitemclass.h"

#include "ui/windows/windowfront.h"

#include <QWidget>

WindowMenuItemClass::WindowMenuItemClass()
{
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this] { Action(); });
}

bool WindowMenuItemClass::Action()
{
    WindowFront::Show(myWindow);
    return false;
}
