// The variable operations of a dice set: reading a variable (once per roll,
// then cached), rolling a linked button, writing, adding, renaming and
// deleting variables, and the names of counter variables.
#include "dice/sets/dicesetclass.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetcolumns.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/promptanswer.h"
#include "dice/sets/rollvalues.h"
#include "dice/sets/variablewrites.h"
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"
#include "platform/text.h"
#include "tables/tableclass.h"

using namespace DiceSetColumns;

namespace {

// Item index of a list held in a Variant; nil when there is no such item.
Variant listItem(const Variant &list, int index)
{
    const VariantListPtr items = list.as<VariantListClass>();
    if (!items || index < 0 || index >= items->Count())
        return Variant();
    return items->ListData.at(index);
}

const QString kCounterPrefix = QStringLiteral("CounterValue_");

// The Variables table when a write of the trimmed name may go ahead: a name,
// a table (reported when missing), and the variable present unless create.
TablePtr tableForWrite(const TablePtr &variables, const QString &trimmedName, bool create,
                       const QString &missingTableMessage)
{
    if (trimmedName.isEmpty())
        return nullptr;
    if (!variables) {
        GlobalModule::xERROR(missingTableMessage);
        return nullptr;
    }
    if (!create && !variables->HasKey(trimmedName))
        return nullptr;
    return variables;
}

} // namespace

void DiceSetClass::ResetVariables() { variableValues = std::make_shared<Dictionary>(); }

BaseXMLObjPtr DiceSetClass::VariableValue(const QString &variableName, bool fresh, const TablePtr &directives)
{
    if (fresh)
        ResetVariables();
    const QString trimmed = Text::Trim(variableName);
    BaseXMLObjPtr value;
    if (variableValues->hasKey(trimmed)) {
        value = variableValues->value(trimmed).as<BaseXMLObj>();
    } else {
        RollValues::ReferenceDepth depth(QStringLiteral("DiceSetClass.VariableValue"), trimmed);
        if (!depth.allowed())
            return RollValues::ZeroRoll(selfValue());
        value = lookUpVariable(trimmed, fresh, directives);
        // A top-level calculation resets every set's cache: store into the one
        // the set holds now.
        variableValues->setValue(trimmed, Variant(value));
    }
    if (!value)
        return RollValues::ZeroRoll(selfValue());
    return value;
}

BaseXMLObjPtr DiceSetClass::lookUpVariable(const QString &trimmedName, bool fresh, const TablePtr &directives)
{
    TablePtr variables = Table_Variables();
    if (!variables)
        return RollValues::NewRoll(directives, selfValue());
    const Variant cell = variables->ValueForKey(trimmedName, QString());
    if (!cell.isNil()) {
        BaseXMLObjPtr roll = RollValues::NewRoll(directives, selfValue());
        RollValues::Calculate(roll, name, cell.toString(), fresh);
        return roll;
    }
    if (Text::Equals(name, DiceSetNames::kGlobalSet))
        return nullptr;
    DiceSetPtr global = Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kGlobalSet);
    if (!global) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.VariableValue: Unable to get Global DiceSet"));
        return nullptr;
    }
    return global->VariableValue(trimmedName, fresh, directives);
}

BaseXMLObjPtr DiceSetClass::ButtonValue(const QString &buttonName, bool fresh, const TablePtr &directives)
{
    QString rollText;
    if (TablePtr buttons = Table_Buttons()) {
        const Variant cell = buttons->ValueForKey(buttonName, kDiceRoll);
        if (cell.isString())
            rollText = cell.toString();
    }
    RollValues::ReferenceDepth depth(QStringLiteral("DiceSetClass.ButtonValue"), buttonName);
    if (!depth.allowed())
        return RollValues::ZeroRoll(selfValue());
    BaseXMLObjPtr roll = RollValues::NewRoll(directives, selfValue());
    RollValues::Calculate(roll, name, rollText, fresh);
    return roll;
}

bool DiceSetClass::SetVariableValue_by_roll_class(const QString &variableName, const BaseXMLObjPtr &value,
                                                  bool create)
{
    const QString trimmed = Text::Trim(variableName);
    TablePtr variables = tableForWrite(
        Table_Variables(), trimmed, create,
        QStringLiteral("vars table = nil in DiceSetClass.SetVariableValue_by_roll_class()"));
    if (!variables || !RollValues::StorableInVariable(value, trimmed))
        return false;
    variables->SetValueForKey(trimmed, RollValues::ToVariableString(value), QString());
    if (variableValues) {
        BaseXMLObjPtr copy = RollValues::CopyRoll(value, selfValue());
        RollValues::ClearTemplates(copy);
        variableValues->setValue(trimmed, Variant(copy));
    }
    Cache_DiceSets::WriteAfterVariableChange(self());
    return true;
}

