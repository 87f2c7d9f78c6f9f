#pragma once
// The record of what is installed: the local files version database, or,
// while that file is missing, a scan of the data folder that reads each
// file's own version (filescomparison.h marks a downloaded database
// against it).
#include "model/generalinfoclass.h"
#include "platform/dictionary.h"
#include "updates/filescomparison.h"
#include "updates/filesversiondataclass.h"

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
void ScanFolderToDictionary(Dictionary &dict, const FolderItemPtr &folder, bool installed, const FolderItemPtr &base,
                            ScanProgress *progress);
// The version block of an HTML or CSS file, or nil.
std::shared_ptr<GeneralinfoClass> ReadVersionDataFromHTML(const FolderItemPtr &file);
// A record built by scanning the data folder.
FilesVersionDataPtr ScanDataFolder();
FilesVersionDataPtr OpenCurrentVersionDatabase(bool allowScan);

} // namespace Updates
