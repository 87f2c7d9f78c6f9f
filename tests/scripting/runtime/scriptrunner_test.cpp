// Runners and runs: compile errors and where they are shown, the master
// library retry, printed text and run-time errors, the run contexts, the
// depth limit and the run-time limit.
#include "scriptingfixture.h"

#include "core/xmlpreferences.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptrunner.h"
#include "scripting/scriptsmodule.h"

#include <QFile>

namespace {

// The script is not stored in a file or a dice set, so a test can set its libraries and inspect
// its state before and after the run.
ScriptDataPtr document(const QString &text, const QString &context = ScriptDataClass::kContextMenu)
{
    const ScriptDataPtr script = ScriptDataClass::New(context);
    script->setMScriptText(text);
    return script;
}

} // namespace

TEST_F(ScriptingTest, ErrorTextsComeFromTheTableAndUnknownNumbersAreReported)
{
    struct Case {
        int number;
        QString text;
        QString report;
    };
    // Each case has either a text or a report. A known number returns its text and queues no
    // error; a number without an entry, such as 4 or 87, returns an empty text and queues one
    // error that names the number.
    const QList<Case> cases = {
        {1, QStringLiteral("Syntax Error: Syntax does not make sense."), QString()},
        {46, QStringLiteral("Only Boolean constants can be used with #if."), QString()},
        {44, QStringLiteral("his #endif does not have a matching #if preceding it."), QString()},
        {15, QString::fromUtf8("Can’t call a non-function."), QString()},
        {4, QString(), QStringLiteral("ScriptsModule.ScriptErrorString: Unknown RBScript error number (4)")},
        {87, QString(), QStringLiteral("ScriptsModule.ScriptErrorString: Unknown RBScript error number (87)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        clearConsole();
        EXPECT_EQ(ScriptsModule::ScriptErrorString(c.number), c.text);
        EXPECT_EQ(errors(), c.report.isEmpty() ? QStringList() : QStringList{c.report});
    }
}

TEST_F(ScriptingTest, LineLocationFindsTheBlockOfAnEngineLine)
{
    auto map = std::make_shared<Dictionary>();
    map->setValue(QStringLiteral("A"), Variant(qint32(1)));
    // A part with a start of -1 must not be chosen for any of the lines below.
    map->setValue(QStringLiteral("Gone"), Variant(qint32(-1)));
    map->setValue(QStringLiteral("ThisScript"), Variant(qint32(11)));
    struct Case {
        int line;
        QString name;
        int number, output;
    };
    const QList<Case> cases = {{14, QStringLiteral("ThisScript"), 4, 5},
                               {10, QStringLiteral("ThisScript"), 0, 1},
                               {9, QStringLiteral("A"), 9, 10},
                               {0, QStringLiteral("A"), 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const DictionaryPtr location = ScriptsModule::GetLineLocation(map, c.line);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->value(QStringLiteral("Name")).toString(), c.name);
        EXPECT_EQ(location->value(QStringLiteral("LineNumber")).toInteger(), c.number);
        EXPECT_EQ(location->value(QStringLiteral("LineNumber_Output")).toInteger(), c.output);
        EXPECT_EQ(location->value(QStringLiteral("LineNumber_Actual")).toInteger(), c.line);
    }
    auto late = std::make_shared<Dictionary>();
    late->setValue(QStringLiteral("ThisScript"), Variant(qint32(5)));
    EXPECT_EQ(ScriptsModule::GetLineLocation(late, 2), nullptr);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("ScriptsModule.GetLineLocation : Library not found for line number 2")});
}

TEST_F(ScriptingTest, CompileErrorInALibraryNamesTheLibraryAndItsLine)
{
    // The bad assignment is on the library's third line, after two comment lines, and the message
    // must say 3, counted from 1 within the library and not within the joined text.
    writeScriptFile(QStringLiteral("Helpers"), QStringLiteral("' one\n' two\nDim x As Integer = \"text\""), {}, true);
    const ScriptDataPtr script = document(QStringLiteral("Print \"hi\""));
    script->setMLibraries({QStringLiteral("Helpers")});
    // With the master library switched off, the failure is reported from the first compile,
    // without a second try.
    XMLPreferences::SetPrefBoolean(QStringLiteral("AutoUseMasterScriptLibrary"), false, false);
    EXPECT_FALSE(ScriptsModule::RunScript(script, nullptr));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Compiler Error!\n\nIn the Helpers library\nOn Line: 3\n")
                                      + ScriptsModule::ScriptErrorString(10)});
}

