/*
 * Runs a script document: joins its text with its libraries, compiles it or takes a cached
 * program, executes it under a time limit and shows errors in message boxes. RunScript drives the
 * sequence: a silent first compile decides whether the master library is lent to the script, a
 * second one reports what still fails, and RunScript_PRE and RunScript_POST bracket the execution.
 * The dice-roll runner uses that pair to push a return-value layer and turn it into a roll.
 * mErrors, keyed by line of the joined source, decides success.
 */
#include "scripting/scriptrunner.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "model/editinghooks.h"
#include "model/vl_datanotifier.h"
#include "platform/text.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptsmodule.h"

#include <QHash>

namespace {

// Compiled programs shared by joined text and context kind: the method
// tables are shared per kind, so a program compiled for one run serves the
// next run of the same text. Bounded; cleared whole when full.
struct ProgramCache {
    static constexpr int kMaxEntries = 64;
    QHash<QString, std::shared_ptr<const rbs::Program>> programs[2];

    std::shared_ptr<const rbs::Program> find(ScriptContext_Master::Kind kind, const QString &text) const
    {
        // A text not stored yields a null pointer, which compile() takes as a miss.
        return programs[int(kind)].value(text);
    }
    void store(ScriptContext_Master::Kind kind, const QString &text, std::shared_ptr<const rbs::Program> program)
    {
        auto &table = programs[int(kind)];
        // Checked before the insert, so a table never exceeds 64 programs: storing a 65th text
        // empties this kind's table first and leaves the other kind's alone.
        if (table.size() >= kMaxEntries)
            table.clear();
        table.insert(text, std::move(program));
    }
};

ProgramCache &programCache()
{
    static ProgramCache cache;
    return cache;
}

bool isRunMode(const QString &mode) { return Text::Equals(mode, QStringLiteral("Run")); }

} // namespace

ScriptClass_Master::ScriptClass_Master(ScriptContext_Master::Kind kind) : mKind(kind)
{
    setContext(ScriptContext_Master::Shared(kind));
    // Rnd and Shuffle draw from the dice's random source, which tests seed.
    setRandomSource([] { return DICE::GetRandomizer().Number(); });
}

ScriptClass_Master::~ScriptClass_Master() = default;

void ScriptClass_Master::ClearCompiledPrograms()
{
    for (auto &table : programCache().programs)
        table.clear();
}

void ScriptClass_Master::setJoinedSource() { setSource(mScript->GetScriptWithLibraries()); }

bool ScriptClass_Master::compile()
{
    mErrorLocations = mScript->mLibraryLocations;
    // The key is the joined text, so a changed library misses the cache too. Failed compilations
    // are not stored; their errors are therefore raised again on the next attempt.
    if (const auto program = programCache().find(mKind, Source())) {
        setCompiledProgram(program);
        return true;
    }
    if (!Precompile())
        return false;
    programCache().store(mKind, Source(), compiledProgram());
    return true;
}

bool ScriptClass_Master::RunScript(const QString &mode, const ScriptDataPtr &script)
{
    mErrors.clear();
    mScript = script;
    if (!script) {
        GlobalModule::xERROR(QStringLiteral("ScriptClass_Master.RunScript: scriptData = Nil"));
        return false;
    }
    const bool run = isRunMode(mode);
    setJoinedSource();
    // In Run mode this flag makes CompilerError record without showing anything, so the master
    // library can be tried before the user sees a message. In any other mode this is the only
    // compile, and it reports directly.
    pLibraryTest = run;
    compile();
    pLibraryTest = false;

    bool addedMaster = false;
    if (run) {
        const QStringList libraries = script->mLibraries();
        if (XMLPreferences::GetPrefBoolean(QStringLiteral("AutoUseMasterScriptLibrary"), true) && !mErrors.isEmpty()
            && !Text::ListContains(libraries, ScriptDataClass::kMasterLibraryName)) {
            script->setMLibraries(libraries + QStringList{ScriptDataClass::kMasterLibraryName});
            setJoinedSource();
            Reset();
            addedMaster = true;
        }
        // Each error is listed once: the silent compilation's are dropped.
        mErrors.clear();
        // Skipped when the silent compile succeeded. Otherwise this pass, with or without the
        // master library, is the one that shows messages and opens the editor.
        if (!isCompiled())
            compile();
        // Called even when nothing compiled, because RunScript_POST needs the layer to put its
        // error text in.
        RunScript_PRE();
        if (isCompiled())
            runTimed();
    }
    // Counts lines with compile errors; RuntimeError adds nothing to mErrors, so a script stopped
    // while running still returns true.
    const int errorCount = int(mErrors.size());
    // The library was lent for this run only. It was added only when the list lacked it, so
    // removing it here restores the document's own list.
    if (addedMaster) {
        QStringList libraries = script->mLibraries();
        libraries.removeIf([](const QString &name) { return Text::Equals(name, ScriptDataClass::kMasterLibraryName); });
        script->setMLibraries(libraries);
        setJoinedSource();
    }
    if (run)
        RunScript_POST();
    return errorCount == 0;
}

void ScriptClass_Master::runTimed()
{
    const double start = ScriptsModule::RunClockNow();
    const double excludedAtStart = ScriptsModule::PausedSeconds();
    mTimedOut = false;
    setStopCheck([this, start, excludedAtStart] {
        // Time paused during this run does not count: started at 100, now 112, with 5 more paused
        // seconds, gives 7 seconds of its own.
        const double own = ScriptsModule::RunClockNow() - start - (ScriptsModule::PausedSeconds() - excludedAtStart);
        if (own > ScriptsModule::kRunTimeLimit)
            mTimedOut = true;
        return mTimedOut;
    });
    Run();
    // The check holds this run's start time; left installed, it would measure a later run from the
    // old start.
    setStopCheck({});
    ScriptsModule::SetLastRunTimedOut(mTimedOut);
}

