#include "platform/savefile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <thread>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SaveFile {

namespace {

// A device that failed without naming why is taken to have run out of room,
// the usual reason a write comes up short.
Outcome failure(const QSaveFile &file, QFileDevice::FileError fallback, int systemError)
{
    Outcome outcome;
    outcome.error = file.error() == QFileDevice::NoError ? fallback : file.error();
    outcome.systemError = systemError;
    outcome.errorString = file.errorString();
    return outcome;
}

} // namespace

namespace {

Outcome cancelled(QSaveFile &file)
{
    const Outcome outcome = failure(file, QFileDevice::ResourceError, errno);
    file.cancelWriting();
    return outcome;
}

// Writes through write, flushes and commits; cancels on any failure.
template<typename Write>
Outcome writeAndCommit(QSaveFile &file, Write write)
{
    errno = 0;
    if (!write())
        return cancelled(file);
    return Commit(file);
}

} // namespace

Outcome Commit(QSaveFile &file)
{
    // The last buffered bytes only meet the disk in flush(); commit() would
    // not tell that they never did.
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError)
        return cancelled(file);
    if (!file.commit())
        return failure(file, QFileDevice::RenameError, errno);
    Outcome outcome;
    outcome.ok = true;
    return outcome;
}

namespace {

// Waits until the bytes written through handle are on the disk, with the
// record of where they went (written a part at a time too, not all in
// Commit's sync).
bool waitForDisk([[maybe_unused]] int handle)
{
#ifdef Q_OS_LINUX
    return ::fdatasync(handle) == 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(handle) == 0;
#else
    return true;
#endif
}

} // namespace

std::shared_ptr<PendingWait> PendingWait::Start(QSaveFile &file)
{
    if (!file.flush())
        return nullptr;
    auto wait = std::make_shared<PendingWait>();
#ifdef Q_OS_UNIX
    const int handle = ::dup(file.handle());
    if (handle >= 0) {
        std::thread([handle, wait] {
            const bool ok = waitForDisk(handle);
            ::close(handle);
            wait->mState = int(ok ? State::Done : State::Failed);
        }).detach();
        return wait;
    }
#endif
    // No handle of its own to give a thread: waited for here.
    wait->mState = int(waitForDisk(file.handle()) ? State::Done : State::Failed);
    return wait;
}

bool WriteUtf8(QSaveFile &file, QStringView text)
{
    constexpr qsizetype kPiece = 256 * 1024;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(kPiece, text.size() - at);
        // A surrogate pair stays in one piece, so the bytes are those of the whole.
        if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate())
            --length;
        const QByteArray piece = text.mid(at, length).toUtf8();
        if (file.write(piece) != piece.size())
            return false;
        at += length;
    }
    return true;
}

Outcome WriteAndCommit(QSaveFile &file, const QByteArray &bytes)
{
    return writeAndCommit(file, [&] { return file.write(bytes) == bytes.size(); });
}

Outcome WriteAndCommitUtf8(QSaveFile &file, QStringView text)
{
    return writeAndCommit(file, [&] { return WriteUtf8(file, text); });
}

ReplacedFile::ReplacedFile(const QString &path)
{
#ifdef Q_OS_UNIX
    mHandle = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
#else
    Q_UNUSED(path);
#endif
}

ReplacedFile::~ReplacedFile() { close(); }

void ReplacedFile::close()
{
#ifdef Q_OS_UNIX
    if (mHandle >= 0)
        ::close(mHandle);
#endif
    mHandle = -1;
}

bool ReplacedFile::Release(qint64 bytes)
{
#ifdef Q_OS_UNIX
    struct stat status;
    // Only a file no name leads to any more is cut: one the save did not
    // replace, or that has another name, is let go as it is.
    if (mHandle < 0 || ::fstat(mHandle, &status) != 0 || status.st_nlink > 0 || status.st_size <= bytes) {
        close();
        return false;
    }
    if (::ftruncate(mHandle, status.st_size - bytes) != 0) {
        close();
        return false;
    }
    return true;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

Outcome Replace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failure(file, QFileDevice::OpenError, errno);
    return WriteAndCommit(file, bytes);
}

} // namespace SaveFile
