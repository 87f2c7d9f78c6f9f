// The first block of the script API: messages, prompts and return values,
// globals, the dice-set forwards, sounds, table look-ups, script calls, chat
// text and the value-text check.
#include "scripting/scriptapi_p.h"
#include "scripting/scriptcontext.h"

#include "core/globalmodule.h"
#include "core/preferencesconstants.h"
#include "core/prompts.h"
#include "dice/eval/basecalcclass.h"
#include "dice/eval/dicemodule.h"
#include "dice/sets/cache_dicesets.h"
#include "model/basexmlobj.h"
#include "model/stringmanipulation.h"
#include "platform/text.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"
#include "storage/plainfilename.h"
#include "tables/tablerolling.h"

namespace ScriptApi {

namespace {

using Args = rbs::Args;

// Rolls on a table for both look-up methods. The arguments are, in order, file, sub-table, filter
// and column; value() gives an empty text for one that is absent. The last two travel in the
// options list, filter first, and the roll is made against the script's dice set with the current
// directives.
BaseXMLObjPtr lookupRoll(const QStringList &args)
{
    auto options = std::make_shared<VariantListClass>();
    options->Append(args.value(2));
    options->Append(args.value(3));
    return TableRolling::RollOnTableByName_RollClass(TableRolling::PlainTableFileName(args.value(0)), args.value(1),
                                                     ScriptSet(), ScriptsModule::GetCurrentDirectives(), options);
}

QString lookupString(const QStringList &args)
{
    // The cast gives null both when there was no roll and when the result is of another class, so
    // either case ends as an empty text.
    const auto roll = std::dynamic_pointer_cast<BaseCalcClass>(lookupRoll(args));
    if (!roll)
        return QString();
    const VariantListPtr texts = roll->RollStrings();
    return texts ? texts->Implode(QStringLiteral(" ")) : QString();
}

// Prefers the roll's number and falls back on its text. A total of 0 may only mean that the row
// holds text, so the strings are then joined with spaces and converted as a Variant converts text:
// a row with value 0 and the text 12 gives 12. A real 0 takes the same path.
double lookupDouble(const QStringList &args)
{
    const auto roll = std::dynamic_pointer_cast<BaseCalcClass>(lookupRoll(args));
    if (!roll)
        return 0;
    const double value = roll->GetValue();
    if (value != 0)
        return value;
    const VariantListPtr texts = roll->RollStrings();
    return texts ? Variant(texts->Implode(QStringLiteral(" "))).toDouble() : 0;
}

// Shows a text in the dice rolling window as if it were a roll. A closed window is reported before
// a blank text, so a script with both problems sees only the first message.
void outputText(const QString &text)
{
    const auto &roller = ScriptsModule::Roller();
    // The hook may be unset, as when no roller is attached; that counts as a closed window, and
    // calling an empty std::function would throw.
    if (!roller.isDiceRollerOpen || !roller.isDiceRollerOpen()) {
        Prompts::MsgBox_vl(QStringLiteral("OutputText : The dice rolling window is not being displayed so there is no "
                                          "where for the roll results to show.  Please open the dice rolling window "
                                          "and run this script again."));
        return;
    }
    if (text.isEmpty()) {
        Prompts::MsgBox_vl(QStringLiteral("OutputText : The text to output was blank.  No text was outputted."));
        return;
    }
    // The text becomes the roll's comment directly, never read as roll text,
    // so a quote in it shows as typed.
    const QList<DICE::RollTargetPtr> targets = roller.diceTargetFields ? roller.diceTargetFields() : QList<DICE::RollTargetPtr>();
    // kNoNumber marks the roll as having text but no total, as the text-only ReturnValue does; 0
    // would be a number in its own right.
    const RollPtr roll = ScriptsModule::TextRoll(ScriptsModule::kNoNumber, text);
    DICE::gDoNotSend().StartUpdating();
    if (roll)
        DICE::ShowResult(roll, targets, Preferences_Constants::mAppendDiceRolls());
}

// An empty recipient list is how SendText_ToAll asks for everyone. Blank text is dropped without a
// message, unlike in outputText, and so is the call when the shell has set no send hook.
void sendText(const QString &text, const QStringList &recipients)
{
    if (StringManipulation::IsWhiteSpace(text))
        return;
    if (const auto &send = ScriptsModule::Shell().sendText)
        send(text, recipients);
}

// Takes a prompt as XML, shows it and returns it as XML. The object rebuilt from the text is the
// one given to the show hook and then written out, so what the hook stores in it reaches the
// script. A refused prompt returns an empty text, while a missing show hook returns the prompt as
// it came in.
QString showPrompt(const QString &text)
{
    const Variant value = ScriptContext_Master::VLScript_FromXMLStr(text);
    const auto &hooks = ScriptsModule::Prompt();
    const auto prompt = value.as<BaseXMLObj>();
    // The order matters: the prompt must be known to be non-null and the hook to be set before
    // elementName is called on the object. Without that hook the class can't be confirmed, so the
    // prompt is refused.
    if (!prompt || !hooks.elementName || hooks.elementName(*prompt) != QLatin1String("PrompterClass")) {
        GlobalModule::xERROR(QStringLiteral("MasterScriptContext.ShowPrompt : Passed in object is not a "
                                            "ScriptPromptInfoClass.  This class must use the master script library's "
                                            "PrompterClass to construct itself"));
        return QString();
    }
    // A prompt waits in an event loop of its own, which must not run inside
    // a paint: the painted button and its painter could be gone when it ends.
    if (ScriptsModule::IsPainting()) {
        GlobalModule::xERROR(QStringLiteral("ShowPrompt() : A paint script can not show a prompt."));
        return QString();
    }
    if (hooks.show) {
        ScriptsModule::RunClockPause pause; // the user's time does not count against the script
        hooks.show(prompt);
    }
    return ScriptContext_Master::VLScript_ToXML(Variant(prompt));
}

// Runs another script by name. A script file wins over one of the same name in the roller's
// current dice set, which is searched only when no file is found. If neither has it, the user gets
// a message and the calling script goes on.
void callScript(const QString &name, const QStringList &texts)
{
    const DictionaryPtr parameters = ParametersFromTexts(texts);
    ScriptDataPtr script = ScriptsModule::GetScript_FromFile(name, false, Variant());
    if (!script)
        script = ScriptsModule::GetScript_FromDiceSet(name, RollerSet());
    if (!script) {
        Prompts::MsgBox_vl(NotFoundScriptMessage(name));
        return;
    }
    script->Run(name, nullptr, parameters);
}

void setButtonRollByName(const QString &name, const QString &roll)
{
    const int index = GetButtonIndex_DiceSet(name, ScriptSet());
    // -1 is the look-up's answer for an unknown name, and it must not go on to the setter as an
    // index.
    if (index == -1) {
        Prompts::MsgBox_vl(QStringLiteral("SetButtonRoll : The button name '") + name + QStringLiteral("' was not found."));
        return;
    }
    SetButtonProperty_DiceSet(Setter::Roll, index, roll, ScriptSet());
}

} // namespace

// Adds the methods to the script context. A name may be added several times with different
// parameters, and the numbers passed to a.string, a.number and a.integer are positions in that
// form's own list, so reordering a list means changing its lambda. The lambdas that capture c by
// reference need the context to live as long as they can be called.
void RegisterBasics(ScriptContext_Master &c)
{
    c.addSub("MessageBox", {S("message")}, [](Args &a) { Prompts::MsgBox_vl(a.string(0)); });
    // The four forms meet in one call that takes the number first and the text second. The form
    // without a number passes kNoNumber, the one without a text passes an empty string, and the
    // text-first form swaps its arguments.
    c.addSub("ReturnValue", {D("number"), S("text")}, [&c](Args &a) { c.ReturnValue_Overridable(a.number(0), a.string(1)); });
    c.addSub("ReturnValue", {S("text")}, [&c](Args &a) { c.ReturnValue_Overridable(ScriptsModule::kNoNumber, a.string(0)); });
    c.addSub("ReturnValue", {S("text"), D("number")}, [&c](Args &a) { c.ReturnValue_Overridable(a.number(1), a.string(0)); });
    c.addSub("ReturnValue", {D("number")}, [&c](Args &a) { c.ReturnValue_Overridable(a.number(0), QString()); });
    c.addMethod("GetGlobalVariableString", {S("key")}, Type::String,
                [](Args &a) { return Variant(ScriptsModule::GetGlobalVariableString(a.string(0))); });
    c.addSub("SetGlobalVariableString", {S("key"), S("value")}, [](Args &a) {
        // The blank key is refused here, before the store is touched, so nothing is saved under
        // it.
        if (a.string(0).isEmpty()) {
            Prompts::MsgBox_vl(QStringLiteral("SetGlobalString : A blank string can not be used as a key for global "
                                              "variables.  Use a non blank string for the key."));
            return;
        }
        ScriptsModule::SetGlobalVariableString(a.string(0), a.string(1));
    });
    // The texts after the name arrive through rest() and become the parameters that
    // ParametersFromTexts builds.
    c.addSub("CallScript", {S("name"), Param::ParamArray(QStringLiteral("parameters"))},
             [](Args &a) { callScript(a.string(0), a.rest()); });
    c.addMethod("RollSingleDice", {I("sides")}, Type::Integer, [](Args &a) {
        // A die needs at least one side; 0 or a negative count gives 0 without rolling.
        if (a.integer(0) < 1)
            return Variant(qint32(0));
        return Variant(qint32(DICE::RollDice(1, a.integer(0), nullptr, nullptr, nullptr, nullptr, QStringLiteral("Dice"))));
    });
    c.addSub("SetVariableValue", {S("name"), D("value")},
             [](Args &a) { SetVariableValue_DiceSet(a.string(0), a.number(1), ScriptSet()); });
    c.addMethod("GetVariableValue", {S("name")}, Type::Double,
                [](Args &a) { return Variant(GetVariableValue_DiceSet(a.string(0), ScriptSet())); });
    c.addSub("SetButtonName", {I("index"), S("name")},
             [](Args &a) { SetButtonProperty_DiceSet(Setter::Name, a.integer(0), a.string(1), ScriptSet()); });
    c.addSub("SetCurrentDiceSet", {S("name")}, [](Args &a) { Cache_DiceSets::DiceSets_SetCurSet(a.string(0)); });
    c.addSub("SetButtonName", {S("oldName"), S("newName")},
             [](Args &a) { SetButtonName_DiceSet(a.string(0), a.string(1), ScriptSet()); });
    c.addMethod("GetButtonIndex", {S("name")}, Type::Integer,
                [](Args &a) { return Variant(qint32(GetButtonIndex_DiceSet(a.string(0), ScriptSet()))); });
    // The name form looks the button up and reports an unknown name; the index form below hands
    // its number straight to the setter.
    c.addSub("SetButtonRoll", {S("name"), S("roll")}, [](Args &a) { setButtonRollByName(a.string(0), a.string(1)); });
    c.addSub("SetButtonRoll", {I("index"), S("roll")},
             [](Args &a) { SetButtonProperty_DiceSet(Setter::Roll, a.integer(0), a.string(1), ScriptSet()); });
    c.addSub("SetCounterValue", {I("index"), D("value")},
             [](Args &a) { SetCounterValue_DiceSet(a.integer(0), a.number(1), ScriptSet()); });
    c.addSub("PlaySoundFile", {S("name")}, [](Args &a) {
        // A sound is a file of the Sounds folders: the name a script gives
        // never leads elsewhere.
        const QString name = FileNames_PathsModule::PlainFileName(a.string(0));
        // A name that reduces to nothing, or a shell without a play hook, makes the call do
        // nothing, with no message to the script.
        if (const auto &play = ScriptsModule::Shell().playSound; play && !name.isEmpty())
            play(name);
    });
    // Both look-ups share this list, and its order must match the positions lookupRoll reads: 0
    // for the file up to 3 for the column.
    const std::vector<Param> lookup = {S("tableFile"), S("subTable"), S("filter"), S("column")};
    c.addMethod("LookupFromTable_Double", lookup, Type::Double, [](Args &a) {
        return Variant(lookupDouble({a.string(0), a.string(1), a.string(2), a.string(3)}));
    });
    c.addMethod("LookupFromTable_String", lookup, Type::String, [](Args &a) {
        return Variant(lookupString({a.string(0), a.string(1), a.string(2), a.string(3)}));
    });
    c.addMethod("RollDice", {S("text")}, Type::Double,
                [](Args &a) { return Variant(RollDice_DiceSet(a.string(0), ScriptSet())); });
    c.addSub("OutputText", {S("text")}, [](Args &a) { outputText(a.string(0)); });
    c.addSub("SendText_ToAll", {S("text")}, [](Args &a) { sendText(a.string(0), {}); });
    // The names come as one text split at the commas, so A,B addresses two recipients.
    c.addSub("SendText_ToSpecific", {S("text"), S("names")},
             [](Args &a) { sendText(a.string(0), a.string(1).split(u',')); });
    // Reads a text as XML and writes it out again, so a script can compare the two and check the
    // round trip.
    c.addMethod("VLUnitTest_1", {S("text")}, Type::String, [](Args &a) {
        return Variant(ScriptContext_Master::VLScript_ToXML(ScriptContext_Master::VLScript_FromXMLStr(a.string(0))));
    });
    c.addMethod("ShowPrompt", {S("text")}, Type::String, [](Args &a) { return Variant(showPrompt(a.string(0))); });
    c.addMethod("RollDice_String", {S("text")}, Type::String,
                [](Args &a) { return Variant(RollDice_String_DiceSet(a.string(0), RollerSet())); });
    c.addMethod("RollDice_String_Formatted", {S("text")}, Type::String,
                [](Args &a) { return Variant(RollDice_String_Formatted_DiceSet(a.string(0), ScriptSet())); });
}

QString NotFoundScriptMessage(const QString &name)
{
    return QStringLiteral("CallScript : The script '") + name
           + QStringLiteral("' could not be found.  Make sure that there is a script with this name in either the "
                            "scripts folder in your user_data folder or in the main_data folder.");
}

// Turns texts such as name=value into script parameters. Each text is stored under its position,
// and also under its name when it has one: "Str = 5" and "x" give Str and Param1 as 5 and Param2
// as x. Positions count named texts too.
DictionaryPtr ParametersFromTexts(const QStringList &texts)
{
    auto parameters = std::make_shared<Dictionary>();
    for (int i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        // Only the first equals sign splits, so a=b=c gives a the value b=c.
        const int equals = text.indexOf(u'=');
        QString value = Text::Trim(text);
        if (equals >= 0) {
            value = Text::Trim(text.mid(equals + 1));
            parameters->setValue(Text::Trim(text.left(equals)), value);
        }
        parameters->setValue(QStringLiteral("Param") + QString::number(i + 1), value);
    }
    return parameters;
}

// The script's own dice set and the roller's current one are read from different places and may
// differ. For example, RollDice works in the first and RollDice_String in the second, so swapping
// these helpers changes which set a method acts on. They are called when a script method runs, not
// at registration, so they follow later changes.
QString ScriptSet() { return ScriptsModule::GetDiceSetString(); }
QString RollerSet() { return Cache_DiceSets::DiceSets_CurDiceSetString(); }
int CurrentIndex() { return ScriptsModule::CurrentButton_Get_Index(); }

} // namespace ScriptApi
