#include "ui/shell/windowmenuitemclass.h"

#include <QWidget>

WindowMenuItemClass::WindowMenuItemClass()
{
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this] { Action(); });
}

bool WindowMenuItemClass::Action()
{
    if (myWindow) {
        if (myWindow->isMinimized())
            myWindow->showNormal();
        else
            myWindow->show();
        myWindow->raise();
        myWindow->activateWindow();
    }
    return false;
}
