#pragma once
// Reading a files version database a slice at a time, so that a database of
// many items never holds up the window: a small file is read whole in one
// step, a large one streamed a part of the file at a time (so that an item
// of many megabytes is read over many steps), each item read from its own
// element as the record reader reads it. Read with the record reader's
// rules: no DTD, capped size and item count, the last files record of the
// file.
#include "platform/folderitem.h"
#include "updates/filesversiondataclass.h"

#include <memory>

namespace Updates {

class FilesDatabaseRead
{
public:
    explicit FilesDatabaseRead(const FolderItemPtr &file);
    ~FilesDatabaseRead();
    FilesDatabaseRead(const FilesDatabaseRead &) = delete;
    FilesDatabaseRead &operator=(const FilesDatabaseRead &) = delete;

    // Reads on for about a slice's time; true once the reading ended.
    bool step();
    // The record read, or nil when the file did not read (reported as
    // ReadFilesVersionDataXML reports it).
    FilesVersionDataPtr record() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The part of a colon path below its first component (the data folder).
QString BelowDataFolder(const QString &path);

} // namespace Updates
