// The dice-set cache and the current set.
#include "dice/sets/cache_dicesets.h"

#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/dicesetwriteover.h"
#include "dice/sets/variablewrites.h"
#include "model/updatingtrackerclass.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "storage/folderwalk.h"
#include "tables/tableclass.h"

#include <QFileInfo>

#include <optional>

namespace Cache_DiceSets {

namespace {

namespace FolderWalk = FileNames_PathsModule::FolderWalk;

const QString kXml = QStringLiteral(".xml");
const QString kDiceSetPref = QStringLiteral("DiceSet");

struct CacheState {
    DictionaryPtr sets; // nil until Initialize
    QString current;
    // A load never nests, and a look-up never reads files inside another
    // look-up's reading (both can be re-entered through scripts and events).
    UpdatingTrackerClass isLoadingCache;
    UpdatingTrackerClass isHasSetNamed;
    quint64 changes = 0;
    QString replacedFile; // absolute path
};

CacheState &state()
{
    static CacheState s;
    return s;
}

DictionaryPtr &sets()
{
    DictionaryPtr &cache = state().sets;
    if (!cache)
        cache = std::make_shared<Dictionary>();
    return cache;
}

// The name cut before its first ".xml" (any letter case).
QString withoutXml(const QString &name)
{
    const int at = Text::InStr(name, kXml);
    return at > 0 ? name.left(at - 1) : name;
}

// The set name a dice-set file is read under (see DiceSetClass::SetDiceSetName).
QString setNameOfFileName(const QString &fileName)
{
    QString name = Text::Trim(withoutXml(fileName));
    name.remove(QLatin1Char('@'));
    return Text::Trim(name);
}

bool cacheHolds(const QString &name) { return state().sets && state().sets->hasKey(name); }

QString firstCachedName()
{
    const DictionaryPtr &cache = sets();
    return cache->count() > 0 ? cache->key(0) : QString();
}

void storeNewDefaultSet() { DiceSets_AddUpdateDiceSet(DiceSetClass::New()); }

void runRollerHook(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

bool isDiceRollerOpen()
{
    const auto &open = DiceSetHooks::Roller().isDiceRollerOpen;
    return open && open();
}

// Adds the files of a file or folder tree that hold sets to files. parent
// is the walk's folder that holds the item, nil at the top.
void collectFiles(const FolderItemPtr &item, QList<FolderItemPtr> &files, const FolderWalk::Folder *parent = nullptr)
{
    if (!item || !item->Exists())
        return;
    if (item->Directory() && !item->Name().startsWith(QLatin1Char('.'))) {
        // A link loop among the folders is walked once, not until memory runs out.
        const std::optional<FolderWalk::Folder> folder =
            parent ? FolderWalk::enter(*parent, QFileInfo(item->AbsolutePath())) : FolderWalk::start(item->AbsolutePath());
        if (!folder)
            return;
        for (int i = item->Count(); i >= 1; --i)
            collectFiles(item->Item(i), files, &*folder);
        return;
    }
    if (FileNames_PathsModule::UseFile(item))
        files.append(item);
}

// Reads the sets of a file or folder tree into the cache; with a name, only
// the files that stand for a set of that name.
void readTree(const FolderItemPtr &item, const QString *onlyName)
{
    for (const FolderItemPtr &file : DiceSetFiles(item)) {
        if (onlyName && !Text::Equals(setNameOfFileName(file->Name()), *onlyName))
            continue;
        DiceSetPtr set = DiceSets_ReadSingleDiceSetFile(file);
        if (!set)
            continue;
        UpgradeReadSet(set);
        StoreInCache(set);
    }
}

// A selection: steps that every nested fall-back selection repeats, while
// the outgoing set's closed events and the incoming set's opened events run
// once, around the outermost one.
void selectSet(QString name, bool outermost)
{
    CacheState &s = state();
    name = withoutXml(name);
    if (!name.isEmpty() && Text::Equals(name, s.current))
        return;
    if (outermost && DiceSets_HasSetNamed(s.current))
        runRollerHook(DiceSetHooks::Roller().buttonsEventsClose);

    if (DiceSets_HasSetNamed(name)) {
        s.current = name;
        // Written at once: a set chosen just before a crash is still chosen;
        // start-up selecting the set already stored writes nothing.
        const DictionaryPtr prefs = XMLPreferences::prefs();
        const Variant stored = prefs ? prefs->value(kDiceSetPref) : Variant();
        const bool changed = stored.type() != Variant::TypeString || stored.toString() != name;
        XMLPreferences::SetPrefString(kDiceSetPref, name, changed);
        if (isDiceRollerOpen())
            runRollerHook(DiceSetHooks::Roller().updateButtonCaptions);
    } else if (name.isEmpty()) {
        if (sets()->count() == 0)
            storeNewDefaultSet();
        selectSet(firstCachedName(), false);
        LoadCache_DiceSets();
    } else if (!Text::Equals(name, DiceSetNames::kDefaultSet)) {
        if (cacheHolds(DiceSetNames::kDefaultSet))
            selectSet(DiceSetNames::kDefaultSet, false);
        else
            Prompts::MsgBox_vl(QStringLiteral("Could not find the diceset named '") + name
                               + QStringLiteral("'.  The dice set will remain the current dice set."));
    } else if (sets()->count() > 0) {
        selectSet(firstCachedName(), false);
    }

    if (outermost && DiceSets_HasSetNamed(s.current))
        runRollerHook(DiceSetHooks::Roller().buttonsEventsOpen);
}

void settleLoadedSets(bool folderRead);

} // namespace

// --- Life of the cache ---------------------------------------------------------

void Initialize()
{
    CacheState &s = state();
    s.isLoadingCache = UpdatingTrackerClass();
    s.isHasSetNamed = UpdatingTrackerClass();
    s.current.clear();
    s.sets = std::make_shared<Dictionary>();
    LoadCache_DiceSets();
}

void UpdateSingleCache() { LoadCache_DiceSets(); }


void Forget()
{
    CacheState &s = state();
    DropAllHeldWrites();
    ForgetWriteOverAnswers();
    s.sets.reset();
    s.current.clear();
    s.replacedFile.clear();
    s.isLoadingCache = UpdatingTrackerClass();
    s.isHasSetNamed = UpdatingTrackerClass();
}

void LoadCache_DiceSets()
{
    CacheState &s = state();
    if (s.isLoadingCache.IsUpdating())
        return;
    s.isLoadingCache.StartUpdating();
    // Changes a roll in progress holds reach the files before they are read.
    WriteHeldSets();
    TellChangesReadOver();
    NoteCacheChange();
    s.replacedFile.clear();
    sets()->clear();
    bool read = false;

    FolderItemPtr folder = FileNames_PathsModule::DiceSetsFolder();
    if (!folder) {
        Prompts::NilFileWarning(QString());
    } else if (!folder->Exists()) {
        Prompts::FileDoesNotExistWarning(folder, QString());
    } else if (!folder->IsReadable()) {
        Prompts::FileNotReadableWarning(folder, QString());
    } else {
        DiceSets_ReadRecursiveDiceSetFiles(folder);
        read = true;
    }
    settleLoadedSets(read);
    s.isLoadingCache.EndUpdating();
}

void TakeLoadedSets(const DictionaryPtr &loaded)
{
    CacheState &s = state();
    s.isLoadingCache.StartUpdating();
    TellChangesReadOver();
    NoteCacheChange();
    sets()->clear();
    for (int i = 0; i < loaded->count(); ++i)
        sets()->setValue(loaded->key(i), loaded->valueAt(i));
    settleLoadedSets(true);
    s.isLoadingCache.EndUpdating();
}

namespace {

// The end of a load: the current set settled (after the folder was read,
// the one of the preferences when the current one went), the global set
// made when missing.
void settleLoadedSets(bool folderRead)
{
    CacheState &s = state();
    if (folderRead && (s.current.isEmpty() || !DiceSets_HasSetNamed(s.current))) {
        if (sets()->count() == 0) {
            storeNewDefaultSet();
            DiceSets_SetCurSet(DiceSetNames::kDefaultSet);
        } else {
            const QString preferred = XMLPreferences::GetPrefString(kDiceSetPref, DiceSetNames::kDefaultSet);
            if (DiceSets_HasSetNamed(preferred))
                DiceSets_SetCurSet(preferred);
        }
    }
    if (!DiceSets_HasSetNamed(s.current))
        DiceSets_SetCurSet(QString());
    if (!DiceSets_HasSetNamed(DiceSetNames::kGlobalSet)) {
        DiceSetPtr global = DiceSetClass::New();
        global->SetDiceSetName(DiceSetNames::kGlobalSet, true);
        DiceSets_AddUpdateDiceSet(global);
    }
    if (isDiceRollerOpen())
        runRollerHook(DiceSetHooks::Roller().updateButtonCaptions);
}

} // namespace

void DiceSets_ReadRecursiveDiceSetFiles(const FolderItemPtr &item) { readTree(item, nullptr); }

void DiceSets_WriteDiceSets()
{
    if (!state().sets)
        return;
    const DictionaryPtr cache = state().sets;
    const QList<Variant> all = cache->values();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        DiceSets_WriteSingleDiceSet(it->as<DiceSetClass>());
}

DictionaryPtr gCache_DiceSets() { return state().sets; }

// --- The current set and look-ups --------------------------------------------------

QString DiceSets_CurDiceSetString() { return state().current; }

const QString &DiceSets_CurDiceSetName() { return state().current; }

DiceSetPtr DiceSets_CurDiceSet()
{
    if (DiceSets_HasSetNamed(state().current))
        return DiceSets_GetDiceSet(state().current);
    DiceSets_SetCurSet(QString());
    const QString current = state().current;
    return current.isEmpty() ? nullptr : DiceSets_GetDiceSet(current);
}

TablePtr DiceSets_CurButtons()
{
    DiceSetPtr set = DiceSets_CurDiceSet();
    return set ? set->Table_Buttons() : nullptr;
}

void DiceSets_SetCurSet(const QString &name) { selectSet(name, true); }

void DiceSets_SetCurSet(const FolderItemPtr &file) { DiceSets_SetCurSet(file ? file->Name() : QString()); }

bool DiceSets_IsCurSet(const QString &name) { return Text::Equals(withoutXml(name), state().current); }

bool DiceSets_IsCurSet(const FolderItemPtr &file) { return file && DiceSets_IsCurSet(file->Name()); }

bool DiceSets_HasSetNamed(const QString &name)
{
    CacheState &s = state();
    if (!s.sets)
        return false;
    if (s.isHasSetNamed.IsUpdating() || s.isLoadingCache.IsUpdating())
        return s.sets->hasKey(name);
    s.isHasSetNamed.StartUpdating();
    bool found = s.sets->hasKey(name);
    if (!found) {
        // A set whose file appeared since the last load is read on its own;
        // the cached sets stay as they are, unwritten changes included.
        if (FolderItemPtr folder = FileNames_PathsModule::DiceSetsFolder())
            readTree(folder, &name);
        found = s.sets->hasKey(name);
    }
    s.isHasSetNamed.EndUpdating();
    return found;
}

DiceSetPtr DiceSets_GetDiceSet(const QString &name)
{
    const DictionaryPtr &cache = state().sets;
    if (!cache)
        return nullptr;
    return cache->value(name.isEmpty() ? state().current : name).as<DiceSetClass>();
}

void DiceSets_AddUpdateDiceSet(const DiceSetPtr &set)
{
    if (!set) {
        Prompts::MsgBox_vl(QStringLiteral("newSet = nil in DiceSets_AddUpdateDiceSet"));
        return;
    }
    StoreInCache(set);
    DiceSets_WriteSingleDiceSet(set);
}

void StoreInCache(const DiceSetPtr &set)
{
    NoteCacheChange();
    sets()->setValue(set->DiceSetName(), Variant(set));
}

void RemoveFromCache(const QString &name)
{
    if (!state().sets)
        return;
    NoteCacheChange();
    // A set that leaves the cache is not written back by a roll ending later.
    DropHeldWrite(state().sets->value(name).as<DiceSetClass>());
    state().sets->remove(name);
}

QList<FolderItemPtr> DiceSetFiles(const FolderItemPtr &folder)
{
    QList<FolderItemPtr> files;
    collectFiles(folder, files);
    return files;
}

void UpgradeReadSet(const DiceSetPtr &set)
{
    VersionUpdate_DiceSetColumns(set);
    VersionUpdate_SetScriptColumn(set);
}

quint64 CacheChanges() { return state().changes; }

void NoteCacheChange() { ++state().changes; }

void SetReplacedFile(const QString &absolutePath) { state().replacedFile = absolutePath; }

bool IsReplacedSet(const DiceSetPtr &set)
{
    const CacheState &s = state();
    return !s.replacedFile.isEmpty() && s.sets && set->location && set->location->AbsolutePath() == s.replacedFile
           && s.sets->value(set->DiceSetName()).as<DiceSetClass>() == set;
}

} // namespace Cache_DiceSets
