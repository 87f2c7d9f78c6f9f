#pragma once
// The undo keys in a text field of a program window walk the history that
// Edit > Undo and Edit > Redo walk: the keys are left to the window's menu
// items (or, where Qt matched no item, passed to them by name). A field that
// puts its steps on the window's undo history, or is read-only, has its own
// undo turned off; any other field keeps its own, which the Edit items then
// act on (textfieldcommands.h).
namespace TextFieldUndoKeys {

// Watches every widget of the application from now on; once is enough.
void Install();

} // namespace TextFieldUndoKeys
