/*
 * A repeating timer that makes its session current, asks its cloud module for a poll, and asks to
 * be removed once the room is left.
 */
#pragma once
// Polls the cloud room every 5 seconds while one is joined.
#include "core/timerbaseclass.h"
#include "net/cloudmodule.h"
#include "net/communications.h"

#include <QPointer>

class CloudTimer : public TimerBaseClass
{
public:
    explicit CloudTimer(Communications::Session *session) : mSession(session) {}
    QString className() const override { return QStringLiteral("CloudTimer"); }

protected:
    double TimeBetweenExecutions_InSeconds() override { return 5.0; }
    void Execute() override
    {
        if (!mSession)
            return;
        Communications::SessionScope scope(mSession);
        mSession->cloud->Poll();
    }
    bool RemoveAfterNextExecution() override { return !mSession || !mSession->cloud->Connected(); }

private:
    // Turns null when the session is destroyed, so a timer that outlives it does nothing more.
    QPointer<Communications::Session> mSession;
};
