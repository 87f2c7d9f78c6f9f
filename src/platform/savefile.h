#pragma once
// Replacing a whole file through QSaveFile so that the old file survives any
// failed write. QSaveFile::commit() alone is not enough: after a buffered
// write failed for lack of space it still renames the cut temporary file over
// the original and returns true. Every save of the program ends here.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <atomic>
#include <memory>

class QSaveFile;

namespace SaveFile {

struct Outcome {
    bool ok = false;
    QFileDevice::FileError error = QFileDevice::NoError;
    int systemError = 0; // errno of the failed call, 0 when unknown
    QString errorString; // the device's own wording, e.g. "No space left on device"
};

// Writes bytes into an open save file, flushes them and commits only when
// every byte reached the file; on any failure the save is cancelled, the old
// file stays as it was and no temporary file is left.
Outcome WriteAndCommit(QSaveFile &file, const QByteArray &bytes);
// The same for text written as UTF-8 (the bytes of text.toUtf8()), encoded a
// piece at a time so that a large text is never held encoded whole.
Outcome WriteAndCommitUtf8(QSaveFile &file, QStringView text);

// The two halves of the above for a file written a piece at a time: each
// piece of text goes in as UTF-8 (false when the device took less), and
// Commit flushes and commits when every byte reached the file, else cancels
// the save. A save file dropped without Commit leaves the old file as it was.
bool WriteUtf8(QSaveFile &file, QStringView text);
Outcome Commit(QSaveFile &file);

// A wait until what was written so far and the record of where it went are
// on the disk, so that the sync in Commit finds little left (a large file
// written a piece at a time spreads that work over its pieces), begun on a
// thread of its own, which holds a handle of its own to the file: a disk
// busy with other writes kept the window waiting 100-200 ms. Null when the
// bytes could not be flushed. The caller goes on and asks later; the file
// may be written to, closed or dropped meanwhile (what was written before
// the start is what is waited for).
class PendingWait
{
public:
    enum class State { Running, Done, Failed };
    static std::shared_ptr<PendingWait> Start(QSaveFile &file);
    State state() const { return State(mState.load()); }

private:
    std::atomic<int> mState{int(State::Running)};
};

// The file a save replaces, held open through the save's rename, so that the
// rename does not give all the old file's room back at once (for a file of
// hundreds of megabytes that takes long): Release gives it back a part at a
// time once the file has no name left. Where the system cannot tell that,
// nothing is held.
class ReplacedFile
{
public:
    explicit ReplacedFile(const QString &path);
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile &) = delete;
    ReplacedFile &operator=(const ReplacedFile &) = delete;

    // Gives back about that many bytes of the old file's room; false once
    // nothing is left to give back (or the file still has its name, when
    // the save did not replace it: it is then let go untouched).
    bool Release(qint64 bytes);

private:
    void close();
    int mHandle = -1;
};

// Opens a save file on path and does the above.
Outcome Replace(const QString &path, const QByteArray &bytes);

} // namespace SaveFile
