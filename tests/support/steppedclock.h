#pragma once
// A clock that moves on by step microseconds each time it is read, so that
// work done in slices of the program's clock takes as many slices as a test
// wants, however fast the machine is. The real clock is back once it goes.
#include "platform/clock.h"

namespace vl::test {

class SteppedClock
{
public:
    explicit SteppedClock(double step)
    {
        Clock::setMicrosecondsSource([this, step] { return mNow += step; });
    }
    ~SteppedClock() { Clock::setMicrosecondsSource({}); }
    SteppedClock(const SteppedClock &) = delete;
    SteppedClock &operator=(const SteppedClock &) = delete;

private:
    double mNow = 0;
};

} // namespace vl::test
