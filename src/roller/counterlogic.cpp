/*
 * Reads and changes the number behind each counter button, addressed by the button's index.
 * Changes go through VariableSet, which rolls a text and stores the outcome: the arrows build that
 * text from the shown value and a step, the reset from the row's own roll, and typing supplies it
 * directly. The current dice set and its Buttons table are looked up afresh on each call, so no
 * state is kept here.
 */
#include "roller/counterlogic.h"

#include "core/globalmodule.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "model/numberformatting.h"
#include "model/stringmanipulation.h"
#include "tables/tableclass.h"

namespace CounterLogic {

namespace {

QString variableName(int index)
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    return set ? set->GetVariableNameForCounterFromIndex(index) : QString();
}

RollPtr currentValue(int index)
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!set)
        return nullptr;
    const BaseXMLObjPtr value = Cache_DiceSets::DiceSets_VariableValue(
        set->DiceSetName(), variableName(index), true, Cache_Directives::Directives_GetDefault());
    // A variable that holds something other than a roll casts to null, which both getters read as
    // 0.
    return std::dynamic_pointer_cast<RollClass>(value);
}

// The row's cell as text; empty for a missing table, row or column.
QString cellText(const TablePtr &buttons, int index, const QString &column)
{
    if (!buttons || index < 0 || index >= buttons->NumRows())
        return QString();
    return buttons->ValueForKey_ByKeyPos(index, column).toString();
}

bool isNumber(const QString &text)
{
    // Spaces around the digits are allowed: " 12 " is a number, "2d6" and an empty text are not.
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QString VariableGet(int index)
{
    const RollPtr roll = currentValue(index);
    return roll ? StringManipulation::FormatRollResult(roll->GetValue()) : QStringLiteral("0");
}

double VariableGetDouble(int index)
{
    const RollPtr roll = currentValue(index);
    return roll ? roll->GetValue() : 0.0;
}

void VariableSet(int index, const QString &text, bool show, const Display &display)
{
    const RollPtr roll = RollClass::New(Cache_Directives::Directives_GetDefault());
    roll->Calculate(Cache_DiceSets::DiceSets_CurDiceSetString(), text, false);
    if (show)
        DICE::ShowResult(roll, display.targets, display.append);
    // Comes after ShowResult, so the result still carries quoted words such as "Reset Counter"
    // while the stored value does not.
    roll->StripComments();
    Cache_DiceSets::DiceSets_SetVariableValue(QString(), variableName(index), roll, true);
}

QString ArrowExpression(const QString &shown, bool up, const QString &step)
{
    // A shown 5, down and "1d4" give "5- (1d4)"; an empty step counts as 1. The brackets keep a
    // step such as "2+3" together when it is subtracted.
    return shown + (up ? QStringLiteral("+") : QStringLiteral("-")) + QStringLiteral(" (")
           + (step.isEmpty() ? QStringLiteral("1") : step) + QStringLiteral(")");
}

QString ResetExpression(const QString &diceRoll)
{
    return diceRoll + QStringLiteral(" \"Reset Counter\"");
}

bool PushArrow(bool up, int index, const Display &display)
{
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.CounterPushArrow : buttons = Nil"));
        return false;
    }
    // An index outside the table yields an empty step, which ArrowExpression turns into 1.
    const QString step = cellText(buttons, index, up ? QStringLiteral("Up Arrow Roll") : QStringLiteral("Down Arrow Roll"));
    VariableSet(index, ArrowExpression(VariableGet(index), up, step), true, display);
    return true;
}

bool Reset(int index, const Display &display)
{
    if (index < 0) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.Reset_Counter : index out of bounds"));
        return false;
    }
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.Reset_Counter : buttons = Nil"));
        return false;
    }
    VariableSet(index, ResetExpression(cellText(buttons, index, QStringLiteral("Dice Roll"))), true, display);
    return true;
}

bool EvaluateTypedText(int index, QString &text, const Display &display)
{
    // An unchanged text stops here, before anything is rolled or written.
    if (text.compare(VariableGet(index), Qt::CaseInsensitive) == 0)
        return false;
    // Clearing the field means 0, which is a number and so is stored without showing a roll.
    if (text.isEmpty() || StringManipulation::IsWhiteSpace(text))
        text = QStringLiteral("0");
    VariableSet(index, text, !isNumber(text), display);
    // Read back after storing, so typing "2d6" hands the caller the total instead of the
    // expression.
    text = VariableGet(index);
    return true;
}

} // namespace CounterLogic