bool DiceSetClass::SetVariableValue_by_roll_string(const QString &variableName, const QString &rollText, bool create)
{
    const QString trimmed = Text::Trim(variableName);
    TablePtr variables = tableForWrite(
        Table_Variables(), trimmed, create,
        QStringLiteral("vars table = nil in DiceSetClass.setvariablevalue_by_roll_string()"));
    if (!variables)
        return false;
    variables->SetValueForKey(trimmed, rollText, QString());
    Cache_DiceSets::WriteAfterVariableChange(self());
    return true;
}

bool DiceSetClass::HasVariable(const QString &variableName) const
{
    TablePtr variables = Table_Variables();
    if (!variables) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.HasVariable : Variables table = nil.  Make sure the dice "
                                            "set has a sub table with the name 'Variables'"));
        return false;
    }
    return !variables->ValueForKey(variableName, QString()).isNil();
}

void DiceSetClass::AddVariable(const PromptAnswer &answer)
{
    TablePtr variables = Table_Variables();
    if (!variables) {
        GlobalModule::xERROR(QStringLiteral("Couldn't get the variables table in order to add the new variable"));
        return;
    }
    // A variable is looked up by its trimmed name, first row first: a row of
    // that name already there (one with an empty value) takes the value, or
    // the request would find it empty and ask again, for ever.
    const QString name = Text::Trim(listItem(answer.callerData, 1).toString());
    const Variant typed = listItem(answer.myData, 0);
    const Variant message = listItem(answer.callerData, 0);
    // A row without a name could never be read back: none is written, and
    // the request goes on as the roll reads such a reference.
    if (name.isEmpty()) {
        GlobalModule::xERROR(QStringLiteral("A variable without a name was not added to the dice set ") + this->name);
    } else {
        int row = variables->GetRowNumber(name, 0);
        if (row < 0) {
            row = variables->AppendRow(true);
            variables->SetValueForKey_ByKeyPos(row, name, kVariableName);
        }
        // Several requests may ask for one variable at once: a later prompt
        // answered with nothing keeps the value an earlier one gave.
        const bool keep = Text::Trim(typed.toString()).isEmpty()
                          && !Text::Trim(variables->ValueForKey_ByKeyPos(row, kVariableValue).toString()).isEmpty();
        if (!keep)
            variables->SetValueForKey_ByKeyPos(row, typed, kVariableValue);
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(self());
    }

    if (!message.isNil() && DiceSetHooks::Redelivery())
        DiceSetHooks::Redelivery()(message);
}

void DiceSetClass::RenameVariable(const QString &oldName, const QString &newName)
{
    const QString oldTrimmed = Text::Trim(oldName);
    TablePtr variables = Table_Variables();
    if (!variables) {
        Prompts::MsgBox_vl(QStringLiteral("Dice set missing variables table in DiceSetClass.RenameVariable"));
        return;
    }
    const int row = variables->GetRowNumber(oldTrimmed, 0);
    if (row < 0) {
        Prompts::MsgBox_vl(QStringLiteral("Variable named ") + oldTrimmed
                           + QStringLiteral(" not found in DiceSetClass.RenameVariable"));
        return;
    }
    variables->SetValueForKey_ByRowCol(row, Text::Trim(newName), 0);
}

void DiceSetClass::DeleteVariable(const QString &variableName)
{
    TablePtr variables = Table_Variables();
    if (!variables) {
        Prompts::MsgBox_vl(QStringLiteral("Dice set missing variables table in DiceSetClass.DeleteVariable"));
        return;
    }
    const int row = variables->GetRowNumber(Text::Trim(variableName), 0);
    if (row < 0)
        return;
    variables->RemoveRow(row);
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(self());
}

QString DiceSetClass::GetVariableNameForCounterFromIndex(int index) const
{
    TablePtr buttons = Table_Buttons();
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("DiceSetClass.GetVariableNameForCounter : Buttons was NIL!"));
        return QString();
    }
    if (index < 0 || index > buttons->NumRows() - 1) {
        GlobalModule::xERROR(
            QStringLiteral("DiceSetClass.GetVariableNameForCounter : index was larger than the size of the table!"));
        return QString();
    }
    return GetVariableNameForCounterFromName(buttons->ValueForKey_ByKeyPos(index, kDiceRollName).toString(), index);
}

QString DiceSetClass::GetVariableNameForCounterFromName(const QString &buttonName, int index) const
{
    if (!buttonName.isEmpty())
        return kCounterPrefix + Text::Trim(buttonName);
    if (index >= 0)
        return kCounterPrefix + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
    return QString();
}