TEST_F(ScriptingTest, RunnerShowsOneCompileErrorAndListsEachErrorOnce)
{
    XMLPreferences::SetPrefBoolean(QStringLiteral("AutoUseMasterScriptLibrary"), false, false);
    // Three separate faults, one on each line, so that the single message shown can be told apart
    // from the full list the runner keeps.
    const ScriptDataPtr script = document(QStringLiteral("Dim a As Integer = \"x\"\nNoSuchRoutine 3\nDim b As Integer = \"y\""));
    ScriptClass_Menu runner;
    EXPECT_FALSE(runner.RunScript(QStringLiteral("Run"), script));
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().value(0).startsWith(QStringLiteral("Compiler Error!\n\nOn Line: 1\n")));
    // mErrors is keyed by engine line, counted from 0. With no library in front, the script's
    // first line has the key 0, while the message for the same error says "On Line: 1".
    EXPECT_EQ(runner.mErrors.size(), 3);
    EXPECT_EQ(runner.mErrors.value(0), QStringLiteral("- ") + ScriptsModule::ScriptErrorString(10));
}

TEST_F(ScriptingTest, MasterLibraryIsTriedSilentlyAndTakenOutAgain)
{
    // Twice exists only in this master text, so the script below compiles only if the master
    // library was added: Twice(21) returns 2 * 21 and prints 42.
    ScriptsModule::SetMasterScriptLibraryForTests(QStringLiteral("Function Twice(n As Integer) As Integer\n  Return 2 * n\nEnd Function"));
    const ScriptDataPtr script = document(QStringLiteral("Print Str(Twice(21))"));
    script->setMLibraries({QStringLiteral("Other")});
    EXPECT_TRUE(ScriptsModule::RunScript(script, nullptr));
    // One message in all: the compile that failed before the retry must not leave a text of its
    // own.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n42")});
    // The retry must leave the script's own library list as it was, or the master library would
    // become a lasting part of the script.
    EXPECT_EQ(script->mLibraries(), QStringList{QStringLiteral("Other")});

    clearConsole();
    // The same script that just ran still fails under "Precompile", and the runner keeps the
    // errors. A check therefore tells its caller that the script does not stand on its own.
    ScriptClass_Menu checker;
    EXPECT_FALSE(checker.RunScript(QStringLiteral("Precompile"), script));
    EXPECT_FALSE(checker.mErrors.isEmpty());

    // With the preference off, an ordinary run of the same text fails as well, and this time the
    // compile error is shown.
    XMLPreferences::SetPrefBoolean(QStringLiteral("AutoUseMasterScriptLibrary"), false, false);
    clearConsole();
    EXPECT_FALSE(ScriptsModule::RunScript(document(QStringLiteral("Print Str(Twice(21))")), nullptr));
    EXPECT_TRUE(messages().value(0).startsWith(QStringLiteral("Compiler Error!")));
}

TEST_F(ScriptingTest, ErrorsOfARunRetriedWithTheMasterLibraryKeepTheirOwnPartTable)
{
    ScriptsModule::SetMasterScriptLibraryForTests(QStringLiteral("Function Twice(n As Integer) As Integer\n  Return 2 * n\nEnd Function"));
    // The first line needs the master library and the second is wrong with or without it. The
    // retry thus cures one error and leaves exactly one.
    const ScriptDataPtr script = document(QStringLiteral("Print Str(Twice(21))\nDim b As Integer = \"y\""));
    ScriptClass_Menu runner;
    runner.mEditorAttached = true;
    EXPECT_FALSE(runner.RunScript(QStringLiteral("Run"), script));
    // The errors count lines of the retry, which had the master library in front.
    ASSERT_EQ(runner.mErrors.size(), 1);
    ASSERT_TRUE(runner.mErrorLocations);
    // The error's key is an engine line of the text that had the master library's three lines in
    // front. Only the runner's own table, kept from that compile, maps it back correctly; the
    // script's rebuilt table would place it elsewhere.
    const DictionaryPtr location = ScriptsModule::GetLineLocation(runner.mErrorLocations, runner.mErrors.firstKey());
    ASSERT_TRUE(location);
    EXPECT_EQ(location->value(QStringLiteral("Name")).toString(), ScriptDataClass::kThisScript);
    // Counted from 0, so 1 is the script's second line, the one with the bad assignment.
    EXPECT_EQ(location->value(QStringLiteral("LineNumber")).toInteger(), 1);
    // The script's own table was rebuilt without the master library.
    EXPECT_NE(script->mLibraryLocations, runner.mErrorLocations);
    EXPECT_EQ(script->mLibraries(), QStringList());
}

TEST_F(ScriptingTest, RuntimeErrorsAndPrintsAreShownAndTheRunStillCounts)
{
    // The array has no element 3, so the last line fails at run time. The result is still true,
    // since it tells whether the script compiled and not whether it ran to its end. The prints
    // made before the error are shown ahead of it.
    EXPECT_TRUE(runMenu(QStringLiteral("Print \"one\"\nPrint \"two\"\nDim a() As Integer\na(3) = 1")));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0), QStringLiteral("Script Message:\n\none"));
    EXPECT_EQ(shown.at(1), QStringLiteral("Script Message:\n\ntwo"));
    EXPECT_TRUE(shown.at(2).startsWith(QStringLiteral("Runtime Error!!\n\n")));
}

