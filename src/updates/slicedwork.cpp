#include "updates/slicedwork.h"

#include <QTimer>

namespace Updates {

SlicedWork::SlicedWork(std::function<bool()> step, std::function<void()> done)
    : mStep(std::move(step)), mDone(std::move(done))
{
}

SlicedWork::~SlicedWork() = default;

void SlicedWork::start()
{
    if (mRunning)
        return;
    mRunning = true;
    next();
}

bool SlicedWork::running() const
{
    return mRunning;
}

void SlicedWork::next()
{
    // A timer of its own per turn, tied to this runner: destroying the
    // runner, even from its own done, cancels what is pending.
    QTimer::singleShot(0, this, [this] { turn(); });
}

void SlicedWork::turn()
{
    if (!mStep()) {
        next();
        return;
    }
    mRunning = false;
    // done may destroy this runner: nothing of it is touched afterwards.
    const std::function<void()> done = std::move(mDone);
    if (done)
        done();
}

} // namespace Updates
