#pragma once
// What the window layer installs in the libraries below it at start-up: the
// message console behind Prompts::MsgBox_vl (and so behind every error
// report), the reading of window placement records, and the search for the
// window that already edits a data object, the reply route to editor
// panes, and the menus' name prompt. The application calls Install once,
// after its QApplication exists (the controls' routes are
// ControlRoutes::Install).
namespace WindowsLayer {

void Install();

} // namespace WindowsLayer
