/*
 * Restores a minimised window with showNormal, since show alone would leave it minimised; null is
 * ignored.
 */
#include "ui/windows/windowfront.h"

#include <QWidget>

namespace WindowFront {

void Show(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace WindowFront
