/*
 * Each firing looks the script up by name, runs it without parameters and lowers the count of
 * remaining runs. A missing script or one stopped for its run time is reported and takes the timer
 * out at once; otherwise the timer is due for removal when the count is zero.
 */
#include "scripting/scripttimerclass.h"

#include "core/globalmodule.h"
#include "core/timers.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptsmodule.h"

void ScriptTimerClass::Setup(double delay, const QString &scriptName, qint32 runs)
{
    // A delay that is too short is reported but still stored as given.
    if (delay < 0.25)
        GlobalModule::xERROR(QStringLiteral("ScriptTimerClass.Constructor() : The delay must be at least ")
                             + QString::number(0.25)
                             + QStringLiteral(" or the timer will not fire as often as you want it to"));
    mExecuteScript = scriptName;
    mDelay = delay;
    mNumberOfRuns = runs;
}

void ScriptTimerClass::Execute()
{
    if (!mExecuteScript.isEmpty()) {
        const ScriptDataPtr script = ScriptsModule::GetScript_FromFile(mExecuteScript, false, Variant());
        if (!script) {
            GlobalModule::xERROR(QStringLiteral("ScriptTimerClass.Execute() : Could not find script with the name '")
                                 + mExecuteScript + QStringLiteral("'.  This timer has been stopped."));
            Timers::RemoveTimer_ByTimer(this);
            return;
        }
        // The flag keeps its value between runs, so one left from an earlier run would otherwise
        // stop this timer.
        ScriptsModule::SetLastRunTimedOut(false);
        ScriptsModule::RunScript(script, nullptr);
        // A script stopped for its run time would stall the program as long
        // again at each later run, with hardly a moment between them to stop
        // the timer: it ends here.
        if (ScriptsModule::LastRunTimedOut()) {
            GlobalModule::xERROR(QStringLiteral("ScriptTimerClass.Execute() : The script '") + mExecuteScript
                                 + QStringLiteral("' ran for more than %1 seconds.  This timer has been stopped.")
                                       .arg(ScriptsModule::kRunTimeLimit));
            Timers::RemoveTimer_ByTimer(this);
            return;
        }
    }
    // A count of 2 goes to 1, then 0; a negative count is left as it is and so does not run out.
    if (mNumberOfRuns > 0)
        --mNumberOfRuns;
}
