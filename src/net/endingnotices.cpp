/*
 * Words the notices for file transfers cut short when a session ends. EndingCause turns the reason
 * into a lower-case clause, which the other two functions place at the start or the end of their
 * sentence.
 */
#include "net/endingnotices.h"

#include "net/requestnotices.h"

namespace Communications {

QString EndingCause(Session::Ending why)
{
    switch (why) {
    case Session::Ending::HostEnded:
        return QStringLiteral("the host ended the session");
    case Session::Ending::Dropped:
        return QStringLiteral("the host closed your connection to the session");
    case Session::Ending::Lost:
        return QStringLiteral("the connection to the host was lost");
    case Session::Ending::TimedOut:
        return QStringLiteral("the host did not answer your join in time");
    case Session::Ending::Own:
        break;
    }
    // Reached for Own, which breaks out of the switch.
    return QStringLiteral("you left the session");
}

QString EndedBeforeReceivedText(Session::Ending why, const QString &holder, const QString &wanted)
{
    QString cause = EndingCause(why);
    // Safe to index because EndingCause returns a non-empty text on every path.
    cause[0] = cause.at(0).toUpper();
    // One arg call with three texts fills the places in a single pass, so a "%1" inside a file
    // name stays as it is.
    return QStringLiteral("%1; %2 from %3 was not received.").arg(cause, ShownFileName(wanted), holder);
}

QString EndedBeforeSentText(Session::Ending why, const QString &fileName, const QString &recipients)
{
    return QStringLiteral("The file '%1' was not sent to %2: %3.").arg(fileName, recipients, EndingCause(why));
}

} // namespace Communications
