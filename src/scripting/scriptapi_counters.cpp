// Counter buttons: reading, setting, the arrows and the reset, in the
// script's dice set, the dice roller's set or a named set. The arrows and
// the reset are the dice roller's own: the named set is made current for
// the call and the earlier set current again afterwards.
#include "scripting/scriptapi_p.h"
#include "scripting/scriptcontext.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "dice/eval/basecalcclass.h"
#include "platform/text.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"
#include "tables/tableclass.h"

namespace ScriptApi {

namespace {

using Args = rbs::Args;

// Up and Down share one roller hook and differ in a flag; Reset has its own hook and reports a
// missing set in a different way.
enum class Press { Up, Down, Reset };

// Makes the set current while it lives, then the earlier one again; no
// switch when the set is current already.
class CurrentSetSwitch
{
public:
    explicit CurrentSetSwitch(const QString &set) : mPrevious(RollerSet()), mSwitched(!Text::Equals(set, mPrevious))
    {
        if (mSwitched)
            Cache_DiceSets::DiceSets_SetCurSet(set);
    }
    // Runs on each way out of the scope, an exception included, so the earlier set is restored
    // even if the call in between fails.
    ~CurrentSetSwitch()
    {
        if (mSwitched)
            Cache_DiceSets::DiceSets_SetCurSet(mPrevious);
    }
    // A copy would restore the earlier set a second time, possibly while the original still needs
    // the switch.
    CurrentSetSwitch(const CurrentSetSwitch &) = delete;
    CurrentSetSwitch &operator=(const CurrentSetSwitch &) = delete;

private:
    // Must stay declared before mSwitched: members are initialised in the order of declaration,
    // and mSwitched is computed from this one.
    QString mPrevious;
    bool mSwitched;
};

// The common path of the arrows and the reset. The checks that can return early come first, so the
// current set is switched only when the press can go ahead.
void press(Press kind, int index, const QString &setName)
{
    const auto &roller = ScriptsModule::Roller();
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        if (kind == Press::Reset)
            GlobalModule::xERROR(QStringLiteral("dice set note found = ") + setName);
        else
            Prompts::MsgBox_vl((kind == Press::Up ? QStringLiteral("CounterButtonPushUpArrow")
                                                  : QStringLiteral("CounterButtonPushDownArrow"))
                               + QStringLiteral(" : Dice set not found - '") + setName + QStringLiteral("'"));
        return;
    }
    if (roller.ensureOpen)
        roller.ensureOpen();
    // An index past the last button grows the table, so the button exists when the roller acts on
    // it. A negative index skips this and goes to the roller as it is.
    if (index >= 0 && !ValidateButtonsSize(set, index))
        return;
    // The roller's hooks take an index but no set, so they depend on the current set. This object
    // must live until they return; as an unnamed temporary it would switch back at once.
    CurrentSetSwitch current(setName);
    if (kind == Press::Reset) {
        if (roller.resetCounter)
            roller.resetCounter(index);
    } else if (roller.counterPushArrow) {
        // The flag is true for up and false for down.
        roller.counterPushArrow(kind == Press::Up, index);
    }
}

// The counter of the set read directly from its variable: no switch of the
// current set, no event scripts, no preference written.
double counterValue(int index, const QString &setName)
{
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        GlobalModule::xERROR(QStringLiteral("ScriptContext_Master.ValidateButtonsSize : diceSet = Nil"));
        return 0;
    }
    const auto buttons = set->Table_Buttons();
    // Unlike a press or a set, reading does not grow the table. A script gets 0 for a missing
    // button, a counter never set and a value that is not a number; only a missing set is also
    // reported.
    if (index < 0 || !buttons || index >= buttons->NumRows())
        return 0;
    const QString variable = set->GetVariableNameForCounterFromIndex(index);
    if (!set->HasVariable(variable))
        return 0;
    // A variable may hold another kind of object; the cast then gives null and the result is 0.
    const auto value = std::dynamic_pointer_cast<BaseCalcClass>(
        set->VariableValue(variable, true, ScriptsModule::LastContext_GetDirectives()));
    return value ? value->GetValue() : 0;
}

void addPressForms(ScriptContext_Master &c, const QString &method, Press kind)
{
    // CurrentIndex() and RollerSet() are evaluated at each call, so a script follows a change of
    // button or set made after registration.
    c.addSub(method, {}, [kind](Args &) { press(kind, CurrentIndex(), RollerSet()); });
    c.addSub(method, {I("index")}, [kind](Args &a) { press(kind, a.integer(0), RollerSet()); });
    c.addSub(method, {S("name")}, [kind](Args &a) {
        press(kind, GetButtonIndex_DiceSet(a.string(0), ScriptSet()), RollerSet());
    });
}

