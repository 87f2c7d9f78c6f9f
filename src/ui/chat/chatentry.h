#pragma once
// The transcript entry of one displayed network message, built without a
// window: the styled text a message window appends (chat text, rolls,
// forced-roll results, disconnect notices, internal and system lines, date
// stamps) and the sounds the message asks for. It reads the current session
// (who the user is, the participants) and the chat preferences.
#include "net/messageclass.h"

#include <QDateTime>
#include <QStringList>

namespace ChatEntry {

// Where the entry is shown: the user's own entries stand on the right except
// in the chat console.
enum class WindowKind { Transcript, ChatConsole };

// What a date stamp meant for a window shows: the system's short date and time.
QString StampText(const QDateTime &when);

struct Built {
    StyledTextPtr entry;     // nil: nothing is added
    bool rollSounds = false; // the roll's own sounds play
    QStringList soundFiles;  // chat sounds to play after them
};

// The entry and sounds of message. stampForThisWindow tells whether a date
// stamp (type 6) names the window being filled; now is the stamp's time.
// Marks the message's sounds as dealt with, so a second window plays none.
Built Build(const MessageClassPtr &message, WindowKind kind, bool stampForThisWindow, const QDateTime &now);

// Appends the private marker to entry when message is addressed to some
// participants only; sender is the sender's record, or nil.
void AddPrivateMessage(const StyledTextPtr &entry, const MessageClass &message, const ParticipantPtr &sender);

// The sizes every run of another user's entry is kept within, whatever the
// preferences say, so that no peer can make a line unreadable.
constexpr int kSmallestPeerSize = 4;
constexpr int kLargestPeerSize = 96;

} // namespace ChatEntry
