#pragma once
// Keeps a refresh that can ask for itself while it runs from nesting: a
// request made during a run only marks it, and the run ends by asking for
// one follow-up. Requests made while the follow-up itself runs come from the
// same faces again and ask for nothing more, so refreshes never chain.
#include <functional>

class RefreshGuard
{
public:
    // False when a refresh runs already: the request is marked instead.
    bool Begin();
    // Ends a run; true when a follow-up should be scheduled.
    bool End();
    // Runs the scheduled follow-up.
    void RunFollowUp(const std::function<void()> &refresh);

private:
    bool mRunning = false;
    bool mRequested = false;
    bool mFollowUpPending = false;
    bool mInFollowUp = false;
};
