/*
 * Draws a ring of fading spokes whose bright one moves on a step per timer tick; the timer runs
 * only between show and hide, so a hidden wheel costs no repaints.
 */
#include "updates/widgets/progresswheel.h"

#include <QPainter>

namespace {
constexpr int kSpokes = 12;
}

ProgressWheel::ProgressWheel(QWidget *parent) : QWidget(parent)
{
    mTimer.setInterval(80);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.translate(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0;
    for (int i = 0; i < kSpokes; ++i) {
        // With mStep 0, spoke 0 has age 0 and alpha 255, spoke 1 age 11 and alpha 57; adding
        // kSpokes keeps the remainder from going negative.
        const int age = (mStep - i + kSpokes) % kSpokes;
        QColor colour(80, 80, 80);
        colour.setAlpha(255 - age * 18);
        g.setPen(QPen(colour, std::max(1.5, radius / 4), Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        g.rotate(360.0 / kSpokes);
    }
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    mTimer.start();
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    mTimer.stop();
    QWidget::hideEvent(event);
}
