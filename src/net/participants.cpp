// Participants: the host's announced list, the join handshake and
// game-master status.
#include "net/communications.h"

#include "core/globalhelpers.h"
#include "platform/text.h"
#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "core/preferencesconstants.h"
#include "core/prompts.h"
#include "net/chatsockets.h"

namespace Communications {

using namespace NetMessageTypes;

// The loop does not stop at a match, so the last of several equal names wins. The user's own
// record is tried only when the list has no match, and the result is null when nobody has the
// name.
ParticipantPtr Session::GetParticipant(const QString &name) const
{
    ParticipantPtr found;
    for (const ParticipantPtr &participant : participants)
        if (participant && participant->MatchesName(name))
            found = participant;
    if (!found && participantMe && participantMe->MatchesName(name))
        found = participantMe;
    return found;
}

// Host only: builds the list afresh from the live connections, not from participants, and sends it
// out.
void Session::RefreshParticipants()
{
    if (connectionType != 1 || !server) {
        GlobalModule::xERROR(QStringLiteral("Got a refresh message for a client."));
        return;
    }
    // The list changes when someone leaves; their requests end with them.
    forgetLeaversRequests();
    auto list = std::make_shared<VariantListClass>();
    // Connections still joining, or refused, are passed over, so nobody is announced before being
    // verified.
    for (EasyClientSocketClass *connection : server->ActiveConnections())
        if (connection->verified && connection->participant)
            list->Append(Variant(connection->participant));
    // The host has no connection to itself, so its own record is added separately, at the end.
    if (participantMe)
        list->Append(Variant(participantMe));
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_RefreshParticipantsList(list);
    SendMessage(message, true, nullptr, true);
}

// Replaces the whole list with the one received. Entries that are not participant records are
// skipped, and a payload that is no list leaves the session with no participants.
void Session::applyParticipantList(const MessageClassPtr &message)
{
    participants.clear();
    if (auto list = message->Message().as<VariantListClass>()) {
        for (const Variant &entry : list->ListData) {
            auto record = entry.as<ParticipantClass>();
            if (!record)
                continue;
            participants.append(record);
            // The own record is swapped for the one in the new list. Otherwise later changes to
            // participantMe would go to an object that the list no longer holds.
            if (participantMe && participantMe->MatchesName(record->GetName(false)))
                participantMe = record;
        }
    }
    LoadWindowsParticipantLists();
}

void Session::LoadWindowsParticipantLists()
{
    // A window may register or leave while another reloads, so the loop runs over a copy. The
    // contains test keeps it from calling a window that has gone in the meantime.
    const QList<SuperChatReceiver *> registered = windows;
    for (SuperChatReceiver *window : registered)
        if (windows.contains(window))
            window->LoadParticipantsList();
}

// Brings the own record up to date with the preferences and then announces it. The user name is
// left alone, as the session finds participants by it. Without a connection or an own record
// nothing happens.
void Session::UpdateCurrentParticipant()
{
    if (!HasConnection() || !participantMe)
        return;
    participantMe->setMTextColor(PreferenceKeys::ChatColor.value());
    participantMe->setMTextSize(PreferenceKeys::ChatTextSize.value());
    participantMe->setMScreenName(Preferences_Constants::mChatScreenName());
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_UpdateParticipantMessage();
    SendMessage(message, true, nullptr, true);
}

// The first failed check decides the code: a joiner with both a taken name and another version is
// told about the name. The host's server must exist, as its connections are searched.
qint32 Session::VerifyNewParticipant(const ParticipantPtr &participant) const
{
    // A name of nothing but spaces becomes empty here and counts as blank.
    const QString name = participant->GetName(false).trimmed();
    // A name that still holds the joining mark would read as another's
    // name everywhere once the mark is taken off.
    if (name.isEmpty() || name.contains(ParticipantClass::NeedsVerifiedPrefix(), Qt::CaseInsensitive))
        return kVerifyNameBlank;
    for (qsizetype i = participants.size() - 1; i >= 0; --i)
        if (participants.at(i) && participants.at(i)->MatchesName(name))
            return kVerifyNameTaken;
    // The own record is checked separately, since the list may not hold it yet.
    if (participantMe && participantMe->MatchesName(name))
        return kVerifyNameTaken;
    // A joiner accepted but not yet announced holds its name too.
    for (EasyClientSocketClass *connection : server->ActiveConnections())
        if (connection->verified && connection->participant && connection->participant->MatchesName(name))
            return kVerifyNameTaken;
    if (!participant->MatchesVersion(GlobalModule::GetAppVersion()))
        return kVerifyWrongVersion;
    return kVerifyAccepted;
}

// Answers a join request on the host: overwrites the fields the host decides, checks the name and
// version, sends the verdict and only then marks the connection as verified. A message without a
// participant gets no answer.
void Session::hostVerify(const MessageClassPtr &message, EasyClientSocketClass *socket)
{
    const ParticipantPtr joiner = message->ParticipantPayload();
    if (!joiner)
        return;
    // What the host decides is not the joiner's to say.
    joiner->setMGMStatus(QStringLiteral("Player"));
    joiner->setMMissedPings(0);
    joiner->setMConnectionType(QStringLiteral("Client"));
    joiner->setMIP(socket->RemoteAddress());
    socket->participant = joiner;
    // The socket already carries the joiner's record, so this must run before verified is set from
    // the result: the joiner would otherwise meet its own name among the verified connections and
    // be refused as taken.
    const qint32 code = VerifyNewParticipant(joiner);
    auto verdict = std::make_shared<MessageClass>();
    verdict->CreateAs_ParticipantVerified(joiner, code);
    server->SendTo({socket}, *verdict);
    // The mark comes off once the verdict has been handed to the server, for refused joiners as
    // well, so later lists carry the plain name.
    joiner->SetName(joiner->GetName(false));
    // Only an accepted joiner gets a file connection, one that answers the
    // question asked of it now.
    socket->verified = code == kVerifyAccepted;
    askForFileProof(socket);
}

// Any code without a case, including one this copy does not know, gets the general text.
// Acceptance is handled by the caller before it asks.
QString Session::VerifyFailureText(qint32 code)
{
    switch (code) {
    case kVerifyNameTaken:
        return QStringLiteral("Client failed to verify against the server because the supplied user name is already "
                              "taken.  Please enter a different user name and try again.");
    case kVerifyNameBlank:
        return QStringLiteral("Client failed to verify against the server because the user name was invalid.  Please "
                              "enter a different user name and try again making sure the name isn't blank.");
    case kVerifyWrongVersion:
        return QStringLiteral("Client failed to verify against the server because your version of VERoze does not "
                              "match the version of the server.  Please make sure all machines use the most up to "
                              "date VERoze.");
    default:
        return QStringLiteral("Invalid failed verify type.  It is unknown why the server rejected this join request.  "
                              "Please update VL Vado and try again.");
    }
}

// The joiner's side of the handshake. Acceptance completes the join and announces the own record;
// any other code ends in an explanation to the user.
void Session::ParticipantVerifiedReceived(const MessageClassPtr &message)
{
    const qint32 code = message->Message().toInteger();
    if (code == kVerifyAccepted) {
        // 2 stands for a joined client, as opposed to the host's 1, and is set before the messages
        // below are handled.
        connectionType = 2;
        if (participantMe) {
            participantMe->setMIP(client->LocalAddress());
            // Takes the joining mark off before the update is sent, so that the record is
            // announced under its plain name.
            participantMe->SetName(participantMe->GetName(false));
        }
        auto connected = std::make_shared<MessageClass>();
        connected->CreateAs_InternalTextMessage(QStringLiteral("Connected"), Color(136, 136, 136), 2);
        // Handed straight to the local receiver, as a notice of this type would not pass
        // HasValidShape at a peer.
        ReceiveMessage(connected, client.get());
        auto update = std::make_shared<MessageClass>();
        update->CreateAs_UpdateParticipantMessage();
        SendMessage(update, true, nullptr, true);
        return;
    }
    const QString text = VerifyFailureText(code);
    // The entry must be tested before the call, since calling an empty std::function throws. With
    // the dialog open, the refusal is left to it and this method does not disconnect.
    if (ui.connectionDialogOpen && ui.connectionDialogOpen() && ui.clientFailedVerify) {
        ui.clientFailedVerify(code, text);
        return;
    }
    Disconnect();
    Prompts::MsgBox_vl(text);
}

// Without a session the user counts as game master. A connection without an own record is logged
// as an error and grants nothing.
bool Session::IsGM() const
{
    if (participantMe)
        return participantMe->IsGM();
    if (!HasConnection())
        return true;
    GlobalModule::xERROR(QStringLiteral("Have a connection, but participantme is nil in Communications.IsGM()"));
    return false;
}

// Counts in the announced list alone, where the host appears too, because RefreshParticipants adds
// it.
qint32 Session::NumGMs() const
{
    qint32 count = 0;
    for (const ParticipantPtr &participant : participants)
        if (participant && participant->IsGM())
            ++count;
    return count;
}

// Both people are looked up by name in the host's own records. The record inside the message only
// supplies a name, and changing it would not alter the session. If either is unknown, the request
// is dropped without a reply.
void Session::hostGMStatusChange(const MessageClassPtr &message)
{
    const ParticipantPtr requester = GetParticipant(message->Sender());
    const ParticipantPtr named = message->GMStatusChange_EffectedParticipant();
    const ParticipantPtr target = named ? GetParticipant(named->GetName(false)) : nullptr;
    if (!requester || !target)
        return;
    // A player may change a status only while there is no game master at all, so that a session
    // without one can get one. With NumGMs() at 0 a player's request goes through; at 1 it is
    // refused.
    if (!requester->IsGM() && NumGMs() != 0) {
        auto refusal = std::make_shared<MessageClass>();
        auto to = std::make_shared<VariantListClass>();
        // The refusal names the requester as its only recipient.
        to->Append(requester->GetName(false));
        refusal->CreateAs_RemoteErrorMessage(to, QStringLiteral("You are not a Game Master, so you may not change the "
                                                                "Game Master status of another participant."));
        SendMessage(refusal, false, nullptr, true);
        return;
    }
    const QString status = message->GMStatusChange_NewStatus();
    target->setMGMStatus(status);
    // The new list goes out before the notice, so the status is announced first and explained
    // after.
    RefreshParticipants();
    // Any status other than GM is worded as a demotion in the notice.
    const bool promoted = Text::Equals(status, QStringLiteral("GM"));
    auto notice = std::make_shared<MessageClass>();
    notice->CreateAs_SystemMessage(std::make_shared<VariantListClass>(),
                                   target->GetName(false)
                                       + (promoted ? QStringLiteral(" was promoted to Game Master by ")
                                                   : QStringLiteral(" was demoted from Game Master by "))
                                       + requester->GetName(false));
    SendMessage(notice, true, nullptr, true);
}

} // namespace Communications
