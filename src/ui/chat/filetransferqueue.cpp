/*
 * Keeps the first-in, first-out list behind one direction of file transfer and the texts drawn
 * from its head. The setup methods check a message against the queue's direction and append it,
 * Progress and Waiting rewrite the byte line, and GotoNext, Remove and Clear take messages out.
 * Byte line and bar value belong to the head alone, so whatever removes the head resets both.
 */
#include "ui/chat/filetransferqueue.h"

#include "core/globalmodule.h"
#include "storage/filenames.h"

#include <algorithm>

using namespace NetMessageTypes;

bool FileTransferQueue::SetupSend(const MessageClassPtr &info)
{
    if (!info) {
        GlobalModule::xERROR(QStringLiteral("Info = nil in FileTransferW::SetupSend()"));
        return false;
    }
    if (info->MessageType() != kMessageType_File || info->XMLMessageSize < 1) {
        GlobalModule::xERROR(QStringLiteral(
            "info.MessageType() <> kmessagetype_file OR xmlsize <= 0 in FileTransferW.setupsend()"));
        return false;
    }
    if (mKind != Kind::Sending) {
        GlobalModule::xERROR(
            QStringLiteral("Setting up file to receive but FileTransferW's type is not kWindowType_Sending"));
        return false;
    }
    mQueue.append(info);
    return true;
}

bool FileTransferQueue::SetupReceive(const MessageClassPtr &info)
{
    if (!info || info->MessageType() != kMessageType_FileInfo) {
        GlobalModule::xERROR(QStringLiteral("Info = nil in FileTransferW::SetupReceive()"));
        return false;
    }
    if (mKind != Kind::Receiving) {
        GlobalModule::xERROR(
            QStringLiteral("Setting up file to receive but FileTransferW's type is not kWindowType_Receiving"));
        return false;
    }
    mQueue.append(info);
    return true;
}

QString FileTransferQueue::TransferLine() const
{
    if (mQueue.isEmpty())
        return QStringLiteral("Waiting for File Info...");
    const MessageClassPtr &head = mQueue.first();
    if (mKind == Kind::Sending)
        return QStringLiteral("Sending [YourFile] to [UserName]")
            .replace(QStringLiteral("[UserName]"), head->RecipientsAsString())
            .replace(QStringLiteral("[YourFile]"), head->File_Name());
    return QStringLiteral("Receiving [YourFile] from [UserName]")
        .replace(QStringLiteral("[UserName]"), head->Sender())
        .replace(QStringLiteral("[YourFile]"), head->FileInfo_Name());
}

bool FileTransferQueue::Progress(qint64 done, qint64 total, bool receiving)
{
    if (receiving != (mKind == Kind::Receiving)) {
        GlobalModule::xERROR(receiving ? QStringLiteral("Updating receive progress but FileTransferW's type is not "
                                                        "kWindowType_Receiving")
                                       : QStringLiteral("Updating send progress but FileTransferW's type is not "
                                                        "kWindowType_Sending"));
        return false;
    }
    // A report that comes after the queue has emptied is dropped quietly, while one for the wrong
    // direction is reported as an error.
    if (mQueue.isEmpty())
        return false;
    mByteLine = QStringLiteral("Transferred ") + FileNames_PathsModule::FileSizeToString(done) + QStringLiteral(" of ")
                + FileNames_PathsModule::FileSizeToString(total);
    // The bar runs from 0 to 1000: 512 of 2048 bytes give 250. A total of 0 gives 0 instead of a
    // division by zero, and the clamp holds a count beyond the total at 1000.
    const double perMille = total > 0 ? double(done) / double(total) * 1000.0 : 0.0;
    mBarValue = int(std::clamp(perMille, 0.0, 1000.0));
    return true;
}

void FileTransferQueue::Waiting()
{
    // The bar keeps its value here; the next accepted Progress overwrites the text.
    if (!mQueue.isEmpty())
        mByteLine = QStringLiteral("Waiting for the file connection to the host...");
}

void FileTransferQueue::GotoNext()
{
    if (mQueue.isEmpty())
        return;
    mQueue.removeFirst();
    mByteLine.clear();
    mBarValue = 0;
}

bool FileTransferQueue::Remove(const MessageClassPtr &info)
{
    // Finds the first match, so a message queued twice keeps its later entry.
    const qsizetype at = mQueue.indexOf(info);
    if (at < 0)
        return false;
    // The head leaves through GotoNext, which also resets the progress; removing a later message
    // must not disturb the progress of the running one.
    if (at == 0) {
        GotoNext();
        return true;
    }
    mQueue.removeAt(at);
    return true;
}

void FileTransferQueue::Clear()
{
    mQueue.clear();
    mByteLine.clear();
    mBarValue = 0;
}
