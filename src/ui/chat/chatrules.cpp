/*
 * Answers the chat windows' questions as plain functions: each returns a decision, a list or a
 * text, and the caller acts on it. The recipient functions look up the user's own record in the
 * current session; the others depend on their arguments alone. The connection fields are read in
 * two ways: LeadingNumber takes what it can from half-typed text for display, while the Problem
 * functions demand a complete value and return an empty string when it is acceptable.
 */
#include "ui/chat/chatrules.h"

#include "model/stringmanipulation.h"
#include "net/communications.h"

#include <QRegularExpression>

namespace ChatRules {

ReturnAction OnReturn(bool isReturn, const QString &entryText, bool shift, bool option)
{
    if (!isReturn)
        return ReturnAction::NotReturn;
    // Tested before the modifiers, so Shift+Return in a blank entry is swallowed too. Shift in
    // turn wins over Option when both are held.
    if (StringManipulation::IsWhiteSpace(entryText))
        return ReturnAction::Swallow;
    if (shift)
        return ReturnAction::LineBreak;
    return option ? ReturnAction::PrivatePrompt : ReturnAction::SendToAll;
}

bool PromoteEnabled(bool userIsGM, const ParticipantClass &clicked, int numGMs)
{
    // With no game master present, any user may promote anyone, themselves included; otherwise
    // only a game master may, and only someone who is not one yet.
    const bool mayPromote = (userIsGM && !clicked.IsGM()) || numGMs == 0;
    return mayPromote && clicked.mConnectionType().compare(QStringLiteral("Dedicated"), Qt::CaseInsensitive) != 0;
}

bool DemoteEnabled(bool userIsGM, const ParticipantClass &clicked)
{
    return userIsGM && clicked.IsGM();
}

QString NoRecipientsText()
{
    return QStringLiteral("Please select users from the participants list in the Chat Window that will receive the "
                          "private message.  Nothing was sent.");
}

QString OnlyYourselfText()
{
    return QStringLiteral("Cannot send a private message only to yourself.  Please select other participants to send "
                          "this message to in the Chat Window's participant list.  Nothing was sent.");
}

std::optional<VariantListPtr> PrivateRecipients(const QList<ParticipantPtr> &selected, QString &refusal)
{
    auto list = std::make_shared<VariantListClass>();
    for (const ParticipantPtr &record : selected)
        if (record)
            list->Append(Variant(record));
    if (list->IsEmpty()) {
        refusal = NoRecipientsText();
        return std::nullopt;
    }
    const ParticipantPtr me = Communications::Current().participantMe;
    // Only a selection of the user alone is refused. The user together with Ann passes, and the
    // user's record stays in the list.
    if (list->Count() == 1 && me && me->MatchesName(selected.first()->GetName(false))) {
        refusal = OnlyYourselfText();
        return std::nullopt;
    }
    return list;
}

// Leaves the user out even where PrivateRecipients keeps them, so the prompt can name fewer people
// than receive the message.
QString PromptNames(const QList<ParticipantPtr> &selected)
{
    QString names;
    for (const ParticipantPtr &record : selected)
        if (record && !Communications::Current().IsMe(record))
            names = StringManipulation::AddToString(names, record->GetName(false), QStringLiteral(", "));
    return names;
}

QStringList NamesOf(const QList<ParticipantPtr> &records)
{
    QStringList names;
    for (const ParticipantPtr &record : records)
        if (record)
            names << record->GetName(false);
    return names;
}

qint64 LeadingNumber(const QString &text)
{
    // Twelve digits at most always fit a qint64. "7001abc" gives 7001, and of a longer number only
    // the first twelve digits count.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d{1,12}"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured().trimmed().toLongLong() : 0;
}

QString FilePortText(const QString &portText)
{
    // "6000" shows "6001"; a blank field counts as 0 and shows "1".
    return QString::number(LeadingNumber(portText) + 1);
}

QString FollowedScreenName(const QString &userName, const QString &screenName)
{
    // With the screen name "Ann", typing "Anna" makes it follow. Deleting a letter or pasting
    // several leaves it alone, as does a screen name that already differs.
    if (userName.size() == screenName.size() + 1 && userName.startsWith(screenName, Qt::CaseSensitive))
        return userName;
    return screenName;
}

namespace {
// A whole number within the range, or nullopt.
std::optional<qint64> wholeNumber(const QString &text, qint64 lowest, qint64 highest)
{
    // Signs, decimals and trailing letters are refused, and nine digits cannot overflow the
    // conversion below.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    const qint64 value = text.trimmed().toLongLong();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}
} // namespace

QString PortProblem(const QString &text)
{
    // 65535 is refused because the file port beside it would be 65536, beyond the valid range.
    if (wholeNumber(text, 1, 65534))
        return QString();
    return QStringLiteral("Port must be a whole number from 1 to 65534 (the file port is the next one).  "
                          "Please correct it and try again.");
}

QString LimitProblem(const QString &text)
{
    // The upper bound is the largest nine-digit number, so anything longer already fails the
    // pattern in wholeNumber.
    if (wholeNumber(text, 1, 999999999))
        return QString();
    return QStringLiteral("Max # Clients must be a whole number of at least 1.  Please correct it and try again.");
}

QString AddressProblem(const QString &text)
{
    if (!StringManipulation::IsWhiteSpace(text))
        return QString();
    return QStringLiteral("Server IP can't be blank.  Please enter the address of the server and try again.");
}

} // namespace ChatRules
