/*
 * Shows a volume as a speaker picture and lets the user change it on a floating slider window. A
 * press on the speaker opens the window, or reuses the open one, and sets its slider from
 * currentVolume. A change of the slider goes back through ChangeVolume, which picks the picture,
 * reports to the host and plays the preview. The slider runs opposite to the volume, so both
 * directions convert with 100 - value. One single-shot timer closes the window, and closing
 * deletes it.
 */
#include "ui/controls/soundvolumeclass.h"

#include "platform/system.h"
#include "ui/shell/sounds.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>

namespace SoundVolume {

// The lower bounds are inclusive: 40 is already medium and 75 high, while 39.5 is still low.
QString VolumeIcon(double volume)
{
    if (volume <= 0)
        return QStringLiteral("SoundOFF");
    if (volume >= 75)
        return QStringLiteral("SoundHIGH");
    if (volume >= 40)
        return QStringLiteral("SoundMEDIUM");
    return QStringLiteral("SoundLOW");
}

} // namespace SoundVolume

VolumeSliderW::VolumeSliderW(SoundVolumeClass *control)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , MySoundControl(control)
{
    // Closing deletes the window, which clears the control's QPointer, so the next press builds a
    // new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(34, 109);
    Slider1 = new QSlider(Qt::Vertical, this);
    Slider1->setGeometry(7, 7, 24, 95);
    Slider1->setRange(0, 100);
    // Value 0 lies at the top and stands for volume 100; a value of 30 is volume 70.
    Slider1->setInvertedAppearance(true); // full volume at the top
    // Without tracking, a drag reports its value once, on release, so the preview isn't played all
    // along the way.
    Slider1->setTracking(false);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(1);
    Slider1->installEventFilter(this);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &QWidget::close);
    connect(Slider1, &QSlider::valueChanged, this, [this](int value) {
        if (!MySoundControl || !FireSliderValueChanged)
            return;
        MySoundControl->ChangeVolume(100 - value, true);
        // Restarts the countdown even with the mouse over the window, which then closes two
        // seconds after the last change.
        Timer1.start(2000);
    });
}

void VolumeSliderW::SetSliderValue(int value)
{
    // setValue raises valueChanged before it returns; the flag keeps that from reporting a volume
    // and playing a preview.
    FireSliderValueChanged = false;
    Slider1->setValue(value);
    FireSliderValueChanged = true;
}

bool VolumeSliderW::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the track takes the thumb to the click in one page step
    // rather than creeping towards it one unit at a time.
    if (watched == Slider1 && event->type() == QEvent::MouseButtonPress && Slider1->height() > 0) {
        // With a height of 95 and a maximum of 100, a click at y = 19 lies over value 20; from
        // value 50 the page step becomes 30. The event is then passed on, and the slider itself
        // makes the step.
        const double y = static_cast<QMouseEvent *>(event)->position().y();
        const double under = y / Slider1->height() * Slider1->maximum();
        Slider1->setPageStep(qAbs(int(under - Slider1->value())));
    }
    return QWidget::eventFilter(watched, event);
}

void VolumeSliderW::StayOnScreen()
{
    QScreen *screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect r = geometry();
    if (r.top() + r.height() > area.top() + area.height())
        r.moveTop(area.top() + area.height() - r.height() - 20);
    if (r.left() < area.left())
        r.moveLeft(area.left() + 20);
    if (r.left() + r.width() > area.left() + area.width())
        r.moveLeft(area.left() + area.width() - r.width() - 20);
    // Checked last, so the top margin wins over the bottom one on a screen too low for both. The
    // menu bar's height counts on the primary screen only.
    const int lowestTop = area.top() + 22 + (screen == QGuiApplication::primaryScreen() ? System::MenuBarHeight() : 0);
    if (r.top() < lowestTop)
        r.moveTop(lowestTop);
    if (r.topLeft() != pos())
        move(r.topLeft());
}

void VolumeSliderW::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Timer1.stop();
}

void VolumeSliderW::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Timer1.start(500);
}

SoundVolumeClass::SoundVolumeClass(QWidget *parent)
    : QWidget(parent)
{
    resize(20, 20);
}

void SoundVolumeClass::ChangeVolume(double volume, bool notify)
{
    MySoundVolumeIcon = SoundVolume::VolumeIcon(volume);
    update();
    // Without notify only the picture changes: the host isn't told and no sound is played.
    if (!notify)
        return;
    if (volumeChanged)
        volumeChanged(volume);
    Sounds::PlaySounds(std::make_shared<VariantListClass>(), volume);
}

void SoundVolumeClass::paintEvent(QPaintEvent *)
{
    // A speaker with as many waves as the level has steps.
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::black);
    g.setBrush(Qt::black);
    const int h = height();
    g.drawRect(2, h / 2 - 3, 4, 6);
    g.drawPolygon(QPolygon({QPoint(6, h / 2 - 3), QPoint(11, h / 2 - 7), QPoint(11, h / 2 + 7), QPoint(6, h / 2 + 3)}));
    g.setBrush(Qt::NoBrush);
    const int waves = MySoundVolumeIcon == QStringLiteral("SoundHIGH") ? 3
                      : MySoundVolumeIcon == QStringLiteral("SoundMEDIUM") ? 2
                      : MySoundVolumeIcon == QStringLiteral("SoundLOW") ? 1 : 0;
    // The arcs share the centre (12, h / 2) with radii 4, 7 and 10. Qt counts angles in sixteenths
    // of a degree, so each spans from -45 to 45 degrees, opening to the right.
    for (int i = 0; i < waves; ++i)
        g.drawArc(QRect(8 - 3 * i, h / 2 - 4 - 3 * i, 8 + 6 * i, 8 + 6 * i), -45 * 16, 90 * 16);
    if (waves == 0) {
        g.setPen(QPen(Qt::red, 1.5));
        g.drawLine(13, h / 2 - 4, 19, h / 2 + 4);
        g.drawLine(13, h / 2 + 4, 19, h / 2 - 4);
    }
}

void SoundVolumeClass::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->globalPosition().toPoint();
    if (!MyVolumeSliderW) {
        MyVolumeSliderW = new VolumeSliderW(this);
        MyVolumeSliderW->move(at.x() + 20, at.y() - 10);
    }
    // Without a currentVolume handler the volume counts as 0, which puts the thumb at the bottom.
    MyVolumeSliderW->SetSliderValue(int(100 - (currentVolume ? currentVolume() : 0.0)));
    MyVolumeSliderW->show();
    MyVolumeSliderW->StayOnScreen();
    // Closes the window if the mouse never enters it; entering stops the timer and leaving
    // restarts it with half a second.
    MyVolumeSliderW->Timer1.start(2000);
    event->accept();
}
