#include "ui/chat/filetransferw.h"

#include "ui/shell/menubardispatch.h"
#include "ui/shell/pictures.h"
#include "ui/windows/afterdialogs.h"
#include "ui/windows/promptowner.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

FileTransferW::FileTransferW(Kind kind, std::function<void()> stop)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mQueue(kind)
    , mStop(std::move(stop))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // It opens on its own, when a file is asked for or comes: the user typing
    // elsewhere keeps the keys (a space would press Stop), as with the
    // message console. A click on it makes it active like any window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    PromptOwner::ClosesOnItsOwn(this);
    // Its files done, it may close before its own time; never while one goes.
    MenuDispatch::KeysForWindowBehind(this, [this] { return mCleared || mQueue.IsEmpty(); });
    setWindowTitle(QStringLiteral("File Transfer"));
    setFixedSize(349, 132);
    SendReceiveMessageST = new QLabel(this);
    SendReceiveMessageST->setGeometry(84, 12, 250, 40);
    SendReceiveMessageST->setWordWrap(true);
    QFont bold = SendReceiveMessageST->font();
    bold.setBold(true);
    SendReceiveMessageST->setFont(bold);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(84, 56, 250, 16);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // Beside Stop, with room for a second line: the line that tells the
    // files wait for their connection is longer than a byte count.
    TransferMessgeST = new QLabel(this);
    TransferMessgeST->setGeometry(84, 76, 164, 48);
    TransferMessgeST->setWordWrap(true);
    TransferMessgeST->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StopB = new QPushButton(QStringLiteral("Stop"), this);
    StopB->setGeometry(254, 100, 80, 24);
    connect(StopB, &QPushButton::clicked, this, [this] {
        if (mStop)
            mStop();
        GotoNext();
    });
    T_Timeout.setInterval(2000);
    connect(&T_Timeout, &QTimer::timeout, this, [this] {
        if (mQueue.IsEmpty()) {
            T_Timeout.stop();
            Clear();
        }
    });
    showQueue();
    MyShow();
}

void FileTransferW::MyShow()
{
    T_Timeout.start();
    if (isVisible() || mShowWaits)
        return;
    // Shown over a modal dialog or a question it would stand in front of it
    // with a Stop that cannot be clicked: it waits until that is answered,
    // its files going on meanwhile, and then shows where they are, or not at
    // all once they are done.
    if (AfterDialogs::DialogOpen()) {
        mShowWaits = true;
        AfterDialogs::Run(this, [this] {
            mShowWaits = false;
            if (!mCleared)
                show();
        });
        return;
    }
    show();
}

void FileTransferW::showQueue()
{
    SendReceiveMessageST->setText(mQueue.TransferLine());
    TransferMessgeST->setText(mQueue.ByteLine());
    ProgressBar1->setValue(mQueue.BarValue());
}

void FileTransferW::SetupSend(const MessageClassPtr &info)
{
    if (!mQueue.SetupSend(info))
        return;
    showQueue();
    MyShow();
}

void FileTransferW::SetupReceive(const MessageClassPtr &info)
{
    if (!mQueue.SetupReceive(info))
        return;
    showQueue();
    MyShow();
}

void FileTransferW::UpdateProgress(qint64 done, qint64 total, bool receiving)
{
    if (mQueue.Progress(done, total, receiving))
        showQueue();
}

void FileTransferW::ShowWaiting()
{
    mQueue.Waiting();
    showQueue();
}

void FileTransferW::GotoNext()
{
    if (mCleared)
        return;
    mQueue.GotoNext();
    if (mQueue.IsEmpty())
        Clear();
    else
        showQueue();
}

void FileTransferW::Remove(const MessageClassPtr &info)
{
    if (mCleared || !mQueue.Remove(info))
        return;
    if (mQueue.IsEmpty())
        Clear();
    else
        showQueue();
}

void FileTransferW::Clear()
{
    if (mCleared)
        return;
    mCleared = true;
    mQueue.Clear();
    T_Timeout.stop();
    close();
}

namespace {
// The application icon with its mask (black opaque, white transparent), made once.
const QImage &maskedIcon()
{
    static const QImage icon = [] {
        const QImage *picture = Pictures::VLicon200();
        if (!picture || picture->isNull())
            return QImage();
        QImage out = picture->convertToFormat(QImage::Format_ARGB32);
        const QImage *mask = Pictures::VLiconMask200();
        if (mask && mask->size() == out.size())
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    QColor c = out.pixelColor(x, y);
                    c.setAlpha(255 - qGray(mask->pixel(x, y)));
                    out.setPixelColor(x, y, c);
                }
        return out;
    }();
    return icon;
}
} // namespace

void FileTransferW::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!maskedIcon().isNull())
        painter.drawImage(QRect(10, 12, 64, 72), maskedIcon());
}
