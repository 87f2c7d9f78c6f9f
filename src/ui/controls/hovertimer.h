#pragma once
// A one-shot timer that carries the state of a mouse hover over a list, so
// that a window can show a tip picture once the mouse has rested on an item
// and take it away after the mouse has left. It only holds the state and
// signals Action; the owning window decides what to show.
#include "platform/variant.h"

#include <QPointer>
#include <QTimer>

class HoverTimer : public QTimer
{
    Q_OBJECT
public:
    explicit HoverTimer(QObject *parent = nullptr);

    bool mHovering = false;
    Variant mObject;
    QPointer<QWidget> mFloatingTipW; // the tip window now shown
    int mRow = -1;
    int mColumn = -1;
    int mCoordX = -1;
    int mCoordY = -1;

    // Forgets the hover and stops the timer (unlike a plain timer's restart);
    // the period goes back to 100 ms. mObject and the tip window stay.
    void Reset();
    // Arms the timer to fire once after its period.
    void FireOnce();

signals:
    void Action();
};
