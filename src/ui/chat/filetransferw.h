#pragma once
// The "File Transfer" window of one direction of one file socket: the
// current file and its peer, a bar and the byte count of its progress, and
// Stop. It closes itself when its queue runs empty (checked every 2 seconds,
// so a window whose first file was refused goes away on its own). One that
// comes while a modal dialog is open shows once it is closed.
#include "ui/chat/filetransferqueue.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class FileTransferW : public QWidget
{
    Q_OBJECT
public:
    using Kind = FileTransferQueue::Kind;
    // stop: what Stop asks of the owner socket (it cancels its transfers).
    FileTransferW(Kind kind, std::function<void()> stop);

    void SetupSend(const MessageClassPtr &info);
    void SetupReceive(const MessageClassPtr &info);
    void UpdateProgress(qint64 done, qint64 total, bool receiving);
    // The queued files wait for the connection to come again.
    void ShowWaiting();
    void GotoNext();
    // Takes that message out of the queue, closing the window once empty.
    void Remove(const MessageClassPtr &info);
    void Clear();

    const FileTransferQueue &Queue() const { return mQueue; }
    // Cleared windows take nothing more; the socket makes a new one.
    bool IsCleared() const { return mCleared; }
    QLabel *SendReceiveMessageST = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *TransferMessgeST = nullptr;
    QPushButton *StopB = nullptr;
    QTimer T_Timeout;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void MyShow();
    void showQueue();

    FileTransferQueue mQueue;
    std::function<void()> mStop;
    bool mCleared = false;
    bool mShowWaits = false;
};
