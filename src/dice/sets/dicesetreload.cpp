// The dice-set cache read again a step at a time after a large set's file
// was saved: each file is read in steps, the sets read go into a cache of
// their own, and only the last step puts it in place of the old one. Until
// then the old cache serves, but the set the save replaced is never written
// over the file saved; any other change of the cache or of a set's file met
// on the way makes the last step read every file again at once, as a load does.
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/variablewrites.h"
#include "model/xmlsteppedread.h"
#include "storage/datafolders.h"

#include <memory>

namespace Cache_DiceSets {

namespace {

class SteppedReload
{
public:
    explicit SteppedReload(const FolderItemPtr &written) : mWritten(written) {}
    ~SteppedReload()
    {
        if (mStarted)
            SetReplacedFile(QString());
    }
    SteppedReload(const SteppedReload &) = delete;
    SteppedReload &operator=(const SteppedReload &) = delete;

    bool step()
    {
        if (mDone)
            return false;
        if (!mStarted)
            return start();
        if (CacheChanges() != mChanges)
            return loadAtOnce(); // the cache or a file changed meanwhile
        if (mRead) {
            if (mRead->Step())
                return true;
            const bool failed = !mRead->Succeeded();
            const auto elements = std::move(mRead->Elements());
            mRead.reset();
            if (DiceSetPtr set = DiceSetOfFile(mFiles.front(), elements, failed)) {
                UpgradeReadSet(set);
                mSets->setValue(set->DiceSetName(), Variant(set));
            }
            mFiles.pop_front();
        } else if (!mFiles.isEmpty()) {
            if (IsDiceSetFileToRead(mFiles.front()))
                mRead = XMLmodule::SteppedFileRead::Open(mFiles.front(), Variant());
            if (!mRead)
                mFiles.pop_front();
        } else {
            mDone = true;
            SetReplacedFile(QString());
            TakeLoadedSets(mSets);
            return false;
        }
        mChanges = CacheChanges(); // what this step changed itself
        return true;
    }

private:
    bool start()
    {
        mStarted = true;
        // Changes a roll in progress holds reach the files before they are read.
        WriteHeldSets();
        const FolderItemPtr folder = FileNames_PathsModule::DiceSetsFolder();
        if (!folder || !folder->Exists() || !folder->IsReadable())
            return loadAtOnce(); // which reports it
        mFiles = DiceSetFiles(folder);
        mSets = std::make_shared<Dictionary>();
        if (mWritten)
            SetReplacedFile(mWritten->AbsolutePath());
        mChanges = CacheChanges();
        return true;
    }
    bool loadAtOnce()
    {
        mDone = true;
        mRead.reset();
        SetReplacedFile(QString());
        LoadCache_DiceSets();
        return false;
    }

    FolderItemPtr mWritten;
    QList<FolderItemPtr> mFiles; // still to read, the one being read first
    std::unique_ptr<XMLmodule::SteppedFileRead> mRead;
    DictionaryPtr mSets;
    quint64 mChanges = 0;
    bool mStarted = false;
    bool mDone = false;
};

} // namespace

std::function<bool()> ReloadInSteps(const FolderItemPtr &written)
{
    auto reload = std::make_shared<SteppedReload>(written);
    return [reload] { return reload->step(); };
}

} // namespace Cache_DiceSets
