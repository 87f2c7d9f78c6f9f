// A holder that will not send an asked file (it cannot find it, or its
// sending was stopped) tells the asker, through the host, as a notice the
// asker's copy shows: a copy of this program also ends the request it
// names. The host passes such a notice from a joined holder on only when it
// names a request open of that holder for that asker, and drops the request.
#include "net/communications.h"

#include "core/globalmodule.h"
#include "net/chatsockets.h"
#include "net/requestnotices.h"
#include "platform/text.h"

namespace Communications {

namespace {

// What the asker asked for: a plain file by its path, a sound by its name.
QString wantedOf(const MessageClass &file)
{
    return Text::Equals(file.File_InternalType(), QStringLiteral("SoundFile")) ? file.File_Name()
                                                                                : file.File_AbsolutePath();
}

} // namespace

void Session::tellAsker(const QString &asker, const QString &notice)
{
    if (!HasConnection() || IsMe(asker))
        return;
    auto to = std::make_shared<VariantListClass>();
    to->Append(asker);
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_RemoteErrorMessage(to, notice);
    SendMessage(message, false, nullptr, false);
}

void Session::FileSendingStopped(const MessageClass &file)
{
    const VariantListPtr recipients = file.Recipients();
    const QString holder = ParticipantClass::WithoutPrefix(file.Sender());
    for (const Variant &entry : recipients->ListData)
        tellAsker(ParticipantClass::EntryName(entry), SendingStoppedText(holder, wantedOf(file)));
}

bool Session::holderEndsRequest(const MessageClass &notice, EasyClientSocketClass *holder)
{
    forgetLeaversRequests();
    const VariantListPtr recipients = notice.Recipients();
    if (recipients->Count() != 1)
        return false;
    const QString asker = ParticipantClass::EntryName(recipients->ListData.first());
    const bool askerIsMe = IsMe(asker);
    const EasyClientSocketClass *askerConnection = askerIsMe ? nullptr : joinedConnectionOf(asker);
    if (!askerIsMe && !askerConnection)
        return false;
    const QString text = notice.RemoteErrorMessage_Message();
    for (qsizetype i = 0; i < mExpectedFiles.size(); ++i) {
        const ExpectedFile &expected = mExpectedFiles.at(i);
        const bool sameAsker = askerIsMe ? expected.requesterIsMe : expected.requester.data() == askerConnection;
        if (expected.holder.data() != holder || !sameAsker)
            continue;
        if (HolderEndsRequest(text, expected.holderName, expected.wanted)) {
            mExpectedFiles.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace Communications
