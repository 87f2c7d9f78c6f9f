#pragma once
// What a copy's user reads of the work its session's end left undone: a
// file it waited for, a file of its own that waited to be sent. Each says
// how the session ended, as the chat transcript's line does.
#include "net/communications.h"

namespace Communications {

// How the session ended, as a clause: "the host ended the session".
QString EndingCause(Session::Ending why);
// The session ended before a file asked of holder came.
QString EndedBeforeReceivedText(Session::Ending why, const QString &holder, const QString &wanted);
// The session ended before a file of this copy went out to its recipients.
QString EndedBeforeSentText(Session::Ending why, const QString &fileName, const QString &recipients);

} // namespace Communications
