/*
 * Routes variable reads and writes from the rest of the program to the dice set that should serve
 * them. Reads look in the temporary variables first and then go through one helper that finds the
 * named set. Writes try the target set, the global set and the temporary variables in turn,
 * stopping at the first that accepts. The rest clears evaluated values before a roll, finishes a
 * prompt that asked for a new variable, and turns a roll into text.
 */
#include "dice/sets/dicesetvariableaccess.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/rollvalues.h"
#include "model/basexmlobj.h"
#include "model/styledtexthtml.h"
#include "model/variantlistclass.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <functional>

namespace Cache_DiceSets {

namespace {

bool cacheExists(const char *routine)
{
    if (gCache_DiceSets())
        return true;
    GlobalModule::xERROR(QStringLiteral("cache_Variables = nil in ") + QLatin1String(routine));
    return false;
}

// What read gives for the named set; an empty roll when there is no cache or
// no such set (the user is told which routine missed it).
BaseXMLObjPtr readFromSet(const QString &setName, const QString &routine,
                          const std::function<BaseXMLObjPtr(DiceSetClass &)> &read)
{
    // Made before either check, so that both failure paths have a roll to return and callers need
    // no error case of their own.
    BaseXMLObjPtr fallback = RollValues::NewRoll(nullptr, Variant());
    if (!cacheExists("Variables_VariableValue()"))
        return fallback;
    if (DiceSets_HasSetNamed(setName))
        return read(*DiceSets_GetDiceSet(setName));
    Prompts::MsgBox_vl(routine + QStringLiteral(" : Unknown diceset.  The diceset named ") + setName
                       + QStringLiteral(" could not be found in current dice sets.  The roll was not made."));
    return fallback;
}

void invalidVariable(const QString &variableName)
{
    Prompts::MsgBox_vl(QStringLiteral("Invalid Variable : '") + variableName
                       + QStringLiteral("'  Make sure the varaible is a valid VERoze varaible name and try again."));
}

// The set a write goes to: the named one, or the current one for "".
QString writeTarget(const QString &setName)
{
    return setName.isEmpty() ? DiceSets_CurDiceSetString() : setName;
}

} // namespace

BaseXMLObjPtr DiceSets_VariableValue(const QString &setName, const QString &variableName, bool fresh,
                                     const TablePtr &directives)
{
    // A temporary variable hides one of the same name in the set. The set is then not looked up at
    // all, so an unknown set name goes unreported.
    if (BaseXMLObjPtr temporary = Cache_TempVariables::VariableValue(variableName))
        return temporary;
    return readFromSet(setName, QStringLiteral("Cache_DiceSets.DiceSets_VaraiableValue()"), [&](DiceSetClass &set) {
        return set.VariableValue(variableName, fresh, directives);
    });
}

BaseXMLObjPtr DiceSets_GetLinkCalculations(const QString &setName, const QString &buttonName, bool fresh,
                                           const TablePtr &directives)
{
    // Buttons belong to a set, so the temporary variables are not asked here; variables named in
    // the button's own roll text are left to the calculation.
    return readFromSet(setName, QStringLiteral("Cache_DiceSets.DiceSets_GetLinkCalculations()"),
                       [&](DiceSetClass &set) { return set.ButtonValue(buttonName, fresh, directives); });
}

void DiceSets_SetVariableValue(const QString &setName, const QString &variableName, const BaseXMLObjPtr &value,
                               bool create)
{
    // Must come before anything is changed: a refused roll leaves the set, the global set and the
    // temporary variables as they were.
    if (!RollValues::StorableInVariable(value, Text::Trim(variableName)))
        return;
    RollValues::DidSetVariable();
    BaseXMLObjPtr copy = RollValues::RollToStore(value, setName.isEmpty() ? DiceSets_CurDiceSetString() : setName);
    if (!cacheExists("Variables_SetVariableValue()"))
        return;
    const QString target = writeTarget(setName);
    if (DiceSets_HasSetNamed(target)) {
        // Gives false for a blank name, a missing table, or an absent variable when create is
        // false. With create true, an absent "HP" is added to the target set and the global set is
        // not tried. With create false, the global set's "HP" is tried next.
        bool stored = DiceSets_GetDiceSet(target)->SetVariableValue_by_roll_class(variableName, copy, create);
        if (!stored) {
            DiceSetPtr global = DiceSets_GetDiceSet(DiceSetNames::kGlobalSet);
            // create is false here whatever the caller asked, so a write can change a global
            // variable but does not add one.
            stored = global && global->SetVariableValue_by_roll_class(variableName, copy, false);
        }
        if (!stored && !Cache_TempVariables::SetVariableValue(variableName, copy, create))
            invalidVariable(variableName);
    }
    // Runs even after a set took the value. Reads ask the temporary variables first, so a
    // same-named one left unchanged would go on hiding the new value; false keeps this from adding
    // one.
    Cache_TempVariables::SetVariableValue(variableName, copy, false);
}

void DiceSets_SetVariableString(const QString &setName, const QString &variableName, const QString &rollText,
                                bool create)
{
    RollValues::DidSetVariable();
    if (!cacheExists("Variables_SetVariableValue()"))
        return;
    const QString target = writeTarget(setName);
    if (!DiceSets_HasSetNamed(target))
        return;
    // The text is stored as written and is evaluated when the variable is next calculated, so
    // "1d6" stays a die to roll and not a fixed result.
    if (DiceSets_GetDiceSet(target)->SetVariableValue_by_roll_string(variableName, rollText, create))
        return;
    DiceSetPtr global = DiceSets_GetDiceSet(DiceSetNames::kGlobalSet);
    if (global && global->SetVariableValue_by_roll_string(variableName, rollText, false))
        return;
    // The temporary variables take a roll and not text, so the text has to be calculated before it
    // can be offered to them.
    BaseXMLObjPtr roll = RollValues::NewRoll(nullptr, Variant());
    RollValues::Calculate(roll, DiceSets_CurDiceSetString(), rollText, true);
    if (!Cache_TempVariables::SetVariableValue(variableName, roll, create))
        invalidVariable(variableName);
}

void DiceSets_Variables_Reset()
{
    const DictionaryPtr cache = gCache_DiceSets();
    if (!cache)
        return;
    // Each set gets a new, empty dictionary of values; the Variables tables stay untouched, so the
    // next read calculates from the stored text again.
    for (const Variant &set : cache->values())
        if (DiceSetPtr diceSet = set.as<DiceSetClass>())
            diceSet->ResetVariables();
}

void DiceSets_Variables_AddVariable(const PromptAnswer *answer)
{
    const DictionaryPtr cache = gCache_DiceSets();
    const VariantListPtr request = answer ? answer->callerData.as<VariantListClass>() : nullptr;
    // The request list holds the waiting message at 0, the variable name at 1 and the set name at
    // 2. A list of two items therefore names no set and ends in the branch below.
    const QString setName = request && request->Count() > 2 ? request->ListData.at(2).toString() : QString();
    DiceSetPtr set = cache && !setName.isEmpty() ? cache->value(setName).as<DiceSetClass>() : nullptr;
    if (!set) {
        // The set was deleted while its prompt waited: the request it
        // carries is dropped, and its user told why.
        const Variant message = request && request->Count() > 0 ? request->ListData.at(0) : Variant();
        if (message.isObject() && DiceSetHooks::SetGone()) {
            DiceSetHooks::SetGone()(message, setName);
            return;
        }
        GlobalModule::xERROR(QStringLiteral("Couldn't get current diceset in DiceSets_Variables_AddVariable()"));
        return;
    }
    // answer cannot be null here: without one there is no set name, so no set was found and the
    // function has returned. AddVariable also sends the waiting message on again.
    set->AddVariable(*answer);
    DiceSets_WriteSingleDiceSet(set);
}

QString DiceSets_FormatRollOutput(const BaseXMLObjPtr &value, const QString &outputType, bool option)
{
    if (!value)
        return QString();
    if (Text::Equals(outputType, QStringLiteral("Roll")))
        return StringManipulation::StyledTextToHTML(RollValues::Show(value, option));
    if (Text::Equals(outputType, QStringLiteral("Number")))
        return Numbers::doubleText(RollValues::GetValue(value));
    if (Text::Equals(outputType, QStringLiteral("String"))) {
        QStringList texts = RollValues::RollStrings(value);
        // Empty parts would leave doubled spaces: "4", "" and "7" give "4 7".
        texts.removeAll(QString());
        return texts.join(QLatin1Char(' '));
    }
    GlobalModule::xERROR(outputType
                         + QStringLiteral(" is not a valid variable format type.  Please use one of the following "
                                          "values: Roll, Number, String"));
    return QString();
}

} // namespace Cache_DiceSets
