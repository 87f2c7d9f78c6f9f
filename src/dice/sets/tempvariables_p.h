#pragma once
// Shared between the temporary variable sets and the roll templates.

namespace Cache_TempVariables {

// Marks a set as a roll template's: it is removed with the set of the roll
// below it (RemoveSet).
void MarkTemplateSet(int id);

} // namespace Cache_TempVariables
