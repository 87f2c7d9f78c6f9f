#pragma once
// Shared inside the module Cache_DiceSets.
#include "dice/sets/dicesetclass.h"

namespace Cache_DiceSets {

// DiceSets_WriteSingleDiceSet with its outcome: True when the file was written.
bool WriteDiceSetFile(const DiceSetPtr &set);
// Stores the set under its name in the cache, without writing it.
void StoreInCache(const DiceSetPtr &set);
// Removes the entry of that name from the cache.
void RemoveFromCache(const QString &name);

} // namespace Cache_DiceSets
