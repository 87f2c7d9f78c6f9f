#pragma once
// The operations behind the script API's methods, shared by the files that
// register them: the methods without a dice set or a button forward to the
// fullest form of their family, which does the work and the reports.
#include "dice/sets/dicesetclass.h"
#include "platform/color.h"
#include "platform/dictionary.h"
#include "platform/variant.h"
#include "scripting/engine/host_context.h"

#include <QString>
#include <QStringList>

class ScriptContext_Master;

namespace ScriptApi {

using rbs::Param;
using rbs::Type;

// Buttons tables never grow past this many rows: a larger index is refused.
constexpr int kMaxButtons = 10000;

// --- Dice sets and buttons (named set) -------------------------------------------------------
DiceSetPtr FindSet(const QString &name);
// The row of the first button of that name (letter case ignored), -1 when none.
int ButtonRowOfName(const DiceSetPtr &set, const QString &name);
// Grows the Buttons table to hold index and writes the set's file when it
// grew. False when the index is refused (too large) or there is no table.
bool ValidateButtonsSize(const DiceSetPtr &set, int index);
int GetButtonIndex_DiceSet(const QString &name, const QString &set);
QString GetButtonName_DiceSet(int index, const QString &set);
QString GetButtonRoll_DiceSet(int index, const QString &set);
QString GetButtonRoll_DiceSet(const QString &name, const QString &set);

// The seven setters, told apart by their family.
enum class Setter { Name, Roll, Style, UpArrow, DownArrow, ResetRoll, Color };
void SetButtonProperty_DiceSet(Setter family, int index, const Variant &value, const QString &set);
void SetButtonProperty_DiceSet(Setter family, const QString &name, const Variant &value, const QString &set);
// The name form of SetButtonName: the old name resolved in the set.
void SetButtonName_DiceSet(const QString &oldName, const QString &newName, const QString &set);

void ButtonClear_DiceSet(int index, const QString &set);
void ButtonReplace_DiceSet(int source, int target, const QString &sourceSet, const QString &targetSet);
void ButtonSwap_DiceSet(int a, int b, const QString &setA, const QString &setB);

// --- Counters --------------------------------------------------------------------------------------
void SetCounterValue_DiceSet(int index, double value, const QString &set);
void SetCounterValue_DiceSet(const QString &name, double value, const QString &set);

// --- Variables, rolls and scripts -----------------------------------------------------------------
double GetVariableValue_DiceSet(const QString &name, const QString &set);
QString GetVariableString_DiceSet(const QString &name, const QString &set);
void SetVariableValue_DiceSet(const QString &name, double value, const QString &set);
void SetVariableString_DiceSet(const QString &name, const QString &text, const QString &set);
double RollDice_DiceSet(const QString &text, const QString &set);
QString RollDice_String_DiceSet(const QString &text, const QString &set);
QString RollDice_String_Formatted_DiceSet(const QString &text, const QString &set);
// The parameter table of a script call: key = value texts, and Param1, Param2...
DictionaryPtr ParametersFromTexts(const QStringList &texts);
QString NotFoundScriptMessage(const QString &name);

// --- Registration shorthands ----------------------------------------------------------------------
inline Param S(const char *name) { return Param::String(QString::fromLatin1(name)); }
inline Param I(const char *name) { return Param::Integer(QString::fromLatin1(name)); }
inline Param D(const char *name) { return Param::Double(QString::fromLatin1(name)); }
inline Param B(const char *name) { return Param::Boolean(QString::fromLatin1(name)); }
inline Param C(const char *name) { return Param::Color(QString::fromLatin1(name)); }

// The script's dice set (ScriptsModule::GetDiceSetString) and the dice roller's.
QString ScriptSet();
QString RollerSet();
int CurrentIndex();

} // namespace ScriptApi
