#include "platform/savefile.h"

#include <QSaveFile>
#include <cerrno>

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

Outcome WriteAndCommit(QSaveFile &file, const QByteArray &bytes)
{
    errno = 0;
    // The last buffered bytes only meet the disk in flush(); commit() would
    // not tell that they never did.
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError || !file.flush()
        || file.error() != QFileDevice::NoError) {
        const Outcome outcome = failure(file, QFileDevice::ResourceError, errno);
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit())
        return failure(file, QFileDevice::RenameError, errno);
    Outcome outcome;
    outcome.ok = true;
    return outcome;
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
