#pragma once
// Writing the whole text of an XML file the way every XML writer of the
// program does: a nil file, a folder or a file that cannot be written is
// warned about; creating the file is retried for up to 180 ticks (3 s) before
// a time-out is reported; the text goes through a save file, so a failed
// write leaves the old file whole and is reported, never passed off as saved.
#include <QByteArray>
#include <QString>
#include <memory>

class FolderItem;
class QSaveFile;

namespace SaveFile {
class PendingWait;
class ReplacedFile;
}

namespace XmlFileWriter {

// Ticks (1/60 s) that creating a file may keep failing before it is a time-out.
constexpr qint64 kCreateTimeoutTicks = 180;

// A missing file counts as writeable when its folder exists and takes files.
bool Writeable(const FolderItem &file);

// True when the bytes were written. On a time-out the warning's location is
// timeoutLocation followed by the file's name.
bool Write(const std::shared_ptr<FolderItem> &file, const QByteArray &bytes, const QString &timeoutLocation);
// The same for text, written as UTF-8 without an encoded copy of the whole.
bool WriteText(const std::shared_ptr<FolderItem> &file, const QString &text, const QString &timeoutLocation);

// A file written a piece at a time, with the same warnings: nothing reaches
// the file's place before Commit, and a writer dropped without it (a save
// stopped or failed) leaves the old file as it was.
class Stepped
{
public:
    // Opens the save file as Write does; nil after the warning when it cannot.
    static std::unique_ptr<Stepped> Open(const std::shared_ptr<FolderItem> &file, const QString &timeoutLocation);
    ~Stepped();
    Stepped(const Stepped &) = delete;
    Stepped &operator=(const Stepped &) = delete;

    // Writes the text as UTF-8; false after the warning when it fails (the
    // save is then dropped). Every megabyte, unless one runs, a wait for the
    // bytes to be on the disk begins on its own thread (WriteBack), so that
    // Commit's sync finds little left.
    static constexpr qint64 kWriteBackBytes = qint64(1) << 20;
    bool WriteText(QStringView text);
    // Begins the wait until the bytes are on the disk (Commit then has only
    // the file's place left to do), on a thread of its own; false after the
    // warning when the bytes cannot be sent on.
    bool WriteBack();
    // Whether that wait still runs. One that failed is warned of at the
    // next WriteText or Commit, which then fail.
    bool Waiting() const;
    // Puts the file in place once the wait has ended (waits for it here if
    // not); false after the warning when it fails.
    bool Commit();
    // After Commit: gives back a part of the room of the file it replaced;
    // false once there is nothing left to give back.
    bool ReleaseReplaced();
    static constexpr qint64 kReleaseBytes = qint64(16) << 20;

private:
    Stepped(std::shared_ptr<FolderItem> file, std::unique_ptr<QSaveFile> out);
    bool failed();

    std::shared_ptr<FolderItem> mFile;
    std::unique_ptr<QSaveFile> mOut;
    qint64 mWaiting = 0; // bytes written since the last wait began
    std::shared_ptr<SaveFile::PendingWait> mWait;
    // Drops a wait that ended well; false when it failed.
    bool waitEndedWell();
    std::unique_ptr<SaveFile::ReplacedFile> mReplaced;
};

} // namespace XmlFileWriter
