/*
 * Builds a files version record by walking the data folder, and reads the stored record when there
 * is one. DataFolderScan keeps the walk as a stack of folders and does a slice of it per step, so
 * a caller can spread the work over time; an XML header may itself take several steps. Each file
 * becomes an item in a dictionary keyed by its relative path, and the record is made from that
 * dictionary only once the walk has ended. ScanDataFolder drives the same scan to its end in one
 * call.
 */
#include "updates/updatescan.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "storage/folderwalk.h"
#include "updates/headerversion.h"
#include "updates/versiondatabases.h"

#include <QFileInfo>

#include <limits>
#include <vector>

namespace Updates {

namespace {

// May be empty; the scan then runs without progress.
std::function<std::unique_ptr<ScanProgress>(const FolderItemPtr &)> gProgressFactory;

// These files describe the data files, so the scan must not list them as data files themselves.
const QStringList kDatabaseNames = {QStringLiteral("AppVersionDatabase.xml"), QStringLiteral("AppVersionDatabase_beta.xml"),
                                    QStringLiteral("FilesVersionDatabase.xml"),
                                    QStringLiteral("FilesVersionDatabase_beta.xml")};

// Folds a second find at the same path into the stored item. Stored 3 and found 5 takes over
// version and texts and sets "Add - Replace"; 5 and 5, or 5 and 3, sets "Do Not Update". A
// negative version on either side is unknown: only the status changes then, and the action stays.
// Size, target and file come from the new find in every case.
void mergeFound(UpdateItemClass &stored, const UpdateItemClass &found, const QString &path)
{
    if (stored.FileVersion >= 0 && found.FileVersion >= 0) {
        if (stored.FileVersion < found.FileVersion) {
            stored.FileVersion = found.FileVersion;
            stored.InstallMessage = found.InstallMessage;
            stored.VersionChanges = found.VersionChanges;
            stored.Status = QStringLiteral("File Found - File Changed");
            stored.Action = QStringLiteral("Add - Replace");
        } else if (stored.FileVersion == found.FileVersion) {
            stored.Status = QStringLiteral("File Found - No Change");
            stored.Action = QStringLiteral("Do Not Update");
        } else {
            stored.Status = QStringLiteral("File Found - May Need Update");
            stored.Action = QStringLiteral("Do Not Update");
        }
    } else {
        stored.Status = QStringLiteral("File Found - May Need Update");
    }
    stored.FileSize = found.FileSize;
    stored.setPath_Target(path);
    stored.myFolderItem = found.myFolderItem;
}

} // namespace

void setScanProgressFactory(std::function<std::unique_ptr<ScanProgress>(const FolderItemPtr &)> make)
{
    gProgressFactory = std::move(make);
}

// The item must not be nil, as its name is read. The scan asks this for folders too, so an ignored
// folder is never entered.
bool IgnoreDataFile(const FolderItemPtr &item)
{
    return FileNames_PathsModule::InvisibleFile(item) || Text::ListContains(kDatabaseNames, item->Name());
}

std::shared_ptr<GeneralinfoClass> ReadVersionDataFromHTML(const FolderItemPtr &file)
{
    if (!file || !file->Exists())
        return nullptr;
    const std::optional<QString> read = file->ReadAllText();
    if (!read)
        return nullptr;
    const QString &text = *read;
    const int start = Text::InStr(text, QStringLiteral("***VersionInfo"));
    const int end = Text::InStr(text, QStringLiteral("VersionInfo***"));
    // InStr answers 0 when the text is not found.
    if (start == 0 || end == 0)
        return nullptr;
    const int d = Text::InStr(text, QStringLiteral("DocumentVersion=="));
    const int c = Text::InStr(text, QStringLiteral("VersionChanges=="));
    const int i = Text::InStr(text, QStringLiteral("InstallMessage=="));
    // A block whose markers are missing or out of order holds no version data.
    if (!(start < d && d < c && c < i && i < end))
        return nullptr;
    // The marker "DocumentVersion==" is 17 characters long. With d = 20 and c = 40 the call is
    // mid(36, 3), the three characters between the two markers.
    auto info = std::make_shared<GeneralinfoClass>();
    // Positions count from 1, as the block's layout is described.
    const double version = Numbers::val(text.mid(d - 1 + 17, c - (d + 17)).trimmed());
    // Clamped before the cast, since converting a double outside the qint32 range is undefined:
    // 3000000000 becomes 2147483647.
    info->Version = qint32(std::clamp(version, -2147483648.0, 2147483647.0));
    // One more character is dropped before the next marker, the separator that ends the text. With
    // the markers side by side the length would be -1, which mid takes as "to the end", hence the
    // max.
    info->VersionChanges = text.mid(c - 1 + 16, std::max(0, i - (c + 16) - 1));
    info->InstallMessage = text.mid(i - 1 + 16, std::max(0, end - (i + 16) - 1));
    return info;
}

// The walk's whole position, kept between steps. frames is a stack whose last entry is the folder
// in hand; an empty stack with no header being read means the walk is over.
struct DataFolderScan::State {
    // A folder being walked: its items in listing order, then its
    // sub-folders in that order, as a depth-first walk takes them.
    struct Frame {
        FileNames_PathsModule::FolderWalk::Folder folder;
        QFileInfoList entries;
        qsizetype next = 0;
        std::vector<FileNames_PathsModule::FolderWalk::Folder> subFolders;
        size_t nextSub = 0;
    };
    FolderItemPtr base;
    Dictionary dict;
    std::vector<Frame> frames;
    // Not owned, may be null, and must live until the walk has ended.
    ScanProgress *progress = nullptr;
    // The XML file whose header is being read, and its read.
    FolderItemPtr reading;
    // Set and cleared together with reading; while it is set, the walk itself stands still.
    std::unique_ptr<HeaderVersionRead> header;
    bool ended = false;

