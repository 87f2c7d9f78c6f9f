#pragma once
// The undo keys in a text field of a program window walk the window's undo
// history, the one Edit > Undo and Edit > Redo walk: the field's own undo is
// turned off, and Undo and Redo keys are left to the window's menu items
// (or, where Qt matched no item, passed to them by name).
namespace TextFieldUndoKeys {

// Watches every widget of the application from now on; once is enough.
void Install();

} // namespace TextFieldUndoKeys
