#include "platform/folderitem.h"

#include "platform/folderentries.h"
#include "platform/savefile.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the path names the disk, not one of Qt's resources (":/..."),
// which only Qt's file classes can look into.
bool onDisk(const QString &path)
{
    return !path.startsWith(u':');
}

// The status of an item on disk, links followed; false when there is none.
bool statusOf(const QString &path, struct stat &status)
{
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

// Whether cleaning leaves the path as it is: from the root, with no empty,
// "." or ".." part and no separator at its end.
bool alreadyClean(const QString &path)
{
    const qsizetype size = path.size();
    if (size == 0 || path.front() != u'/')
        return false;
    if (size == 1)
        return true;
    if (path.back() == u'/')
        return false;
    const QChar *const text = path.constData();
    qsizetype partStart = 1;
    for (qsizetype at = 1; at <= size; ++at) {
        if (at < size && text[at] != u'/')
            continue;
        const qsizetype length = at - partStart;
        if (length == 0 || (text[partStart] == u'.' && (length == 1 || (length == 2 && text[partStart + 1] == u'.'))))
            return false;
        partStart = at + 1;
    }
    return true;
}

QString absoluteClean(const QString &path)
{
#ifndef Q_OS_WIN
    // Most paths are built clean; the framework's cleaning is only needed for the rest.
    if (alreadyClean(path))
        return path;
#endif
    // Only a relative path needs the current folder (a system call to find);
    // a path from the root, or one of Qt's resources, is taken as it is.
    const bool absolute = path.startsWith(u'/') || !onDisk(path);
    return QDir::cleanPath(absolute ? path : QDir::current().absoluteFilePath(path));
}

// Copies a folder and everything below it; false at the first failure, with
// errno from the failing call.
bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkdir(to))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString target = QDir(to).filePath(entry.fileName());
        const bool ok = entry.isDir() && !entry.isSymLink() ? copyFolder(entry.filePath(), target)
                                                             : QFile::copy(entry.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

FolderItem::FolderItem(const QString &path) : mPath(absoluteClean(path)) {}

FolderItemPtr FolderItem::fromPath(const QString &path)
{
    return std::make_shared<FolderItem>(path);
}

QString FolderItem::CanonicalPath(const QString &path)
{
    if (onDisk(path)) {
        // The system's resolution, which the file information classes use
        // underneath, without their set-up around it.
        if (char *resolved = ::realpath(QFile::encodeName(path).constData(), nullptr)) {
            const QString canonical = QFile::decodeName(resolved);
            ::free(resolved);
            return canonical;
        }
        if (errno == ENOENT)
            return QString();
    }
    return QFileInfo(path).canonicalFilePath();
}

bool FolderItem::fail(int code) const
{
    mLastError = code;
    return false;
}

bool FolderItem::succeed() const
{
    mLastError = FileError::NoError;
    return true;
}

bool FolderItem::failFromErrno(int fallback) const
{
    return fail(FileError::fromErrno(errno, fallback));
}

QString FolderItem::Name() const
{
    // The path is absolute and clean: the name follows its last separator.
    return mPath == QLatin1String("/") ? mPath : mPath.mid(mPath.lastIndexOf(u'/') + 1);
}

QString FolderItem::NativePath() const
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(mPath);
#else
    return mPath;
#endif
}

// The questions below go straight to the system where they can: each costs
// one system call, where the file information classes add a file engine's
// set-up around it, and a second call for some.
bool FolderItem::Exists() const
{
    if (!onDisk(mPath))
        return QFileInfo::exists(mPath);
    return ::access(QFile::encodeName(mPath).constData(), F_OK) == 0;
}

bool FolderItem::Directory() const
{
    if (!onDisk(mPath))
        return QFileInfo(mPath).isDir();
    struct stat status;
    return statusOf(mPath, status) && S_ISDIR(status.st_mode);
}

bool FolderItem::Visible() const
{
    if (Name().startsWith(u'.'))
        return false;
#ifndef Q_OS_DARWIN
    // Elsewhere a name with a leading dot is all that hides a file on disk.
    if (onDisk(mPath))
        return true;
#endif
    return !QFileInfo(mPath).isHidden();
}

bool FolderItem::IsReadable() const
{
    if (!onDisk(mPath))
        return QFileInfo(mPath).isReadable();
    return ::access(QFile::encodeName(mPath).constData(), R_OK) == 0;
}

