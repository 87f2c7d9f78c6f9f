/*
 * Folds requests made during a refresh into one follow-up: a true Begin needs a matching End, and
 * a true End obliges the caller to schedule RunFollowUp, until which no further follow-up is
 * granted.
 */
#include "roller/refreshguard.h"

bool RefreshGuard::Begin()
{
    if (mRunning) {
        mRequested = true;
        return false;
    }
    mRunning = true;
    mRequested = false;
    return true;
}

bool RefreshGuard::End()
{
    mRunning = false;
    const bool wanted = mRequested && !mInFollowUp && !mFollowUpPending;
    mRequested = false;
    if (wanted)
        mFollowUpPending = true;
    return wanted;
}

void RefreshGuard::RunFollowUp(const std::function<void()> &refresh)
{
    mFollowUpPending = false;
    // Raised around the call so that an End reached inside refresh returns false.
    mInFollowUp = true;
    refresh();
    mInFollowUp = false;
}