void addPressSetForms(ScriptContext_Master &c, const QString &method, Press kind)
{
    c.addSub(method, {S("set")}, [kind](Args &a) { press(kind, CurrentIndex(), a.string(0)); });
    c.addSub(method, {I("index"), S("set")}, [kind](Args &a) { press(kind, a.integer(0), a.string(1)); });
    // The name is looked up in the same set the press goes to, so the index fits that set's table.
    c.addSub(method, {S("name"), S("set")}, [kind](Args &a) {
        press(kind, GetButtonIndex_DiceSet(a.string(0), a.string(1)), a.string(1));
    });
}

} // namespace

void SetCounterValue_DiceSet(int index, double value, const QString &setName)
{
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        Prompts::MsgBox_vl(QStringLiteral("SetButtonValue : The current dice set is not valid.  Try running this script "
                                          "from a dice roll."));
        return;
    }
    if (index >= 0 && !ValidateButtonsSize(set, index))
        return;
    // The value is stored under a variable name derived from the index, not in the buttons table;
    // the table was grown above only so that the button itself exists.
    SetVariableValue_DiceSet(set->GetVariableNameForCounterFromIndex(index), value, setName);
    // An empty set name counts as the roller's set here. For another set the value is stored
    // without opening the roller or touching its captions.
    if (Text::Equals(setName, RollerSet()) || setName.isEmpty()) {
        const auto &roller = ScriptsModule::Roller();
        if (roller.ensureOpen)
            roller.ensureOpen();
        if (roller.updateButtonCaptionSingle)
            roller.updateButtonCaptionSingle(index);
    }
}

void SetCounterValue_DiceSet(const QString &name, double value, const QString &setName)
{
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        Prompts::MsgBox_vl(QStringLiteral("SetButtonValue : The current dice set is not valid.  Try running this script "
                                          "from a dice roll."));
        return;
    }
    // An unknown name goes on as -1 without a message, and the index form then skips its size
    // check.
    SetCounterValue_DiceSet(ButtonRowOfName(set, name), value, setName);
}

void RegisterCounters(ScriptContext_Master &c)
{
    // The two setters without a set name write to ScriptSet(), while the presses and readings
    // without one act on RollerSet().
    c.addSub("SetCounterValue", {S("name"), D("value")},
             [](Args &a) { SetCounterValue_DiceSet(a.string(0), a.number(1), ScriptSet()); });
    c.addSub("SetCounterValue", {D("value")}, [](Args &a) { SetCounterValue_DiceSet(CurrentIndex(), a.number(0), ScriptSet()); });
    addPressForms(c, QStringLiteral("CounterButtonReset"), Press::Reset);
    addPressForms(c, QStringLiteral("CounterButtonPushUpArrow"), Press::Up);
    addPressForms(c, QStringLiteral("CounterButtonPushDownArrow"), Press::Down);
    c.addMethod("GetCounterValue", {}, Type::Double, [](Args &) { return Variant(counterValue(CurrentIndex(), RollerSet())); });
    c.addMethod("GetCounterValue", {I("index")}, Type::Double,
                [](Args &a) { return Variant(counterValue(a.integer(0), RollerSet())); });
    c.addMethod("GetCounterValue", {S("name")}, Type::Double, [](Args &a) {
        return Variant(counterValue(GetButtonIndex_DiceSet(a.string(0), ScriptSet()), RollerSet()));
    });
    addPressSetForms(c, QStringLiteral("CounterButtonPushDownArrow_DiceSet"), Press::Down);
    addPressSetForms(c, QStringLiteral("CounterButtonPushUpArrow_DiceSet"), Press::Up);
    addPressSetForms(c, QStringLiteral("CounterButtonReset_DiceSet"), Press::Reset);
    c.addMethod("GetCounterValue_DiceSet", {I("index"), S("set")}, Type::Double,
                [](Args &a) { return Variant(counterValue(a.integer(0), a.string(1))); });
    c.addMethod("GetCounterValue_DiceSet", {S("name"), S("set")}, Type::Double, [](Args &a) {
        return Variant(counterValue(GetButtonIndex_DiceSet(a.string(0), a.string(1)), a.string(1)));
    });
    // The value stands between the button and the set, so the set is argument 2 here but argument
    // 1 in the reading forms above.
    c.addSub("SetCounterValue_DiceSet", {S("name"), D("value"), S("set")},
             [](Args &a) { SetCounterValue_DiceSet(a.string(0), a.number(1), a.string(2)); });
    c.addSub("SetCounterValue_DiceSet", {I("index"), D("value"), S("set")},
             [](Args &a) { SetCounterValue_DiceSet(a.integer(0), a.number(1), a.string(2)); });
}

} // namespace ScriptApi
