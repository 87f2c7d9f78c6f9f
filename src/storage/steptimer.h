#pragma once
// Work done a step at each turn of the event loop: a zero-interval timer
// calls tick while the StepTimer lives. The timer itself is let go of
// later, not at once: a tick may end the work that owns it, from the
// timer's own call.
#include <QPointer>
#include <QTimer>
#include <functional>

class StepTimer
{
public:
    explicit StepTimer(std::function<void()> tick);
    ~StepTimer();
    StepTimer(const StepTimer &) = delete;
    StepTimer &operator=(const StepTimer &) = delete;

private:
    QPointer<QTimer> mTimer;
};
