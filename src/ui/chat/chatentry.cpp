/*
 * Turns one network message into styled runs and sound requests. Build chooses by message type:
 * notices become a single run, internal text is cloned, and chat and rolls go through userEntry,
 * which puts the name, the private marker and the body in that order before it aligns and sizes
 * them. chooseSounds follows once there is an entry, or when the roll consists of sounds alone,
 * and records on the message itself that its sounds are dealt with.
 */
#include "ui/chat/chatentry.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "model/stringmanipulation.h"
#include "model/variantsconvert.h"
#include "net/communications.h"
#include "platform/text.h"

#include <QLocale>
#include <algorithm>

namespace ChatEntry {

using namespace NetMessageTypes;

namespace {

const Color kGrey(136, 136, 136);
const Color kRed(255, 0, 0);
const Color kBlack(0, 0, 0);

StyleRun run(const QString &text, int size, Color colour, bool bold)
{
    StyleRun r(text);
    r.SetSize(size);
    r.SetTextColor(colour);
    r.SetBold(bold);
    return r;
}

void alignAll(StyledText &entry, int alignment)
{
    for (int i = entry.ParagraphCount() - 1; i >= 0; --i)
        entry.SetParagraphAlignment(i, alignment);
}

// Without centreAll only the first paragraph is centred, and further paragraphs of the text keep
// the alignment they have.
StyledTextPtr oneRunEntry(const QString &text, int size, Color colour, bool centreAll)
{
    auto entry = std::make_shared<StyledText>();
    entry->AppendStyleRun(run(text, size, colour, false));
    if (centreAll)
        alignAll(*entry, StyledText::AlignCenter);
    else if (entry->ParagraphCount() > 0)
        entry->SetParagraphAlignment(0, StyledText::AlignCenter);
    return entry;
}

bool isPrivate(const MessageClass &message)
{
    return !message.Recipients()->IsEmpty();
}

// Such a roll gets no transcript entry, but Build still passes it to chooseSounds.
bool isSoundOnly(const MessageClass &message)
{
    const qint32 type = message.MessageType();
    return (type == kMessageType_DiceRoll && message.DiceRoll_IsASound())
           || (type == kMessageType_ForceRollReturned && message.ForceRollReturned_AllSounds());
}

// The sounds of a message from another user; none for the user's own.
void chooseSounds(MessageClass &message, Built &out)
{
    const Communications::Session &session = Communications::Current();
    const QString sender = message.Sender();
    const bool soundOnly = isSoundOnly(message);
    // Must be read before the flag is set below. The first window finds soundPlayed false and goes
    // on; a second window given the same message finds it true and leaves without sounds.
    const bool fresh = !message.soundPlayed && !session.IsMe(sender);
    if (fresh || soundOnly)
        message.soundPlayed = true;
    if (!fresh || Text::Equals(sender, session.Sender()))
        return;
    const qint32 type = message.MessageType();
    const bool privately = isPrivate(message);
    // A forced roll that shows text needs its sender among the participants, as in userEntry; one
    // made of sounds alone does not.
    if (type == kMessageType_ForceRollReturned && !soundOnly && !session.GetParticipant(sender))
        return;
    if (type == kMessageType_DiceRoll || type == kMessageType_ForceRollReturned)
        out.rollSounds = PreferenceKeys::PlayIncomingDiceSounds.value();
    // Public chat adds the public sound file, and private chat or a private dice roll the private
    // one. A public dice roll stops here with at most its roll sounds, and so does any forced
    // roll.
    const bool chat = type == kMessageType_SendText || type == kMessageType_DiceRoll;
    if (!chat || (type == kMessageType_DiceRoll && !privately))
        return;
    if (privately) {
        if (PreferenceKeys::ReceivePvtMessageSound.value())
            out.soundFiles << PreferenceKeys::ReceivePvtMessageSoundFile.value();
    } else if (PreferenceKeys::ReceiveMessageSound.value()) {
        out.soundFiles << PreferenceKeys::ReceiveMessageSoundFile.value();
    }
}

// Size 0 is a run without a size of its own: it shows at the chat size.
int shownSize(int size)
{
    return size > 0 ? size : PreferenceKeys::ChatTextSize.value();
}

// Also gives runs without a size an explicit one. With limits 4 and 96 and a chat size of 12, a
// run of 0 becomes 12, one of 200 becomes 96 and one of 2 becomes 4.
void clampSizes(StyledText &entry, int smallest, int largest)
{
    for (int i = 0; i < entry.StyleRunCount(); ++i) {
        const StyleRunPtr r = entry.StyleRun(i);
        r->SetSize(std::max(smallest, std::min(largest, shownSize(r->Size()))));
    }
}

// A null body adds nothing, and null runs within a body are skipped.
void appendRuns(StyledText &entry, const StyledTextPtr &body)
{
    for (int i = 0; body && i < body->StyleRunCount(); ++i)
        if (const StyleRunPtr r = body->StyleRun(i))
            entry.AppendStyleRun(*r);
}

StyledTextPtr userEntry(const MessageClass &message, WindowKind kind)
{
    const Communications::Session &session = Communications::Current();
    const qint32 type = message.MessageType();
    const QString sender = message.Sender();
    const ParticipantPtr p = session.GetParticipant(sender);
    // The forced-roll heading below reads the participant's screen name without a check, so this
    // type cannot go on without the record.
    if (type == kMessageType_ForceRollReturned && !p) {
        GlobalModule::xERROR(QStringLiteral(
            "Participant = nil in Communications.AddTxtMessageToField() for a chat or roll message."));
        return nullptr;
    }
    const StyledTextPtr body = type == kMessageType_SendText  ? message.SendText_Text()
                               : type == kMessageType_DiceRoll ? message.DiceRoll_StyledText()
                                                               : message.ForceRollReturned_StyledText();
    // Chat and dice rolls without text are dropped with an error. A forced roll goes on, because
    // its heading alone already tells who forced whom.
    if (!body && type != kMessageType_ForceRollReturned) {
        GlobalModule::xERROR(QStringLiteral("A chat or roll message without its text was not shown."));
        return nullptr;
    }
    // A sender who is not among the participants still gets an entry, with the preferred chat size
    // and the name taken from the sender string.
    const int size = p ? p->mTextSize() : PreferenceKeys::ChatTextSize.value();
    const QString name = p ? p->mScreenName() : ParticipantClass::WithoutPrefix(sender);
    auto entry = std::make_shared<StyledText>();
    if (type == kMessageType_SendText)
        entry->AppendStyleRun(run(QStringLiteral("[") + name + QStringLiteral("] "), size,
                                  p ? p->mTextColor() : PreferenceKeys::ChatColor.value(), true));
    else if (type == kMessageType_DiceRoll)
        entry->AppendStyleRun(run(QStringLiteral("[") + name + QStringLiteral(" ROLLED] "), size, kRed, true));
    else
        entry->AppendStyleRun(run(QStringLiteral("[") + message.ForceRollReturned_Forcer() + QStringLiteral(" FORCED ")
                                      + p->mScreenName() + QStringLiteral(" TO ROLL] "),
                                  size, kRed, true));
    // Has to come between the heading and the body, since runs are only ever appended.
    AddPrivateMessage(entry, message, p);
    if (type == kMessageType_ForceRollReturned) {
        entry->AppendStyleRun(run(Text::EndOfLine(), size, kBlack, false));
        if (!body)
            return entry;
    }
    appendRuns(*entry, body);

    // While the session has no record for the user, every entry counts as the user's own, in the
    // console too. Otherwise the names must match exactly, including case.
    const bool mine = !session.participantMe
                      || (Text::CompareBinary(sender, session.participantMe->GetName(false)) == 0
                          && kind != WindowKind::ChatConsole);
    alignAll(*entry, mine ? StyledText::AlignRight : StyledText::AlignLeft);
    if (PreferenceKeys::ChatReformat.value() && !session.IsMe(p)) {
        const int largest = PreferenceKeys::ChatReformatMax.value();
        const int smallest = PreferenceKeys::ChatReformatMin.value();
        for (int i = 0; i < entry->StyleRunCount(); ++i) {
            const StyleRunPtr r = entry->StyleRun(i);
            // With the maximum taken last, a preferred minimum above the maximum still has a
            // defined result: 20 and 10 make every run 20, where std::clamp would be undefined.
            r->SetSize(std::max(smallest, std::min(largest, r->Size())));
        }
    }
    // Comes after the preferences so that the fixed limits win: a preferred minimum of 120 raises
    // a peer's run to 120, and this brings it back to 96.
    if (!session.IsMe(sender))
        clampSizes(*entry, kSmallestPeerSize, kLargestPeerSize);
    return entry;
}

QString disconnectText(const MessageClass &message)
{
    // A message without a participant means that the user's own connection ended.
    if (const ParticipantPtr gone = message.ParticipantPayload())
        return gone->GetName(false) + QStringLiteral(":") + gone->mIP() + QStringLiteral(" has disconnected");
    return QStringLiteral("You have disconnected");
}

} // namespace

QString StampText(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(" ")
           + locale.toString(when.time(), QLocale::ShortFormat);
}

void AddPrivateMessage(const StyledTextPtr &entry, const MessageClass &message, const ParticipantPtr &sender)
{
    if (!entry || !isPrivate(message))
        return;
    const int size = sender ? sender->mTextSize() : PreferenceKeys::ChatTextSize.value();
    // The marker is built from up to three runs. One recipient named Ann gives " *Private(Ann)* ";
    // when the names are not to be shown it is " *Private* ".
    entry->AppendStyleRun(run(QStringLiteral(" *Private"), size, kGrey, true));
    // Rolls carry no flag of their own for it: their marker names no one.
    if (message.MessageType() == kMessageType_SendText && message.SendText_ShowAllPrivateRecipients()) {
        QString names;
        const VariantListPtr recipients = message.Recipients();
        for (int i = recipients->UBound(); i >= 0; --i) {
            names = StringManipulation::AddToString(names, ParticipantClass::EntryName(recipients->ListData.at(i)),
                                                    QStringLiteral(", "));
        }
        if (!names.isEmpty())
            entry->AppendStyleRun(run(QStringLiteral("(") + names + QStringLiteral(")"), size, kGrey, true));
    }
    entry->AppendStyleRun(run(QStringLiteral("* "), size, kGrey, true));
}

// A null message, a date stamp for another window and an unknown type all return a Built without
// entry or sounds, so callers must expect a null entry.
Built Build(const MessageClassPtr &message, WindowKind kind, bool stampForThisWindow, const QDateTime &now)
{
    Built out;
    if (!message)
        return out;
    switch (message->MessageType()) {
    case kMessageType_SystemMessage:
        out.entry = oneRunEntry(message->SystemMessage_Text(), 10, kGrey, true);
        break;
    case kMessageType_ShowDateTime:
        if (stampForThisWindow)
            out.entry = oneRunEntry(StampText(now), 10, kGrey, false);
        break;
    case kMessageType_InternalTextMessage:
        // The clone keeps later changes to the entry away from the message, which another window
        // may show as well.
        if (const auto text = message->Message().as<StyledText>())
            out.entry = text->Clone();
        break;
    case kMessageType_Disconnect:
        out.entry = oneRunEntry(disconnectText(*message), 12, kGrey, false);
        break;
    case kMessageType_SendText:
    case kMessageType_DiceRoll:
    case kMessageType_ForceRollReturned:
        if (!isSoundOnly(*message))
            out.entry = userEntry(*message, kind);
        // When userEntry refused the message, no sound is chosen and soundPlayed stays as it was.
        if (out.entry || isSoundOnly(*message))
            chooseSounds(*message, out);
        break;
    default:
        GlobalModule::xERROR(QStringLiteral("Invalid message type in AddTextMessageToEditFIeld() B"));
    }
    return out;
}

} // namespace ChatEntry
