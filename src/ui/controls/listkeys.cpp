/*
 * Maps a key event to one control character for the keys in the switch, and to Qt's own typed text
 * otherwise.
 */
#include "ui/controls/listkeys.h"

#include <QKeyEvent>

namespace ListKeys {

QString KeyText(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(kReturn));
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, so both give the same text and the direction shows only in
    // the event's modifiers.
    case Qt::Key_Backtab:
        return QString(QChar(kTab));
    case Qt::Key_Backspace:
        return QString(QChar(kBackspace));
    case Qt::Key_Delete:
        return QString(QChar(kDelete));
    case Qt::Key_Escape:
        return QString(QChar(kEscape));
    case Qt::Key_Left:
        return QString(QChar(kLeft));
    case Qt::Key_Right:
        return QString(QChar(kRight));
    case Qt::Key_Up:
        return QString(QChar(kUp));
    case Qt::Key_Down:
        return QString(QChar(kDown));
    default:
        return event->text();
    }
}

} // namespace ListKeys
