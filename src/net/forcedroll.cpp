// A forced roll on the copy that is made to roll: its variables are checked
// (a missing one is asked for), the text is rolled on the current dice set
// and the result goes back to the forcer or to everyone.
#include "net/communications.h"

#include "core/globalconstants.h"
#include "core/prompts.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/dicesetmanagement.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "net/messagetypes.h"
#include "platform/text.h"

#include <algorithm>

namespace Communications {

namespace {

VariantListPtr allSymbols()
{
    auto list = std::make_shared<VariantListClass>();
    list->AppendArray(GlobalConstants::kAllSymbolsArray());
    return list;
}

bool rollIsEmpty(const BaseXMLObjPtr &value)
{
    auto roll = std::dynamic_pointer_cast<RollClass>(value);
    return !roll || roll->Empty();
}

} // namespace

bool Session::mayPromptFor(const QString &forcer)
{
    const QString key = ParticipantClass::WithoutPrefix(forcer).toLower();
    std::erase_if(mVariablePrompts, [](const VariablePrompt &p) { return p.token.expired(); });
    const auto open = std::count_if(mVariablePrompts.begin(), mVariablePrompts.end(), [&](const VariablePrompt &p) {
        return ParticipantClass::WithoutPrefix(p.forcer).toLower() == key;
    });
    if (open == 0)
        mToldTooManyPrompts.remove(key);
    if (open < kMaxWaitingPerSender)
        return true;
    if (!mToldTooManyPrompts.contains(key)) {
        mToldTooManyPrompts.insert(key);
        Prompts::MsgBox_vl(TooManyForcedRollsText(forcer));
    }
    return false;
}

void Session::askForVariable(const MessageClassPtr &message, const QString &name, const QString &setName)
{
    if (!ui.askVariable)
        return; // no prompt: as cancelled
    // Past the bound the request is dropped as Cancel drops it.
    if (!mayPromptFor(message->Sender()))
        return;
    // The prompt holds the request until it is answered; its OK adds the
    // variable, and the dice sets hand the request back to be rolled.
    auto token = std::make_shared<vl_DataNotifier>(Variant(QStringLiteral("NewVariable")), Variant(), QString(), 0, 0);
    auto request = std::make_shared<VariantListClass>();
    request->Append(Variant(message));
    request->Append(name);
    request->Append(setName);
    token->callerData = Variant(request);
    mVariablePrompts.push_back({message->Sender(), token});
    const auto label = [name](const QString &set) {
        return QStringLiteral("New Variable Value: (") + name + QStringLiteral(") in diceset: ") + set;
    };
    auto relabel = ui.askVariable(QStringLiteral("Requested Variable doesn't exist, please enter the variable's value"),
                                  label(setName), token);
    // The answer goes to the set the prompt named, whatever it is called by
    // then, and the prompt shows the name it has now.
    Cache_DiceSets::DiceSets_FollowRenames(request, 2, [label, relabel = std::move(relabel)](const QString &newName) {
        if (relabel)
            relabel(label(newName));
    });
}

void Session::DoForcedRoll(const MessageClassPtr &message)
{
    const QString text = message->ForceRoll_RollStr();
    const VariantListPtr symbols = allSymbols();
    int scan = 0;
    // Each pass moves the scan forward, so the check ends.
    while (scan < text.size()) {
        const int open = DICE::FindStr(text, QStringLiteral("$"), symbols, scan + 1);
        if (open == 0)
            break;
        const int close = text.indexOf(u'$', open) + 1; // 1-based; 0 when none
        const QString name = close > 0 ? text.mid(open, close - open - 1) : text.mid(open);
        const QString remainder = (close > 0 ? text.mid(close) : text).trimmed();
        QString setName;
        int next = close > 0 ? close : text.size();
        const int at = DICE::FindStr(remainder, QStringLiteral("@"), symbols, 1);
        if (at == 0) {
            setName = Cache_DiceSets::DiceSets_CurDiceSetString();
        } else {
            const int secondAt = remainder.indexOf(u'@', at);
            if (secondAt >= 0) {
                setName = remainder.mid(at, secondAt - at).trimmed();
                const int firstInText = close > 0 ? text.indexOf(u'@', close) : -1;
                const int secondInText = firstInText >= 0 ? text.indexOf(u'@', firstInText + 1) : -1;
                next = secondInText >= 0 ? secondInText + 1 : text.size();
            } else {
                next = text.size();
            }
        }
        if (setName.isEmpty()) {
            setName = Cache_DiceSets::DiceSets_CurDiceSetString();
        } else if (!Cache_DiceSets::DiceSets_HasSetNamed(setName)) {
            Prompts::MsgBox_vl(QStringLiteral("Note:\n\nA forced roll is requesting a $") + name
                               + QStringLiteral("$ be made in the '") + setName
                               + QStringLiteral("' dice set, but there is not a dice set with that name.  The roll was "
                                                "not made, nor any result returned."));
            return;
        }
        // A variable is found by its trimmed name, and none is stored without
        // one: $$ is not asked for, it reads as the roll reads it (0).
        const bool named = !Text::Trim(name).isEmpty();
        const BaseXMLObjPtr value = named ? Cache_DiceSets::DiceSets_VariableValue(
                                               setName, name, true, Cache_Directives::Directives_GetDefault())
                                         : nullptr;
        if (named && rollIsEmpty(value)) {
            askForVariable(message, name, setName);
            return;
        }
        if (next <= scan)
            break;
        scan = next;
    }
    auto roll = std::make_shared<RollClass>(Cache_Directives::Directives_GetDefault(), Variant());
    roll->Calculate(Cache_DiceSets::DiceSets_CurDiceSetString(), text, true);
    if (roll->Empty())
        return;
    const bool returnPublic = message->ForceRoll_ReturnPublic();
    const VariantListPtr recipients = returnPublic ? Everyone(false, false) : message->SenderAsArray();
    auto answer = std::make_shared<MessageClass>();
    answer->CreateAs_ForceRollReturned(roll, recipients, message->Sender(), returnPublic);
    SendMessage(answer, returnPublic, nullptr, true);
}

void Session::ForcedRollSetGone(const MessageClassPtr &message, const QString &setName)
{
    Prompts::MsgBox_vl(QStringLiteral("The variable was not added, and the roll ") + message->Sender()
                       + QStringLiteral(" forced was not made: the dice set '") + setName
                       + QStringLiteral("' has been deleted."));
}

void Session::RedeliverForcedRoll(const MessageClassPtr &message)
{
    if (message->MessageType() != NetMessageTypes::kMessageType_ForceRoll) {
        ReceiveMessage(message, nullptr);
        return;
    }
    // The prompt may have stood through the end of the session, or the
    // forcer's leaving: nobody is there to roll for.
    const QString forcer = message->Sender();
    if (!HasConnection()) {
        Prompts::MsgBox_vl(QStringLiteral("The variable was added, but the roll ") + forcer
                           + QStringLiteral(" forced was not made: the session has ended."));
        return;
    }
    if (!GetParticipant(forcer)) {
        Prompts::MsgBox_vl(QStringLiteral("The variable was added, but the roll ") + forcer
                           + QStringLiteral(" forced was not made: ") + forcer
                           + QStringLiteral(" has left the session."));
        return;
    }
    ReceiveMessage(message, nullptr);
}

} // namespace Communications
