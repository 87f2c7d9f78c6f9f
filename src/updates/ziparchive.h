#pragma once
// Unpacking the application archive in process. Every entry must be a
// relative path of plain names below the archive's base name, and no entry
// may be a link; at most kMaxZipEntries entries and kMaxZipBytes written
// (counted on the bytes actually written). Names are checked for the whole
// archive before anything is written. Executable bits and modification
// times are kept.
#include <QString>

namespace Updates {

constexpr int kMaxZipEntries = 10000;
constexpr qint64 kMaxZipBytes = 512LL * 1024 * 1024;

struct UnzipResult {
    int status = 0;  // 0 when the whole archive was unpacked
    QString output;  // one line per entry, then the error when one ended it
};

struct UnzipLimits {
    int maxEntries = kMaxZipEntries;
    qint64 maxBytes = kMaxZipBytes;
};

// baseName: the only top-level folder the archive may hold.
UnzipResult UnpackArchive(const QString &archivePath, const QString &destinationFolder, const QString &baseName,
                          const UnzipLimits &limits = UnzipLimits());

} // namespace Updates
