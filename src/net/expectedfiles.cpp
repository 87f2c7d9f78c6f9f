// The files the host has seen asked for and not yet passed on: each tied to
// its holder, its requester and what was asked, so that a holder's file
// connection carries only files someone asked of it, each once and only to
// whoever asked.
#include "net/communications.h"

#include "platform/text.h"

namespace Communications {

namespace {

// Requests kept per requester: one that asks for more only pushes out its
// own oldest, never another's.
constexpr qsizetype kMaxExpectedPerRequester = 64;

QString entryName(const Variant &entry)
{
    if (auto person = entry.as<ParticipantClass>())
        return person->GetName(false);
    return entry.toString();
}

bool sameName(const QString &a, const QString &b)
{
    return ParticipantClass::WithoutPrefix(a) == ParticipantClass::WithoutPrefix(b);
}

} // namespace

void Session::expectFileFrom(const MessageClass &request)
{
    // Requests between participants who have left go with them.
    const auto present = [this](const QString &name) { return IsMe(name) || !ConnectionsOf(name).isEmpty(); };
    mExpectedFiles.removeIf(
        [&](const ExpectedFile &expected) { return !present(expected.holder) || !present(expected.requester); });
    const QString requester = request.Sender();
    const VariantListPtr holders = request.Recipients();
    for (const Variant &entry : holders->ListData) {
        const QString holder = entryName(entry);
        // The host's own user answers from here; no connection carries it.
        if (IsMe(holder))
            continue;
        qsizetype ownCount = 0;
        qsizetype oldestOwn = -1;
        for (qsizetype i = 0; i < mExpectedFiles.size(); ++i)
            if (sameName(mExpectedFiles.at(i).requester, requester) && ownCount++ == 0)
                oldestOwn = i;
        if (ownCount >= kMaxExpectedPerRequester)
            mExpectedFiles.removeAt(oldestOwn);
        mExpectedFiles.append({holder, requester, request.RequestFile_FileToGet(), request.RequestFile_FileType()});
    }
}

bool Session::OwesFile(const QString &holder) const
{
    for (const ExpectedFile &expected : mExpectedFiles)
        if (sameName(expected.holder, holder))
            return true;
    return false;
}

bool Session::SettleExpectedFile(const QString &holder, const MessageClass &file)
{
    // A file answers a request with its one recipient, the requester.
    const VariantListPtr recipients = file.Recipients();
    if (recipients->Count() != 1)
        return false;
    const QString recipient = entryName(recipients->ListData.first());
    const QString type = file.File_InternalType();
    for (qsizetype i = 0; i < mExpectedFiles.size(); ++i) {
        const ExpectedFile &expected = mExpectedFiles.at(i);
        if (!sameName(expected.holder, holder) || !sameName(expected.requester, recipient)
            || !Text::Equals(expected.type, type))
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
