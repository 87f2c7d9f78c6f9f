// The files the host has seen asked for and not yet passed on: each tied to
// its holder, its requester and what was asked, so that a holder's file
// connection carries only files someone asked of it, each once and only to
// whoever asked. Holder and requester are kept as the chat connections they
// joined with, not as names: a request ends when either leaves (a requester
// still here is told), and a later joiner of the same name inherits none.
#include "net/communications.h"

#include "core/prompts.h"
#include "net/chatsockets.h"
#include "net/requestnotices.h"
#include "platform/text.h"

#include <algorithm>

namespace Communications {

EasyClientSocketClass *Session::joinedConnectionOf(const QString &name) const
{
    for (EasyClientSocketClass *connection : ConnectionsOf(name))
        if (connection->verified)
            return connection;
    return nullptr;
}

void Session::forgetLeaversRequests()
{
    // A connection that closed, was dropped or said it leaves no longer
    // stands for the participant who made or was asked the request.
    const std::vector<EasyClientSocketClass *> live = server->ActiveConnections();
    const auto present = [&](const QPointer<NetConnection> &chat) {
        const auto it = std::find(live.begin(), live.end(), chat.data());
        return chat && it != live.end() && (*it)->verified;
    };
    QList<ExpectedFile> unanswered; // their holder left; their requester waits
    mExpectedFiles.removeIf([&](const ExpectedFile &expected) {
        const bool requesterHere = expected.requesterIsMe || present(expected.requester);
        if (present(expected.holder) && requesterHere)
            return false;
        if (requesterHere)
            unanswered.append(expected);
        return true;
    });
    // The requester hears that the file will not come, so that nothing
    // waits for it.
    for (const ExpectedFile &expected : unanswered) {
        const QString text = HolderLeftText(expected.holderName, expected.wanted);
        if (expected.requesterIsMe) {
            requestEnded(text);
            continue;
        }
        const auto *requester = static_cast<const EasyClientSocketClass *>(expected.requester.data());
        if (!requester->participant)
            continue;
        auto notice = std::make_shared<MessageClass>();
        auto to = std::make_shared<VariantListClass>();
        to->Append(requester->participant->GetName(false));
        notice->CreateAs_RemoteErrorMessage(to, text);
        SendMessage(notice, false, nullptr, false);
    }
}

bool Session::expectFileFrom(const MessageClass &request)
{
    forgetLeaversRequests();
    const QString requesterName = request.Sender();
    const bool requesterIsMe = IsMe(requesterName);
    EasyClientSocketClass *requester = requesterIsMe ? nullptr : joinedConnectionOf(requesterName);
    if (!requesterIsMe && !requester)
        return true; // no one is there to receive it
    const VariantListPtr holders = request.Recipients();
    std::vector<std::pair<EasyClientSocketClass *, QString>> asked;
    for (const Variant &entry : holders->ListData) {
        const QString holder = ParticipantClass::EntryName(entry);
        // The host's own user answers from here; no connection carries it.
        if (IsMe(holder))
            continue;
        if (EasyClientSocketClass *connection = joinedConnectionOf(holder))
            asked.emplace_back(connection, holder);
    }
    const qsizetype open = std::count_if(mExpectedFiles.begin(), mExpectedFiles.end(), [&](const ExpectedFile &e) {
        return requesterIsMe ? e.requesterIsMe : e.requester.data() == requester;
    });
    // Beyond the limit the new request is refused, so that none already
    // asked for is lost without a word.
    if (!asked.empty() && open + qsizetype(asked.size()) > kMaxOpenRequests) {
        const QString text = TooManyRequestsText(request.RequestFile_FileToGet());
        if (requesterIsMe) {
            Prompts::MsgBox_vl(text);
        } else {
            auto refusal = std::make_shared<MessageClass>();
            refusal->CreateAs_RemoteErrorMessage(request.SenderAsArray(), text);
            SendMessage(refusal, false, nullptr, false);
        }
        return false;
    }
    for (const auto &[holder, holderName] : asked)
        mExpectedFiles.append({holder, holderName, requester, requesterIsMe, request.RequestFile_FileToGet(),
                               request.RequestFile_FileType()});
    return true;
}

bool Session::OwesFile(const QString &holder) const
{
    const EasyClientSocketClass *connection = joinedConnectionOf(holder);
    if (!connection)
        return false;
    return std::any_of(mExpectedFiles.begin(), mExpectedFiles.end(),
                       [&](const ExpectedFile &expected) { return expected.holder.data() == connection; });
}

Session::Owed Session::FilesOwedBy(const QString &holder) const
{
    Owed owed;
    const EasyClientSocketClass *connection = joinedConnectionOf(holder);
    for (const ExpectedFile &expected : mExpectedFiles)
        if (connection && expected.holder.data() == connection)
            (expected.requesterIsMe ? owed.me : owed.others) = true;
    return owed;
}

bool Session::SettleExpectedFile(const QString &holder, const MessageClass &file)
{
    forgetLeaversRequests();
    // A file answers a request with its one recipient, the requester.
    const VariantListPtr recipients = file.Recipients();
    if (recipients->Count() != 1)
        return false;
    const EasyClientSocketClass *holderConnection = joinedConnectionOf(holder);
    const QString recipient = ParticipantClass::EntryName(recipients->ListData.first());
    const bool toMe = IsMe(recipient);
    const EasyClientSocketClass *recipientConnection = toMe ? nullptr : joinedConnectionOf(recipient);
    if (!holderConnection || (!toMe && !recipientConnection))
        return false;
    const QString type = file.File_InternalType();
    for (qsizetype i = 0; i < mExpectedFiles.size(); ++i) {
        const ExpectedFile &expected = mExpectedFiles.at(i);
        const bool sameRequester = toMe ? expected.requesterIsMe : expected.requester.data() == recipientConnection;
        if (expected.holder.data() != holderConnection || !sameRequester || !Text::Equals(expected.type, type))
            continue;
        // A plain file is asked for by its path, a sound by its plain name.
        const bool byName = Text::Equals(type, QStringLiteral("SoundFile"));
        if (!Text::Equals(byName ? file.File_Name() : file.File_AbsolutePath(), expected.wanted))
            continue;
        mExpectedFiles.removeAt(i);
        return true;
    }
    return false;
}

} // namespace Communications
