#pragma once
// Long work of a window done in slices from the event loop, so that the
// window keeps answering: a zero-interval timer runs steps until a slice's
// time is spent. Once the work has taken a second, a progress line with a
// Stop button shows at the window's foot. The window keeps its commands off
// while a job runs (its owner's business), so nothing re-enters the work.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class SlicedJob : public QObject
{
    Q_OBJECT
public:
    // One step of the work; false when nothing is left to do.
    using Step = std::function<bool()>;
    // Told once when the work ends: stopped is true when the user (or
    // stop()) ended it early.
    using Finished = std::function<void(bool stopped)>;

    // The job belongs to window and ends with it; caption names the work.
    SlicedJob(QWidget *window, const QString &caption, Step step, Finished finished);
    ~SlicedJob() override;

    // Runs the first slice before it returns; the rest follow from the event loop.
    void start();
    // The first slice too from the event loop, so that the turn that began
    // the work (a dialog closing, a window made and shown) ends first.
    void startLater();
    // Ends the work after the step in progress, as the Stop button does.
    void stop();
    bool isRunning() const { return mTimer.isActive(); }
    // How far the work has come, for the progress line; the numbers are
    // shown beside the caption when they mean something to the user.
    void setProgress(qint64 done, qint64 total);
    void setCountsShown(bool shown) { mCountsShown = shown; }

    // The time one slice may take and the wait before the progress shows.
    static constexpr double kSliceMicroseconds = 10000;
    static constexpr double kProgressAfterMicroseconds = 1000000;

    QFrame *ProgressFrame = nullptr;
    QLabel *ProgressST = nullptr;
    QProgressBar *ProgressPGB = nullptr;
    QPushButton *StopB = nullptr;

signals:
    void progressShown();

private:
    void runSlice();
    void end(bool stopped);
    QString progressText(qint64 done) const;
    void placeFrame();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> mWindow;
    QPointer<QFrame> mFrame;
    QString mCaption;
    Step mStep;
    Finished mFinished;
    QTimer mTimer;
    double mStarted = 0;
    qint64 mDone = 0;
    qint64 mTotal = 0;
    bool mCountsShown = false;
};
