#pragma once
// The stack of temporary variable sets: variables that live only while a
// roll, a generator run or a roll template is in progress, searched before
// the dice sets. Each set is a Dictionary of values (name to roll object)
// and, optionally, one of output types (name to "Roll", "Number" or
// "String"), under an id. Ids count up from 1 and are never reused; 0 and
// negative numbers stand for "no set".
//
// Roll templates (a text with placeholders that a roll fills in) are
// rendered here too, and each template opens a set of its placeholder names.
#include "platform/dictionary.h"

#include <QList>
#include <QString>
#include <memory>

class BaseXMLObj;
class FontInfoClass;
class StyledText;
class TableClass;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;
using FontInfoPtr = std::shared_ptr<FontInfoClass>;
using StyledTextPtr = std::shared_ptr<StyledText>;
using TablePtr = std::shared_ptr<TableClass>;

namespace Cache_TempVariables {

// Pushes a set and returns its id; values and types may be nil.
int AddSet(const DictionaryPtr &values, const DictionaryPtr &types);
// Pushes a set of empty values and types (made when first used) and returns its id.
int AddEmptySet();
// Removes the set with that id wherever it stands; an unknown id does nothing.
void RemoveSet(int id);
// The value in the topmost set that holds the (trimmed) name; nil when none.
BaseXMLObjPtr VariableValue(const QString &name);
// Stores the value in the topmost set that holds the name, or with force in
// the topmost set that has values; True when it was stored.
bool SetVariableValue(const QString &name, const BaseXMLObjPtr &value, bool force);

// The ids present, bottom first; the values and types of one set (nil when
// the set has none).
QList<int> sequence();
DictionaryPtr SetValues(int id);
DictionaryPtr SetTypes(int id);
// Empties the stack; ids keep counting up (tests).
void Clear();
// Empties the stack and counts ids from 1 again, as in a new process: a test
// that compares what a roll writes, ids included, starts from here.
void Restart();

// --- Roll templates ---------------------------------------------------------

// Pushes the set of a template's placeholder names (each an empty roll) with
// their types; -1 when the template has no closed placeholder.
int AddTemplateVarSet(const QString &templateText);
// Renders a template into a new styled text: plain text in the chat's HTML
// subset, "[roll text, type]" placeholders computed in the dice set, and
// "{condition, then, else}" blocks. setID is the template's own set, handed
// on to nested renders; font is the font state the first text starts in.
StyledTextPtr LoadTemplateStyledText(const QString &templateText, int setID, const QString &diceSet, bool option,
                                     const TablePtr &directives, const FontInfoPtr &font);

} // namespace Cache_TempVariables