void ScriptClass_Master::CompilerError(int line, int errorNumber, const QString &message)
{
    Q_UNUSED(message);
    const QString text = ScriptsModule::ScriptErrorString(errorNumber);
    // A second error on the same line is appended to the first, so mErrors holds one entry per
    // line, not per error.
    QString entry = mErrors.value(line);
    if (!entry.isEmpty())
        entry += Text::EndOfLine();
    mErrors.insert(line, entry + QStringLiteral("- ") + text);
    // Errors after the first shown one are still recorded above, but openEditor has set
    // mEditorAttached by then, so they bring up no further box.
    if (pLibraryTest || mEditor || mEditorAttached)
        return;

    const QString eol = Text::EndOfLine();
    QString shown = QStringLiteral("Compiler Error!") + eol + eol;
    const DictionaryPtr location = ScriptsModule::GetLineLocation(mScript->mLibraryLocations, line);
    if (location) {
        const QString block = location->value(QStringLiteral("Name")).toString();
        if (!Text::Equals(block, ScriptDataClass::kThisScript))
            shown += QStringLiteral("In the ") + block + QStringLiteral(" library") + eol;
        shown += QStringLiteral("On Line: ") + location->value(QStringLiteral("LineNumber_Output")).toString() + eol;
    } else {
        shown += QStringLiteral("On Line: ") + QString::number(line + 1) + eol;
    }
    Prompts::MsgBox_vl(shown + text);
    openEditor();
}

void ScriptClass_Master::openEditor()
{
    // One message and at most one editor per runner, whether or not an
    // editor could be opened.
    mEditorAttached = true;
    if (const FolderItemPtr file = mScript->mFile()) {
        mEditor = mScript->Call_EditInDocumentWindow(file);
        return;
    }
    // A script without a file is edited as a duplicate, leaving the original untouched; the token
    // carries both and names the original as its origin.
    const auto copy = std::dynamic_pointer_cast<ScriptDataClass>(mScript->Duplicate());
    if (!copy)
        return;
    auto token = std::make_shared<vl_DataNotifier>(Variant(mScript), Variant(copy), QString(), 0, 0);
    token->mOriginObjectRef = Variant(mScript);
    mEditor = copy->Call_EditInDialogWindow(token);
}

void ScriptClass_Master::RuntimeError(int line, const QString &message)
{
    Q_UNUSED(line);
    const QString eol = Text::EndOfLine();
    const QString text = mTimedOut ? QStringLiteral("The script ran for more than %1 seconds and was stopped.")
                                         .arg(ScriptsModule::kRunTimeLimit)
                                   : message;
    Prompts::MsgBox_vl(QStringLiteral("Runtime Error!!") + eol + eol + text);
}

void ScriptClass_Master::Print(const QString &text)
{
    const QString eol = Text::EndOfLine();
    Prompts::MsgBox_vl(QStringLiteral("Script Message:") + eol + eol + text);
}

// --- Dice-roll runs ------------------------------------------------------------------------

ScriptClass_DiceRoll::~ScriptClass_DiceRoll()
{
    // Covers a run abandoned between RunScript_PRE and RunScript_POST, as by an exception; after a
    // normal end the flag is already false.
    if (mLayerPushed)
        ScriptsModule::TakeDownReturnValueLayer();
}

RollPtr ScriptClass_DiceRoll::RunScript_ForRoll(const ScriptDataPtr &script, const QString &diceSetName,
                                                const TablePtr &directives)
{
    if (!script) {
        GlobalModule::xERROR(QStringLiteral("ScriptClass_DiceRoll.RunScript_ForRoll : rollScript = Nil"));
        return nullptr;
    }
    script->setMContextRun(ScriptDataClass::kContextDiceRoll);
    myReturnValue.reset();
    myDiceSetStr = diceSetName;
    myDefaultDirectives = directives;
    // Pops the directives however the run ends. They must stay pushed through RunScript_POST,
    // since building the roll there reads LastContext_GetDirectives.
    struct DirectivesEntry {
        explicit DirectivesEntry(const TablePtr &table) { ScriptsModule::PushDirectives(table); }
        ~DirectivesEntry() { ScriptsModule::PopDirectives(); }
    } entry(directives);
    // With compile errors the caller gets null, even though RunScript_POST has built an error roll
    // in myReturnValue.
    return RunScript(QStringLiteral("Run"), script) ? myReturnValue : nullptr;
}

void ScriptClass_DiceRoll::RunScript_PRE()
{
    ScriptsModule::SetupNewReturnValueLayer();
    mLayerPushed = true;
}

void ScriptClass_DiceRoll::RunScript_POST()
{
    // Replaces whatever the layer held; kNoNumber makes TextRoll leave out the number, so the roll
    // carries just the error text.
    if (!mErrors.isEmpty())
        ScriptsModule::SetScriptReturnValue(Variant(ScriptsModule::kNoNumber), QStringLiteral("[Script Error] "));
    // Has to come before the layer is taken down, because the roll is built from the top layer.
    myReturnValue = ScriptsModule::GetReturnRollObj();
    if (mLayerPushed) {
        ScriptsModule::TakeDownReturnValueLayer();
        mLayerPushed = false;
    }
}
