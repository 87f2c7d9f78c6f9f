/*
 * Paints two kinds of caption button and passes presses on to their owner. A press asks the
 * owner's MouseDown through askMouseDown, and mTracking keeps the answer, without which a release
 * is not reported. Both kinds paint the face, then the dark film while ButtonIsDown, and let the
 * owner's Paint draw last.
 */
#include "ui/controls/captionbuttons.h"

#include "ui/controls/globalgraphics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace CaptionButtons {

QImage MakeDarkenPic(int width, int height, bool rounded)
{
    if (width < 1 || height < 1)
        return QImage();
    QImage film(width, height, QImage::Format_ARGB32_Premultiplied);
    film.fill(Qt::transparent);
    QPainter p(&film);
    // Black drawn through a (200, 200, 200) mask: 55 of 255 of full cover.
    const QColor shade(0, 0, 0, 255 - 200);
    if (rounded) {
        // The height share is cut to a whole number before halving: a height of 30 gives int(25.5)
        // = 25 and a corner radius of 12.5.
        const double arc = int(0.85 * height) / 2.0;
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, width, height), arc, arc);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, shade);
    } else {
        p.fillRect(0, 0, width, height, shade);
    }
    return film;
}

} // namespace CaptionButtons

CaptionButtonBase::CaptionButtonBase(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

bool CaptionButtonBase::askMouseDown(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Without a handler the answer is false, so the release that follows emits nothing.
    mTracking = MouseDown && MouseDown(at.x(), at.y());
    return mTracking;
}

void ColorLightButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int W = width(), H = height();
    GlobalGraphics::DrawRoundedButton(&p, 0, 0, W, H, QStringLiteral("        ") + Caption, false, Color());
    if (ButtonIsDown)
        p.drawImage(0, 0, CaptionButtons::MakeDarkenPic(W, H, true));
    // Drawn after the film, so a press darkens the face but not the light.
    GlobalGraphics::DrawRoundedButton(&p, 3, 3, int(W / 5.0), H - 6, QString(), true, myColor());
    if (Paint)
        Paint(p);
}

void ColorLightButton::mousePressEvent(QMouseEvent *event)
{
    ButtonIsDown = true;
    // Painted at once, so the pressed look is there before the owner's handler runs, however long
    // that takes.
    repaint();
    askMouseDown(event);
}

void ColorLightButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mTracking)
        return;
    mTracking = false;
    ButtonIsDown = false;
    repaint();
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}

void GradientButton::ShowButtonAsPushed(bool pushed)
{
    ButtonIsDown = pushed;
    repaint();
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int W = width(), H = height();
    GlobalGraphics::DrawButton(&p, 0, 0, W, H, Caption, false, myColor());
    if (ButtonIsDown)
        p.drawImage(0, 0, CaptionButtons::MakeDarkenPic(W, H, false));
    if (Paint)
        Paint(p);
}

void GradientButton::mousePressEvent(QMouseEvent *event)
{
    // The handler runs first and its answer then sets the look, overriding a ShowButtonAsPushed
    // call made inside it.
    ShowButtonAsPushed(askMouseDown(event));
}

void GradientButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mTracking)
        return;
    mTracking = false;
    const QPoint at = event->position().toPoint();
    if (at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height())
        emit ButtonPressed();
    // A slot connected directly to ButtonPressed cannot keep the button pushed, as this line
    // undoes it; one connected to MouseUp can.
    ShowButtonAsPushed(false);
    emit MouseUp(at.x(), at.y());
}
