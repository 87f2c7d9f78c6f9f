#pragma once
// The names in a folder, read straight from the system.
#include <QByteArray>

#include <functional>

namespace FolderEntries {

// Calls take with each entry's name and its kind (a dirent d_type: DT_DIR,
// DT_REG, DT_LNK, DT_UNKNOWN, ...), "." and ".." left out, in the system's
// order; false when the folder cannot be opened.
bool ForEach(const QByteArray &nativePath, const std::function<void(const char *name, unsigned char kind)> &take);

} // namespace FolderEntries