bool FolderItem::IsWriteable() const
{
    return QFileInfo(mPath).isWritable();
}

qint64 FolderItem::Length() const
{
    if (!onDisk(mPath)) {
        const QFileInfo info(mPath);
        if (!info.exists()) {
            fail(FileError::FileNotFound);
            return 0;
        }
        succeed();
        return info.isDir() ? 0 : info.size();
    }
    struct stat status;
    if (!statusOf(mPath, status)) {
        fail(FileError::FileNotFound);
        return 0;
    }
    succeed();
    return S_ISDIR(status.st_mode) ? 0 : qint64(status.st_size);
}

Date FolderItem::ModificationDate() const
{
    if (onDisk(mPath)) {
        struct stat status;
        if (!statusOf(mPath, status)) {
            fail(FileError::FileNotFound);
            return Date();
        }
        succeed();
        // Whole milliseconds, as the file information classes give them.
        return Date::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000);
    }
    const QFileInfo info(mPath);
    if (!info.exists()) {
        fail(FileError::FileNotFound);
        return Date();
    }
    succeed();
    return Date::fromQDateTime(info.lastModified());
}

FolderItemPtr FolderItem::Parent() const
{
    if (mPath == QLatin1String("/"))
        return nullptr;
    return fromPath(QFileInfo(mPath).path());
}

QString FolderItem::childPath(const QString &name) const
{
    // The path is clean: only the root ends with a separator.
    return mPath.endsWith(u'/') ? mPath + name : mPath + u'/' + name;
}

FolderItemPtr FolderItem::Child(const QString &name) const
{
    if (!FileError::isPlainName(name)) {
        fail(FileError::InvalidName);
        return nullptr;
    }
    succeed();
    return fromPath(childPath(name));
}

QStringList FolderItem::listing() const
{
    // Straight from the system: the file engine's iterator would build an
    // entry and its status holder for every name only to hand the name on.
    QStringList names;
    FolderEntries::ForEach(QFile::encodeName(mPath), [&names](const char *name, unsigned char) {
        names.append(QFile::decodeName(name));
    });
    // Letter case ignored first, then exact, so the order never depends on the disk.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = Text::Compare(a, b);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

int FolderItem::Count() const
{
    if (!Directory()) {
        mListing.reset();
        fail(Exists() ? FileError::InvalidName : FileError::FileNotFound);
        return 0;
    }
    mListing = listing();
    succeed();
    return int(mListing->size());
}

FolderItemPtr FolderItem::Item(int index) const
{
    if (!mListing)
        Count();
    if (!mListing || index < 1 || index > mListing->size()) {
        fail(FileError::FileNotFound);
        return nullptr;
    }
    succeed();
    return fromPath(childPath(mListing->at(index - 1)));
}

QString FolderItem::targetPathFor(const FolderItem &destination) const
{
    if (!Exists()) {
        fail(FileError::FileNotFound);
        return QString();
    }
    const QString target = destination.Directory() ? QDir(destination.mPath).filePath(Name()) : destination.mPath;
    if (!QFileInfo(QFileInfo(target).path()).isDir()) {
        fail(FileError::DestDoesNotExist);
        return QString();
    }
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        fail(FileError::FileInUse);
        return QString();
    }
    if (target == mPath || target.startsWith(mPath + u'/')) {
        fail(FileError::InvalidName);
        return QString();
    } // a folder into itself
    return target;
}

bool FolderItem::CopyFileTo(const FolderItem &destination)
{
    const QString target = targetPathFor(destination);
    if (target.isEmpty())
        return false;
    errno = 0;
    const bool ok = Directory() ? copyFolder(mPath, target) : QFile::copy(mPath, target);
    return ok ? succeed() : failFromErrno(FileError::AccessDenied);
}

bool FolderItem::MoveFileTo(const FolderItem &destination)
{
    const QString target = targetPathFor(destination);
    if (target.isEmpty())
        return false;
    errno = 0;
    if (!QDir().rename(mPath, target)) {
        // Across file systems rename fails; copy, then remove the original.
        if (errno != EXDEV)
            return failFromErrno(FileError::AccessDenied);
        FolderItem copy(mPath);
        if (!copy.CopyFileTo(FolderItem(target)))
            return fail(copy.LastErrorCode());
        const bool removed = Directory() ? QDir(mPath).removeRecursively() : QFile::remove(mPath);
        if (!removed)
            return failFromErrno(FileError::FileInUse);
    }
    mPath = target;
    mListing.reset();
    return succeed();
}

