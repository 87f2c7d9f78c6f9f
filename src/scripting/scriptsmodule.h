#pragma once
// The module every user script runs through. It picks the runner by the
// script's run context, keeps one stack entry per run in progress (context,
// parameters, the directives of dice-roll runs, return values), the
// program-wide globals through which the dice roller tells scripts which
// button and set they serve, and the graphics table of paint scripts. It
// finds scripts by name, supplies the master library and words the
// compiler's errors.
//
// Runs nest (a script rolls an expression that calls a script, or calls a
// script) at most kMaxRunDepth deep; every stack unwinds on every path.
#include "platform/dictionary.h"
#include "platform/variant.h"

#include <QString>
#include <functional>
#include <memory>

class QPainter;
class RollClass;
class ScriptDataClass;
class TableClass;
using RollPtr = std::shared_ptr<RollClass>;
using ScriptDataPtr = std::shared_ptr<ScriptDataClass>;
using TablePtr = std::shared_ptr<TableClass>;

namespace ScriptsModule {

// The no-number marker of a script's return value.
constexpr double kNoNumber = -999888776;
// How deeply runs may nest through CallScript, CallScript_DiceSet and Script(...).
constexpr int kMaxRunDepth = 64;
// Seconds of its own time after which a run is stopped.
constexpr double kRunTimeLimit = 10.0;

// --- Start-up and runs -----------------------------------------------------------
void Initialize();
// Runs the script in the runner its run context names; True when it compiled.
bool RunScript(const ScriptDataPtr &script, const DictionaryPtr &parameters);
// Runs a script called from a dice expression; the roll it gave, or nil.
RollPtr RunScript_ForRoll(const ScriptDataPtr &script, const QString &diceSet, const TablePtr &directives,
                          const DictionaryPtr &parameters);
// How many runs are in progress.
int RunDepth();

// --- Stacks and globals -------------------------------------------------------------
QString LastContext_Get();
void LastContext_Add(const QString &context);
void LastContext_Remove();
void PushDirectives(const TablePtr &directives);
void PopDirectives();
TablePtr GetCurrentDirectives();
TablePtr LastContext_GetDirectives();
QString GetDiceSetString();
void CurrentButton_Set_Index(int index);
void CurrentButton_Set_Name(const QString &name);
void CurrentButton_Set_IndexName(int index, const QString &name);
int CurrentButton_Get_Index();
// Whether the globals hold the key.
bool HasGlobal(const QString &key);
QString GetGlobalVariableString(const QString &key);
void SetGlobalVariableString(const QString &key, const QString &value);
DictionaryPtr GetScriptVariables();

// --- Return values of dice-roll runs --------------------------------------------------
void SetupNewReturnValueLayer();
void SetScriptReturnValue(const Variant &number, const Variant &text);
RollPtr GetReturnRollObj();
void TakeDownReturnValueLayer();
// A roll of the number (none for kNoNumber) carrying the text as its comment;
// the text is never read as roll text, so quotes and markers in it stay.
RollPtr TextRoll(double number, const QString &text);
void ClearReturnValueLayer();
// A number as a roll text reads it back: whole digits, never the exponent
// form, which a roll reads as a sum ("1e+20" gives 21); an infinity or
// not-a-number as the division that gives it.
QString RollTextOfNumber(double number);

// --- Paint surfaces ------------------------------------------------------------------------
void SetGraphics(const QString &key, QPainter *painter);
QPainter *GetGraphics(const QString &key);
// Whether a button is being painted: its surface is lent under the key.
bool IsPainting();

// --- Finding scripts ---------------------------------------------------------------------------
ScriptDataPtr GetScript_FromFile(const QString &name, bool library, const Variant &parent);
ScriptDataPtr GetScript_FromDiceSet(const QString &name, const QString &diceSet);
QString getMasterScriptLibrary();
// Tests replace the resource text; an empty text restores the resource.
void SetMasterScriptLibraryForTests(const QString &text);

// --- Error texts and line locations ------------------------------------------------------------
QString ScriptErrorString(int number);
DictionaryPtr GetLineLocation(const DictionaryPtr &libraryLocations, int line);

// --- The clock of the run-time limit ---------------------------------------------------------------
// Seconds from any fixed origin; tests install a fake. Null restores the real one.
void SetRunClock(std::function<double()> clock);
double RunClockNow();
// Modal host calls (prompts, questions) stop the clock of the runs in
// progress while one of these lives.
class RunClockPause
{
public:
    RunClockPause();
    ~RunClockPause();
    RunClockPause(const RunClockPause &) = delete;
    RunClockPause &operator=(const RunClockPause &) = delete;

private:
    double mStart;
};
// Seconds spent in pauses so far (read by the runs to leave them out).
double PausedSeconds();
// Whether the last run to end was stopped for its run time; a caller that
// asks clears it before its run.
bool LastRunTimedOut();
void SetLastRunTimedOut(bool timedOut);

} // namespace ScriptsModule
