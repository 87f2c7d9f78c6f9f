#pragma once
// While a modal dialog waits for its answer (a question, a text prompt, a
// file dialog, the connection dialog), the windows behind it are the
// user's no more: their commands are off, in the menus and by their keys.
// Only the dialog itself, and a window it holds over itself (the message
// console), offer what acts there: the Edit commands of their fields and
// what those windows handle themselves.
class QAction;
class QKeyEvent;
class QWidget;

namespace ModalWait {

// The modal dialog on top, or null when none waits.
QWidget *Dialog();
// Whether the window is behind the modal dialog that waits: a window the
// dialog blocks, or none at all. False when no dialog waits.
bool Blocks(const QWidget *window);
// Whether the key is the shortcut of a command item the menus show off.
bool IsOffItemKey(const QKeyEvent *key);
// From now on, a modal dialog that opens or closes is a menu enabling; and
// while one waits, the key of a command that is off does nothing, rather
// than a field's own binding (Ctrl+K deleting a line) acting in its place.
void Watch();

} // namespace ModalWait
