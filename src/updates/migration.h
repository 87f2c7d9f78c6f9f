#pragma once
// Bringing an old data folder into the current layout at every start: the
// old dice-roller files become a dice set, and the user's files move from
// Main_Data into User_Data. Acts only on what it finds, so its changes
// happen once.
namespace Updates {

void DoUpdates();
bool MergeOldDiceSet();
bool MoveToNewFileStructure(bool merged);

} // namespace Updates
