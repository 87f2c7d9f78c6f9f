// Timings of the script editor pane on a private data folder holding the
// shipped syntax definition and word lists: opening a 5000-line and a
// 100,000-line script file to its first coloured frame, a Check that lists
// 100 faulty lines and one of 20,000 declarations, the pane's own work per
// keystroke (text copy, completion look-up, caret status) and a typed key in
// a 100,000-line script, a Replace All of 30,000 hits and its Undo and Redo,
// an Options choice with the preference file written, the preview
// picture of a 100,000-line script, and the longest waits of the event loop
// while megabytes are pasted into a short script and typed into, undone,
// redone, selected and copied.
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "dice/sets/dicesetsetup.h"
#include "editor/linehighlighter.h"
#include "editor/script/scripteditor_container.h"
#include "editor/script/scripteditorinstall.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/findwindow.h"
#include "platform/memory.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinginstall.h"
#include "scripting/scriptrunner.h"
#include "storage/datafolders.h"
#include "storage/storagehooks.h"
#include "tables/tablesclasses.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/vl_listbox.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/windowslayer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

namespace {

QString scriptLines(int count, bool faulty)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0)
            text += QStringLiteral("Sub Part%1()\r").arg(i);
        else if (i % 50 == 49)
            text += QStringLiteral("End Sub\r");
        else if (faulty && i % 50 == 1)
            text += QStringLiteral("  Dim s%1 As Integer = \"x\"\r").arg(i);
        else
            text += QStringLiteral("  Dim n%1 As Integer = %1 // note\r").arg(i);
    }
    text.chop(1);
    return text;
}

FolderItemPtr writeScript(const QString &name, const QString &text)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMScriptText(text);
    const FolderItemPtr file = FileNames_PathsModule::ScriptsFolder(QStringLiteral("User_Data"))->Child(name);
    script->WriteToFile(file);
    return file;
}