TEST_F(ScriptingTest, ScriptWithoutRunContextRunsInTheContextOfTheRunAroundIt)
{
    const ScriptDataPtr loose = document(QStringLiteral("Print \"x\""));
    EXPECT_TRUE(ScriptsModule::RunScript(loose, nullptr));
    EXPECT_EQ(loose->mContextRun(), QStringLiteral("Menu"));

    const ScriptDataPtr inner = document(QStringLiteral("Print \"in\""));
    // Stands in for a dice roll in progress. The inner script is built just like the loose one,
    // yet it takes "DiceRoll" from the run around it, where the loose one, with nothing around it,
    // got "Menu". Each LastContext_Add needs its LastContext_Remove, or later runs would take the
    // wrong context.
    ScriptsModule::LastContext_Add(QStringLiteral("DiceRoll"));
    EXPECT_TRUE(ScriptsModule::RunScript(inner, nullptr));
    ScriptsModule::LastContext_Remove();
    EXPECT_EQ(inner->mContextRun(), QStringLiteral("DiceRoll"));
    EXPECT_EQ(ScriptsModule::RunDepth(), 0);
}

TEST_F(ScriptingTest, ScriptCallingItselfStopsAtTheDepthLimit)
{
    // Each run adds 1 to the global n before it calls itself, so n ends as the number of runs that
    // were let in.
    writeScriptFile(QStringLiteral("Again"),
                    QStringLiteral("SetGlobalVariableString \"n\", Str(Val(GetGlobalVariableString(\"n\")) + 1)\n"
                                   "CallScript \"Again\""));
    ScriptsModule::SetGlobalVariableString(QStringLiteral("n"), QStringLiteral("0"));
    EXPECT_TRUE(runMenu(QStringLiteral("CallScript \"Again\"")));
    // The menu script takes the first level itself, which leaves one less than the limit for
    // Again: with a limit of 64, n stops at 63.
    EXPECT_EQ(ScriptsModule::GetGlobalVariableString(QStringLiteral("n")), QString::number(ScriptsModule::kMaxRunDepth - 1));
    // Only the refused call reports. The levels above it return without errors of their own, and
    // the depth is back at 0 for the next run.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().at(0).contains(QStringLiteral("64")));
    EXPECT_EQ(ScriptsModule::RunDepth(), 0);
}

TEST_F(ScriptingTest, EndlessLoopIsStoppedAfterTenSecondsOfItsOwnTime)
{
    double now = 0;
    // Each reading moves the clock on by half a second, so the 10 seconds are used up after about
    // twenty readings and the test does not really wait.
    ScriptsModule::SetRunClock([&now] { return now += 0.5; });
    EXPECT_TRUE(runMenu(QStringLiteral("While True\nWend")));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().at(0), QStringLiteral("Runtime Error!!\n\nThe script ran for more than 10 seconds and was stopped."));
}

// The README's list of a script's limits quotes the message that stops a
// script that runs too long, word for word.
TEST_F(ScriptingTest, TheReadmeNamesTheRunTimeLimitInItsOwnWords)
{
    double now = 0;
    ScriptsModule::SetRunClock([&now] { return now += 0.5; });
    EXPECT_TRUE(runMenu(QStringLiteral("While True\nWend")));
    ASSERT_EQ(messages().size(), 1);
    // Cuts off the "Runtime Error!!" heading, which ends at the first blank line, and keeps the
    // sentence that the README has to quote.
    const QString stopped = messages().at(0).section(QStringLiteral("\n\n"), 1);
    ASSERT_FALSE(stopped.isEmpty());
    QFile readme(QStringLiteral(VL_README_PATH));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // simplified turns line breaks and runs of spaces into single spaces, so the quote is found
    // even where the README wraps it.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const qsizetype limits = text.indexOf(QStringLiteral("Rolls and scripts have budgets."));
    ASSERT_GE(limits, 0);
    // The search ends at the next bold list entry, so a quote elsewhere in the README does not
    // count.
    const qsizetype end = text.indexOf(QStringLiteral("- **"), limits);
    EXPECT_TRUE(text.mid(limits, end - limits).contains(QLatin1Char('"') + stopped + QLatin1Char('"')))
        << stopped.toStdString();
}

TEST_F(ScriptingTest, TimeSpentInAPromptDoesNotCountAgainstTheScript)
{
    double now = 0;
    // The clock stands still except while a prompt is shown, when the hook moves it on by 60
    // seconds. That is six times the limit, so the script would be stopped if the time in the
    // prompt were counted.
    ScriptsModule::SetRunClock([&now] { return now; });
    installPromptHooks([&now] { now += 60; });
    EXPECT_TRUE(runMenu(QStringLiteral("Dim s As String = ShowPrompt(\"<PrompterClass><message><String>m</String></message></PrompterClass>\")\n"
                                       "Print s")));
    ASSERT_EQ(messages().size(), 1);
    // The hook changes nothing in the prompt object, so the script gets back the same text it
    // passed in. The print after the prompt also proves that the run went on.
    EXPECT_EQ(messages().at(0), QStringLiteral("Script Message:\n\n<PrompterClass><message><String>m</String></message></PrompterClass>"));
}
