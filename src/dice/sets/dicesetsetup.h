#pragma once
// Start-up of the dice sets: their class tag and their caches behind the
// storage library's cache front, so that writing a data file of cache type
// 1 or 2 reloads the default directives or the dice sets.

namespace DiceSetSetup {

// Registers "DiceButton" with the XML codec and installs the cache
// operations (Cache_DiceSets, Cache_Directives) in Caches.
void Install();

} // namespace DiceSetSetup
