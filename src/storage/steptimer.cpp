/*
 * Runs a callback from a zero-interval Qt timer until the owning object is destroyed.
 */
#include "storage/steptimer.h"

StepTimer::StepTimer(std::function<void()> tick) : mTimer(new QTimer())
{
    QObject::connect(mTimer, &QTimer::timeout, std::move(tick));
    mTimer->start(0);
}

StepTimer::~StepTimer()
{
    if (mTimer) {
        // Stopped first, so no tick comes before the deferred deletion.
        mTimer->stop();
        mTimer->deleteLater();
    }
}
