#pragma once
// Telling a dice-set file from an XML data file of another kind that was
// saved among the dice sets (a table, a preferences file, the directives):
// such a file must never be read as a set, or the set would later be
// written back over it.
#include "platform/variant.h"

#include <QString>
#include <utility>
#include <vector>

namespace DiceSetFileKind {

// Whether the decoded top-level values of a well-formed document make a dice
// set. hasElements tells whether the document element had any child element
// at all: an empty document is a set of the default content.
bool IsDiceSet(const std::vector<std::pair<QString, Variant>> &values, bool hasElements);

} // namespace DiceSetFileKind
