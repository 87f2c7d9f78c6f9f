#pragma once
// Long updater work run from the event loop in slices, so that the window
// keeps answering: a step does a slice and says whether the work is done;
// one step per turn of the event loop (a zero-interval timer), then done is
// called once. Destroying the runner stops the work.
#include <QElapsedTimer>
#include <QObject>

#include <functional>

namespace Updates {

class SlicedWork : public QObject
{
public:
    // step returns true when the work is done.
    SlicedWork(std::function<bool()> step, std::function<void()> done);
    ~SlicedWork() override;
    void start();
    bool running() const;

private:
    void next();
    void turn();

    std::function<bool()> mStep;
    std::function<void()> mDone;
    bool mRunning = false;
};

// A slice's time budget: work on while this is true.
class SliceBudget
{
public:
    explicit SliceBudget(qint64 milliseconds = 8) : mLimit(milliseconds) { mClock.start(); }
    bool left() const { return mClock.elapsed() < mLimit; }

private:
    QElapsedTimer mClock;
    qint64 mLimit;
};

} // namespace Updates
