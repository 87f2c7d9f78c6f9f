#pragma once
// What the expression engine uses of the dice sets, the default directives
// and the temporary variable sets, in one place. Built against those
// services when they are part of the library (VL_DICE_HAS_SETS); otherwise a
// minimal stand-in: the current set "Default Set", built-in default
// directives, a counter of temporary set ids and no variables or templates.
#include "platform/styledtext.h"
#include "platform/variant.h"

#include <QString>
#include <memory>

class BaseXMLObj;
class FontInfoClass;
class TableClass;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;
using FontInfoPtr = std::shared_ptr<FontInfoClass>;
using TablePtr = std::shared_ptr<TableClass>;

namespace EvalServices {

QString CurrentDiceSet();
// The same in place: valid until the current set changes.
const QString &CurrentDiceSetName();
// While it lives, the two above answer name: nodes made late from plain
// data a roll kept are made as they would have been when it was computed.
class CurrentSetAsItWas
{
public:
    explicit CurrentSetAsItWas(const QString &name);
    ~CurrentSetAsItWas();
    CurrentSetAsItWas(const CurrentSetAsItWas &) = delete;
    CurrentSetAsItWas &operator=(const CurrentSetAsItWas &) = delete;

private:
    const QString *mBefore;
};
void ResetVariables();
void LoadDirectives();
TablePtr DefaultDirectives();
TablePtr BlankDirectives();
void SetDirectiveValue(const TablePtr &table, const QString &name, const QString &value, const Variant &node);
// A temporary variable set with empty values and types; its id.
int AddTempSet();
void RemoveTempSet(int id);
// The template of that name in the set, else in "Global Dice Set"; "" when none.
QString TemplateText(const QString &diceSet, const QString &name);
int AddTemplateVarSet(const QString &templateText);
StyledTextPtr LoadTemplateStyledText(const QString &templateText, int setID, const QString &diceSet,
                                     const TablePtr &directives, const FontInfoPtr &font);
// Stores the roll as the variable's value (created when missing).
void SetVariableValue(const QString &diceSet, const QString &name, const BaseXMLObjPtr &roll);
// Holds the dice-set file writes that variable changes cause until the
// outermost holder ends, then writes each changed set once.
void HoldVariableWrites();
void EndHoldingVariableWrites();
// Installs the engine's side of the dice sets' hooks.
void InstallSetHooks();

} // namespace EvalServices
