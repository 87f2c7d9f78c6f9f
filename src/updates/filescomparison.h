#pragma once
// The comparison that marks every item of a downloaded files database
// against what is installed (the local database, or a scan of the data
// folder while that is missing), done a slice at a time so that a database
// of many items never holds up the window.
#include "updates/filesversiondataclass.h"

#include <memory>

namespace Updates {

class FilesComparison
{
public:
    explicit FilesComparison(const FilesVersionDataPtr &newData);
    ~FilesComparison();
    FilesComparison(const FilesComparison &) = delete;
    FilesComparison &operator=(const FilesComparison &) = delete;
    // Does the next slice; true once every item is marked.
    bool step();
    // The downloaded items marked so far, of all; none while the installed
    // files are still being read (readingInstalled).
    int itemsDone() const;
    int itemCount() const;
    bool readingInstalled() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The whole comparison at once.
void Version_DoFilesComparison(const FilesVersionDataPtr &newData);

} // namespace Updates
