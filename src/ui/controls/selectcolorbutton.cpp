/*
 * Draws a colour swatch inside nested outlines and turns a tracked press into a choice from the
 * colour picker. A press shades the borders and asks the owner's MouseDown whether to track it;
 * moves and the release are ignored unless the answer was True. The methods that change the look
 * only set the shading flag or the outline colours and call update(), and paintEvent does the
 * drawing from that state.
 */
#include "ui/controls/selectcolorbutton.h"

#include "ui/controls/controlhooks.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
const Color kDisabledOutline(120, 120, 120);

// An outline covering x .. x + w - 1 and y .. y + h - 1.
void outline(QPainter &p, int x, int y, int w, int h, const QColor &c)
{
    // A very small widget leaves a ring no room: a width of 6 gives the innermost one 6 - 7 = -1,
    // which is skipped here.
    if (w < 1 || h < 1)
        return;
    p.setPen(c);
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, y, w - 1, h - 1);
}
} // namespace

SelectColorButton::SelectColorButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    innerthinborder = bordercolor = Color(0, 0, 0);
}

void SelectColorButton::RefreshIt()
{
    mShaded = false;
    // Both outline colours are overwritten, so a colour set on them from outside lasts only until
    // the next call.
    bordercolor = innerthinborder = isEnabled() ? Color(0, 0, 0) : kDisabledOutline;
    update();
}

void SelectColorButton::DisableButton(bool disable)
{
    setEnabled(!disable);
    RefreshIt();
}

void SelectColorButton::SetBrother(QRadioButton *radio)
{
    if (radio)
        brother = radio;
}

void SelectColorButton::ShadeBorders()
{
    mShaded = true;
    update();
}

void SelectColorButton::DrawConstantElements() { update(); }

void SelectColorButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Disabled with its bar or pane as well as by DisableButton.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void SelectColorButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int W = width(), H = height();
    const bool disabled = !isEnabled();
    outline(p, 0, 0, W - 1, H - 1, disabled ? kDisabledOutline.toQColor() : bordercolor.toQColor());
    outline(p, 1, 1, W - 3, H - 3, disabled ? QColor(200, 200, 200) : QColor(180, 180, 180));
    outline(p, 2, 2, W - 5, H - 5, disabled ? QColor(250, 250, 250) : QColor(240, 240, 240));
    outline(p, 3, 3, W - 7, H - 7, disabled ? kDisabledOutline.toQColor() : innerthinborder.toQColor());
    if (W > 8 && H > 8)
        p.fillRect(4, 4, W - 8, H - 8, theColor.toQColor());
    // Drawn last because it paints over the second and third rings; the outer outline stays as it
    // was.
    if (mShaded && !disabled) {
        outline(p, 1, 1, W - 3, H - 3, QColor(150, 150, 150));
        outline(p, 2, 2, W - 5, H - 5, QColor(120, 120, 120));
    }
}

void SelectColorButton::mousePressEvent(QMouseEvent *event)
{
    ShadeBorders();
    MouseInside = true;
    const QPoint at = event->position().toPoint();
    mTracking = MouseDown && MouseDown(at.x(), at.y());
}

void SelectColorButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!mTracking)
        return;
    const QPoint at = event->position().toPoint();
    // The edges count as inside here but not on release: with a width of 20, x = 20 keeps the
    // shading, yet letting go there opens no picker.
    const bool inside = at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height();
    if (MouseInside && !inside) {
        MouseInside = false;
        RefreshIt();
    } else if (!MouseInside && inside) {
        MouseInside = true;
        ShadeBorders();
    }
}

void SelectColorButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mTracking)
        return;
    mTracking = false;
    const QPoint at = event->position().toPoint();
    RefreshIt();
    if (at.x() > 0 && at.x() < width() && at.y() > 0 && at.y() < height()) {
        Color chosen;
        if (ControlHooks::PickColor(theColor, QStringLiteral("Select a color..."), chosen)) {
            // Stored before the signal, so that a listener reads the new colour.
            theColor = chosen;
            emit ColorChanged();
            if (brother)
                brother->setChecked(true);
            RefreshIt();
        }
    }
    // Sent after the picker has returned, and also when the release fell outside or no colour was
    // chosen.
    emit MouseUp(at.x(), at.y());
}
