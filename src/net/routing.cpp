// Routing: every message leaves through SendMessage and is acted on in
// ReceiveMessage. The host checks what its connections send against the
// participant each connection belongs to before anything is routed.
#include "net/communications.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "net/chatsockets.h"
#include "net/cloudmodule.h"
#include "net/filesockets.h"
#include "net/latin1.h"
#include "platform/text.h"

namespace Communications {

using namespace NetMessageTypes;

namespace {

// Writes to the log only: neither the sender nor the user is told, and the caller still has to
// return.
void dropped(const QString &why, const MessageClass &message, const EasyClientSocketClass *socket)
{
    GlobalModule::xERROR_LogOnly(QStringLiteral("A message of type %1 from %2 was dropped: %3")
                                     .arg(message.MessageType())
                                     .arg(socket && socket->participant ? socket->participant->GetName(false)
                                                                        : QStringLiteral("an unverified connection"))
                                     .arg(why));
}

// Whether acting on a message of the type may wait for this copy's user: an
// offer is asked about, a forced roll may ask for a missing variable, and a
// roll naming a sound this copy lacks asks whether to fetch it.
bool mayAskUser(qint32 type)
{
    return type == kMessageType_FileInfo || type == kMessageType_ForceRoll || type == kMessageType_DiceRoll
           || type == kMessageType_ForceRollReturned;
}

} // namespace

bool SuperChatReceiverAccepts(const QList<qint32> &types, qint32 type)
{
    for (qsizetype i = types.size() - 1; i >= 0; --i)
        if (types.at(i) == type)
            return true;
    return false;
}

// On the host this both acts on the message and writes it to the connections it is meant for. On a
// joined copy it only goes to the host, and deliverLocally, origin and toCloud have no effect.
// False means that nothing was sent; true does not promise that someone received it.
bool Session::SendMessage(const MessageClassPtr &message, bool deliverLocally, EasyClientSocketClass *origin,
                          bool toCloud)
{
    if (!message)
        return false;
    if (!HasConnection()) {
        Prompts::MsgBox_vl(QStringLiteral("Please connect to a Vellomar network before attempting to send messages."));
        return false;
    }
    const qint32 type = message->MessageType();
    // These two types are for this copy's own windows and are given to ReceiveMessage() directly.
    if (type == kMessageType_InternalTextMessage || type == kMessageType_ShowDateTime) {
        GlobalModule::xERROR(QStringLiteral("Can't send an internal message over the network!"));
        return false;
    }
    if (connectionType == 2)
        return sendOnClient(message);
    // On the host the result serves only as a size check, made before anything is acted on or
    // written.
    if (!message->CreateXMLWithin(kMaxChatFrame - 64)) {
        tooBigToSend(message);
        return false;
    }
    // A request that cannot be entered as expected goes no further, so its holder is never asked.
    if (type == kMessageType_RequestFile && !expectFileFrom(*message))
        return false;
    // A message whose handling may ask the host's user goes on to the others
    // first: none of them waits for that answer.
    const bool actsFirst = deliverLocally && !mayAskUser(type);
    // A chat text, for example, is handled here and then written out; a file offer is written out
    // first and handled at the end.
    if (actsFirst)
        ReceiveMessage(message, origin);
    // Handling the message may have ended the session, so the connection is checked again. The two
    // types named here are the host's own business and are not passed on.
    if (!HasConnection() || type == kMessageType_VerifyParticipantInfo || type == kMessageType_GMStatusChange)
        return true;
    writeToConnections(message, origin);
    if (toCloud && cloud->Connected())
        cloud->SendServerMessage(message);
    if (deliverLocally && !actsFirst)
        ReceiveMessage(message, origin);
    return true;
}

// Recipients are not looked at here: the host does the routing when the message arrives.
bool Session::sendOnClient(const MessageClassPtr &message)
{
    const std::optional<QString> xml = message->CreateXMLWithin(kMaxChatFrame - 64);
    if (!xml) {
        tooBigToSend(message);
        return false;
    }
    // The text that was measured is the one encoded and sent.
    client->SendMessage(0, NetLatin1::Encode(*xml));
    return true;
}

void Session::tooBigToSend(const MessageClassPtr &message)
{
    Q_UNUSED(message);
    // The division drops any remainder, so the limit is shown in whole megabytes.
    Prompts::MsgBox_vl(QStringLiteral("This message is too big to be sent over the network (more than %1 MB).  "
                                      "Nothing was sent.")
                           .arg(kMaxChatFrame / (1024 * 1024)));
}

// No recipients means everyone. Otherwise a connection is chosen when its participant is a
// recipient or the sender: a message from A to B goes to the connections of A and B but not to
// that of C. The sender is included because a joined copy does not act on a message as it sends
// it, but when it comes back from the host. For that reason origin is not left out either.
void Session::writeToConnections(const MessageClassPtr &message, EasyClientSocketClass *origin)
{
    Q_UNUSED(origin);
    std::vector<EasyClientSocketClass *> targets;
    const VariantListPtr recipients = message->Recipients();
    const QString sender = message->Sender();
    for (EasyClientSocketClass *connection : server->ActiveConnections()) {
        if (!connection->verified || !connection->participant)
            continue; // a joiner hears nothing before its verdict
        bool wanted = recipients->IsEmpty() || connection->participant->MatchesName(sender);
        for (int i = 0; !wanted && i < recipients->Count(); ++i)
            wanted = connection->participant->MatchesName(ParticipantClass::EntryName(recipients->ListData.at(i)));
        if (wanted)
            targets.push_back(connection);
    }
    server->SendTo(targets, *message);
}

// The host's gate for what joined copies send. The connection must be verified and the sender must
// be its participant; then each type has its own rules. A case that returns has dealt with the
// message, while one that breaks lets it go on to the SendMessage() at the end.
void Session::HostReceived(const MessageClassPtr &message, EasyClientSocketClass *socket)
{
    const qint32 type = message->MessageType();
    if (!socket->verified) {
        // An unverified connection may send only its request to join, and only while it has no
        // participant. One whose leaving was already announced is unverified but still has its
        // participant, so whatever it sends later is dropped.
        if (type != kMessageType_VerifyParticipantInfo || socket->participant) {
            dropped(QStringLiteral("the connection has not been verified"), *message, socket);
            return;
        }
        hostVerify(message, socket);
        return;
    }
    const ParticipantPtr owner = socket->participant;
    // The sender's name is written by the copy itself, so it is compared with the participant the
    // host holds for this connection.
    if (!owner || !owner->MatchesName(message->Sender())) {
        dropped(QStringLiteral("its sender is not the participant of its connection"), *message, socket);
        return;
    }
    // Such an answer still shows that the copy is alive, so the missed pings are cleared here, on
    // the record in the host's list that PingConnections() counts on.
    if (type == kMessageType_Ping && answersFileProof(*message, socket)) {
        // Its address is the question's token: passed on, it would let
        // others answer in the copy's name.
        if (const ParticipantPtr pinger = GetParticipant(owner->GetName(false)))
            pinger->setMMissedPings(0);
        return;
    }
    switch (type) {
    case kMessageType_RemoteErrorMessage:
        // A holder telling its asker that a file will not come, and only that.
        if (!holderEndsRequest(*message, socket)) {
            dropped(QStringLiteral("only the host sends it"), *message, socket);
            return;
        }
        // Delivered locally too, because the asker may be the host's own user; ReceiveMessage()
        // passes over it otherwise.
        SendMessage(message, true, socket, false);
        return;
    case kMessageType_RefreshParticipantsList:
    case kMessageType_ParticipantVerified:
    case kMessageType_VerifyParticipantInfo:
    case kMessageType_SystemMessage:
        dropped(QStringLiteral("only the host sends it"), *message, socket);
        return;
    case kMessageType_Disconnect: {
        const ParticipantPtr leaving = message->ParticipantPayload();
        // A Disconnect may name its own participant, and is then passed on as it came, or no one,
        // and is then rewritten below. One naming somebody else would take that participant off
        // the other copies' lists.
        if (leaving && !owner->MatchesName(leaving->GetName(false))) {
            dropped(QStringLiteral("it names another participant"), *message, socket);
            return;
        }
        if (!leaving) {
            // Passed on naming who left, so that no other copy reads it as its own end.
            auto named = std::make_shared<MessageClass>();
            named->Copy_BaseXMLObj(*message);
            named->SetValue(QStringLiteral("Message"), Variant(owner));
            // Cleared before SendMessage(), so writeToConnections() also leaves this connection
            // out.
            socket->verified = false; // its leaving is announced now, not again when it closes
            // Its file connection goes now too, whether or not it closes it.
            dropFileConnectionsOf(owner->GetName(false));
            SendMessage(named, true, socket, true);
            RefreshParticipants();
            return;
        }
        break;
    }
    case kMessageType_UpdateParticipant: {
        const ParticipantPtr update = message->ParticipantPayload();
        if (!owner->MatchesName(update->GetName(true))) {
            dropped(QStringLiteral("the record is not its own"), *message, socket);
            return;
        }
        // Only the host changes game-master status and counts pings; a
        // joiner is a client at the address the host sees, whatever it says.
        update->setMGMStatus(owner->mGMStatus());
        update->setMMissedPings(owner->mMissedPings());
        update->setMConnectionType(QStringLiteral("Client"));
        update->setMIP(socket->RemoteAddress());
        // SendMessage() has the host act on this type before writing it out, so the corrected
        // record becomes the connection's participant and is also what the other copies receive.
        break;
    }
    case kMessageType_ForceRoll:
        // Judged by the host's own record of the participant, not by anything in the message.
        if (!owner->IsGM()) {
            dropped(QStringLiteral("only a Game Master may force rolls"), *message, socket);
            auto refusal = std::make_shared<MessageClass>();
            // Addressed to the one who forced the roll; it is neither shown on the host nor given
            // to the cloud.
            refusal->CreateAs_RemoteErrorMessage(message->SenderAsArray(),
                                                 QStringLiteral("You must be a Game Master in order to force others "
                                                                "to make rolls."));
            SendMessage(refusal, false, nullptr, false);
            return;
        }
        break;
    default:
        break;
    }
    SendMessage(message, true, socket, true);
}

// No routing happens here: a joined copy acts on what the host sends and passes none of it on.
void Session::ClientReceived(const MessageClassPtr &message, EasyClientSocketClass *socket)
{
    ReceiveMessage(message, socket);
}

// Acts on a message in this copy, whether it came from a connection or from SendMessage(). Those
// the user reads go to the windows, the rest to handleTypedMessage().
void Session::ReceiveMessage(const MessageClassPtr &message, EasyClientSocketClass *socket)
{
    if (!message)
        return;
    const VariantListPtr recipients = message->Recipients();
    // The sender's own copy counts as addressed, so that users see their private messages too. For
    // a message from A to B, a host C stops here, though SendMessage() still writes it to A and B.
    const bool addressed = recipients->IsEmpty() || (participantMe && participantMe->MatchesName(message->Sender()))
                           || TargetsContainParticipant(recipients, participantMe);
    if (!addressed)
        return;
    const qint32 type = message->MessageType();
    switch (type) {
    case kMessageType_Disconnect:
        // When this ends the session there is nothing left to show; otherwise the windows are told
        // who left.
        if (connectionType == 2 && joinedCopyLeaves(message))
            return;
        SendMessageToWindows(message);
        return;
    case kMessageType_SendText:
    case kMessageType_DiceRoll:
    case kMessageType_InternalTextMessage:
    case kMessageType_ShowDateTime:
    case kMessageType_SystemMessage:
        SendMessageToWindows(message);
        return;
    default:
        handleTypedMessage(message, socket, type);
    }
}

// True when the session was ended here; false when the message is still to be shown.
bool Session::joinedCopyLeaves(const MessageClassPtr &message)
{
    const ParticipantPtr leaving = message->ParticipantPayload();
    // The session ends for the host's own end (a Disconnect naming no one,
    // from the host) or the host dropping this copy; a joiner's own
    // Disconnect, passed on as it came, only takes that joiner off the list.
    if (leaving ? IsMe(leaving) : IsHostName(message->Sender())) {
        Disconnect(leaving ? Ending::Dropped : Ending::HostEnded);
        return true;
    }
    // A Disconnect naming no one, from somebody other than the host, means its sender.
    const QString gone = leaving ? leaving->GetName(false) : message->Sender();
    // Walked from the end, so that a removal does not shift the entries still to come.
    for (qsizetype i = participants.size() - 1; i >= 0; --i)
        if (participants.at(i) && !IsMe(participants.at(i)) && participants.at(i)->MatchesName(gone)) {
            participants.removeAt(i);
            LoadWindowsParticipantLists();
        }
    return false;
}

// Goes by this copy's participant list: the name must be known, not this copy's own, and its
// connection type not "Client". HostReceived() writes "Client" into the records joiners send, so a
// joiner cannot pass for the host by its record. An unknown name gives false.
bool Session::IsHostName(const QString &name) const
{
    const ParticipantPtr sender = GetParticipant(name);
    return sender && !IsMe(sender) && !Text::Equals(sender->mConnectionType(), QStringLiteral("Client"));
}

void Session::handleTypedMessage(const MessageClassPtr &message, EasyClientSocketClass *socket, qint32 type)
{
    switch (type) {
    case kMessageType_UpdateParticipant: {
        const ParticipantPtr record = message->ParticipantPayload();
        if (!record)
            return;
        // A record that came over a connection belongs to that connection; one without a socket
        // was sent by this copy and becomes its own identity.
        if (socket) {
            socket->participant = record;
            SetMatchingFileSocketParticipant(socket, record);
        } else {
            participantMe = record;
        }
        if (connectionType == 1)
            RefreshParticipants();
        return;
    }
    case kMessageType_RefreshParticipantsList:
        applyParticipantList(message);
        return;
    case kMessageType_ParticipantVerified:
        if (connectionType == 2)
            ParticipantVerifiedReceived(message);
        return;
    case kMessageType_VerifyParticipantInfo:
        if (connectionType == 1 && socket)
            hostVerify(message, socket);
        return;
    case kMessageType_RequestFile:
        // A request also comes back to the copy that made it, which must not answer itself.
        if (!IsMe(message->Sender()))
            ReturnRequestedFile(message);
        return;
    case kMessageType_FileInfo:
        acceptFileOffer(message, socket);
        return;
    case kMessageType_Ping: {
        // A ping from a participant clears its count, whether it asks for a reply or is one.
        if (connectionType == 1)
            if (const ParticipantPtr pinger = GetParticipant(message->Sender()))
                pinger->setMMissedPings(0);
        if (message->Ping_ShouldReply()) {
            auto answer = std::make_shared<MessageClass>();
            // Created with false, so that it asks for no reply and two copies do not go on
            // answering each other.
            answer->CreateAs_Ping(message->Sender(), false);
            SendMessage(answer, false, socket, true);
            // A joined copy answers over its file connection as well as the chat connection.
            if (connectionType == 2)
                fileClient->SendMessage(answer);
        }
        return;
    }
    case kMessageType_ForceRoll: {
        if (IsMe(message->Sender()) || ServerType == 1)
            return;
        // A joined copy obeys only a Game Master of the host's list.
        const ParticipantPtr forcer = GetParticipant(message->Sender());
        if (!forcer || !forcer->IsGM()) {
            GlobalModule::xERROR_LogOnly(QStringLiteral("A forced roll from ") + message->Sender()
                                         + QStringLiteral(", who is not a Game Master, was refused."));
            return;
        }
        DoForcedRoll(message);
        return;
    }
    case kMessageType_ForceRollReturned:
        // A result this copy sent itself is shown here only if it is public; those of others are
        // shown whenever they are addressed to this copy.
        if (!IsMe(message->Sender()) || message->ForceRollReturned_ShowPublic())
            SendMessageToWindows(message);
        return;
    case kMessageType_GMStatusChange:
        if (connectionType == 1)
            hostGMStatusChange(message);
        return;
    case kMessageType_RemoteErrorMessage:
        // A holder's own notice to its asker comes back to it from the host.
        if (IsMe(message->Sender()) && !TargetsContainParticipant(message->Recipients(), participantMe))
            return;
        // Ends the request the notice names and shows the text, unless the user already knew the
        // file would not come.
        requestEnded(message->RemoteErrorMessage_Message());
        return;
    default:
        GlobalModule::xERROR(QStringLiteral("Invalid message type in Communications.ReceiveMEssage()"));
    }
}

void Session::SendMessageToWindows(const MessageClassPtr &message)
{
    if (!HasConnection())
        return;
    const VariantListPtr recipients = message->Recipients();
    const bool chatOpen = ui.chatWindowOpen && ui.chatWindowOpen();
    // Only a message addressed to this user by name opens the chat window; one to everyone does
    // not. It is opened before the list below is copied, so that a window registering as it opens
    // gets this message too.
    if (!chatOpen && !recipients->IsEmpty() && IsTargetIn(participantMe, recipients) && ui.openChatWindow)
        ui.openChatWindow();
    // A window may close itself or another while it handles the message. The walk therefore uses a
    // copy, and each pointer is looked up in the live list before it is used, which relies on
    // windows unregistering before they are destroyed.
    const QList<SuperChatReceiver *> registered = windows;
    for (SuperChatReceiver *window : registered)
        if (windows.contains(window) && window->AcceptsMessage(*message))
            window->ReceiveMessage(message);
}

// Only the pointer is kept. A window registered twice receives each message twice, and
// UnregisterWindow() removes both entries.
void Session::RegisterWindow(SuperChatReceiver *window)
{
    windows.append(window);
}

void Session::UnregisterWindow(SuperChatReceiver *window)
{
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        if (windows.at(i) == window)
            windows.removeAt(i);
}

QString Session::Sender() const
{
    return participantMe ? participantMe->GetName(false) : QString();
}

// Without withParticipants the list is left empty, which routing reads as everyone; with it, those
// present now are named one by one.
VariantListPtr Session::Everyone(bool withParticipants, bool includeMe) const
{
    auto list = std::make_shared<VariantListClass>();
    if (!withParticipants)
        return list;
    const QString me = Sender();
    for (const ParticipantPtr &participant : participants) {
        if (!participant)
            continue;
        if (!includeMe && participant->MatchesName(me))
            continue;
        list->Append(participant->GetName(false));
    }
    return list;
}

// A null participant counts as this copy's own, so loops that skip IsMe() skip null entries as
// well.
bool Session::IsMe(const ParticipantPtr &participant) const
{
    if (!participant)
        return true;
    return participantMe && participantMe->MatchesName(participant->GetName(false));
}

// An empty name counts as this copy's own, and so does any name while there is no own participant
// yet.
bool Session::IsMe(const QString &name) const
{
    if (!participantMe || name.isEmpty())
        return true;
    return participantMe->MatchesName(name);
}

// An empty list gives false here, but true in IsTargetIn(); callers for whom empty means everyone
// must test for that themselves. Entries may be names or participant records.
bool Session::TargetsContainParticipant(const VariantListPtr &targets, const ParticipantPtr &participant)
{
    if (!targets || !participant)
        return false;
    for (const Variant &target : targets->ListData) {
        if (target.isString()) {
            if (participant->MatchesName(target.toString()))
                return true;
        } else if (auto record = target.as<ParticipantClass>()) {
            if (participant->MatchesName(record->GetName(false)))
                return true;
        } else if (target.isObject()) {
            GlobalModule::xERROR(
                QStringLiteral("Unknown target type in targetsarray in Communications.TargetsContainParticipant()"));
        }
    }
    return false;
}

// A missing list reaches nobody, while an empty one reaches everybody, even a null participant. An
// entry of an unknown kind is reported and the search goes on.
bool Session::IsTargetIn(const ParticipantPtr &participant, const VariantListPtr &targets)
{
    if (!targets)
        return false;
    if (targets->IsEmpty())
        return true;
    for (int i = targets->UBound(); i >= 0; --i) {
        const Variant &target = targets->ListData.at(i);
        if (target.isString()) {
            if (participant && participant->MatchesName(target.toString()))
                return true;
        } else if (auto record = target.as<ParticipantClass>()) {
            // A record names its participant as its name does: the record a
            // sender took from the host's last list may differ from this
            // copy's own in what has changed since (pings, status).
            if (participant && participant->MatchesName(record->GetName(false)))
                return true;
        } else if (target.isObject()) {
            GlobalModule::xERROR(QStringLiteral("ivnalid targetobject type in Communications.IsTargetIn() A"));
        } else {
            GlobalModule::xERROR(QStringLiteral("ivnalid targetobject type in Communications.IsTargetIn() B"));
        }
    }
    return false;
}

// Connections not yet verified are found too, once they have a participant. The list is the
// caller's own, so connections can be forgotten while walking it.
QList<EasyClientSocketClass *> Session::ConnectionsOf(const QString &name) const
{
    QList<EasyClientSocketClass *> found;
    for (EasyClientSocketClass *connection : server->ActiveConnections())
        if (connection->participant && connection->participant->MatchesName(name))
            found << connection;
    return found;
}

} // namespace Communications

// A window whose receivesMessages is empty accepts nothing.
bool SuperChatReceiver::AcceptsMessage(const MessageClass &message) const
{
    return Communications::SuperChatReceiverAccepts(receivesMessages, message.MessageType());
}
