#pragma once
// What the host tells a participant whose file request ends without the
// file: the host sends the text, and the participant's own copy reads the
// same text to end the request it names (its receiving window's entry).
#include <QString>

namespace Communications {

// Requests the host keeps open per requester; beyond them a new one is refused.
constexpr qsizetype kMaxOpenRequests = 64;

// The file a request asked for (a path, or a sound's plain name), as a
// user knows it.
QString ShownFileName(const QString &wanted);
// The refusal of a request beyond the open ones; wanted is what it asked
// for (a path, or a sound's plain name).
QString TooManyRequestsText(const QString &wanted);
// The end of a request whose holder left before sending the file.
QString HolderLeftText(const QString &holder, const QString &wanted);
// A joined copy's own notice of a request whose file connection was lost
// before its file came.
QString FileConnectionLostText(const QString &holder, const QString &wanted);
// What the holder's copy tells the requester when it will not send: it
// cannot find the file, or its sending was stopped. The host lets such a
// notice from a holder through, ending the request, only when it names a
// request open of that holder for that requester.
QString HolderLacksFileText(const QString &holder, const QString &wanted);
QString SendingStoppedText(const QString &holder, const QString &wanted);
// The holder's file grew past the limit after it was offered.
QString HolderFileTooLargeText(const QString &holder, const QString &wanted);
// Whether a notice is one of the three above, from holder about wanted.
bool HolderEndsRequest(const QString &notice, const QString &holder, const QString &wanted);
// Whether a notice from the host or the holder ends a request of holder
// for wanted (every notice above but the joined copy's own).
bool EndsRequestOf(const QString &notice, const QString &holder, const QString &wanted);

} // namespace Communications
