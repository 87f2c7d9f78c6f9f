/*
 * Sets the status and check mark of downloaded items by comparing their versions with the
 * installed ones. FilesComparison::step runs the work as a chain of phases: Start picks a source,
 * Read or Scan produces the local record, Index turns it into a dictionary of versions by path,
 * and Compare marks the items. If the database cannot be read, the chain falls back from Read to
 * Scan. The phase and position are kept in State between calls, so the caller repeats step until
 * it returns true.
 */
#include "updates/filescomparison.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/dictionary.h"
#include "storage/datafolders.h"
#include "updates/filesdatabaseread.h"
#include "updates/slicedwork.h"
#include "updates/updatepaths.h"
#include "updates/updatescan.h"

namespace Updates {

namespace {

void mark(UpdateItemClass &item, const Dictionary &installed, const PathLookup &targets)
{
    const Variant have = installed.value(BelowDataFolder(item.Path_From()));
    // Nil means the local record has no such path, which is different from an installed version of
    // 0.
    if (have.isNil()) {
        item.Status = QStringLiteral("File is Missing!");
        item.Checked = true;
        return;
    }
    const qint32 version = have.toInteger();
    // With version 5 offered, an installed 3 is checked for update, 5 is current and 7 makes the
    // offered file older. The last two leave Checked as it was.
    if (version < item.FileVersion) {
        item.Status = QStringLiteral("File Needs Update");
        item.Checked = true;
    } else if (version == item.FileVersion) {
        item.Status = QStringLiteral("File is Current");
    } else {
        item.Status = QStringLiteral("Update File is Older!");
    }
    // The local record can list a file that is gone from the disk, so a missing target overrides
    // whatever the versions said.
    if (!targets.exists(item.Path_Target())) {
        item.Status = QStringLiteral("File is Missing!");
        item.Checked = true;
    }
}

} // namespace

struct FilesComparison::State {
    enum class Phase { Start, Read, Scan, Index, Compare, Ended };
    FilesVersionDataPtr newData;
    // The local database being read, or, while it is missing, a scan of the data folder.
    std::unique_ptr<FilesDatabaseRead> reader;
    std::unique_ptr<DataFolderScan> scan;
    FilesVersionDataPtr local;
    // Installed versions keyed below the data folder: its own name may differ from the site's.
    Dictionary installed;
    std::unique_ptr<PathLookup> targets;
    Phase phase = Phase::Start;
    // Position in the list being walked, shared by Index and Compare; Index must set it back to 0
    // before handing over.
    int next = 0;
    int marked = 0;

    void begin()
    {
        if (!newData) {
            GlobalModule::xERROR(QStringLiteral("Updates.Version_DoFilesComparison : newData was Nil!"));
            phase = Phase::Ended;
            return;
        }
        // Built before any source is chosen, because compare() dereferences it whichever way the
        // local record was obtained.
        targets = std::make_unique<PathLookup>(FileNames_PathsModule::VellomarDataFolder(), true);
        const FolderItemPtr folder = FileNames_PathsModule::FilesLibraryFolder(QStringLiteral("Main_Data"));
        const FolderItemPtr file = folder ? folder->Child(QStringLiteral("FilesVersionDatabase.xml")) : nullptr;
        if (!file) {
            Prompts::NilFileWarning(QStringLiteral("Updates.OpenCurrentVersionDatabase"));
            scanInstead();
        } else if (file->Exists()) {
            reader = std::make_unique<FilesDatabaseRead>(file);
            phase = Phase::Read;
        } else {
            startScan();
        }
    }
    void startScan()
    {
        scan = std::make_unique<DataFolderScan>();
        phase = Phase::Scan;
    }
    void scanOn(const SliceBudget &budget)
    {
        if (!scan->step(budget))
            return;
        // The record has to be taken out before the scan is destroyed.
        local = scan->record();
        scan.reset();
        phase = Phase::Index;
    }
    void scanInstead()
    {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_DoFilesComparison : the local files version database "
                                            "could not be read, so the data folder is scanned instead."));
        startScan();
    }
    void read()
    {
        if (!reader->step())
            return;
        local = reader->record();
        reader.reset();
        // A finished reader without a record means the database could not be used, and the scan
        // takes its place.
        if (local)
            phase = Phase::Index;
        else
            scanInstead();
    }
    // The read or scanned items as the record's own dictionary reads them: a later item of a path wins.
    void index(const SliceBudget &budget)
    {
        const int last = local->myFilesList->UBound();
        QString path;
        // When the time is used up, next stays put and the following step resumes there. Keys lose
        // everything up to the first colon: "Data:Maps:a.xml" is stored as "Maps:a.xml", the form
        // mark() looks up.
        for (; next <= last && budget.left(); ++next)
            if (const UpdateItemPtr item = local->keyedItemAt(next, path))
                installed.setValue(BelowDataFolder(path), Variant(item->FileVersion));
        if (next > last) {
            next = 0;
            phase = Phase::Compare;
        }
    }
    void compare(const SliceBudget &budget)
    {
        const int last = newData->myFilesList->UBound();
        // marked also advances over entries that yield no item, so progress still reaches the end
        // of the list.
        for (; next <= last && budget.left(); ++next, ++marked)
            if (const UpdateItemPtr item = newData->itemAt(next))
                mark(*item, installed, *targets);
        if (next > last)
            phase = Phase::Ended;
    }
};

FilesComparison::FilesComparison(const FilesVersionDataPtr &newData) : d(std::make_unique<State>())
{
    d->newData = newData;
}

FilesComparison::~FilesComparison() = default;

bool FilesComparison::step()
{
    const SliceBudget budget;
    // One phase is served per call; a change of phase takes effect at the next step. Read gets no
    // budget from here, since the reader makes its own.
    switch (d->phase) {
    case State::Phase::Start:
        d->begin();
        break;
    case State::Phase::Read:
        d->read();
        break;
    case State::Phase::Scan:
        d->scanOn(budget);
        break;
    case State::Phase::Index:
        d->index(budget);
        break;
    case State::Phase::Compare:
        d->compare(budget);
        break;
    case State::Phase::Ended:
        break;
    }
    return d->phase == State::Phase::Ended;
}

int FilesComparison::itemsDone() const
{
    return d->marked;
}

bool FilesComparison::readingInstalled() const
{
    // False before the first step as well, because Start is not counted as reading.
    return d->phase == State::Phase::Read || d->phase == State::Phase::Scan || d->phase == State::Phase::Index;
}

int FilesComparison::itemCount() const
{
    // A null database gives 0 here, matching begin(), which logs it and ends at once.
    return d->newData ? d->newData->myFilesList->Count() : 0;
}

void Version_DoFilesComparison(const FilesVersionDataPtr &newData)
{
    FilesComparison comparison(newData);
    // Runs the slices back to back without returning to the event loop, so the caller is held
    // until the marking ends.
    while (!comparison.step()) {
    }
}

} // namespace Updates
