#pragma once
// A software timer: registered by name in the Timers registry and offered a
// chance to run at every tick of the 250 ms driver. A subclass says how long
// to wait between executions, what to do and when to leave the registry.
#include "platform/object.h"

#include <memory>

class TimerBaseClass : public Object
{
public:
    explicit TimerBaseClass(bool paused = false);
    QString className() const override { return QStringLiteral("TimerBaseClass"); }

    // One tick for this timer: executes when its interval has passed since
    // the last execution (or the clock went back), then asks about removal.
    void Blip();

    bool Paused() const { return mPaused; }
    void Pause() { mPaused = true; }
    void Run() { mPaused = false; }

    double TimeBetweenExecutions_Seconds() { return TimeBetweenExecutions_InSeconds(); }

protected:
    // Hooks; a subclass that leaves one alone gets 0, nothing and False.
    virtual double TimeBetweenExecutions_InSeconds() { return 0; }
    virtual void Execute() {}
    virtual bool RemoveAfterNextExecution() { return false; }

    bool mPaused = false;

private:
    double mLastBlip = 0; // microsecond clock at the last execution or at construction
    bool mExecuting = false;
};

using TimerBasePtr = std::shared_ptr<TimerBaseClass>;
