#pragma once
// The host's periodic question to every participant (see PingConnections).
#include "core/timerbaseclass.h"
#include "core/timers.h"
#include "net/communications.h"

#include <QPointer>

class ServerPingTimer : public TimerBaseClass
{
public:
    explicit ServerPingTimer(Communications::Session *session) : mSession(session) {}
    QString className() const override { return QStringLiteral("ServerPingTimer"); }

    static constexpr double kPeriodSeconds = 102.3456789;
    Communications::Session *session() const { return mSession.data(); }
    // Removes the registration "ServerPing" when it is session's timer (a
    // test process may hold several sessions).
    static void RemoveFor(Communications::Session *session)
    {
        auto timer = std::dynamic_pointer_cast<ServerPingTimer>(Timers::TimerNamed(QStringLiteral("ServerPing")));
        if (timer && (timer->session() == session || !timer->session()))
            Timers::RemoveTimer_ByName(QStringLiteral("ServerPing"));
    }

protected:
    double TimeBetweenExecutions_InSeconds() override { return kPeriodSeconds; }
    void Execute() override
    {
        if (!mSession)
            return;
        Communications::SessionScope scope(mSession);
        mSession->PingConnections();
    }
    bool RemoveAfterNextExecution() override { return mSession.isNull(); }

private:
    QPointer<Communications::Session> mSession;
};
