#pragma once
// Whether a roll text that a user typed reads as something: the dice
// language reads a term that holds no number where one is expected (abc,
// two, bad) as 0 and says nothing, so a value typed for a variable is
// checked before it is stored, not discovered later as a silent 0.
#include <QString>

namespace RollTextCheck {

// The first term of text, as written, that stands outside every section and
// reads neither a number nor dice (an empty or blank term reads as written);
// the empty text when every term reads one. A term that holds a reference,
// a bracket, a forced roll or a quoted text is taken as it is.
QString TermWithoutNumber(const QString &text);

// What the user is told when value, typed as a variable's value, holds such
// a term; the empty text when it may be stored. An empty value is left to
// the caller.
QString VariableValueRefusal(const QString &value);

} // namespace RollTextCheck
