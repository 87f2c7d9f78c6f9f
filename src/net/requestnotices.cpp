/*
 * Builds the notices about file requests and recognizes them again by rebuilding the text from the
 * same holder and file and comparing it whole. No code or number travels with a notice, so copies
 * whose wordings differ, even by a space, do not recognize each other's.
 */
#include "net/requestnotices.h"

#include "storage/plainfilename.h"

namespace Communications {

QString ShownFileName(const QString &wanted)
{
    const QString name = FileNames_PathsModule::PlainFileName(wanted);
    // Without a plain name the start of the request is shown, cut to 200 characters to keep the
    // notice short.
    return name.isEmpty() ? wanted.left(200) : name;
}

QString TooManyRequestsText(const QString &wanted)
{
    return QStringLiteral("You are already waiting for %1 files.  Your request for '%2' was not passed on; ask for it "
                          "again once some of them have arrived.")
        .arg(kMaxOpenRequests)
        .arg(ShownFileName(wanted));
}

QString HolderLeftText(const QString &holder, const QString &wanted)
{
    // Both values go into one arg() call, so a "%2" inside a holder's name is not taken for a
    // placeholder.
    return QStringLiteral("%1 left the session; %2 was not received.").arg(holder, ShownFileName(wanted));
}

QString FileConnectionLostText(const QString &holder, const QString &wanted)
{
    return QStringLiteral("The file connection to the host was lost; %1 from %2 was not received.")
        .arg(ShownFileName(wanted), holder);
}

QString HolderLacksFileText(const QString &holder, const QString &wanted)
{
    return QStringLiteral("%1 no longer has %2; it was not received.").arg(holder, ShownFileName(wanted));
}

QString SendingStoppedText(const QString &holder, const QString &wanted)
{
    return QStringLiteral("The sending of %1 by %2 was stopped; it was not received.").arg(ShownFileName(wanted), holder);
}

QString HolderFileTooLargeText(const QString &holder, const QString &wanted)
{
    return QStringLiteral("%1 from %2 is larger than 20 MB; it was not received.").arg(ShownFileName(wanted), holder);
}

bool HolderEndsRequest(const QString &notice, const QString &holder, const QString &wanted)
{
    return notice == HolderLacksFileText(holder, wanted) || notice == SendingStoppedText(holder, wanted)
           || notice == HolderFileTooLargeText(holder, wanted);
}

bool EndsRequestOf(const QString &notice, const QString &holder, const QString &wanted)
{
    // TooManyRequestsText() is not among these: it names no holder, and Session::requestEnded()
    // compares it separately.
    return notice == HolderLeftText(holder, wanted) || HolderEndsRequest(notice, holder, wanted);
}

} // namespace Communications