    void enter(const FileNames_PathsModule::FolderWalk::Folder &folder)
    {
        Frame frame;
        frame.folder = folder;
        frame.entries = FileNames_PathsModule::FolderWalk::items(folder.path);
        frames.push_back(std::move(frame));
    }
    void add(const FolderItemPtr &item, const std::shared_ptr<GeneralinfoClass> &xmlHeader)
    {
        const QString path = FileNames_PathsModule::GetRelativePath(item, base);
        auto found = std::make_shared<UpdateItemClass>();
        found->FolderItem_To_UpdateItemClass(item, true, base, xmlHeader);
        if (const auto stored = dict.value(path).as<UpdateItemClass>()) {
            mergeFound(*stored, *found, path);
            return;
        }
        found->Status = QStringLiteral("Missing File / Delete?");
        found->Action = QStringLiteral("Do Not Update");
        found->setPath_From(path);
        dict.setValue(path, Variant(found));
    }
    // Takes the next item of the walk; false once the walk ended.
    bool takeNext(const SliceBudget &budget)
    {
        using namespace FileNames_PathsModule;
        // A header begun earlier is finished before the walk moves on. When the budget runs out
        // midway, true only means that there is more to do.
        if (header) {
            if (!header->step(budget))
                return true;
            add(reading, header->result());
            header.reset();
            reading.reset();
            return true;
        }
        if (frames.empty())
            return false;
        Frame &top = frames.back();
        if (top.next < top.entries.size()) {
            const QFileInfo entry = top.entries.at(top.next++);
            // Counted before the filters, so ignored items and folders advance the progress as
            // well.
            if (progress)
                progress->advance();
            const FolderItemPtr item = FolderItem::fromPath(entry.absoluteFilePath());
            if (IgnoreDataFile(item))
                return true;
            if (entry.isDir()) {
                // Checked at every depth, not just below the data folder. Sub-folders are only
                // noted here: with a.xml, B and c.htm, both files are taken before anything in B.
                if (!Text::Equals(entry.fileName(), QStringLiteral("User_Data")))
                    if (auto sub = FolderWalk::enter(top.folder, entry))
                        top.subFolders.push_back(*sub);
                return true;
            }
            // Only XML headers are read in slices; the version block of an HTML or CSS file is
            // read whole within this step.
            if (UpdateItemClass::VersionInXmlHeader(item)) {
                reading = item;
                header = std::make_unique<HeaderVersionRead>(item);
            } else {
                add(item, nullptr);
            }
            return true;
        }
        if (top.nextSub < top.subFolders.size()) {
            // enter pushes a frame, which can move the others in memory, so top must not be used
            // after it.
            const FolderWalk::Folder sub = top.subFolders[top.nextSub++];
            enter(sub);
            return true;
        }
        frames.pop_back();
        // Leaving the last folder reports the end at once.
        return !frames.empty();
    }
};

DataFolderScan::DataFolderScan(ScanProgress *progress) : d(std::make_unique<State>())
{
    d->progress = progress;
    d->base = FileNames_PathsModule::VellomarDataFolder();
    // Without a data folder the stack stays empty, so the first step ends the scan and the record
    // is built from an empty dictionary.
    if (d->base && d->base->Directory())
        d->enter(FileNames_PathsModule::FolderWalk::start(d->base->AbsolutePath()));
}

DataFolderScan::~DataFolderScan() = default;

bool DataFolderScan::step(const SliceBudget &budget)
{
    if (d->ended)
        return true;
    // The test comes last, so even a spent budget takes one step forward and repeated calls reach
    // the end.
    do {
        if (!d->takeNext(budget)) {
            d->ended = true;
            return true;
        }
    } while (budget.left());
    return false;
}

FilesVersionDataPtr DataFolderScan::record() const
{
    // Nil until a step has returned true, so a partial walk is never taken for a full record.
    if (!d->ended)
        return nullptr;
    auto record = std::make_shared<FilesVersionDataClass>();
    record->FromDict(d->dict);
    return record;
}

FilesVersionDataPtr ScanDataFolder()
{
    const FolderItemPtr dataFolder = FileNames_PathsModule::VellomarDataFolder();
    std::unique_ptr<ScanProgress> progress = gProgressFactory ? gProgressFactory(dataFolder) : nullptr;
    DataFolderScan scan(progress.get());
    const SliceBudget unlimited(std::numeric_limits<qint64>::max());
    while (!scan.step(unlimited)) {
    }
    // The progress goes away before the record is built. The scan still holds its pointer, but an
    // ended scan no longer uses it.
    progress.reset();
    return scan.record();
}

FilesVersionDataPtr OpenCurrentVersionDatabase(bool allowScan)
{
    const FolderItemPtr folder = FileNames_PathsModule::FilesLibraryFolder(QStringLiteral("Main_Data"));
    const FolderItemPtr file = folder ? folder->Child(QStringLiteral("FilesVersionDatabase.xml")) : nullptr;
    if (!file) {
        Prompts::NilFileWarning(QStringLiteral("Updates.OpenCurrentVersionDatabase"));
        return nullptr;
    }
    // An existing database is the final answer: whatever reading it gives is returned, and no scan
    // follows, even with allowScan set.
    if (file->Exists())
        return ReadFilesVersionDataXML(file);
    return allowScan ? ScanDataFolder() : nullptr;
}

} // namespace Updates
