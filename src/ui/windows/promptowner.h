#pragma once
// A prompt that a window asks belongs in front of that window. The prompt
// becomes a window of its owner, so the window system keeps it above the
// owner even when the owner is shown after it (a window that asks as it
// opens), and it is raised, made active and centred over the owner once the
// owner has taken its place on the screen.
#include "model/vl_datanotifier.h"

class QWidget;

namespace PromptOwner {

// The window that asked: the window of the token's requester, else the
// active window when it is a document window that does not close on its
// own; null otherwise.
QWidget *Of(const DataNotifierPtr &token);

// Marks a window that closes on its own, whatever the user does (a transfer
// window whose files came): a prompt it did not ask is never made its window,
// or it would go with it unanswered.
void ClosesOnItsOwn(QWidget *window);

// Shows prompt as a window of owner (or of the parent it already has), in
// front of it and, with centre, centred over it; once both are on the screen
// (the window manager places them after the event loop ran) it is placed
// again, whole on the screen, title bar included. A prompt with neither is
// only shown and brought forward.
void ShowInFront(QWidget *prompt, QWidget *owner, bool centre = true);

// The window a modal question stands over: the window of about, else the
// active window; null when there is none.
QWidget *Over(QObject *about);

// Keeps a modal dialog in front of over, as the window system sees it,
// without making it a child of over. A network event, a timer or a save's
// end runs inside the dialog's wait and may close and delete over then
// (a transfer window whose file came): the dialog, which the waiting code
// holds, must not go with it. With over gone it stands on its own.
void StandOver(QWidget *dialog, QWidget *over);

} // namespace PromptOwner
