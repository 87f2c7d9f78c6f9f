#pragma once
// Two custom-drawn caption buttons. ColorLightButton is a pill with a
// coloured light at its left end (the light's colour comes from the owner);
// GradientButton a rectangle with a pale face that its owner can show pushed
// while it pops up a menu. A pressed look is a black film under a grey
// (200, 200, 200) mask laid over the face.
#include "platform/color.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

// What both caption buttons share: the caption, the owner's colour, press
// answer and painting over the face, and the pressed look.
class CaptionButtonBase : public QWidget
{
    Q_OBJECT
public:
    explicit CaptionButtonBase(QWidget *parent = nullptr);

    QString Caption;

    // The light's or face's colour (no handler: black) and the owner's
    // answer to a press (True: the release is reported).
    std::function<Color()> GetMyColor;
    std::function<bool(int x, int y)> MouseDown;
    // The owner draws over the button.
    std::function<void(QPainter &g)> Paint;

    bool isDown() const { return ButtonIsDown; }

signals:
    void MouseUp(int x, int y);

protected:
    Color myColor() const { return GetMyColor ? GetMyColor() : Color(0, 0, 0); }
    bool askMouseDown(QMouseEvent *event);

    bool ButtonIsDown = false;
    bool mTracking = false;
};

class ColorLightButton : public CaptionButtonBase
{
    Q_OBJECT
public:
    using CaptionButtonBase::CaptionButtonBase;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class GradientButton : public CaptionButtonBase
{
    Q_OBJECT
public:
    using CaptionButtonBase::CaptionButtonBase;

    // Shows the button pushed or not; owners push it while their menu is open.
    void ShowButtonAsPushed(bool pushed);

signals:
    void ButtonPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

namespace CaptionButtons {
// The darkening film of width x height: rounded with corners of 85 % of the
// height, or the whole rectangle.
QImage MakeDarkenPic(int width, int height, bool rounded);
}
