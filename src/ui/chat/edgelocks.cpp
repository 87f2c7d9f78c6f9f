/*
 * Stores the edges a control is locked to as four boolean properties on the control itself, then
 * on a resize shifts or stretches the window's direct children by the change in size. Lock has to
 * run before Follow affects a control, since Follow skips children without these properties.
 */
#include "ui/chat/edgelocks.h"

#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

namespace EdgeLocks {

void Lock(QWidget *control, Edges edges)
{
    control->setProperty("LockLeft", edges.testFlag(Edge::Left));
    control->setProperty("LockTop", edges.testFlag(Edge::Top));
    control->setProperty("LockRight", edges.testFlag(Edge::Right));
    control->setProperty("LockBottom", edges.testFlag(Edge::Bottom));
}

bool Follow(QWidget *window, const QResizeEvent *event)
{
    if (!event->oldSize().isValid())
        return false;
    const int dx = event->size().width() - event->oldSize().width();
    const int dy = event->size().height() - event->oldSize().height();
    for (QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->property("LockLeft").isValid())
            continue;
        QRect r = control->geometry();
        const bool left = control->property("LockLeft").toBool();
        const bool right = control->property("LockRight").toBool();
        const bool top = control->property("LockTop").toBool();
        const bool bottom = control->property("LockBottom").toBool();
        // With the window going from 300 to 320 wide, a control locked left and right grows by 20;
        // one locked right only keeps its width and moves 20.
        if (right && left)
            r.setWidth(r.width() + dx);
        else if (right)
            r.translate(dx, 0);
        if (bottom && top)
            r.setHeight(r.height() + dy);
        else if (bottom)
            r.translate(0, dy);
        control->setGeometry(r);
    }
    return true;
}

} // namespace EdgeLocks
