#pragma once
// Mouse events sent straight to a widget at widget coordinates, also outside
// it (a release beyond the edge), as the platform reports a held press.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace TestMouse {

inline void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
                                      ? Qt::NoButton
                                      : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QCoreApplication::sendEvent(w, &event);
}
inline void press(QWidget *w, QPoint at, Qt::MouseButton b = Qt::LeftButton) { send(w, QEvent::MouseButtonPress, at, b); }
inline void move(QWidget *w, QPoint at) { send(w, QEvent::MouseMove, at); }
inline void release(QWidget *w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonRelease, at, b);
}
// A move with the left button held, as a drag reports it.
inline void drag(QWidget *w, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
inline void click(QWidget *w, QPoint at)
{
    press(w, at);
    release(w, at);
}

} // namespace TestMouse
