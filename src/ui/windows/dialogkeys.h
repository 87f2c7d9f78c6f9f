#pragma once
// Return and Escape in a window that is a plain widget, as a dialog gives
// them: Return, and Enter on the keypad, press the window's default button;
// Escape presses the button marked as its Cancel. A key with no such button
// showing and enabled is left to the window's holders.
class QKeyEvent;
class QPushButton;
class QWidget;

namespace DialogKeys {

// Marks the button as the one Escape presses in its window.
void MarkCancel(QPushButton *button);

// Presses the button of window that the key stands for; True when pressed.
bool Press(QWidget *window, const QKeyEvent &key);

} // namespace DialogKeys
