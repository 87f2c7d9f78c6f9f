#include "ui/windows/floatabove.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FloatAbove::FloatAbove(QWidget *window) : QObject(window), mWindow(window)
{
    qApp->installEventFilter(this);
}

bool FloatAbove::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::WindowActivate || watched == mWindow || mRaiseQueued)
        return false;
    auto *front = qobject_cast<QWidget *>(watched);
    // A window of the floating one (a dialog it opened) stays over it.
    if (!front || !front->isWindow())
        return false;
    for (const QWidget *w = front->parentWidget(); w; w = w->parentWidget())
        if (w == mWindow)
            return false;
    RaiseSoon();
    return false;
}

void FloatAbove::RaiseSoon()
{
    if (mRaiseQueued)
        return;
    // Once the window manager has put the new front window in its place.
    mRaiseQueued = true;
    QMetaObject::invokeMethod(this, [this] { raiseAbove(); }, Qt::QueuedConnection);
}

void FloatAbove::raiseAbove()
{
    mRaiseQueued = false;
    if (mWindow->isVisible() && !mWindow->isMinimized())
        mWindow->raise();
}
