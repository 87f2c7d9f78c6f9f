/*
 * Setting a picture places, sizes and repaints the window at once; painting draws the picture set
 * last.
 */
#include "ui/windows/floatingtipw.h"

#include "ui/controls/hovertimer.h"

#include <QCursor>
#include <QPainter>

FloatingTipW::FloatingTipW() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    resize(168, 162);
    setMinimumSize(64, 64);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void FloatingTipW::setMPicture(const QImage &picture)
{
    setMPicture(picture, QCursor::pos());
}

void FloatingTipW::setMPicture(const QImage &picture, const QPoint &pointer)
{
    pPicture = picture;
    // A pointer at (100, 50) puts the corner at (104, 54).
    setGeometry(QRect(pointer + QPoint(4, 4), picture.size()));
    repaint();
}

void FloatingTipW::paintEvent(QPaintEvent *)
{
    if (pPicture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(1, 1), pPicture);
}

void FloatingTipW::enterEvent(QEnterEvent *)
{
    MouseIsOver = true;
}

void FloatingTipW::leaveEvent(QEvent *)
{
    // Cleared before the timer fires, so code the timer runs reads the new state.
    MouseIsOver = false;
    if (mHoverTimer)
        mHoverTimer->FireOnce();
}
