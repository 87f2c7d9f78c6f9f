#pragma once
// Counts what one reading of a loot file could not use (a value of the
// wrong kind, an element in an item list that is no item), so that the
// document reports it once, however many places were damaged.
namespace LootReadDamage {

void Note();
// The count since the last Take, which starts a new count.
int Take();

} // namespace LootReadDamage
