#pragma once
// What a file-transfer window shows, without the window: the queue of the
// transfers of one direction (the head is the one in progress), the line
// naming the current file and its peer, and the byte count and bar value of
// its progress.
#include "net/messageclass.h"

#include <QList>
#include <QString>

class FileTransferQueue
{
public:
    enum class Kind { Sending, Receiving };
    explicit FileTransferQueue(Kind kind) : mKind(kind) {}

    Kind kind() const { return mKind; }
    bool IsEmpty() const { return mQueue.isEmpty(); }
    qsizetype Count() const { return mQueue.size(); }

    // Queue a file message (sending) or an accepted offer (receiving); False
    // (reported) when the message does not fit the queue.
    bool SetupSend(const MessageClassPtr &info);
    bool SetupReceive(const MessageClassPtr &info);
    // "Sending [file] to [names]" or "Receiving [file] from [sender]" for the
    // head; "Waiting for File Info..." while nothing is queued.
    QString TransferLine() const;
    // Takes a progress report: False when it does not fit (wrong direction,
    // nothing queued). The texts then stay as they were.
    bool Progress(qint64 done, qint64 total, bool receiving);
    // The byte line tells that the queue waits for its connection, until
    // progress comes.
    void Waiting();
    QString ByteLine() const { return mByteLine; }
    int BarValue() const { return mBarValue; }
    // Drops the head; the byte line and bar start again for the next file.
    void GotoNext();
    // Drops that message wherever it is queued; False when it is not. The
    // byte line and bar start again when it was the head.
    bool Remove(const MessageClassPtr &info);
    void Clear();

private:
    Kind mKind;
    QList<MessageClassPtr> mQueue;
    QString mByteLine;
    int mBarValue = 0;
};
