#pragma once
// What the program asked of the operating system directly: an animated move
// and resize of a window, revealing a file in the file manager, and whether
// the menu modifier key (Option, Qt's Alt) is held at this moment.
#include "platform/folderitem.h"

#include <QRect>
#include <functional>

class QWidget;

namespace Declares_Module {

// Milliseconds an animated move takes.
constexpr int kSmoothMovementMs = 150;

// Moves and resizes the window's content area to these bounds (window
// coordinates, as QWidget::geometry), animated while the window is shown.
// The animation ends exactly at the bounds; a hidden window or unchanged
// bounds are set at once. A window of fixed size stays fixed, at each new size.
void SmoothMovement(QWidget *window, int top, int left, int width, int height);

// Reveals the item in the file manager. False when that could not be asked;
// nothing is shown to the user here.
bool Showit(const FolderItemPtr &item);
// How an absolute path is revealed. The application installs the file
// manager's D-Bus call; without one the containing folder is opened.
void SetRevealer(std::function<bool(const QString &absolutePath)> revealer);

// True while the Option key is held, read at the moment of the call.
bool vlAsyncMenuModifierKeyPressed();

} // namespace Declares_Module
