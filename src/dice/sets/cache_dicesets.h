#pragma once
// The cache of every dice set of the dice-sets folder, keyed by set name
// (letter case ignored), and the current set. The cache owns the set objects:
// a reload drops them and reads the files again. Reading and writing one
// set's file, with the upgrades of older files, are here too.
//
// Management of sets (create, rename, duplicate, delete) is declared in
// dicesetmanagement.h, reading and writing variables across sets in
// dicesetvariableaccess.h; both belong to the same module.
#include "dice/sets/dicesetclass.h"
#include "platform/dictionary.h"
#include "platform/folderitem.h"

#include <QString>

namespace Cache_DiceSets {

// --- Life of the cache -----------------------------------------------------

// Creates the cache empty, forgets the current name, then loads.
void Initialize();
// Reloads every set from the dice-sets folder.
void UpdateSingleCache();
// Writes every cached set that changed since its file was read or written,
// but none over a file written elsewhere since, unless the user chose so at
// AgreeToQuit for the file as it stands.
void Close();
// Before the quit: for each set changed here whose file was written elsewhere
// since, asks whether to write the set over it. False when a question was
// left unanswered (Escape): the quit stops, and nothing stays chosen. A
// set answered is not asked again for the file as it stands.
bool AgreeToQuit();
// A quit given up after AgreeToQuit: its answers are asked again next time.
void ForgetQuitAnswers();
// Drops the cache and the current name without writing, as before Initialize.
void Forget();

// Reloads the cache from the folder tree and settles the current set.
void LoadCache_DiceSets();
// Adds the sets of a file, or of every file of a folder tree, to the cache.
void DiceSets_ReadRecursiveDiceSetFiles(const FolderItemPtr &item);
// Writes every cached set, the last key first.
void DiceSets_WriteDiceSets();

// The cache: set name to DiceSetClass; nil before Initialize.
DictionaryPtr gCache_DiceSets();

// --- The current set and look-ups ------------------------------------------

// The current name as held; no look-up, no check.
QString DiceSets_CurDiceSetString();
// The same in place, for the nodes of a roll that each note it: valid until
// the current set changes.
const QString &DiceSets_CurDiceSetName();
// The current set; a stale current name selects a fall-back set first.
DiceSetPtr DiceSets_CurDiceSet();
TablePtr DiceSets_CurButtons();
// Makes a set current (".xml" and what follows cut off), with fall-backs.
void DiceSets_SetCurSet(const QString &name);
void DiceSets_SetCurSet(const FolderItemPtr &file);
// Whether the name (cut before ".xml") is the current name; no look-up.
bool DiceSets_IsCurSet(const QString &name);
bool DiceSets_IsCurSet(const FolderItemPtr &file);
// Whether the cache holds the name; a miss reloads the cache once.
bool DiceSets_HasSetNamed(const QString &name);
// The cached set of that name (empty: the current name); never reloads.
DiceSetPtr DiceSets_GetDiceSet(const QString &name);
// Stores the set under its name, replacing one of that name, and writes it.
void DiceSets_AddUpdateDiceSet(const DiceSetPtr &set);

// --- One set's file --------------------------------------------------------

// Writes the set to its name + ".xml" in the folder of its file (or the
// dice-sets folder) and points its location at the file.
void DiceSets_WriteSingleDiceSet(const DiceSetPtr &set);
// Reads one file into a new set; nil when the file cannot be used.
DiceSetPtr DiceSets_ReadSingleDiceSetFile(const FolderItemPtr &file);
// Moves variables whose names have outer white space to their trimmed names.
void DiceSets_PrepDiceSetForXMLWrite(const DiceSetPtr &set);
void DiceSets_PrepDiceSetForXMLWrite(const TablePtr &variables);
// Grows the current set's Buttons table to lastRow and fills nil cells with "".
void DiceSets_SizeButtonTable(int lastRow);
// Adds the Buttons columns an older file lacks.
void VersionUpdate_DiceSetColumns(const DiceSetPtr &set);
// Turns an older file's script values into script objects, keeping their text.
void VersionUpdate_SetScriptColumn(const DiceSetPtr &set);

} // namespace Cache_DiceSets
