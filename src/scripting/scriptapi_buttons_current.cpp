// Dice buttons without a named dice set: the buttons of the script's dice set
// (S) by index or name, the current button, and redrawing the dice roller's
// buttons. Everything forwards to the named-set operations.
#include "scripting/scriptapi_p.h"
#include "scripting/scriptcontext.h"

#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"

namespace ScriptApi {

namespace {

using Args = rbs::Args;

// Resolves a name in S for swap, copy and clear; reports a missing S.
bool resolveInScriptSet(const QString &operation, const QString &name, int &index)
{
    // The set is looked up first so that a script run without a valid one gets a message naming
    // its operation instead of acting on nothing.
    const DiceSetPtr set = FindSet(ScriptSet());
    if (!set) {
        Prompts::MsgBox_vl(operation + QStringLiteral(" : The current dice set is not valid.  Try running this script "
                                                      "from a dice roll."));
        return false;
    }
    // True says only that the set exists; index holds whatever ButtonRowOfName gives for the name,
    // and the caller passes it on as it is.
    index = ButtonRowOfName(set, name);
    return true;
}

// A setter by name: not found is reported by the families that stop on it.
void setByName(Setter setter, const QString &name, const Variant &value)
{
    const int index = GetButtonIndex_DiceSet(name, ScriptSet());
    // Color is the exception: an unknown name raises no message here, and the index of -1 goes on
    // to the setter.
    if (index == -1 && setter != Setter::Color) {
        const QString report = setter == Setter::UpArrow ? QStringLiteral("SetButtonUpArrow")
                               : setter == Setter::Style ? QStringLiteral("SetButtonStyle")
                                                         : QStringLiteral("SetCounterString");
        Prompts::MsgBox_vl(report + QStringLiteral(" : The button name '") + name + QStringLiteral("' was not found."));
        return;
    }
    SetButtonProperty_DiceSet(setter, index, value, setter == Setter::ResetRoll ? RollerSet() : ScriptSet());
}

// Redraws one button on the dice roller. The window is opened before the caption is updated, so
// that there is something to draw on. Either hook may be unset, and its step is then skipped.
void redraw(int index)
{
    const auto &roller = ScriptsModule::Roller();
    if (roller.ensureOpen)
        roller.ensureOpen();
    if (roller.updateButtonCaptionSingle)
        roller.updateButtonCaptionSingle(index);
}

void refreshByName(const QString &name)
{
    const int index = GetButtonIndex_DiceSet(name, ScriptSet());
    // An unknown name gives a negative index and is ignored, so a refresh by name neither reports
    // an error nor opens the roller.
    if (index >= 0)
        redraw(index);
}

// The three forms of a per-button setter: (name, value), (index, value), (value).
void addSetter(ScriptContext_Master &c, const QString &method, Setter setter, const Param &value)
{
    // Reset rolls are written to the roller's current set and the other properties to the
    // script's. This is a function, not a stored name, so the set is found anew on each call. The
    // lambdas below copy it and the setter, because both locals are gone once addSetter returns.
    const auto setIn = [setter] { return setter == Setter::ResetRoll ? RollerSet() : ScriptSet(); };
    // The first two forms differ only in the type of their first argument. The value stays a
    // Variant, so a colour reaches the setter as a colour and not as text.
    c.addSub(method, {S("name"), value}, [setter](Args &a) { setByName(setter, a.string(0), a.variant(1)); });
    c.addSub(method, {I("index"), value},
             [setter, setIn](Args &a) { SetButtonProperty_DiceSet(setter, a.integer(0), a.variant(1), setIn()); });
    // With a single argument the value sits at position 0, and the target is whichever button is
    // current when the script makes the call.
    c.addSub(method, {value},
             [setter, setIn](Args &a) { SetButtonProperty_DiceSet(setter, CurrentIndex(), a.variant(0), setIn()); });
}

} // namespace

// Adds the button methods that take no dice set name. Where a method accepts a name or an index
// for each of two buttons, every combination is registered separately: names go through
// resolveInScriptSet, while indexes are passed on unchanged. Forms without a button argument ask
// CurrentIndex at the time of the call.
void RegisterCurrentSetButtons(ScriptContext_Master &c)
{
    c.addSub("ButtonSwap", {S("a"), S("b")}, [](Args &a) {
        int first = -1;
        int second = -1;
        // The second name is resolved only if the first succeeded, so a missing dice set is
        // reported once and not twice.
        if (resolveInScriptSet(QStringLiteral("ButtonSwap"), a.string(0), first)
            && resolveInScriptSet(QStringLiteral("ButtonSwap"), a.string(1), second))
            ButtonSwap_DiceSet(first, second, ScriptSet(), ScriptSet());
    });
    // Both sets are given as the script's set, because the underlying operation can also work
    // between two sets.
    c.addSub("ButtonSwap", {I("a"), I("b")}, [](Args &a) { ButtonSwap_DiceSet(a.integer(0), a.integer(1), ScriptSet(), ScriptSet()); });
    // Only the named side needs resolving; the index from the script goes straight through.
    c.addSub("ButtonSwap", {I("a"), S("b")}, [](Args &a) {
        int second = -1;
        if (resolveInScriptSet(QStringLiteral("ButtonSwap"), a.string(1), second))
            ButtonSwap_DiceSet(a.integer(0), second, ScriptSet(), ScriptSet());
    });
    c.addSub("ButtonSwap", {S("a"), I("b")}, [](Args &a) {
        int first = -1;
        if (resolveInScriptSet(QStringLiteral("ButtonSwap"), a.string(0), first))
            ButtonSwap_DiceSet(first, a.integer(1), ScriptSet(), ScriptSet());
    });
    // The source comes first and the target second, in the script's call and in the forwarded one;
    // the mixed forms below must keep that order.
    c.addSub("ButtonReplace", {I("source"), I("target")},
             [](Args &a) { ButtonReplace_DiceSet(a.integer(0), a.integer(1), ScriptSet(), ScriptSet()); });
    c.addSub("ButtonReplace", {S("source"), I("target")}, [](Args &a) {
        int first = -1;
        if (resolveInScriptSet(QStringLiteral("ButtonReplace"), a.string(0), first))
            ButtonReplace_DiceSet(first, a.integer(1), ScriptSet(), ScriptSet());
    });
    c.addSub("ButtonReplace", {S("source"), S("target")}, [](Args &a) {
        int first = -1;
        int second = -1;
        if (resolveInScriptSet(QStringLiteral("ButtonReplace"), a.string(0), first)
            && resolveInScriptSet(QStringLiteral("ButtonReplace"), a.string(1), second))
            ButtonReplace_DiceSet(first, second, ScriptSet(), ScriptSet());
    });
    c.addSub("ButtonReplace", {I("source"), S("target")}, [](Args &a) {
        int second = -1;
        if (resolveInScriptSet(QStringLiteral("ButtonReplace"), a.string(1), second))
            ButtonReplace_DiceSet(a.integer(0), second, ScriptSet(), ScriptSet());
    });
    c.addSub("ButtonClear", {I("index")}, [](Args &a) { ButtonClear_DiceSet(a.integer(0), ScriptSet()); });
    // Clearing by name needs the script's set to exist; otherwise the message names ButtonClear
    // and nothing is cleared.
    c.addSub("ButtonClear", {S("name")}, [](Args &a) {
        int index = -1;
        if (resolveInScriptSet(QStringLiteral("ButtonClear"), a.string(0), index))
            ButtonClear_DiceSet(index, ScriptSet());
    });
    c.addMethod("GetButtonName", {I("index")}, Type::String,
                [](Args &a) { return Variant(GetButtonName_DiceSet(a.integer(0), ScriptSet())); });
    // The form without arguments depends on the CurrentButtonIndex global having been set. The
    // test comes before CurrentIndex is asked, so no fallback index can lead to a button being
    // cleared.
    c.addSub("ButtonClear", {}, [](Args &) {
        // Before any button was current there is no button to clear.
        if (!ScriptsModule::HasGlobal(QStringLiteral("CurrentButtonIndex"))) {
            Prompts::MsgBox_vl(QStringLiteral("ButtonClear : No button is current, so no button was cleared."));
            return;
        }
        ButtonClear_DiceSet(CurrentIndex(), ScriptSet());
    });
    c.addMethod("GetButtonIndex", {}, Type::Integer, [](Args &) { return Variant(qint32(CurrentIndex())); });
    c.addMethod("GetButtonName", {}, Type::String,
                [](Args &) { return Variant(GetButtonName_DiceSet(CurrentIndex(), ScriptSet())); });
    // A single text renames the current button; the form with an old and a new name is registered
    // in RegisterBasics.
    c.addSub("SetButtonName", {S("name")},
             [](Args &a) { SetButtonProperty_DiceSet(Setter::Name, CurrentIndex(), a.string(0), ScriptSet()); });
    c.addSub("SetButtonRoll", {S("roll")},
             [](Args &a) { SetButtonProperty_DiceSet(Setter::Roll, CurrentIndex(), a.string(0), ScriptSet()); });
    addSetter(c, QStringLiteral("SetButtonUpArrow"), Setter::UpArrow, S("roll"));
    // The down arrow is registered by hand and not through addSetter, because its name form below
    // passes the name itself to the setter and works in the roller's set. Moving it to addSetter
    // would change both the set and the handling of unknown names.
    c.addSub("SetButtonDownArrow", {I("index"), S("roll")},
             [](Args &a) { SetButtonProperty_DiceSet(Setter::DownArrow, a.integer(0), a.string(1), ScriptSet()); });
    c.addSub("SetButtonDownArrow", {S("roll")},
             [](Args &a) { SetButtonProperty_DiceSet(Setter::DownArrow, CurrentIndex(), a.string(0), ScriptSet()); });
    c.addSub("SetButtonDownArrow", {S("name"), S("roll")},
             [](Args &a) { SetButtonProperty_DiceSet(Setter::DownArrow, a.string(0), a.string(1), RollerSet()); });
    c.addSub("RefreshAllButtons", {}, [](Args &) {
        const auto &roller = ScriptsModule::Roller();
        // As in redraw, the window is opened before the captions are updated, and an unset hook
        // skips its step.
        if (roller.ensureOpen)
            roller.ensureOpen();
        if (roller.updateButtonCaptions)
            roller.updateButtonCaptions();
    });
    c.addSub("RefreshButton", {I("index")}, [](Args &a) {
        // A redraw never grows the Buttons table or writes a file.
        redraw(a.integer(0));
    });
    c.addSub("RefreshButton", {S("name")}, [](Args &a) { refreshByName(a.string(0)); });
    // The current button is found here by its stored name and not by CurrentIndex, so the name is
    // looked up again in the script's set. If no button there has it, nothing is redrawn.
    c.addSub("RefreshButton", {}, [](Args &) {
        refreshByName(ScriptsModule::GetGlobalVariableString(QStringLiteral("CurrentButtonName")));
    });
    // Each addSetter call registers three forms of its method: by name, by index and for the
    // current button.
    addSetter(c, QStringLiteral("SetButtonStyle"), Setter::Style, S("style"));
    addSetter(c, QStringLiteral("SetButtonColor"), Setter::Color, C("color"));
    addSetter(c, QStringLiteral("SetCounterResetRoll"), Setter::ResetRoll, S("roll"));
    c.addMethod("GetButtonRoll", {}, Type::String,
                [](Args &) { return Variant(GetButtonRoll_DiceSet(CurrentIndex(), ScriptSet())); });
    c.addMethod("GetButtonRoll", {I("index")}, Type::String,
                [](Args &a) { return Variant(GetButtonRoll_DiceSet(a.integer(0), ScriptSet())); });
    // The name goes to the named-set operation unresolved, so this file reports nothing when no
    // button matches.
    c.addMethod("GetButtonRoll", {S("name")}, Type::String,
                [](Args &a) { return Variant(GetButtonRoll_DiceSet(a.string(0), ScriptSet())); });
}

} // namespace ScriptApi
