#pragma once
// Renders displayed network messages into a window's transcript field: a
// date stamp first when the window showed none for more than 900 seconds,
// then the message's entry (see chatentry.h), its sounds, and the entry
// appended at the end of the field, which scrolls to it.
#include "net/messageclass.h"

class QObject;
class QTextEdit;

namespace Communications {

// window: the field's window (the key of its date stamps; a chat console
// shows the user's own lines on the left); nil: no date stamp.
void AddTextMessageToEditField(QTextEdit *field, const MessageClassPtr &message, QObject *window);
void AddPrivateMessage(const StyledTextPtr &entry, const MessageClass &message, const ParticipantPtr &sender);

// When the window last posted a date stamp; invalid when never (or closed).
QDateTime LastDatePosted(const QObject *window);

} // namespace Communications
