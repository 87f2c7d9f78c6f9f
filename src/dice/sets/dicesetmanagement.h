#pragma once
// Creating, renaming, duplicating and deleting dice sets, and the answers of
// the Dice Sets menu's name prompts (part of the module Cache_DiceSets).
#include "dice/sets/dicesetclass.h"
#include "dice/sets/promptanswer.h"

#include <QString>

namespace Cache_DiceSets {

// "Untitled", else the first of Untitled1, Untitled2, ... that no set has.
QString DiceSets_GetNextNewDiceSetName();
// Trims the name in place; the message of the first rule it breaks, or "".
QString DiceSets_ValidateNewDiceSetName(QString &name);
// Moves the set's file to the trash, drops the set and reloads the cache.
void DiceSets_DeleteDiceSet(const DiceSetPtr &set);
// Renames a cached set and its file; True only when the name was refused by
// the set's clean-up.
bool DiceSets_RenameDiceSet(const QString &oldName, const QString &newName);

// Answers of the prompts; a null answer is reported.
void AddNewDiceSetWithEnteredName(const PromptAnswer *answer);
void DuplicateDiceSetWithEnteredName(const PromptAnswer *answer);
void RenameDiceSet(const PromptAnswer *answer);
// Routes an answer to its handler (or to DiceSets_Variables_AddVariable).
void SendData(const PromptAnswer *answer);

} // namespace Cache_DiceSets
