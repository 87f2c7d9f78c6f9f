/*
 * Unpacks a zip archive with libzip in two passes: listEntries() reads and checks the whole
 * directory, then UnpackArchive() makes the folders and streams each file out through
 * writeEntry(). A bad name or a link therefore ends the run with the disk untouched, while a
 * failure in the second pass leaves in place what was already unpacked. One running byte count is
 * shared by all files, so the limit holds for the archive as a whole. Errors travel between the
 * helpers as text, and an empty text means success.
 */
#include "updates/ziparchive.h"

#include "updates/updatepaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <vector>

namespace Updates {

namespace {

struct ZipCloser {
    // The archive is only read, so there are no changes to write back; zip_close() could fail and
    // leave the handle open, while this always frees it.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

struct Entry {
    zip_uint64_t index = 0;
    QString name;
    bool folder = false;
    // File type and permission bits; 0 when the entry carries no Unix attributes, and then the
    // file keeps the permissions it was created with.
    quint32 mode = 0;
    // Seconds since 1970; -1 stands for no recorded time, because 0 is a valid one.
    qint64 mtime = -1;
};

// Works on a copy of the result so far, so the lines of the entries already handled stay in front
// of the error.
UnzipResult failed(UnzipResult result, int status, const QString &why)
{
    result.status = status;
    result.output += why + QLatin1Char('\n');
    return result;
}

// The entries with their names checked, or an error text.
std::vector<Entry> listEntries(zip_t *archive, const QString &baseName, int maxEntries, QString *error)
{
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > maxEntries) {
        *error = QStringLiteral("The archive holds more than %1 entries.").arg(maxEntries);
        return {};
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // A successful call need not have filled every field; the bits in valid tell which ones
        // may be read.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            *error = QStringLiteral("An entry of the archive could not be read.");
            return {};
        }
        Entry entry;
        entry.index = zip_uint64_t(i);
        entry.name = QString::fromUtf8(st.name);
        // A zip directory marks a folder only by the slash at the end of its name.
        entry.folder = entry.name.endsWith(QLatin1Char('/'));
        if (st.valid & ZIP_STAT_MTIME)
            entry.mtime = qint64(st.mtime);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Unix archivers keep the mode in the upper 16 bits: 0x81ED0000 gives octal 100755, a
        // regular file with rwxr-xr-x.
        if (zip_file_get_external_attributes(archive, entry.index, 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX)
            entry.mode = attributes >> 16;
        // Without the cut, "Base/lib/" would split into "Base", "lib" and an empty third part.
        const QString bare = entry.folder ? entry.name.chopped(1) : entry.name;
        const QStringList parts = bare.split(QLatin1Char('/'));
        bool plain = parts.first() == baseName;
        for (const QString &part : parts)
            plain = plain && IsPlainComponent(part);
        if (!plain) {
            *error = QStringLiteral("The archive entry \"%1\" lies outside the folder %2.").arg(entry.name, baseName);
            return {};
        }
        if (entry.mode != 0 && S_ISLNK(entry.mode)) {
            *error = QStringLiteral("The archive entry \"%1\" is a link.").arg(entry.name);
            return {};
        }
        entries.push_back(entry);
    }
    return entries;
}

// The count in written runs on from the files before this one. After a failure the partly written
// file stays on disk.
bool writeEntry(zip_t *archive, const Entry &entry, const QString &path, qint64 maxBytes, qint64 &written, QString *error)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, entry.index, 0));
    QFile out(path);
    // Opening a path follows a link, so a link already lying there would have its target
    // overwritten.
    if (!in || QFileInfo(path).isSymLink() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("The entry \"%1\" could not be unpacked.").arg(entry.name);
        return false;
    }
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            *error = QStringLiteral("The entry \"%1\" is damaged.").arg(entry.name);
            return false;
        }
        if (n == 0)
            break;
        // Counted before the write, so the chunk that crosses the limit never reaches the disk.
        // With a limit of 300,000 bytes a first full chunk of 262,144 is written and a second one
        // ends the run.
        written += n;
        if (written > maxBytes) {
            *error = QStringLiteral("The archive unpacks to more than %1 bytes.").arg(maxBytes);
            return false;
        }
        if (out.write(buffer.data(), n) != n) {
            *error = QStringLiteral("The entry \"%1\" could not be written.").arg(entry.name);
            return false;
        }
    }
    // Flushed and closed before the time is set, because a later write would renew it.
    out.close();
    // The owner can read and write whatever the mode says, which also lets the file be reopened
    // below; write bits of group and others are dropped. So 0555 and 0777 both end as 0755.
    if (entry.mode != 0)
        QFile::setPermissions(path, QFileDevice::Permissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                        | ((entry.mode & S_IXUSR) ? QFileDevice::ExeOwner : QFileDevice::Permissions())
                                        | ((entry.mode & S_IRGRP) ? QFileDevice::ReadGroup : QFileDevice::Permissions())
                                        | ((entry.mode & S_IXGRP) ? QFileDevice::ExeGroup : QFileDevice::Permissions())
                                        | ((entry.mode & S_IROTH) ? QFileDevice::ReadOther : QFileDevice::Permissions())
                                        | ((entry.mode & S_IXOTH) ? QFileDevice::ExeOther : QFileDevice::Permissions()));
    if (entry.mtime >= 0) {
        QFile stamp(path);
        if (stamp.open(QIODevice::ReadWrite))
            stamp.setFileTime(QDateTime::fromSecsSinceEpoch(entry.mtime), QFileDevice::FileModificationTime);
    }
    return true;
}

// Links left in the destination by an earlier attempt must not lead out of it.
bool insideOf(const QString &canonicalRoot, const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The added slash keeps a sibling out: "/tmp/app-old" starts with "/tmp/app" but not with
    // "/tmp/app/".
    return !canonicalRoot.isEmpty() && (canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/')));
}

} // namespace

UnzipResult UnpackArchive(const QString &archivePath, const QString &destinationFolder, const QString &baseName,
                          const UnzipLimits &limits)
{
    UnzipResult result;
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!archive)
        return failed(result, 1, QStringLiteral("The file is not a zip archive."));
    QString error;
    const std::vector<Entry> entries = listEntries(archive.get(), baseName, limits.maxEntries, &error);
    if (!error.isEmpty())
        return failed(result, 1, error);
    const QDir destination(destinationFolder);
    // The destination must already exist: the canonical path of a missing folder is empty, and
    // insideOf() then refuses the first entry.
    const QString canonicalDestination = QFileInfo(destinationFolder).canonicalFilePath();
    qint64 written = 0;
    for (const Entry &entry : entries) {
        const QString relative = entry.folder ? entry.name.chopped(1) : entry.name;
        const QString path = destination.filePath(relative);
        result.output += QStringLiteral("x ") + entry.name + QLatin1Char('\n');
        // Parents first: an archive need not list its folders.
        const QString parent = entry.folder ? path : QFileInfo(path).absolutePath();
        // The check comes after mkpath() because a folder has a canonical path only once it
        // exists.
        if (!QDir().mkpath(parent) || !insideOf(canonicalDestination, parent))
            return failed(result, 1, QStringLiteral("The folder of \"%1\" could not be made.").arg(entry.name));
        if (!entry.folder && !writeEntry(archive.get(), entry, path, limits.maxBytes, written, &error))
            return failed(result, 1, error);
    }
    return result;
}

} // namespace Updates
