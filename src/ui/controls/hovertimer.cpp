/*
 * A one-shot timer relays its timeout as Action; calling FireOnce while it runs starts the wait
 * again from the beginning.
 */
#include "ui/controls/hovertimer.h"

#include <QWidget>

HoverTimer::HoverTimer(QObject *parent) : QTimer(parent)
{
    setSingleShot(true);
    connect(this, &QTimer::timeout, this, &HoverTimer::Action);
    Reset();
}

void HoverTimer::Reset()
{
    mHovering = false;
    mCoordX = mCoordY = mRow = mColumn = -1;
    setInterval(100);
    stop();
}

void HoverTimer::FireOnce()
{
    setSingleShot(true);
    start();
}
