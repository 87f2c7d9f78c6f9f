#pragma once
// A runner compiles and runs one script document in the engine: it joins the
// script with its libraries, collects the compile errors per line, shows the
// first of them (mapped back to its library and line) and opens the script
// for editing, retries a failing script once with the master library, shows
// run-time errors and printed text, and stops a run after 10 s of its own
// time. Runners are made for one run; the two kinds differ in their context
// and, for dice-roll runs, in the return value turned into a roll.
#include "scripting/engine/rbscript.h"

#include "platform/dictionary.h"
#include "scripting/scriptcontext.h"

#include <QMap>
#include <QString>
#include <memory>

class EditingWindow;
class RollClass;
class ScriptDataClass;
class TableClass;
using RollPtr = std::shared_ptr<RollClass>;
using ScriptDataPtr = std::shared_ptr<ScriptDataClass>;
using TablePtr = std::shared_ptr<TableClass>;

class ScriptClass_Master : public rbs::RBScript
{
public:
    ~ScriptClass_Master() override;

    // "Run" compiles and runs; any other mode only compiles. True when no
    // compile error was collected; a run-time error does not count.
    bool RunScript(const QString &mode, const ScriptDataPtr &script);

    // Engine line -> "- " + error text per error, one line each.
    QMap<int, QString> mErrors;
    // The part start lines of the compilation that produced mErrors: a run
    // retried with the master library rebuilds the script's own table
    // without it afterwards, while its errors count lines of the retry.
    DictionaryPtr mErrorLocations;
    // The editor attached to this runner (the script editor's own runner has
    // one from the start); while set, compile errors are only collected.
    EditingWindow *mEditor = nullptr;
    bool mEditorAttached = false;
    ScriptDataPtr mScript;

    // Drops every shared compiled program (tests, and after the master library changed).
    static void ClearCompiledPrograms();

protected:
    explicit ScriptClass_Master(ScriptContext_Master::Kind kind);

    void CompilerError(int line, int errorNumber, const QString &message) override;
    void RuntimeError(int line, const QString &message) override;
    void Print(const QString &text) override;

    virtual void RunScript_PRE() {}
    virtual void RunScript_POST() {}

private:
    void setJoinedSource();
    bool compile();
    void runTimed();
    void openEditor();

    ScriptContext_Master::Kind mKind;
    bool pLibraryTest = false;
    bool mTimedOut = false;
};

class ScriptClass_Menu : public ScriptClass_Master
{
public:
    ScriptClass_Menu() : ScriptClass_Master(ScriptContext_Master::Kind::Menu) {}
};

class ScriptClass_DiceRoll : public ScriptClass_Master
{
public:
    ScriptClass_DiceRoll() : ScriptClass_Master(ScriptContext_Master::Kind::DiceRoll) {}
    ~ScriptClass_DiceRoll() override;

    // Runs the script for a dice expression: the roll its return value
    // makes, or nil when it did not compile.
    RollPtr RunScript_ForRoll(const ScriptDataPtr &script, const QString &diceSetName, const TablePtr &directives);

protected:
    void RunScript_PRE() override;
    void RunScript_POST() override;

    QString myDiceSetStr;
    TablePtr myDefaultDirectives;
    RollPtr myReturnValue;

private:
    bool mLayerPushed = false;
};
