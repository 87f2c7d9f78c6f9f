#pragma once
// A software timer that runs a script file again and again at a fixed
// interval, a given number of times or (with a negative count) until it is
// stopped by name. The script file is read anew at every run.
#include "core/timerbaseclass.h"

#include <QString>

class ScriptTimerClass : public TimerBaseClass
{
public:
    ScriptTimerClass() : TimerBaseClass(false) {}
    QString className() const override { return QStringLiteral("ScriptTimerClass"); }

    void Setup(double delay, const QString &scriptName, qint32 runs);

    qint32 runsLeft() const { return mNumberOfRuns; }

protected:
    void Execute() override;
    bool RemoveAfterNextExecution() override { return mNumberOfRuns == 0; }
    double TimeBetweenExecutions_InSeconds() override { return mDelay; }

private:
    QString mExecuteScript;
    qint32 mNumberOfRuns = 0;
    double mDelay = 0;
};
