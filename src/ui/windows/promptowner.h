#pragma once
// A prompt that a window asks belongs in front of that window. The prompt
// becomes a window of its owner, so the window system keeps it above the
// owner even when the owner is shown after it (a window that asks as it
// opens), and it is raised, made active and centred over the owner once the
// event loop runs, when the owner has taken its place.
#include "model/vl_datanotifier.h"

class QWidget;

namespace PromptOwner {

// The window that asked: the window of the token's requester, else the
// active window when it is a document window; null otherwise.
QWidget *Of(const DataNotifierPtr &token);

// Shows prompt as a window of owner, in front of it. A prompt that already
// has a parent, or has no owner, is only shown.
void ShowInFront(QWidget *prompt, QWidget *owner);

} // namespace PromptOwner
