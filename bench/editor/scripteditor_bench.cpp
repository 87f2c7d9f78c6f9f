// Timings of the script editor pane on a private data folder holding the
// shipped syntax definition and word lists: opening a 5000-line and a
// 100,000-line script file to its first coloured frame, a Check that lists
// 100 faulty lines and one of 20,000 declarations, the pane's own work per
// keystroke (text copy, completion look-up, caret status) and a typed key in
// a 100,000-line script, a Replace All of 30,000 hits and its Undo and Redo,
// an Options choice with the preference file written, and the preview
// picture of a 100,000-line script.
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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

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
