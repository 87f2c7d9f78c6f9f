#pragma once
// The chat windows' decisions that need no window: what Return does in the
// entry, which game-master items a participant's menu enables, who a
// private send goes to, and the connection dialog's field rules.
#include "net/participantclass.h"
#include "model/variantlistclass.h"

#include <QList>
#include <QString>
#include <optional>

namespace ChatRules {

// --- The entry's Return key ---------------------------------------------
enum class ReturnAction {
    NotReturn,   // any other key: the field takes it
    Swallow,     // a blank entry: nothing happens
    LineBreak,   // Shift: the field inserts a line break
    PrivatePrompt,
    SendToAll,
};
ReturnAction OnReturn(bool isReturn, const QString &entryText, bool shift, bool option);

// --- The participant menu's game-master items ---------------------------
bool PromoteEnabled(bool userIsGM, const ParticipantClass &clicked, int numGMs);
bool DemoteEnabled(bool userIsGM, const ParticipantClass &clicked);

// --- Private recipients ----------------------------------------------------
QString NoRecipientsText();
QString OnlyYourselfText();
// The selected records as recipients, or nullopt with the reason in refusal.
std::optional<VariantListPtr> PrivateRecipients(const QList<ParticipantPtr> &selected, QString &refusal);
// The names the private prompt addresses: the selected records other than
// the user's own, in order, joined with ", "; empty when there are none.
QString PromptNames(const QList<ParticipantPtr> &selected);
// The same selection's names (kept while the prompt is open).
QStringList NamesOf(const QList<ParticipantPtr> &records);

// --- The connection dialog's fields --------------------------------------
// The number a text begins with, 0 when it begins with none.
qint64 LeadingNumber(const QString &text);
// The file port shown beside a port field: the port's number plus one.
QString FilePortText(const QString &portText);
// The screen name once the user name changed: the whole user name while it
// only grew by one last character over the screen name, else unchanged.
QString FollowedScreenName(const QString &userName, const QString &screenName);
// A port (1-65534, so the file port fits), a connection limit (at least 1)
// and an address (not blank): the message naming the field, or empty.
QString PortProblem(const QString &text);
QString LimitProblem(const QString &text);
QString AddressProblem(const QString &text);

} // namespace ChatRules
