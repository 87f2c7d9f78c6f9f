/*
 * Drops whatever links a descendant at any depth, or the application, to the window: null signal
 * and slot match them all.
 */
#include "ui/windows/windowending.h"

#include <QCoreApplication>
#include <QObject>

namespace WindowEnding {

void CutHandlers(QObject &window)
{
    for (QObject *child : window.findChildren<QObject *>())
        QObject::disconnect(child, nullptr, &window, nullptr);
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::disconnect(application, nullptr, &window, nullptr);
}

} // namespace WindowEnding
