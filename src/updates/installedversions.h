#pragma once
// The installed files as the local files version database records them,
// read a slice at a time for the comparison: only each item's path and
// version, streamed from the file, so that a database of many items never
// holds up the window. Read with the rules of the database reader: no DTD,
// capped size and item count, the last record of the file.
#include "platform/dictionary.h"
#include "platform/folderitem.h"

#include <memory>

namespace Updates {

class InstalledVersionsReader
{
public:
    enum class Outcome { Reading, Done, Failed };

    // Opens the file; a file that cannot be read fails at the first step.
    explicit InstalledVersionsReader(const FolderItemPtr &file);
    ~InstalledVersionsReader();
    InstalledVersionsReader(const InstalledVersionsReader &) = delete;
    InstalledVersionsReader &operator=(const InstalledVersionsReader &) = delete;

    // Reads on for about the slice's time. Failed is reported as the
    // database reader reports a file it cannot read.
    Outcome step();
    // The versions by path below the data folder (letter case ignored), as
    // qint32 values; a later item of a path wins.
    const Dictionary &versions() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The part of a colon path below its first component (the data folder).
QString BelowDataFolder(const QString &path);

} // namespace Updates
