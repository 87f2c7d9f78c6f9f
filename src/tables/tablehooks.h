#pragma once
// What the tables borrow from the libraries built on them. A table roll
// evaluates the chosen cell through the dice engine and finds table files
// through the data-folder services; both live in higher libraries, which
// install their side here at start-up. Until one is installed the call gives
// its neutral result (no roll object, no table) and draws nothing.
#include "platform/variant.h"

#include <QString>
#include <functional>
#include <memory>

class BaseXMLObj;
class GeneralinfoClass;
class StyledText;
class TableClass;
class VariantListClass;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;
using GeneralinfoPtr = std::shared_ptr<GeneralinfoClass>;
using StyledTextPtr = std::shared_ptr<StyledText>;
using TablePtr = std::shared_ptr<TableClass>;
using VariantListPtr = std::shared_ptr<VariantListClass>;

namespace Tables {

// The dice engine's side of a table roll: the roll object (a RollClass) and
// its evaluation, and the dice set and directives a roll uses by default.
class RollEngine
{
public:
    virtual ~RollEngine() = default;

    // The name of the current dice set (Cache_DiceSets.DiceSets_CurDiceSetString).
    virtual QString CurrentDiceSet() = 0;
    // The shared default directives (Cache_Directives.Directives_GetDefault).
    virtual TablePtr DefaultDirectives() = 0;
    // A new, uncalculated roll object with these directives and this parent.
    virtual BaseXMLObjPtr NewRoll(const TablePtr &directives, const Variant &parent) = 0;
    // Evaluates text into the roll object (RollClass.Calculate); returns the total.
    virtual double Calculate(const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text,
                             bool topLevel) = 0;
    // Appends the roll's rendered working to text, creating it when it is nil
    // (BaseCalcClass.Show).
    virtual void Show(const BaseXMLObjPtr &roll, StyledTextPtr &text, bool showFirst, bool showSecond) = 0;
    // The roll's results as a list (BaseCalcClass.RollVariantList).
    virtual VariantListPtr RollVariantList(const BaseXMLObjPtr &roll) = 0;
};

// Installs the dice engine's side; nullptr uninstalls it.
void SetRollEngine(std::shared_ptr<RollEngine> engine);
// The installed engine, or nullptr.
RollEngine *InstalledRollEngine();

// Finds the table file of a plain file name and reads it
// (FileNames_PathsModule.GetTable): the MultiTableClass or TableClass it
// holds, or nil; the file's header goes into header.
using TableFileLookup = std::function<Variant(const QString &fileName, GeneralinfoPtr &header, const Variant &parent)>;
void SetTableFileLookup(TableFileLookup lookup);
// The look-up's answer, or nil while none is installed.
Variant LookUpTableFile(const QString &fileName, GeneralinfoPtr &header, const Variant &parent);

// The random source of table rolls: a uniform real number in [0, 1). The dice
// engine installs a draw from the program's one generator so that seeding it
// governs tables too; until then the tables use a generator of their own.
// Tests install a seeded generator or fixed draws. An empty function restores
// the tables' own generator.
using UniformSource = std::function<double()>;
void SetRandomSource(UniformSource source);
// One draw in [0, 1); a source that strays outside is clamped into it.
double DrawUniform();

} // namespace Tables
