#pragma once
// Edge locks of hand-placed controls: a control locked to the right or
// bottom edge of its window keeps its distance to that edge when the window
// is resized, growing when it is locked to the opposite edge too. The locks
// are the controls' "LockLeft"... properties, which the splitter bars read.
#include <QFlags>

class QResizeEvent;
class QWidget;

namespace EdgeLocks {

enum class Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Edges, Edge)

void Lock(QWidget *control, Edges edges);
// Moves and resizes the window's locked controls by the change the event
// reports; False when there was no earlier size to compare with.
bool Follow(QWidget *window, const QResizeEvent *event);

} // namespace EdgeLocks

Q_DECLARE_OPERATORS_FOR_FLAGS(EdgeLocks::Edges)
