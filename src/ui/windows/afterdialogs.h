#pragma once
// Work that must never happen over a dialog the user has open, such as a
// quit that waited for a save going on: it runs from the event loop once no
// modal dialog and no question is open, looked at again as each one closes.
#include <QObject>
#include <functional>

class QWidget;

namespace AfterDialogs {

// True while a modal dialog or a question waits for the user.
bool DialogOpen();
// Runs then from the event loop once no dialog is open; never once context
// has gone. Several run in the order given, each only while none is open.
void Run(QObject *context, std::function<void()> then);
// Shows a window that waited: in front, with the keys, once the window
// behind the closed dialog and the message console over it have come back.
void ShowInFront(QWidget *window);
// Drops all that waits, for a quit that has closed every window: a window
// waiting for a dialog would otherwise open after them.
void Drop();

} // namespace AfterDialogs
