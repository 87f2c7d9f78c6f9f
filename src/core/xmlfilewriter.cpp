#include "core/xmlfilewriter.h"

#include "core/prompts.h"
#include "platform/clock.h"
#include "platform/folderitem.h"
#include "platform/savefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <cerrno>

namespace XmlFileWriter {

bool Writeable(const FolderItem &file)
{
    const QFileInfo info(file.AbsolutePath());
    if (info.exists())
        return !info.isDir() && info.isWritable();
    const QFileInfo folder(info.path());
    return folder.isDir() && folder.isWritable();
}

namespace {

// The save file of file, open for writing; nil after the warning.
std::unique_ptr<QSaveFile> openSaveFile(const std::shared_ptr<FolderItem> &file, const QString &timeoutLocation)
{
    if (!file) {
        Prompts::NilFileWarning(QString());
        return nullptr;
    }
    if (!Writeable(*file)) {
        Prompts::FileNotWriteableWarning(file, QString());
        return nullptr;
    }
    const qint64 start = Clock::ticks();
    auto out = std::make_unique<QSaveFile>(file->AbsolutePath());
    while (!out->open(QIODevice::WriteOnly)) {
        if (Clock::ticks() - start > kCreateTimeoutTicks) {
            Prompts::TimeoutError(timeoutLocation + file->Name());
            return nullptr;
        }
        // A short pause keeps the retries from spinning the processor.
        QThread::msleep(10);
    }
    return out;
}

template<typename WriteAndCommit>
bool write(const std::shared_ptr<FolderItem> &file, const QString &timeoutLocation, WriteAndCommit writeAndCommit)
{
    const std::unique_ptr<QSaveFile> out = openSaveFile(file, timeoutLocation);
    if (!out)
        return false;
    // A failed write leaves the old file whole.
    if (!writeAndCommit(*out).ok) {
        Prompts::FileNotWriteableWarning(file, QString());
        return false;
    }
    return true;
}

} // namespace

bool Write(const std::shared_ptr<FolderItem> &file, const QByteArray &bytes, const QString &timeoutLocation)
{
    return write(file, timeoutLocation, [&](QSaveFile &out) { return SaveFile::WriteAndCommit(out, bytes); });
}

bool WriteText(const std::shared_ptr<FolderItem> &file, const QString &text, const QString &timeoutLocation)
{
    return write(file, timeoutLocation, [&](QSaveFile &out) { return SaveFile::WriteAndCommitUtf8(out, text); });
}

std::unique_ptr<Stepped> Stepped::Open(const std::shared_ptr<FolderItem> &file, const QString &timeoutLocation)
{
    std::unique_ptr<QSaveFile> out = openSaveFile(file, timeoutLocation);
    return out ? std::unique_ptr<Stepped>(new Stepped(file, std::move(out))) : nullptr;
}

Stepped::Stepped(std::shared_ptr<FolderItem> file, std::unique_ptr<QSaveFile> out)
    : mFile(std::move(file)), mOut(std::move(out))
{
}

Stepped::~Stepped()
{
    mReplaced.reset();
    // Never committed: the temporary file goes and the old file stays.
    if (mOut)
        mOut->cancelWriting();
}

bool Stepped::WriteText(QStringView text)
{
    if (!mOut)
        return false;
    if (!waitEndedWell())
        return failed();
    errno = 0;
    const qint64 before = mOut->pos();
    if (!SaveFile::WriteUtf8(*mOut, text))
        return failed();
    mWaiting += mOut->pos() - before;
    // A wait still running is not begun again: the next one takes these too.
    // (Only starting the bytes on their way here, on the window's thread,
    // blocked as long as a wait where the disk was busy.)
    if (mWaiting < kWriteBackBytes || Waiting())
        return true;
    return WriteBack();
}

bool Stepped::WriteBack()
{
    if (!mOut)
        return false;
    mWaiting = 0;
    if (!waitEndedWell())
        return failed();
    mWait = SaveFile::PendingWait::Start(*mOut);
    return mWait || failed();
}

bool Stepped::Waiting() const
{
    return mWait && mWait->state() == SaveFile::PendingWait::State::Running;
}

bool Stepped::waitEndedWell()
{
    if (!mWait || Waiting())
        return true;
    const bool ok = mWait->state() == SaveFile::PendingWait::State::Done;
    mWait.reset();
    return ok;
}

bool Stepped::Commit()
{
    if (!mOut)
        return false;
    // Only a caller that did not ask waits here.
    while (Waiting())
        QThread::msleep(1);
    if (!waitEndedWell())
        return failed();
    // The old file stays open through the rename: its room is given back
    // a part at a time afterwards.
    mReplaced = std::make_unique<SaveFile::ReplacedFile>(mFile->AbsolutePath());
    const bool ok = SaveFile::Commit(*mOut).ok;
    mOut.reset();
    if (!ok) {
        mReplaced.reset();
        Prompts::FileNotWriteableWarning(mFile, QString());
    }
    return ok;
}

bool Stepped::ReleaseReplaced()
{
    if (mReplaced && mReplaced->Release(kReleaseBytes))
        return true;
    mReplaced.reset();
    return false;
}

bool Stepped::failed()
{
    mOut->cancelWriting();
    mOut.reset();
    Prompts::FileNotWriteableWarning(mFile, QString());
    return false;
}

} // namespace XmlFileWriter
