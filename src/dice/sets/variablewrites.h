#pragma once
// The file writes that variable changes cause. A variable changed outside a
// roll is written at once. While a top-level roll runs, its changes are held
// and each changed set is written once when the roll ends: a bracket that
// reruns an assignment a thousand times would otherwise write (and sync) the
// same file a thousand times.
#include "dice/sets/dicesetclass.h"

namespace Cache_DiceSets {

// Holds the writes until the outermost hold ends (holds nest); the end of
// the outermost one writes every held set.
void HoldVariableWrites();
void EndHoldingVariableWrites();

// Writes the set whose variables changed, or holds the write for later.
void WriteAfterVariableChange(const DiceSetPtr &set);
// Writes every held set now (before the cache reads the files again).
void WriteHeldSets();
// Drops a held write: the set was written whole, or left the cache.
void DropHeldWrite(const DiceSetPtr &set);
// Drops every held write without writing (the cache is forgotten).
void DropAllHeldWrites();

} // namespace Cache_DiceSets
