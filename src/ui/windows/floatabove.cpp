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
    const QEvent::Type type = event->type();
    // A click in the active window activates nothing, but the window
    // manager raises that window over the floating one.
    if ((type != QEvent::WindowActivate && type != QEvent::MouseButtonPress) || mRaiseQueued)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    QWidget *front = type == QEvent::WindowActivate ? widget : widget->window();
    const Qt::WindowType kind = front->windowType();
    if (!front->isWindow() || front == mWindow || kind == Qt::Popup || kind == Qt::ToolTip)
        return false;
    // A window of the floating one (a dialog it opened) stays over it.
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
