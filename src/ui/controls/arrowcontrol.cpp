/*
 * Draws a filled triangle and turns a press and release over it into one Action signal. A press
 * sets MouseIsDown, moves during the press keep MouseIsOver current for the painting, and the
 * release tests the pointer afresh before it emits.
 */
#include "ui/controls/arrowcontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

ArrowControl::ArrowControl(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

bool ArrowControl::within(const QPointF &at) const
{
    const QPoint p = at.toPoint();
    // Both far edges count as inside: with a width of 10, x = 10 still hits, one past the last
    // pixel.
    return p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height();
}

void ArrowControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool light = (MouseIsDown && MouseIsOver) || !isEnabled();
    const QColor colour = light ? QColor(170, 170, 170) : QColor(50, 50, 50);
    const int W = width(), H = height();
    const QPolygon triangle = DrawRight ? QPolygon({QPoint(0, 0), QPoint(0, H), QPoint(W, H / 2)})
                                        : QPolygon({QPoint(W, 0), QPoint(W, H), QPoint(0, H / 2)});
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(triangle);
}

void ArrowControl::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    MouseIsDown = true;
    // The pressed look shows right away, as a held press reports the pointer over it.
    MouseIsOver = within(event->position());
    update();
}

void ArrowControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!MouseIsDown)
        return;
    MouseIsOver = within(event->position());
    update();
}

void ArrowControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (!MouseIsDown)
        return;
    if (within(event->position()) && isEnabled())
        emit Action();
    // Cleared after the signal, so slots connected directly to Action still run with MouseIsDown
    // set.
    MouseIsDown = false;
    update();
}