bool FolderItem::SetName(const QString &newName)
{
    if (!FileError::isPlainName(newName))
        return fail(FileError::InvalidName);
    if (newName == Name())
        return Exists() ? succeed() : fail(FileError::FileNotFound);
    auto parent = Parent();
    return parent ? MoveFileTo(FolderItem(QDir(parent->mPath).filePath(newName))) : fail(FileError::InvalidName);
}

bool FolderItem::Delete()
{
    const QFileInfo info(mPath);
    if (!info.exists() && !info.isSymLink())
        return fail(FileError::FileNotFound);
    errno = 0;
    const bool ok = info.isDir() && !info.isSymLink() ? QDir().rmdir(mPath) : QFile::remove(mPath);
    mListing.reset();
    return ok ? succeed() : failFromErrno(FileError::AccessDenied);
}

bool FolderItem::CreateAsFolder()
{
    const QFileInfo info(mPath);
    if (info.isDir())
        return succeed();
    if (info.exists())
        return fail(FileError::FileInUse);
    if (!QFileInfo(info.path()).isDir())
        return fail(FileError::DestDoesNotExist);
    errno = 0;
    return QDir().mkdir(mPath) ? succeed() : failFromErrno(FileError::AccessDenied);
}

bool FolderItem::MoveToTrash()
{
    if (!Exists())
        return fail(FileError::FileNotFound);
    // Qt makes the desktop trash only inside an existing data folder; in a
    // fresh home that lacks one it falls back to the current folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    errno = 0;
    QString inTrash;
    if (!QFile::moveToTrash(mPath, &inTrash))
        return failFromErrno(FileError::AccessDenied);
    mPath = inTrash;
    mListing.reset();
    return succeed();
}

std::optional<QByteArray> FolderItem::ReadAllBytes() const
{
    // Straight from the system: a QFile would ask for the file's status three
    // times and set up a file engine and a device for one read.
    errno = 0;
    const QByteArray path = QFile::encodeName(mPath);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0) {
        const int openError = errno;
        if (::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode))
            fail(FileError::InvalidName);
        else
            fail(FileError::fromErrno(openError, FileError::FileNotFound));
        return std::nullopt;
    }
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &status) != 0) {
        failFromErrno(FileError::AccessDenied);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        fail(FileError::InvalidName);
        return std::nullopt;
    }
    // The size the file tells is read in one call; a file that tells none,
    // or gives less at once, is read on until its end.
    // The first block is taken at its exact size: growing rounds it up to a
    // power of two, a larger block the heap must find fresh pages for.
    const qsizetype told = S_ISREG(status.st_mode) ? qsizetype(status.st_size) : 0;
    QByteArray data(told > 0 ? told : 16384, Qt::Uninitialized);
    qsizetype used = 0;
    for (qsizetype want = data.size();;) {
        data.resize(used + want);
        const ssize_t got = ::read(fd, data.data() + used, size_t(want));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failFromErrno(FileError::AccessDenied);
            return std::nullopt;
        }
        used += got;
        if (got == 0 || (told > 0 && used == told))
            break;
        want = 16384;
    }
    data.resize(used);
    succeed();
    return data;
}

std::optional<QString> FolderItem::ReadAllText() const
{
    const auto data = ReadAllBytes();
    if (!data)
        return std::nullopt;
    return QString::fromUtf8(*data);
}

bool FolderItem::WriteAllBytes(const QByteArray &data)
{
    if (Directory())
        return fail(FileError::FileInUse);
    if (!QFileInfo(QFileInfo(mPath).path()).isDir())
        return fail(FileError::DestDoesNotExist);
    // A failed write leaves the old file whole.
    const SaveFile::Outcome outcome = SaveFile::Replace(mPath, data);
    if (!outcome.ok)
        return fail(FileError::fromFileDevice(outcome.error, outcome.systemError));
    return succeed();
}

bool FolderItem::WriteAllText(const QString &text)
{
    return WriteAllBytes(text.toUtf8());
}

namespace MacFileTypes {

void SetTypeAndCreator(const FolderItem &, const QString &, const QString &) {}

} // namespace MacFileTypes
