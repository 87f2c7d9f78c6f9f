// Dice-set variables, rolls in a named dice set, script calls with
// parameters and the parameters of the running script.
#include "scripting/scriptapi_p.h"
#include "scripting/scriptcontext.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "model/styledtexthtml.h"
#include "model/variantsconvert.h"
#include "platform/styledtext.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptsmodule.h"
#include "tables/tableclass.h"

namespace ScriptApi {

namespace {

using Args = rbs::Args;

// Lets scripts read and set dice set variables, roll dice in a chosen set, call another set's
// script and read their own parameters. Variable values and rolls are both handled as
// BaseCalcClass objects: GetValue gives the number, and shown turns them into styled text for the
// text forms. The functions outside the unnamed namespace take the set as an argument, so that
// calls without one can forward to them. RegisterVariables binds them, passing ScriptSet where the
// script names no set.
StyledTextPtr shown(const BaseXMLObjPtr &value)
{
    StyledTextPtr text = std::make_shared<StyledText>();
    // A null value, or one that is no calculation, leaves the text empty. The result itself is
    // never null, so callers can use it without a check.
    if (const auto roll = std::dynamic_pointer_cast<BaseCalcClass>(value))
        roll->Show(text, true, false);
    return text;
}

RollPtr rollIn(const QString &text, const QString &set)
{
    const RollPtr roll = RollClass::New(ScriptsModule::GetCurrentDirectives());
    // The roll must be calculated before it is returned, as callers read its value or text at
    // once.
    roll->Calculate(set, text, true);
    return roll;
}

QString variablesToDictionary(const QString &name)
{
    // An empty name stands for the dice roller's set, not the script's own, and the error below
    // names the set that was really looked up.
    const QString setName = name.isEmpty() ? RollerSet() : name;
    const DiceSetPtr set = FindSet(setName);
    if (!set) {
        GlobalModule::xERROR(QStringLiteral("Dice Set not found - ") + setName);
        return QString();
    }
    auto result = std::make_shared<Dictionary>();
    // A set without a variables table gives an empty dictionary and no error; only a missing set
    // is an error.
    if (const TablePtr variables = set->Table_Variables()) {
        const int keyColumn = variables->GetKeyColumn(QString());
        // Each variable is filed under the text of its key cell, with its whole row as a nested
        // dictionary.
        for (int row = 0; row < variables->NumRows(); ++row)
            result->setValue(variables->ValueForKey_ByRowCol(row, keyColumn).toString(),
                             Variant(variables->GetRowAsDictionary(row)));
    }
    return ScriptContext_Master::VLScript_ToXML(Variant(result));
}

void callScriptInSet(const QString &name, const QString &set, const QStringList &texts)
{
    const DictionaryPtr parameters = ParametersFromTexts(texts);
    // The script is looked up in the named set. When it is missing the user gets a message and the
    // calling script carries on.
    const ScriptDataPtr script = ScriptsModule::GetScript_FromDiceSet(name, set);
    if (!script) {
        Prompts::MsgBox_vl(NotFoundScriptMessage(name));
        return;
    }
    script->Run(name, nullptr, parameters);
}

QString scriptParameter(const QString &key)
{
    const DictionaryPtr parameters = ScriptsModule::GetScriptVariables();
    // No parameter table and an unknown key both give an empty text, so a script can't tell them
    // from a parameter that was passed empty.
    if (!parameters || !parameters->hasKey(key))
        return QString();
    return Variants::VariantToString(parameters->value(key));
}

} // namespace

double GetVariableValue_DiceSet(const QString &name, const QString &set)
{
    const auto value = std::dynamic_pointer_cast<BaseCalcClass>(
        Cache_DiceSets::DiceSets_VariableValue(set, name, true, ScriptsModule::LastContext_GetDirectives()));
    // A value that is missing or is no calculation counts as 0, which a script can't tell from a
    // variable that holds 0.
    return value ? value->GetValue() : 0;
}

QString GetVariableString_DiceSet(const QString &name, const QString &set)
{
    return shown(Cache_DiceSets::DiceSets_VariableValue(set, name, true, ScriptsModule::LastContext_GetDirectives()))
        ->Text();
}

void SetVariableValue_DiceSet(const QString &name, double value, const QString &set)
{
    // Stored as the number's own text: a stored roll is written with the
    // result's display rounding, which would turn 7.5 into 7.
    Cache_DiceSets::DiceSets_SetVariableString(set, name, ScriptsModule::RollTextOfNumber(value), true);
}

void SetVariableString_DiceSet(const QString &name, const QString &text, const QString &set)
{
    // Numbers from SetVariableValue_DiceSet are stored through this same cache call, so both
    // setters leave a text in the variable.
    Cache_DiceSets::DiceSets_SetVariableString(set, name, text, true);
}

// Every call makes a new roll. Asking for "1d6" here and then through RollDice_String_DiceSet
// rolls twice, and the two results can differ.
double RollDice_DiceSet(const QString &text, const QString &set) { return rollIn(text, set)->GetValue(); }

QString RollDice_String_DiceSet(const QString &text, const QString &set)
{
    return shown(rollIn(text, set))->Text();
}

QString RollDice_String_Formatted_DiceSet(const QString &text, const QString &set)
{
    // Takes the styled text itself and not its plain text, so the styling survives into the HTML.
    return StringManipulation::StyledTextToHTML(shown(rollIn(text, set)));
}

void RegisterVariables(ScriptContext_Master &c)
{
    // ScriptSet is asked inside the lambda, at each call and not at registration, so the set is
    // the one in force when the script runs the line.
    c.addSub("SetVariableString", {S("name"), S("text")},
             [](Args &a) { SetVariableString_DiceSet(a.string(0), a.string(1), ScriptSet()); });
    c.addMethod("GetVariableString", {S("name")}, Type::String,
                [](Args &a) { return Variant(GetVariableString_DiceSet(a.string(0), ScriptSet())); });
    c.addMethod("GetScriptParameter", {S("key")}, Type::String, [](Args &a) { return Variant(scriptParameter(a.string(0))); });
    // The arguments after the name and the set are gathered by rest as texts, and
    // ParametersFromTexts turns them into the called script's parameters.
    c.addSub("CallScript_DiceSet", {S("name"), S("set"), Param::ParamArray(QStringLiteral("parameters"))},
             [](Args &a) { callScriptInSet(a.string(0), a.string(1), a.rest()); });
    c.addMethod("GetVariableString_DiceSet", {S("name"), S("set")}, Type::String,
                [](Args &a) { return Variant(GetVariableString_DiceSet(a.string(0), a.string(1))); });
    c.addMethod("GetVariableValue_DiceSet", {S("name"), S("set")}, Type::Double,
                [](Args &a) { return Variant(GetVariableValue_DiceSet(a.string(0), a.string(1))); });
    c.addMethod("RollDice_DiceSet", {S("text"), S("set")}, Type::Double,
                [](Args &a) { return Variant(RollDice_DiceSet(a.string(0), a.string(1))); });
    c.addMethod("RollDice_String_DiceSet", {S("text"), S("set")}, Type::String,
                [](Args &a) { return Variant(RollDice_String_DiceSet(a.string(0), a.string(1))); });
    c.addMethod("RollDice_String_Formatted_DiceSet", {S("text"), S("set")}, Type::String,
                [](Args &a) { return Variant(RollDice_String_Formatted_DiceSet(a.string(0), a.string(1))); });
    c.addSub("SetVariableString_DiceSet", {S("name"), S("text"), S("set")},
             [](Args &a) { SetVariableString_DiceSet(a.string(0), a.string(1), a.string(2)); });
    c.addSub("SetVariableValue_DiceSet", {S("name"), D("value"), S("set")},
             [](Args &a) { SetVariableValue_DiceSet(a.string(0), a.number(1), a.string(2)); });
    c.addMethod("DiceSetVariablesToDictionary_Private", {S("set")}, Type::String,
                [](Args &a) { return Variant(variablesToDictionary(a.string(0))); });
}

} // namespace ScriptApi
