#pragma once
// Controls placed by hand keep their distance to the window edges they are
// locked to when the window is resized (locked to both sides, they stretch).
// The locks are the dynamic properties "LockLeft", "LockTop", "LockRight" and
// "LockBottom", which the splitter bars read as well.
#include <QRect>
#include <QSize>

class QWidget;

namespace EdgeLocks {

// Sets the control's design place and its locks.
void Place(QWidget *control, const QRect &place, bool left, bool top, bool right, bool bottom);
// Moves and stretches the window's locked controls by the change of its size.
void Follow(QWidget *window, QSize delta);

} // namespace EdgeLocks
