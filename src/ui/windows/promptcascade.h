#pragma once
// Prompts that open on their own, several at a time, cascade: the first
// stands in the middle of the screen, each next one a step down and right
// of the one before; where a step would leave the screen a new column
// starts at the first one's height, a step right, and past the last column
// the cascade begins again at the first one's place. A place over another
// window's menu bar is passed over while another place is free.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace PromptCascade {

constexpr int kStep = 24;

// The frame's top left of the cascade's place n (0 the first) for frames of
// that size on that screen area, first being place 0.
QPoint Place(int n, const QPoint &first, const QSize &frame, const QRect &room);
// How many places the cascade has before it begins again.
int Places(const QPoint &first, const QSize &frame, const QRect &room);
// The first of places from..from+Places()-1 (counted round) whose frame
// covers none of the areas kept clear; from itself when each covers one.
int FreePlace(int from, const QPoint &first, const QSize &frame, const QRect &room, const QList<QRect> &keepClear);

// Moves a prompt just shown to its place: the next after the last one
// still open, or the middle of its screen when none is.
void Arrange(QWidget *prompt);

} // namespace PromptCascade