BaseDocumentWindow *open(const FolderItemPtr &file)
{
    auto *window = dynamic_cast<BaseDocumentWindow *>(ScriptEditorInstall::OpenDocument(nullptr, file));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

ScriptEditor_Container *paneOf(BaseDocumentWindow *window)
{
    return qobject_cast<ScriptEditor_Container *>(window->mContainer());
}

// One declaration a line, each line ending in a comment.
QString dimLines(int count)
{
    QString text;
    text.reserve(count * 36);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Dim n%1 As Integer = %1 // note\r").arg(i);
    text.chop(1);
    return text;
}

void openToFirstFrame(benchmark::State &state, const FolderItemPtr &file)
{
    for (auto _ : state) {
        BaseDocumentWindow *window = open(file);
        paneOf(window)->ScriptEF->grab();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

void BM_ScriptEditorOpen5000Lines(benchmark::State &state)
{
    openToFirstFrame(state, writeScript(QStringLiteral("Open5000.xml"), scriptLines(5000, false)));
}
BENCHMARK(BM_ScriptEditorOpen5000Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ScriptEditorOpen100000Lines(benchmark::State &state)
{
    openToFirstFrame(state, writeScript(QStringLiteral("Open100000.xml"), scriptLines(100000, false)));
}
BENCHMARK(BM_ScriptEditorOpen100000Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScriptEditorCheck100Errors(benchmark::State &state)
{
    BaseDocumentWindow *window = open(writeScript(QStringLiteral("Check100.xml"), scriptLines(5000, true)));
    ScriptEditor_Container *pane = paneOf(window);
    int rows = 0;
    for (auto _ : state) {
        pane->CheckForErrors();
        rows = pane->ErrorListLB->ListCount();
    }
    state.counters["rows"] = rows;
    delete window;
}
BENCHMARK(BM_ScriptEditorCheck100Errors)->Unit(benchmark::kMillisecond);

void BM_ScriptEditorKeystroke5000Lines(benchmark::State &state)
{
    BaseDocumentWindow *window = open(writeScript(QStringLiteral("Keys5000.xml"), scriptLines(5000, false)));
    ScriptEditor_Container *pane = paneOf(window);
    CodeEditField *field = pane->ScriptEF;
    field->setSelStart(field->CharPosAtLineNum(2500) + 6);
    for (auto _ : state) {
        // What the pane does for a typed key: the completion look-up, the
        // text copied into the script and marked, and the caret status.
        benchmark::DoNotOptimize(pane->ScriptEF_AutocompleteOptionsForPrefix(QStringLiteral("Di")));
        pane->ScriptEF_TextChanged();
        pane->ScriptEF_SelChanged(2501, 7, 0);
        benchmark::DoNotOptimize(pane->ScriptEF_ShouldTriggerAutocomplete(QStringLiteral("a"), true));
        // The turn of the event loop that follows the key, and a read of the
        // script (a Check or a Save) that takes the whole text.
        pane->ApplyEditorChanges();
    }
    delete window;
}
BENCHMARK(BM_ScriptEditorKeystroke5000Lines)->Unit(benchmark::kMicrosecond);

void BM_ScriptEditorKeystroke100000Lines(benchmark::State &state)
{
    BaseDocumentWindow *window = open(writeScript(QStringLiteral("Keys100000.xml"), scriptLines(100000, false)));
    ScriptEditor_Container *pane = paneOf(window);
    CodeEditField *field = pane->ScriptEF;
    field->setFocus();
    QApplication::processEvents();
    field->setSelStart(field->CharPosAtLineNum(50000) + 6);
    bool typed = false;
    for (auto _ : state) {
        // A typed key, then a backspace, each with the turn of the event
        // loop that follows it: the text keeps its size.
        field->HandleKeyDown(typed ? QString(QChar(8)) : QStringLiteral("a"));
        QApplication::processEvents();
        typed = !typed;
    }
    delete window;
}
BENCHMARK(BM_ScriptEditorKeystroke100000Lines)->Unit(benchmark::kMillisecond);

void BM_ScriptEditorReplaceAll30000Hits(benchmark::State &state)
{
    BaseDocumentWindow *window = open(writeScript(QStringLiteral("Replace30000.xml"), dimLines(30000)));
    ScriptEditor_Container *pane = paneOf(window);
    pane->ScriptEF->setFocus();
    QApplication::processEvents();
    FindWindow::resetShared();
    bool back = false;
    int replaced = 0;
    for (auto _ : state) {
        // Each round turns the words back, so every round has all its hits.
        FindWindow::shared().lastSearchTerm = back ? QStringLiteral("memo") : QStringLiteral("note");
        FindWindow::shared().lastReplaceTerm = back ? QStringLiteral("note") : QStringLiteral("memo");
        pane->ScriptEF->setSelStart(0);
        replaced = FindWindow::replaceAll();
        QApplication::processEvents();
        back = !back;
    }
    state.counters["hits"] = replaced;
    delete window;
}
BENCHMARK(BM_ScriptEditorReplaceAll30000Hits)->Unit(benchmark::kMillisecond)->Iterations(3);

// The wall time of one call with the turn of the event loop after it, in ms.
double timedWithEvents(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    QApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

[[gnu::noinline]] double measuredUndo(CodeEditField &field)
{
    return timedWithEvents([&] { field.Undo(); });
}

[[gnu::noinline]] double measuredRedo(CodeEditField &field)
{
    return timedWithEvents([&] { field.Redo(); });
}

// The Undo and the Redo of a Replace All of 30,000 hits, one a line, after
// a click in the text; each timed alone with the turn of the event loop that
// follows it. On the offscreen platform the clipboard costs nothing: run it
// with QT_QPA_PLATFORM=xcb on a display to count the X server in.
void BM_ScriptEditorUndoRedoReplaceAll30000Hits(benchmark::State &state)
{
    BaseDocumentWindow *window = open(writeScript(QStringLiteral("UndoReplace30000.xml"), dimLines(30000)));
    ScriptEditor_Container *pane = paneOf(window);
    CodeEditField &field = *pane->ScriptEF;
    const QString opened = field.Text();
    window->activateWindow();
    field.setFocus();
    QApplication::processEvents();
    FindWindow::resetShared();
    FindWindow::shared().lastSearchTerm = QStringLiteral("note");
    FindWindow::shared().lastReplaceTerm = QStringLiteral("memo");
    field.setSelStart(0);
    const int replaced = FindWindow::replaceAll();
    QApplication::processEvents();
    field.setSelStart(field.CharPosAtLineNum(5) + 3);
    double undoMs = 0;
    double redoMs = 0;
    bool restored = true;
    for (auto _ : state) {
        undoMs = std::max(undoMs, measuredUndo(field));
        restored = restored && field.Text() == opened;
        redoMs = std::max(redoMs, measuredRedo(field));
    }
    state.counters["hits"] = replaced;
    state.counters["undoMs"] = undoMs;
    state.counters["redoMs"] = redoMs;
    if (!restored)
        state.SkipWithError("the Undo did not give the text back");
    delete window;
}
BENCHMARK(BM_ScriptEditorUndoRedoReplaceAll30000Hits)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScriptCheck20000Dims(benchmark::State &state)
{
    BaseDocumentWindow *window = open(writeScript(QStringLiteral("Check20000.xml"), dimLines(20000)));
    ScriptEditor_Container *pane = paneOf(window);
    for (auto _ : state) {
        // A compiled script is kept by its text: each Check compiles anew.
        ScriptClass_Master::ClearCompiledPrograms();
        pane->CheckForErrors();
    }
    if (pane->MessageST->text() != QLatin1String("Check Passed: No Errors!"))
        state.SkipWithError("the declarations do not check");
    delete window;
}
BENCHMARK(BM_ScriptCheck20000Dims)->Unit(benchmark::kMillisecond);

void BM_ScriptPreview100000Lines(benchmark::State &state)
{
    const QString text = scriptLines(100000, false);
    QImage picture(200, 200, QImage::Format_ARGB32);
    for (auto _ : state) {
        QPainter painter(&picture);
        ScriptEditorInstall::DrawHighlightedText(painter, text, QRect(5, 5, 190, 190));
    }
}
BENCHMARK(BM_ScriptPreview100000Lines)->Unit(benchmark::kMillisecond);

void BM_ScriptEditorOptionChoice(benchmark::State &state)
{
    BaseDocumentWindow *window = open(writeScript(QStringLiteral("Options.xml"), scriptLines(200, false)));
    ScriptEditor_Container *pane = paneOf(window);
    bool on = false;
    ControlHooks::SetMenuPopup([&on](QMenu &menu, const QPoint &) -> QAction * {
        for (QAction *item : menu.actions())
            if (item->text() == QLatin1String("Show Invisible Characters"))
                return item;
        return nullptr;
    });
    const QString prefs = QDir(qEnvironmentVariable("VELLOMAR_PREFS_DIR")).filePath(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    for (auto _ : state) {
        pane->ToolBar1_Action(QStringLiteral("OptionsMenu"));
        on = !on;
    }
    state.counters["prefsBytes"] = double(QFileInfo(prefs).size());
    ControlHooks::SetMenuPopup({});
    delete window;
}
BENCHMARK(BM_ScriptEditorOptionChoice)->Unit(benchmark::kMillisecond);

// Words on one line, megabytes MB of them, with line ends of every kind,
// letters beyond ASCII (one outside the first plane) and markup at the
// start, the middle and the end.
QString pastedWords(int megabytes)
{
    const QString marks = QStringLiteral("\u00E9\U0001F600\r\nA\rB\t&amp;<]]>\u00FC");
    const QString words = QStringLiteral("a long line of words without an end ");
    const qsizetype half = (qsizetype(megabytes) << 20) / 2;
    QString text;
    text.reserve(2 * half + 3 * marks.size() + words.size() * 2);
    text += marks;
    while (text.size() < half)
        text += words;
    text += marks;
    while (text.size() < 2 * half)
        text += words;
    text += marks;
    return text;
}

// A step of a user's session in the window, and the name its longest wait
// is reported under.
struct SessionStep {
    const char *kind;
    std::function<void()> act;
};

// Runs each step in a turn of its own, a pause of pauseMs after each as a
// user leaves between keys, timed by a zero-interval timer: the longest
// wait of the event loop in each step and its pause, the most of each kind
// of step, in ms.
std::map<std::string, double> sessionGaps(const std::vector<SessionStep> &steps, int pauseMs)
{
    std::map<std::string, double> longest;
    QElapsedTimer clock;
    clock.start();
    const bool tell = qEnvironmentVariableIsSet("VL_BENCH_GAPS");
    size_t at = 0;
    qint64 last = clock.nsecsElapsed();
    qint64 stepBegun = -1;
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gap = (now - last) / 1e6;
        if (at > 0) {
            double &most = longest[steps[at - 1].kind];
            most = std::max(most, gap);
            if (tell && gap > 30) {
                // Ending at this time of the monotonic clock, for a profile's samples.
                timespec end{};
                clock_gettime(CLOCK_MONOTONIC, &end);
                fprintf(stderr, "step %zu (%s): %.1f ms, ending at %ld.%06ld\n", at - 1, steps[at - 1].kind, gap,
                        long(end.tv_sec), end.tv_nsec / 1000);
            }
        }
        last = now;
    });
    ticks.start();
    while (at < steps.size() || clock.nsecsElapsed() - stepBegun < qint64(pauseMs) * 1000000) {
        if (at < steps.size() && (stepBegun < 0 || clock.nsecsElapsed() - stepBegun >= qint64(pauseMs) * 1000000)) {
            stepBegun = clock.nsecsElapsed();
            steps[at++].act();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return longest;
}

// A short new script (File > New General Script) in front, megabytes MB of
// words pasted into its middle (range 0: 10 or 50), keys typed there,
// Ctrl+Z, Ctrl+Shift+Z, Ctrl+A and Ctrl+C, each key followed by a pause
// of half a second: the longest wait of the event loop in each kind of step
// (gap_<kind>_ms; at most 250 for the paste, 100 for the others) and over
// all (max_gap_ms).
void BM_ScriptEditorLongPaste(benchmark::State &state)
{
    const int megabytes = int(state.range(0));
    const QString pasted = pastedWords(megabytes);
    const QString script = QStringLiteral("Dim n As Integer = 1\rPrint(Str(n))");
    std::map<std::string, double> gaps;
    bool whole = true;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(pasted);
        const ScriptDataPtr data = ScriptDataClass::New(ScriptDataClass::kContextMenu);
        data->setMScriptText(script);
        auto *window = dynamic_cast<BaseDocumentWindow *>(ScriptEditorInstall::OpenDocument(data, nullptr));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->activateWindow();
        CodeEditField *field = paneOf(window)->ScriptEF;
        field->setFocus();
        QApplication::processEvents();
        field->setSelStart(10);
        state.ResumeTiming();
        const auto key = [field](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            return [field, k, modifiers] { QTest::keyClick(field, k, modifiers); };
        };
        std::vector<SessionStep> steps{{"paste", key(Qt::Key_V, Qt::ControlModifier)}};
        for (const Qt::Key k : {Qt::Key_K, Qt::Key_E, Qt::Key_Y, Qt::Key_S})
            steps.push_back({"key", key(k)});
        steps.push_back({"undo", key(Qt::Key_Z, Qt::ControlModifier)});
        steps.push_back({"redo", key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)});
        steps.push_back({"select_all", key(Qt::Key_A, Qt::ControlModifier)});
        steps.push_back({"copy", key(Qt::Key_C, Qt::ControlModifier)});
        for (const auto &[kind, gap] : sessionGaps(steps, 500))
            gaps[kind] = std::max(gaps[kind], gap);
        state.PauseTiming();
        const QString expected = script.left(10) + pasted + QStringLiteral("keys") + script.mid(10);
        // Another program reading the copy gets line feeds.
        const QString copied = QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        // Typing has rested since the redo: the script holds the text too.
        whole = whole && field->Text() == expected && QGuiApplication::clipboard()->text() == copied
                && paneOf(window)->mScriptData->mScriptText() == expected;
        paneOf(window)->setModified(false);
        delete window;
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
    double most = 0;
    for (const auto &[kind, gap] : gaps) {
        state.counters["gap_" + kind + "_ms"] = gap;
        most = std::max(most, gap);
    }
    state.counters["max_gap_ms"] = most;
    if (!whole)
        state.SkipWithError("the paste, keys, undo, redo and copy did not give the text expected in the field, "
                            "the clipboard and the script");
}
BENCHMARK(BM_ScriptEditorLongPaste)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

void copyShipped(const QString &relative)
{
    const QString target = FileNames_PathsModule::VellomarDataFolder()->AbsolutePath() + u'/' + relative;
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(QStringLiteral(VL_SHIPPED_DATA_DIR "/") + relative, target);
}

} // namespace

int main(int argc, char **argv)
{
    Memory::SetUpAllocator(); // as the application does
    // Offscreen unless a platform is asked for: the X clipboard's costs
    // show only on a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    QApplication app(argc, argv);
    QDir(appDir.path()).mkpath(QStringLiteral("VellomarData/Main_Data"));
    QDir(appDir.path()).mkpath(QStringLiteral("VellomarData/User_Data"));
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    copyShipped(QStringLiteral("Main_Data/MiscellaneousData/ScriptSyntax.xml"));
    copyShipped(QStringLiteral("Main_Data/TableData/ScriptsAutoCompleteList.xml"));
    Prompts::setBeepHook([] {});
    Tables::RegisterClasses();
    Storage::installHooks();
    DiceSetSetup::Install();
    DICE::Init_Dice();
    Scripting::installHooks();
    WindowsLayer::Install();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
