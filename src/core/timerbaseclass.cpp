#include "core/timerbaseclass.h"

#include "core/timers.h"
#include "platform/clock.h"

#include <QScopedValueRollback>

TimerBaseClass::TimerBaseClass(bool paused)
    : mPaused(paused), mLastBlip(Clock::microseconds())
{
}

void TimerBaseClass::Blip()
{
    // The ticks go on while an execution waits in an event loop of its own
    // (a prompt): the timer is not run again inside itself meanwhile.
    if (mPaused || mExecuting)
        return;
    const double now = Clock::microseconds();
    const double elapsed = now - mLastBlip;
    // A clock that went back counts as due, so a timer never waits forever.
    if (elapsed < 0 || elapsed >= TimeBetweenExecutions_InSeconds() * 1000000.0) {
        mLastBlip = now;
        const QScopedValueRollback executing(mExecuting, true);
        Execute();
    }
    if (RemoveAfterNextExecution())
        Timers::RemoveTimer_ByTimer(this);
}
