#include "ui/tableeditor/slicedjob.h"

#include "platform/clock.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

SlicedJob::SlicedJob(QWidget *window, const QString &caption, Step step, Finished finished)
    : QObject(window), mWindow(window), mCaption(caption), mStep(std::move(step)), mFinished(std::move(finished))
{
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &SlicedJob::runSlice);
    ProgressFrame = new QFrame(window);
    mFrame = ProgressFrame;
    ProgressFrame->setFrameShape(QFrame::StyledPanel);
    ProgressFrame->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(ProgressFrame);
    row->setContentsMargins(8, 4, 8, 4);
    ProgressST = new QLabel(caption, ProgressFrame);
    ProgressPGB = new QProgressBar(ProgressFrame);
    ProgressPGB->setTextVisible(false);
    StopB = new QPushButton(QStringLiteral("Stop"), ProgressFrame);
    StopB->setAutoDefault(false);
    row->addWidget(ProgressST);
    row->addWidget(ProgressPGB, 1);
    row->addWidget(StopB);
    ProgressFrame->hide();
    connect(StopB, &QPushButton::clicked, this, &SlicedJob::stop);
    window->installEventFilter(this);
}

SlicedJob::~SlicedJob()
{
    // The progress line belongs to the window, which may outlive the job
    // (or be going, taking its children with it).
    if (mWindow)
        mWindow->removeEventFilter(this);
    delete mFrame.data();
}

void SlicedJob::start()
{
    // The first slice at once: short work is done before this returns.
    mStarted = Clock::microseconds();
    mTimer.start();
    runSlice();
}

void SlicedJob::startLater()
{
    mStarted = Clock::microseconds();
    mTimer.start();
}

void SlicedJob::stop()
{
    if (isRunning())
        end(true);
}

void SlicedJob::setProgress(qint64 done, qint64 total)
{
    mDone = done;
    mTotal = total;
}

void SlicedJob::runSlice()
{
    const double sliceStart = Clock::microseconds();
    bool more = true;
    do {
        more = mStep();
    } while (more && isRunning() && Clock::microseconds() - sliceStart < kSliceMicroseconds);
    if (!isRunning())
        return; // stopped by a step
    if (!more) {
        end(false);
        return;
    }
    const bool showing = !ProgressFrame->isHidden();
    if (!showing && Clock::microseconds() - mStarted < kProgressAfterMicroseconds)
        return;
    // A bar counts in int: large totals are shown in thousandths.
    ProgressPGB->setRange(0, mTotal > 0 ? 1000 : 0);
    ProgressPGB->setValue(mTotal > 0 ? int(1000 * qMin(mDone, mTotal) / mTotal) : 0);
    ProgressST->setText(progressText(mDone));
    if (!showing) {
        // Wide enough for the largest count, so that the bar keeps its place.
        ProgressST->setMinimumWidth(ProgressST->fontMetrics().horizontalAdvance(progressText(mTotal)));
        placeFrame();
        ProgressFrame->show();
        ProgressFrame->raise();
        emit progressShown();
    }
}

QString SlicedJob::progressText(qint64 done) const
{
    return mCountsShown && mTotal > 0 ? QStringLiteral("%1 %2 of %3").arg(mCaption).arg(done).arg(mTotal) : mCaption;
}

void SlicedJob::end(bool stopped)
{
    mTimer.stop();
    ProgressFrame->hide();
    // Told last: the owner may delete this job from its handler.
    if (Finished finished = std::move(mFinished))
        finished(stopped);
}

void SlicedJob::placeFrame()
{
    if (!mWindow)
        return;
    const int height = ProgressFrame->sizeHint().height();
    ProgressFrame->setGeometry(0, mWindow->height() - height, mWindow->width(), height);
}

bool SlicedJob::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mWindow && event->type() == QEvent::Resize)
        placeFrame();
    return QObject::eventFilter(watched, event);
}
