#pragma once
// Keys kept while a window could not take them (a table saved in slices,
// another program's text still coming), given again as the keyboard gives
// them: the control with the keys is asked first whether it takes the key
// for itself, else the menu item with the key acts, so that Ctrl+S or
// Ctrl+Z act as typed.
class QEvent;
class QWidget;

namespace KeyReplay {

// The control with the keys in the window, or the window when none has them.
QWidget *Target(QWidget *window);
// Gives a kept key press or input-method event to the window's control with
// the keys (which a key before may have moved).
void Give(QWidget *window, QEvent &event);

} // namespace KeyReplay
