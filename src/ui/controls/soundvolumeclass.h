#pragma once
// A small speaker that sets the volume of a group of sounds: its picture
// shows the level; a click opens a floating vertical slider beside the mouse
// that closes itself shortly after the mouse leaves or the last change. The
// host keeps the volume: it answers currentVolume and stores what
// volumeChanged reports.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QSlider;
class SoundVolumeClass;

namespace SoundVolume {
// The speaker picture for a volume: "SoundOFF", "SoundLOW", "SoundMEDIUM", "SoundHIGH".
QString VolumeIcon(double volume);
} // namespace SoundVolume

class VolumeSliderW : public QWidget
{
    Q_OBJECT
public:
    explicit VolumeSliderW(SoundVolumeClass *control);
    // Sets the slider without counting it as the user's change.
    void SetSliderValue(int value);
    // Moves the window back inside its screen, 20 pixels from an edge it
    // crossed and below the top margin.
    void StayOnScreen();
    QSlider *Slider1 = nullptr;
    QTimer Timer1;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<SoundVolumeClass> MySoundControl;
    bool FireSliderValueChanged = true;
};

class SoundVolumeClass : public QWidget
{
    Q_OBJECT
public:
    explicit SoundVolumeClass(QWidget *parent = nullptr);

    std::function<double()> currentVolume;
    std::function<void(double volume)> volumeChanged;
    // Shows the picture for the volume; with notify also reports it and
    // plays a short preview at that volume.
    void ChangeVolume(double volume, bool notify);
    QString Icon() const { return MySoundVolumeIcon; }
    QPointer<VolumeSliderW> MyVolumeSliderW;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString MySoundVolumeIcon;
};
