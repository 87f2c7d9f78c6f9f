#pragma once
// What the term nodes borrow from the libraries built on the dice engine:
// the network session for forced roll requests and the script runtime for
// script calls. Each installs its side at start-up. Until then a forced roll
// request behaves as without a connection (it tells the user so and sends
// nothing) and a script call finds no script.
#include "platform/dictionary.h"
#include "platform/object.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class RollClass;
class TableClass;
using RollPtr = std::shared_ptr<RollClass>;
using TablePtr = std::shared_ptr<TableClass>;

namespace DiceTerms {

struct NetworkHooks {
    // Communications.IsGM; without it the user counts as game master, as
    // without a connection.
    std::function<bool()> isGM;
    // Communications.HasConnection; without it there is none.
    std::function<bool()> hasConnection;
    // Communications.Everyone(True, False): every participant but the local one.
    std::function<QStringList()> everyoneElse;
    // Whether a chat window is open (Communications.gChatWindow).
    std::function<bool()> hasChatWindow;
    // ChatW.GetParticipantsList(True): the selected participants, or nullopt
    // when the window refused the selection (it has told the user why).
    std::function<std::optional<QStringList>()> selectedParticipants;
    // MessageClass.CreateAs_ForceRoll(rollText, recipients, returnPublic)
    // sent with Communications.SendMessage(message, False, nil, True).
    std::function<void(const QString &rollText, const QStringList &recipients, bool returnPublic)> sendForceRoll;
};

struct ScriptHooks {
    // ScriptsModule.GetScript_FromDiceSet: the script of that name, or nil.
    std::function<ObjectPtr(const QString &name, const QString &diceSet)> getScript;
    // ScriptsModule.RunScript_ForRoll: the roll the script produced, or nil.
    std::function<RollPtr(const ObjectPtr &script, const QString &diceSet, const TablePtr &directives,
                          const DictionaryPtr &parameters)>
        runScriptForRoll;
};

void SetNetworkHooks(NetworkHooks hooks);
const NetworkHooks &Network();

void SetScriptHooks(ScriptHooks hooks);
const ScriptHooks &Scripts();

// How deeply button links, variables, tables and scripts may roll one
// another before a roll is refused as recursive.
constexpr int kMaxReferenceDepth = 64;
// How deeply terms may nest inside one another (brackets within brackets,
// bounds, conditions, references) before a term is refused, so that hostile
// nesting cannot exhaust the stack.
constexpr int kMaxTermNesting = 256;

} // namespace DiceTerms
