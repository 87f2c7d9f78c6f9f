#pragma once
// A borderless window floating above the others that shows one picture just
// right of and below the mouse pointer, as the tip of the item under the
// mouse. It tells whether the mouse is over it and re-arms its owner's hover
// timer when the mouse leaves, so the owner decides whether it stays.
#include <QImage>
#include <QPointer>
#include <QWidget>

class HoverTimer;

class FloatingTipW : public QWidget
{
    Q_OBJECT
public:
    FloatingTipW();

    QImage mPicture() const { return pPicture; }
    // Shows the picture 4 pixels right of and below the pointer, sized to it.
    void setMPicture(const QImage &picture);
    void setMPicture(const QImage &picture, const QPoint &pointer);

    bool MouseIsOver = false;
    QPointer<HoverTimer> mHoverTimer;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage pPicture;
};
