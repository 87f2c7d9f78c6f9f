// Runs and the module's stacks, globals and paint surfaces.
#include "scripting/scriptsmodule.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "platform/text.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptrunner.h"
#include "scripting/scriptsmodule_p.h"
#include "tables/tableclass.h"

#include <QElapsedTimer>

namespace ScriptsModule {

namespace detail {
// The static lives inside the function, so it is built at the first call and is ready even for
// code that runs during static initialisation. The module's source files share this one object by
// reference.
State &state()
{
    static State s;
    return s;
}
} // namespace detail

using detail::state;

namespace {

const QString kCurrentButtonIndex = QStringLiteral("CurrentButtonIndex");
const QString kCurrentButtonName = QStringLiteral("CurrentButtonName");
const QString kCurrentDiceSet = QStringLiteral("CurrentDiceSet");

// An empty function here means no clock is installed, and RunClockNow then falls back to
// realClock.
std::function<double()> &runClock()
{
    static std::function<double()> clock;
    return clock;
}

// The timer starts at the first call, so readings count from about zero then. Only differences
// between two readings mean anything.
double realClock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Pushes a run's entries and pops them on every way out of the run. A
// finished run's whole time is left out of the time of the runs around it.
class RunEntries
{
public:
    // Both members are read before the pushes, giving the destructor the clock and the excluded
    // total as they stood when the run began.
    RunEntries(const QString &context, const DictionaryPtr &parameters)
        : mStart(RunClockNow()), mExcludedAtStart(state().excludedSeconds)
    {
        state().contexts.push_back(context);
        state().parameters.push_back(parameters);
    }
    // The emptiness checks keep this harmless when Initialize cleared the stacks during the run.
    ~RunEntries()
    {
        if (!state().parameters.empty())
            state().parameters.pop_back();
        if (!state().contexts.empty())
            state().contexts.pop_back();
        // Set from the starting total, not added to the current one, because pauses inside this
        // run are already part of its elapsed time. With 2 s excluded at the start and a 5 s run
        // holding a 3 s pause, the total ends at 2 + 5 = 7, not 10.
        state().excludedSeconds = mExcludedAtStart + (RunClockNow() - mStart);
    }
    // A copy would pop the stacks a second time and take away an outer run's entries.
    RunEntries(const RunEntries &) = delete;
    RunEntries &operator=(const RunEntries &) = delete;

private:
    double mStart;
    double mExcludedAtStart;
};

// Has to be asked before RunEntries is made, since the depth is the size of the context stack. At
// 63 entries one more run may start; at 64 it is refused. The script may be null here, as
// RunScript_ForRoll does not check it first.
bool refuseTooDeep(const ScriptDataPtr &script)
{
    if (RunDepth() < kMaxRunDepth)
        return false;
    GlobalModule::xERROR(QStringLiteral("ScriptsModule.RunScript : The script '") + (script ? script->mName : QString())
                         + QStringLiteral("' was not run: scripts call one another more than ")
                         + QString::number(kMaxRunDepth) + QStringLiteral(" deep."));
    return true;
}

} // namespace

// The globals get a new dictionary instead of being emptied, so whoever still holds the old
// pointer keeps the old values.
void Initialize()
{
    auto &s = state();
    s.contexts.clear();
    s.parameters.clear();
    s.directives.clear();
    s.globals = std::make_shared<Dictionary>();
    s.graphics.clear();
    s.excludedSeconds = 0;
}

// Contexts pushed through LastContext_Add count as well, not just those of RunEntries.
int RunDepth() { return int(state().contexts.size()); }

bool RunScript(const ScriptDataPtr &script, const DictionaryPtr &parameters)
{
    if (!script) {
        GlobalModule::xERROR(QStringLiteral("ScriptClass_Master.RunScript: scriptData = Nil"));
        return false;
    }
    QString context = script->mContextRun();
    if (!Text::Equals(context, ScriptDataClass::kContextDiceRoll) && !Text::Equals(context, ScriptDataClass::kContextMenu)) {
        // No run context of its own: the innermost run's, or a menu script.
        const QString last = LastContext_Get();
        // The chosen context is written into the script object itself, so a later run of the same
        // object finds it set and no longer looks at the surrounding run.
        script->setMContextRun(last.isEmpty() ? ScriptDataClass::kContextMenu : last);
        context = script->mContextRun();
    }
    if (refuseTooDeep(script))
        return false;
    const bool diceRoll = Text::Equals(context, ScriptDataClass::kContextDiceRoll);
    // Declared before the runner, so the runner is destroyed first, while its context and
    // parameters are still on the stacks.
    RunEntries entries(diceRoll ? ScriptDataClass::kContextDiceRoll : ScriptDataClass::kContextMenu, parameters);
    if (diceRoll) {
        ScriptClass_DiceRoll runner;
        return runner.RunScript(QStringLiteral("Run"), script);
    }
    ScriptClass_Menu runner;
    return runner.RunScript(QStringLiteral("Run"), script);
}

RollPtr RunScript_ForRoll(const ScriptDataPtr &script, const QString &diceSet, const TablePtr &directives,
                          const DictionaryPtr &parameters)
{
    if (refuseTooDeep(script))
        return nullptr;
    // Kept outside the block so that the roll outlives the runner and the entries.
    RollPtr roll;
    {
        RunEntries entries(ScriptDataClass::kContextDiceRoll, parameters);
        ScriptClass_DiceRoll runner;
        roll = runner.RunScript_ForRoll(script, diceSet, directives);
    }
    // The block above has popped this run's context, so an empty stack means that it was the
    // outermost. While other contexts remain the return layers are left alone, as outer runs may
    // still need theirs.
    if (state().contexts.empty())
        ClearReturnValueLayer();
    return roll;
}

// --- Stacks ------------------------------------------------------------------------------

QString LastContext_Get() { return state().contexts.empty() ? QString() : state().contexts.back(); }
void LastContext_Add(const QString &context) { state().contexts.push_back(context); }
void LastContext_Remove()
{
    if (!state().contexts.empty())
        state().contexts.pop_back();
}

// A null table may be pushed to keep pushes and pops paired; both getters below treat it as no
// directives.
void PushDirectives(const TablePtr &directives) { state().directives.push_back(directives); }
void PopDirectives()
{
    if (!state().directives.empty())
        state().directives.pop_back();
}

// Without directives on top this gives a new empty table, while LastContext_GetDirectives falls
// back to the default directives.
TablePtr GetCurrentDirectives()
{
    if (!state().directives.empty() && state().directives.back())
        return state().directives.back();
    return TableClass::New(0, 0);
}

TablePtr LastContext_GetDirectives()
{
    if (!state().directives.empty() && state().directives.back())
        return state().directives.back();
    return Cache_Directives::Directives_GetDefault();
}

// Gives the innermost run's parameters, so a nested run does not see those of its caller. Null
// also when that run was started without any, as timers do.
DictionaryPtr GetScriptVariables() { return state().parameters.empty() ? nullptr : state().parameters.back(); }

// --- Globals ------------------------------------------------------------------------------

QString GetDiceSetString()
{
    // A missing global and one set to empty text both fall back to the current set of the dice set
    // cache.
    const QString set = state().globals->value(kCurrentDiceSet).toString();
    return set.isEmpty() ? Cache_DiceSets::DiceSets_CurDiceSetString() : set;
}

void CurrentButton_Set_Index(int index) { state().globals->setValue(kCurrentButtonIndex, Variant(qint32(index))); }
void CurrentButton_Set_Name(const QString &name) { state().globals->setValue(kCurrentButtonName, name); }
void CurrentButton_Set_IndexName(int index, const QString &name)
{
    CurrentButton_Set_Index(index);
    CurrentButton_Set_Name(name);
}

int CurrentButton_Get_Index()
{
    // The index takes a detour through text, so a key that was not set yet brings up the message
    // box of GetGlobalVariableString. HasGlobal tests for it silently.
    const QString text = GetGlobalVariableString(kCurrentButtonIndex);
    return qint32(Variant(text).toDouble());
}

bool HasGlobal(const QString &key) { return state().globals->hasKey(key); }

QString GetGlobalVariableString(const QString &key)
{
    if (!state().globals->hasKey(key)) {
        Prompts::MsgBox_vl(QStringLiteral("ScriptsModule.GetGlobalVariableString : No global key set for '") + key
                           + QStringLiteral("'.  Before calling GetGlobalValue, SetGlobalValue needs called for the key "
                                            "to at least set the initial value."));
        return QString();
    }
    return state().globals->value(key).toString();
}

void SetGlobalVariableString(const QString &key, const QString &value) { state().globals->setValue(key, value); }

// --- Paint surfaces ---------------------------------------------------------------------------

void SetGraphics(const QString &key, QPainter *painter) { state().graphics.insert(key.toLower(), painter); }

QPainter *GetGraphics(const QString &key)
{
    const auto it = state().graphics.constFind(key.toLower());
    if (it == state().graphics.constEnd()) {
        GlobalModule::xERROR(QStringLiteral("ScriptsModule.GetGraphics: Key Not Found Exception!"));
        return nullptr;
    }
    return it.value();
}

// The literal has to be lower case because SetGraphics folds its keys. A missing key gives null
// without the error that GetGraphics reports.
bool IsPainting() { return state().graphics.value(QStringLiteral("currentbuttonname")) != nullptr; }

// --- The run clock ------------------------------------------------------------------------------

void SetRunClock(std::function<double()> clock) { runClock() = std::move(clock); }
double RunClockNow() { return runClock() ? runClock()() : realClock(); }

RunClockPause::RunClockPause() : mStart(RunClockNow()) {}
// A prompt open from 12.0 to 15.5 adds 3.5 s to the excluded total.
RunClockPause::~RunClockPause() { state().excludedSeconds += RunClockNow() - mStart; }

// The total runs on from one run to the next and includes finished runs, so a run has to compare
// it with the value at its own start.
double PausedSeconds() { return state().excludedSeconds; }

bool LastRunTimedOut() { return state().lastRunTimedOut; }
void SetLastRunTimedOut(bool timedOut) { state().lastRunTimedOut = timedOut; }

} // namespace ScriptsModule
