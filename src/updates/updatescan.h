#pragma once
// The record of what is installed: the local files version database, or,
// while that file is missing, a scan of the data folder that reads each
// file's own version (filescomparison.h marks a downloaded database
// against it).
#include "model/generalinfoclass.h"
#include "platform/dictionary.h"
#include "updates/filescomparison.h"
#include "updates/filesversiondataclass.h"
#include "updates/slicedwork.h"

#include <functional>
#include <memory>

namespace Updates {

// The progress of a scan; the window layer shows it in a progress window.
class ScanProgress
{
public:
    virtual ~ScanProgress() = default;
    virtual void advance() = 0;
};
// Opens the progress display of a scan of folder; none by default.
void setScanProgressFactory(std::function<std::unique_ptr<ScanProgress>(const FolderItemPtr &folder)> make);

bool IgnoreDataFile(const FolderItemPtr &item);

// The scan of the data folder a slice at a time: a folder of many files, or
// a large file whose header comes late, must not hold up the window.
class DataFolderScan
{
public:
    // progress, when given, outlives the scan.
    explicit DataFolderScan(ScanProgress *progress = nullptr);
    ~DataFolderScan();
    DataFolderScan(const DataFolderScan &) = delete;
    DataFolderScan &operator=(const DataFolderScan &) = delete;

    // Scans on while budget lasts; true once every file was taken.
    bool step(const SliceBudget &budget);
    // The record built; nil until step said the scan ended.
    FilesVersionDataPtr record() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
// The version block of an HTML or CSS file, or nil.
std::shared_ptr<GeneralinfoClass> ReadVersionDataFromHTML(const FolderItemPtr &file);
// A record built by scanning the data folder.
FilesVersionDataPtr ScanDataFolder();
FilesVersionDataPtr OpenCurrentVersionDatabase(bool allowScan);

} // namespace Updates
