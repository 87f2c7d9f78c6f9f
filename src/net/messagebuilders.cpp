// Builders and payload readers of the chat and session messages.
#include "net/messageclass.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "core/preferencesconstants.h"
#include "core/prompts.h"
#include "platform/text.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "model/variantsconvert.h"
#include "net/communications.h"
#include "storage/soundnames.h"

using namespace NetMessageTypes;

namespace {

// The order of items is the payload's layout: the accessors read it back by index through Field,
// so a builder and its accessors have to change together.
VariantListPtr listOf(std::initializer_list<Variant> items)
{
    auto list = std::make_shared<VariantListClass>();
    for (const Variant &item : items)
        list->Append(item);
    return list;
}

// An empty list addresses everyone. Each call makes a new one, so messages do not share a list
// that one of them might alter.
VariantListPtr everyone() { return std::make_shared<VariantListClass>(); }

const QString kUnknownMode = QStringLiteral("Unknown type in PM_RollSendSetting.Text for DiceRollerW.SendResult()");

// The recipients of a roll sent in mode; nullopt when nothing is to be sent.
std::optional<VariantListPtr> rollRecipients(const QString &mode)
{
    if (Text::Equals(mode, QStringLiteral("Off")))
        return std::nullopt;
    if (Text::Equals(mode, QStringLiteral("Private"))) {
        Communications::Session &session = Communications::Current();
        // A callback that was never set counts as a closed window, so a private roll without a
        // user interface sends nothing.
        if (!session.ui.chatWindowOpen || !session.ui.chatWindowOpen()) {
            Prompts::MsgBox_vl(QStringLiteral(
                "Can't send private message without knowing who to send the roll to.  Please open the Chat Window "
                "(through the Connect Menu) and select the participants in the Chat Window's participant list to "
                "receive this roll."));
            return std::nullopt;
        }
        if (!session.ui.selectedParticipants)
            return std::nullopt;
        // Both a missing answer and a null list end the sending here, so the caller can
        // dereference the result without a further check.
        const std::optional<VariantListPtr> chosen = session.ui.selectedParticipants();
        if (!chosen || !*chosen)
            return std::nullopt;
        return *chosen;
    }
    if (!Text::Equals(mode, QStringLiteral("Public")))
        GlobalModule::xERROR(kUnknownMode);
    return everyone();
}

} // namespace

void MessageClass::CreateAs_SendText(const StyledTextPtr &text, const VariantListPtr &recipients,
                                     bool showAllPrivateRecipients)
{
    Clear();
    Fill(listOf({Variant(text), showAllPrivateRecipients}), recipients, kMessageType_SendText);
}

// A sound roll is addressed by the sound mode, any other roll by sendMode or, when that is empty,
// by the preference. Fill runs only at the very end, so each false return leaves a cleared message
// of type None.
bool MessageClass::CreateAs_DiceRoll(const RollPtr &roll, const QString &buttonTitle, double result,
                                     const QString &sendMode)
{
    Clear();
    if (!roll)
        return false;
    auto sounds = std::make_shared<VariantListClass>();
    const bool isSound = roll->IsA_Sound();
    const QString soundMode = DICE::SendDiceSoundsType();
    std::optional<VariantListPtr> recipients;
    if (isSound) {
        recipients = rollRecipients(soundMode);
        if (!recipients)
            return false;
        if (auto rolled = roll->RollSounds())
            sounds->Copy_VariantListClass(*rolled);
    } else {
        const QString mode = sendMode.isEmpty() ? Preferences_Constants::mSendDiceRolls() : sendMode;
        recipients = rollRecipients(mode);
        if (!recipients)
            return false;
        // For an ordinary roll the sound mode decides only whether sounds go along, not who gets
        // them: with the roll "Private" and sounds "Public", the sounds still travel in the
        // private message.
        if (Text::Equals(soundMode, QStringLiteral("Private")) || Text::Equals(soundMode, QStringLiteral("Public"))) {
            if (auto rolled = roll->RollSounds())
                sounds->Copy_VariantListClass(*rolled);
        } else if (!Text::Equals(soundMode, QStringLiteral("Off"))) {
            GlobalModule::xERROR(kUnknownMode);
        }
    }
    FileNames_PathsModule::PreSendSoundFileNames(sounds);
    StyledTextPtr styled = std::make_shared<StyledText>();
    roll->Show(styled, true, false);
    // A roll that shows no text has nothing to send, except a sound roll, which may go out with
    // empty text.
    if ((!styled || styled->Text().isEmpty()) && !isSound)
        return false;
    // Five fields, 0 to 4, in the order the DiceRoll_ accessors expect; DiceRoll_Result, for one,
    // reads index 2.
    Fill(listOf({Variant(styled), buttonTitle, result, Variant(sounds), isSound}), *recipients, kMessageType_DiceRoll);
    return true;
}

void MessageClass::CreateAs_UpdateParticipantMessage()
{
    Clear();
    // The payload is the bare participant record, not a list of fields, so it is read with
    // ParticipantPayload and Field gives nil for it.
    Fill(Variant(Communications::Current().participantMe), everyone(), kMessageType_UpdateParticipant);
}

void MessageClass::CreateAs_RefreshParticipantsList(const VariantListPtr &list)
{
    Clear();
    // The payload list is the participants list itself: its entries are participants, not fields.
    Fill(Variant(list), everyone(), kMessageType_RefreshParticipantsList);
}

void MessageClass::CreateAs_Disconnect(const ParticipantPtr &participant)
{
    Clear();
    // One's own leaving is sent with a nil payload, and a record goes along only for somebody
    // else. The test compares pointers, so an equal copy of the own record counts as somebody
    // else.
    const bool own = participant && participant == Communications::Current().participantMe;
    Fill(own ? Variant() : Variant(participant), everyone(), kMessageType_Disconnect);
}

