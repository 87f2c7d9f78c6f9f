#include "core/xmlfilewriter.h"

#include "core/prompts.h"
#include "platform/clock.h"
#include "platform/folderitem.h"
#include "platform/savefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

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

template<typename WriteAndCommit>
bool write(const std::shared_ptr<FolderItem> &file, const QString &timeoutLocation, WriteAndCommit writeAndCommit)
{
    if (!file) {
        Prompts::NilFileWarning(QString());
        return false;
    }
    if (!Writeable(*file)) {
        Prompts::FileNotWriteableWarning(file, QString());
        return false;
    }
    const qint64 start = Clock::ticks();
    QSaveFile out(file->AbsolutePath());
    while (!out.open(QIODevice::WriteOnly)) {
        if (Clock::ticks() - start > kCreateTimeoutTicks) {
            Prompts::TimeoutError(timeoutLocation + file->Name());
            return false;
        }
        // A short pause keeps the retries from spinning the processor.
        QThread::msleep(10);
    }
    // A failed write leaves the old file whole.
    if (!writeAndCommit(out).ok) {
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

} // namespace XmlFileWriter
