#include "core/timerbaseclass.h"

#include "core/timers.h"
#include "platform/clock.h"

TimerBaseClass::TimerBaseClass(bool paused)
    : mPaused(paused), mLastBlip(Clock::microseconds())
{
}

void TimerBaseClass::Blip()
{
    if (mPaused)
        return;
    const double now = Clock::microseconds();
    const double elapsed = now - mLastBlip;
    // A clock that went back counts as due, so a timer never waits forever.
    if (elapsed < 0 || elapsed >= TimeBetweenExecutions_InSeconds() * 1000000.0) {
        mLastBlip = now;
        Execute();
    }
    if (RemoveAfterNextExecution())
        Timers::RemoveTimer_ByTimer(this);
}
