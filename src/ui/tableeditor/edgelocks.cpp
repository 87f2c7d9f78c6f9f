/*
 * Keeps hand-placed controls in step with their window's size: Place records the locks as
 * properties, and Follow reads them back and applies the size change to each axis separately.
 */
#include "ui/tableeditor/edgelocks.h"

#include <QWidget>

namespace EdgeLocks {

void Place(QWidget *control, const QRect &place, bool left, bool top, bool right, bool bottom)
{
    control->setGeometry(place);
    control->setProperty("LockLeft", left);
    control->setProperty("LockTop", top);
    control->setProperty("LockRight", right);
    control->setProperty("LockBottom", bottom);
}

namespace {

// One axis: a control locked to the far edge only moves, locked to both it grows.
void follow(int &position, int &size, bool nearLock, bool farLock, int delta)
{
    // With a delta of 30, a control at 200 and 100 wide moves to 230 with the far lock alone, or
    // grows to 130 with both.
    if (farLock && nearLock)
        size += delta;
    else if (farLock)
        position += delta;
}

} // namespace

void Follow(QWidget *window, QSize delta)
{
    if (delta.isNull())
        return;
    for (QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Children without this property were not set up by Place and keep their geometry.
        if (!control->property("LockLeft").isValid())
            continue;
        QRect r = control->geometry();
        int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        follow(x, w, control->property("LockLeft").toBool(), control->property("LockRight").toBool(), delta.width());
        follow(y, h, control->property("LockTop").toBool(), control->property("LockBottom").toBool(), delta.height());
        control->setGeometry(x, y, std::max(0, w), std::max(0, h));
    }
}

} // namespace EdgeLocks
