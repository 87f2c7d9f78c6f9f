#pragma once
// Creating, renaming, duplicating and deleting dice sets, and the answers of
// the Dice Sets menu's name prompts (part of the module Cache_DiceSets).
#include "dice/sets/dicesetclass.h"
#include "dice/sets/promptanswer.h"
#include "model/variantlistclass.h"

#include <QString>
#include <functional>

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
// A request waiting for its answer names a dice set at that index (a forced
// roll's prompt for a missing variable): the entry follows the set's
// renames while the request lives, so that the answer reaches the set it
// named, under its new name. renamed, when given, hears each new name (the
// prompt that names the set shows it).
void DiceSets_FollowRenames(const VariantListPtr &request, int index,
                            std::function<void(const QString &newName)> renamed = {});

// Answers of the prompts; a null answer is reported.
void AddNewDiceSetWithEnteredName(const PromptAnswer *answer);
void DuplicateDiceSetWithEnteredName(const PromptAnswer *answer);
void RenameDiceSet(const PromptAnswer *answer);
// Routes an answer to its handler (or to DiceSets_Variables_AddVariable).
void SendData(const PromptAnswer *answer);

} // namespace Cache_DiceSets
