/*
 * Puts a chat message into a text field: a date stamp first when one is due, then the sounds, then
 * the entry ChatEntry built, and last a scroll to the bottom. A record per window holds the time
 * of its last stamp and the disconnect notices it has shown. The stamp is itself a message sent
 * through ReceiveMessage, so the code can be entered again before the outer message is written.
 */
#include "ui/chat/transcriptrenderer.h"

#include "core/widgets/editfieldoutput.h"
#include "net/communications.h"
#include "platform/clock.h"
#include "ui/chat/chatentry.h"
#include "ui/controls/displaypieces.h"
#include "ui/shell/sounds.h"

#include <QPointer>
#include <QTextEdit>
#include <vector>

namespace Communications {

namespace {

constexpr qint64 kStampEverySeconds = 900;

// Kept weakly: a closed window's entries go with it.
struct WindowRecord {
    QPointer<QObject> window;
    QDateTime lastStamp;
    QStringList noticesShown; // disconnect notices shown since the session began
};
std::vector<WindowRecord> &records()
{
    static std::vector<WindowRecord> table;
    return table;
}

// Drops the records of destroyed windows, then searches. The result points into the vector, so a
// later call that erases or adds records can invalidate it; finish with it before calling anything
// that may come back here.
WindowRecord *recordOf(const QObject *window, bool create)
{
    auto &table = records();
    std::erase_if(table, [](const WindowRecord &r) { return r.window.isNull(); });
    for (WindowRecord &r : table)
        if (r.window == window)
            return &r;
    if (!create)
        return nullptr;
    table.push_back({const_cast<QObject *>(window), QDateTime(), {}});
    return &table.back();
}

void postStampIfDue(QObject *window, const QDateTime &now)
{
    WindowRecord *record = recordOf(window, true);
    // A window without a stamp gets one at once; after that, a message 900 seconds after the last
    // stamp gets none and one at 901 does.
    if (record->lastStamp.isValid() && record->lastStamp.secsTo(now) <= kStampEverySeconds)
        return;
    // Set any later, the nested call would find the stamp still due and post another, over and
    // over.
    record->lastStamp = now; // before the delivery, which comes back here
    auto stamp = std::make_shared<MessageClass>();
    stamp->CreateAs_ShowDateTime(quintptr(window));
    ReceiveMessage(stamp, nullptr);
}

// A notice adds nothing where the same window showed the same text since
// the session last began; the session's flag tells when that was.
bool noticeIsNew(QObject *window, const QString &text)
{
    Session &session = Current();
    // A lowered flag clears the notices of every window, not just this one; raising it below keeps
    // the next call from clearing them again.
    if (!session.gDisconnectShown)
        for (WindowRecord &r : records())
            r.noticesShown.clear();
    session.gDisconnectShown = true;
    // Without a window there is no record to compare with, so the notice counts as new.
    if (!window)
        return true;
    WindowRecord *record = recordOf(window, true);
    if (record->noticesShown.contains(text))
        return false;
    record->noticesShown << text;
    return true;
}

void playSounds(const MessageClass &message, const ChatEntry::Built &built)
{
    const double volume = Sounds::Volume_Incoming();
    if (built.rollSounds) {
        Sounds::SoundMessage sounds;
        sounds.MessageType = message.MessageType();
        sounds.Sender = message.Sender();
        if (sounds.MessageType == NetMessageTypes::kMessageType_DiceRoll)
            sounds.DiceRoll_Sounds = message.DiceRoll_Sounds();
        else
            sounds.ForceRollReturned_Sounds = message.ForceRollReturned_Sounds();
        Sounds::PlaySounds(sounds, volume);
    }
    for (const QString &file : built.soundFiles)
        Sounds::PlaySounds(file, volume);
}

// The entry at the end of the field; in a field that shows pieces, whose
// copies join them again, its very long paragraphs in pieces, laid out once.
void putEntry(QTextEdit *field, const StyledTextPtr &entry)
{
    if (!DisplayPieces::ShownInPieces(field)) {
        GlobalModule::QuickPutStyleText(field, entry, true);
        return;
    }
    DisplayPieces::Put(*field->document(), true, [&] { GlobalModule::QuickPutStyleText(field, entry, true); });
}

} // namespace

QDateTime LastDatePosted(const QObject *window)
{
    const WindowRecord *record = recordOf(window, false);
    return record ? record->lastStamp : QDateTime();
}

void AddPrivateMessage(const StyledTextPtr &entry, const MessageClass &message, const ParticipantPtr &sender)
{
    ChatEntry::AddPrivateMessage(entry, message, sender);
}

void AddTextMessageToEditField(QTextEdit *field, const MessageClassPtr &message, QObject *window)
{
    if (!field || !message)
        return;
    const QDateTime now = Clock::currentDateTime();
    // Delivering the stamp runs other code that may destroy the field, so a weak pointer watches
    // it and is checked before the field is used.
    QPointer<QTextEdit> alive(field);
    if (window)
        postStampIfDue(window, now);
    if (!alive)
        return;
    const bool forThisWindow = window && message->ShowDateTime_Window() == quintptr(window);
    const auto kind = window && window->inherits("ChatConsoleW") ? ChatEntry::WindowKind::ChatConsole
                                                                 : ChatEntry::WindowKind::Transcript;
    const ChatEntry::Built built = ChatEntry::Build(message, kind, forThisWindow, now);
    playSounds(*message, built);
    if (!built.entry)
        return;
    // The type is tested first, so other messages never touch the session's flag. A repeated
    // notice adds no text, though its sounds have been played by now.
    if (message->MessageType() == NetMessageTypes::kMessageType_Disconnect
        && !noticeIsNew(window, built.entry->Text()))
        return;
    putEntry(field, built.entry);
    GlobalModule::ScrollToBottom(field);
}

} // namespace Communications
