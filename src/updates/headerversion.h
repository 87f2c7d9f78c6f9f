#pragma once
// The version data of a data file's general-info header, read for the scan
// of the data folder as every reader of data files reads the header, but
// without a report: a large file whose start holds its header, as data
// files carry it near their top, is read only that far, so a large data
// folder scans quickly; any other file gives its header only when all of it
// is well formed. No DTD is read; a file without a header gives nothing.
#include "model/generalinfoclass.h"
#include "platform/folderitem.h"
#include "updates/slicedwork.h"

#include <memory>

namespace Updates {

// The same read a slice at a time: a large file whose header comes late is
// read to its end, which must not hold up the window.
class HeaderVersionRead
{
public:
    explicit HeaderVersionRead(const FolderItemPtr &file);
    ~HeaderVersionRead();
    HeaderVersionRead(const HeaderVersionRead &) = delete;
    HeaderVersionRead &operator=(const HeaderVersionRead &) = delete;

    // Reads on while budget lasts; true once the reading ended.
    bool step(const SliceBudget &budget);
    // The header read, or nil; only once step said the reading ended.
    std::shared_ptr<GeneralinfoClass> result() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

std::shared_ptr<GeneralinfoClass> ReadHeaderVersion(const FolderItemPtr &file);

} // namespace Updates