void MessageClass::CreateAs_InternalTextMessage(const QString &text, Color colour, qint32 alignment)
{
    Clear();
    // Blank text is reported and the message stays cleared, with type None.
    if (text.isEmpty()) {
        GlobalModule::xERROR(QStringLiteral("Message can't be blank in MessageClass.CreateAs_InternalTextMessage()"));
        return;
    }
    StyleRun run(text);
    run.SetSize(PreferenceKeys::ChatTextSize.value());
    run.SetTextColor(colour);
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(run);
    // Alignment belongs to a paragraph, and text with line breaks holds several, so it is set on
    // each.
    for (int i = styled->ParagraphCount() - 1; i >= 0; --i)
        styled->SetParagraphAlignment(i, alignment);
    Fill(Variant(styled), everyone(), kMessageType_InternalTextMessage);
}

void MessageClass::CreateAs_ShowDateTime(quintptr window)
{
    Clear();
    // The identity travels as a signed 64-bit number, which ShowDateTime_Window casts back.
    Fill(Variant(qint64(window)), everyone(), kMessageType_ShowDateTime);
}

quintptr MessageClass::ShowDateTime_Window() const
{
    // The type is checked first, since another message's payload could also be a number and would
    // pass for a window.
    if (MessageType() != kMessageType_ShowDateTime)
        return 0;
    const Variant payload = Message();
    return payload.isNumeric() ? quintptr(payload.toInt64()) : 0;
}

void MessageClass::CreateAs_VerifyParticipantInfo()
{
    Clear();
    const ParticipantPtr me = Communications::Current().participantMe;
    // The prefix is written to the session's own participant record, not to a copy, so the changed
    // name outlasts this message.
    if (me)
        me->SetName(ParticipantClass::NeedsVerifiedPrefix() + me->GetName(false));
    Fill(Variant(me), everyone(), kMessageType_VerifyParticipantInfo);
}

void MessageClass::CreateAs_ParticipantVerified(const ParticipantPtr &participant, qint32 code)
{
    Clear();
    // The code is the payload and the record stands as the only recipient, which is why
    // ParticipantPayload looks among the recipients for this type.
    Fill(code, listOf({Variant(participant)}), kMessageType_ParticipantVerified);
}

void MessageClass::CreateAs_Ping(const QString &name, bool shouldReply)
{
    Clear();
    // Even a single field is wrapped in a list, because Ping_ShouldReply reads Field(0), which
    // gives nil for a bare value.
    Fill(Variant(listOf({shouldReply})), listOf({name}), kMessageType_Ping);
}

void MessageClass::CreateAs_GMStatusChange(const ParticipantPtr &participant, const QString &newStatus)
{
    Clear();
    Fill(Variant(listOf({Variant(participant), newStatus})), everyone(), kMessageType_GMStatusChange);
}

void MessageClass::CreateAs_RemoteErrorMessage(const VariantListPtr &recipients, const QString &text)
{
    Clear();
    // Session::tellAsker sends its notices in this form, and holderEndsRequest compares the text
    // with the open requests, so any change to the wording here would stop them matching.
    Fill(Variant(listOf({text})), recipients, kMessageType_RemoteErrorMessage);
}

void MessageClass::CreateAs_SystemMessage(const VariantListPtr &recipients, const QString &text)
{
    Clear();
    Fill(Variant(listOf({text})), recipients, kMessageType_SystemMessage);
}

// The accessors from here to SystemMessage_Text do not check the message type: on another type
// they read whatever stands at that index. Those returning a pointer give null when the field is
// missing or of another class, so callers must test it.
StyledTextPtr MessageClass::SendText_Text() const { return Field(0).as<StyledText>(); }
bool MessageClass::SendText_ShowAllPrivateRecipients() const { return Field(1).toBoolean(); }
StyledTextPtr MessageClass::DiceRoll_StyledText() const { return Field(0).as<StyledText>(); }
QString MessageClass::DiceRoll_ButtonTitle() const { return Variants::VariantToString(Field(1)); }
double MessageClass::DiceRoll_Result() const { return Field(2).toDouble(); }

VariantListPtr MessageClass::DiceRoll_Sounds() const
{
    auto sounds = Field(3).as<VariantListClass>();
    // Callers never get null, but a list made here is not stored, so additions to it do not reach
    // the message.
    return sounds ? sounds : std::make_shared<VariantListClass>();
}

bool MessageClass::DiceRoll_IsASound() const { return Field(4).toBoolean(); }
bool MessageClass::Ping_ShouldReply() const { return Field(0).toBoolean(); }
ParticipantPtr MessageClass::GMStatusChange_EffectedParticipant() const { return Field(0).as<ParticipantClass>(); }
QString MessageClass::GMStatusChange_NewStatus() const { return Variants::VariantToString(Field(1)); }
QString MessageClass::RemoteErrorMessage_Message() const { return Variants::VariantToString(Field(0)); }
QString MessageClass::SystemMessage_Text() const { return Variants::VariantToString(Field(0)); }

ParticipantPtr MessageClass::ParticipantPayload() const
{
    if (MessageType() == kMessageType_ParticipantVerified) {
        const VariantListPtr to = Recipients();
        // The result is null if the first recipient is a plain name rather than a record.
        return to->IsEmpty() ? nullptr : to->ListData.first().as<ParticipantClass>();
    }
    // A payload of another kind gives null, as does the nil one of a participant's own Disconnect.
    return Message().as<ParticipantClass>();
}
