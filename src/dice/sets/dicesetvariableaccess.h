#pragma once
// Reading and writing dice-set variables from anywhere (part of the module
// Cache_DiceSets): a read asks the temporary variable sets of the rolls in
// progress first, then the named set, which falls back to "Global Dice Set";
// a write goes to the named (or current) set, else the global set, else the
// temporary sets, and also updates a same-named temporary variable.
#include "dice/sets/promptanswer.h"

#include <QString>
#include <memory>

class BaseXMLObj;
class TableClass;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;
using TablePtr = std::shared_ptr<TableClass>;

namespace Cache_DiceSets {

// The variable's value as a roll; an unknown set is shown to the user and
// gives an empty roll. Nil only while no dice engine is installed.
BaseXMLObjPtr DiceSets_VariableValue(const QString &setName, const QString &variableName, bool fresh,
                                     const TablePtr &directives);
// The linked button's roll, calculated anew.
BaseXMLObjPtr DiceSets_GetLinkCalculations(const QString &setName, const QString &buttonName, bool fresh,
                                           const TablePtr &directives);
// Stores a copy of the roll; an empty set name means the current set. A roll
// of more than one expression is refused and every old value stays.
void DiceSets_SetVariableValue(const QString &setName, const QString &variableName, const BaseXMLObjPtr &value,
                               bool create);
// Stores the roll text itself.
void DiceSets_SetVariableString(const QString &setName, const QString &variableName, const QString &rollText,
                                bool create);
// Empties every cached set's evaluated values (start of each top-level roll).
void DiceSets_Variables_Reset();
// Adds the variable of a "NewVariable" answer to the set it names, then
// writes that set.
void DiceSets_Variables_AddVariable(const PromptAnswer *answer);
// The roll written as "Roll" (styled working as HTML), "Number" or "String".
QString DiceSets_FormatRollOutput(const BaseXMLObjPtr &value, const QString &outputType, bool option);

} // namespace Cache_DiceSets
