#pragma once
// Shared inside the module Cache_DiceSets.
#include "dice/sets/dicesetclass.h"
#include "platform/dictionary.h"
#include "platform/folderitem.h"

#include <QList>
#include <functional>
#include <utility>
#include <vector>

namespace Cache_DiceSets {

// DiceSets_WriteSingleDiceSet with its outcome: True when the file was written.
bool WriteDiceSetFile(const DiceSetPtr &set);
// The text of the set's file as WriteDiceSetFile writes it.
QString DiceSetFileText(const DiceSetPtr &set);
// A set changed here whose file someone else wrote since this program read
// or wrote it.
bool ChangedOverElsewhere(const DiceSetPtr &set);
// The quit under way chose for the set, for its file as it stands.
bool QuitDecided(const DiceSetPtr &set);
// Stores the set under its name in the cache, without writing it.
void StoreInCache(const DiceSetPtr &set);
// Removes the entry of that name from the cache.
void RemoveFromCache(const QString &name);

// Whether a set is to be read from the file; one that cannot be read is
// reported.
bool IsDiceSetFileToRead(const FolderItemPtr &file);
// The set of the values read from a file, as DiceSets_ReadSingleDiceSetFile
// makes it; nil when the reading failed (reported) or the file holds no set.
DiceSetPtr DiceSetOfFile(const FolderItemPtr &file, const std::vector<std::pair<QString, Variant>> &elements,
                         bool readFailed);

// The files of a folder tree that hold sets, in the order a load reads them.
QList<FolderItemPtr> DiceSetFiles(const FolderItemPtr &folder);
// A set read from a file, with the upgrades of older files.
void UpgradeReadSet(const DiceSetPtr &set);
// The cache made of the sets read, and the current set settled, as a load
// ends.
void TakeLoadedSets(const DictionaryPtr &sets);

// Every change of the cache or of a set's file counts here: a reading in
// steps that another change met reads the files again at once.
quint64 CacheChanges();
void NoteCacheChange();
// While the sets of a file saved anew are read again, the cached sets bound
// to that file (which the save replaced) are not written (empty: none).
void SetReplacedFile(const QString &absolutePath);
bool IsReplacedSet(const DiceSetPtr &set);

// The cache read again a step at a time (Caches::UpdateSingleCacheInSlices).
std::function<bool()> ReloadInSteps(const FolderItemPtr &written);

} // namespace Cache_DiceSets
