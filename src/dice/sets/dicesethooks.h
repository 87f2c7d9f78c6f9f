#pragma once
// What the dice sets borrow from the libraries and subsystems built on them.
// Variables hold roll objects, which the dice engine makes and evaluates;
// selecting a set runs the dice roller window's button scripts; a variable
// asked for by a forced roll hands the roll back to the network session.
// Each side installs its hooks at start-up. Until a hook is installed the
// call does the neutral thing: no roll object (a variable reads as nothing),
// no window to refresh, no message to deliver again.
#include "platform/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class BaseXMLObj;
class QObject;
class StyledText;
class TableClass;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;
using StyledTextPtr = std::shared_ptr<StyledText>;
using TablePtr = std::shared_ptr<TableClass>;

namespace DiceSetHooks {

// The dice engine's side: the roll object (a RollClass, held as its data
// object base) and the operations the dice sets call on it.
struct RollHooks {
    // RollClass.Constructor (directives, parent): a new, empty roll.
    std::function<BaseXMLObjPtr(const TablePtr &directives, const Variant &parent)> newRoll;
    // RollClass.Calculate (dice set, text, top level): the roll's total.
    std::function<double(const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text, bool topLevel)>
        calculate;
    // RollClass.SetResult.
    std::function<void(const BaseXMLObjPtr &roll, double value)> setResult;
    // RollClass.ToVariableString: the text a variable stores for the roll.
    std::function<QString(const BaseXMLObjPtr &roll)> toVariableString;
    // The number of expressions (calculators) the roll holds.
    std::function<int(const BaseXMLObjPtr &roll)> expressionCount;
    // BaseCalcClass.ClearTemplates (False).
    std::function<void(const BaseXMLObjPtr &roll)> clearTemplates;
    // BaseCalcClass.GetValue.
    std::function<double(const BaseXMLObjPtr &roll)> getValue;
    // BaseCalcClass.Show (text, option, False): appends the styled working.
    std::function<void(const BaseXMLObjPtr &roll, StyledTextPtr &text, bool option)> show;
    // BaseCalcClass.RollStrings, each item as text.
    std::function<QStringList(const BaseXMLObjPtr &roll)> rollStrings;
    // RollCondition.Setup (dice set, condition, 0) then GetConditionResult.
    std::function<bool(const QString &diceSet, const QString &condition, const TablePtr &directives)>
        conditionHolds;
    // BaseCalcClass.AddTemplate on a calculation node.
    std::function<void(const Variant &node, const QString &templateText)> addTemplate;
    // DICE.gDidSetVariable.StartUpdating: a variable changed during the roll.
    std::function<void()> didSetVariable;
    // DICE.gDoNotSend.StartUpdating: the roll in progress is not to be sent.
    std::function<void()> doNotSend;
};

// The dice roller window's side.
struct RollerHooks {
    // WindowStuffModule.IsDiceRollerOpen: whether a dice roller window is open.
    std::function<bool()> isDiceRollerOpen;
    // DiceRollerW.UpdateButtonCaptions on the open window.
    std::function<void()> updateButtonCaptions;
    // DiceRollerW.ButtonsEventsClose / ButtonsEventsOpen, on the window that
    // the accessor gives (created when there is none).
    std::function<void()> buttonsEventsClose;
    std::function<void()> buttonsEventsOpen;
    // The open dice roller window, or null: a question about a set's file
    // stands over it.
    std::function<QObject *()> window;
};

// The network session's side: Communications.ReceiveMessage with no socket
// for an item that is a network message; anything else is ignored.
using MessageRedelivery = std::function<void(const Variant &message)>;

void SetRollHooks(RollHooks hooks);
const RollHooks &Roll();

void SetRollerHooks(RollerHooks hooks);
const RollerHooks &Roller();

void SetMessageRedelivery(MessageRedelivery redeliver);
const MessageRedelivery &Redelivery();

// The same side, for a variable given for such a message after the dice set
// it was asked for had gone: nothing was added, and the message is dropped;
// the user is told why. Until installed, it is reported as an error.
using SetGoneNotice = std::function<void(const Variant &message, const QString &setName)>;
void SetSetGoneNotice(SetGoneNotice notice);
const SetGoneNotice &SetGone();

} // namespace DiceSetHooks
