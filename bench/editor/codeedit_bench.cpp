// Timings of the code editor control on a 1000 x 700 field coloured by the
// shipped definition: typing with its coloured row shown, a closing bracket
// far from its partner, paging, opening a large text, find, Replace All, a
// click on a long word and folding. The widgets need a QApplication, so the
// program has its own entry point on the offscreen platform.
//
// The timed work of each benchmark is one function named measured…, so that
// callgrind counts its instructions alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measured*' \
//       bench_codeedit --benchmark_filter=BM_CodeEditOpen5MB
// gives the instructions of all timed iterations; callgrind_annotate shows the
// number of calls.
#include "editor/gapbuffer.h"
#include "editor/highlightdefinition.h"
#include "editor/linehighlighter.h"
#include "editor/linemanager.h"
#include "editor/messagecenter.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/findwindow.h"
#include "platform/clock.h"
#include "platform/memory.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>
#include <ctime>

namespace {

HighlightDefinitionPtr shippedDefinition()
{
    static HighlightDefinitionPtr def = [] {
        auto d = std::make_shared<HighlightDefinition>();
        d->loadFromFile(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/MiscellaneousData/ScriptSyntax.xml"));
        return d;
    }();
    return def;
}

// The time this thread has run, in ms: on a shared machine the wall time of
// a short slice also holds the time other programs had the core.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

QString scriptLines(int count)
{
    QString text;
    text.reserve(count * 28);
    for (int i = 0; i < count; ++i) {
        if (i % 5 == 0)
            text += QStringLiteral("Sub Step%1()\r").arg(i);
        else if (i % 5 == 4)
            text += QStringLiteral("End Sub\r");
        else
            text += QStringLiteral("\tDim n As Integer = %1 // note\r").arg(i);
    }
    text.chop(1);
    return text;
}

#define MEASURED [[gnu::noinline]]

// A shown field with the definition, its text coloured.
struct Editor {
    explicit Editor(const QString &text, bool folding = false, bool colourAll = true)
    {
        field.resize(1000, 700);
        field.setTextFont(QStringLiteral("DejaVu Sans Mono"));
        field.setTextSize(10);
        field.setBackColor(Color::fromRgb(0xFFFFFF));
        field.setDisplayLineNumbers(true);
        field.setEnableLineFoldings(folding);
        field.show();
        QApplication::processEvents();
        field.setSyntaxDefinition(shippedDefinition());
        field.setText(text);
        // Large texts keep the rows in view coloured; the rest waits.
        if (colourAll)
            openingSliceMs = finishHighlighting();
        else
            field.highlighter()->Kill();
        field.grab();
    }
    // Runs the idle highlighter's slices to the end; the longest slice in ms
    // of this thread's time.
    double finishHighlighting()
    {
        double longest = 0;
        const std::shared_ptr<LineHighlighter> h = field.highlighter();
        while (h->isRunning()) {
            const double start = threadCpuMs();
            h->runSlice();
            longest = std::max(longest, threadCpuMs() - start);
        }
        return longest;
    }
    CodeEditField field;
    // The longest slice of the colouring after the opening, in CPU ms.
    double openingSliceMs = 0;
};

MEASURED void measuredTypeAtEnd(Editor &editor)
{
    editor.field.HandleKeyDown(QStringLiteral("x"));
    editor.finishHighlighting();
}

void BM_CodeEditTypeAtEnd10000Lines(benchmark::State &state)
{
    Editor editor(scriptLines(10000));
    editor.field.setSelStart(editor.field.TextLength());
    int rows = 0;
    editor.field.PaintBelowLine = [&](int, QPainter &, int, int, int, int) { ++rows; };
    for (auto _ : state)
        measuredTypeAtEnd(editor);
    state.counters["rowsPerKey"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_CodeEditTypeAtEnd10000Lines)->Unit(benchmark::kMillisecond);

MEASURED void measuredKey(CodeEditField &field, const QString &key)
{
    field.HandleKeyDown(key);
}

void BM_CodeEditTypeClosingBracket10000Lines(benchmark::State &state)
{
    Editor editor(QStringLiteral("f(\r") + scriptLines(10000));
    editor.field.setSelStart(editor.field.TextLength());
    for (auto _ : state) {
        measuredKey(editor.field, QStringLiteral(")"));
        state.PauseTiming();
        editor.field.Remove(editor.field.TextLength() - 1, 1, true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CodeEditTypeClosingBracket10000Lines)->Unit(benchmark::kMillisecond);

MEASURED void measuredPage(CodeEditField &field, bool down)
{
    down ? field.PageDown() : field.PageUp();
}

void BM_CodeEditPageScroll100000Lines(benchmark::State &state)
{
    Editor editor(scriptLines(100000), false, false);
    int rows = 0;
    editor.field.PaintBelowLine = [&](int, QPainter &, int, int, int, int) { ++rows; };
    bool down = true;
    for (auto _ : state) {
        measuredPage(editor.field, down);
        down = !down;
    }
    state.counters["rowsPerPage"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_CodeEditPageScroll100000Lines)->Unit(benchmark::kMillisecond);

MEASURED void measuredOpen(CodeEditField &field, const QString &text)
{
    field.setText(text);
    field.grab();
}

// Outside the timing of the open: callgrind counts it apart.
MEASURED void measuredSlice(LineHighlighter &highlighter)
{
    highlighter.runSlice();
}

void BM_CodeEditOpen5MB(benchmark::State &state)
{
    const QString text = scriptLines(5 * 1024 * 1024 / 28);
    CodeEditField field;
    field.resize(1000, 700);
    field.setTextFont(QStringLiteral("DejaVu Sans Mono"));
    field.show();
    QApplication::processEvents();
    field.setSyntaxDefinition(shippedDefinition());
    double longestSlice = 0;
    double longestSliceCpu = 0;
    for (auto _ : state) {
        measuredOpen(field, text);
        state.PauseTiming();
        const std::shared_ptr<LineHighlighter> h = field.highlighter();
        for (int i = 0; i < 50 && h->isRunning(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMs();
            measuredSlice(*h);
            longestSliceCpu = std::max(longestSliceCpu, threadCpuMs() - cpuStart);
            longestSlice = std::max(
                longestSlice, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        h->Kill();
        state.ResumeTiming();
    }
    state.counters["longestSliceMs"] = longestSlice;
    state.counters["longestSliceCpuMs"] = longestSliceCpu;
}
BENCHMARK(BM_CodeEditOpen5MB)->Unit(benchmark::kMillisecond)->Iterations(3);

MEASURED int measuredFind(CodeEditField &field)
{
    return field.Find(QStringLiteral("NEEDLE"), true, false, false, 0);
}

void BM_CodeEditFind100000Lines(benchmark::State &state)
{
    Editor editor(scriptLines(100000) + QStringLiteral("\rneedle"), false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(measuredFind(editor.field));
}
BENCHMARK(BM_CodeEditFind100000Lines)->Unit(benchmark::kMillisecond);

MEASURED int measuredReplaceAll()
{
    return FindWindow::replaceAll();
}

void BM_CodeEditReplaceAll10000Hits(benchmark::State &state)
{
    Editor editor(scriptLines(16667));
    editor.field.setFocus();
    QApplication::processEvents();
    FindWindow::useTextForFind(QStringLiteral("Integer"));
    FindWindow::shared().lastReplaceTerm = QStringLiteral("Int64");
    int count = 0;
    for (auto _ : state) {
        count = measuredReplaceAll();
        state.PauseTiming();
        editor.field.Undo();
        state.ResumeTiming();
    }
    state.counters["hits"] = count;
}
BENCHMARK(BM_CodeEditReplaceAll10000Hits)->Unit(benchmark::kMillisecond)->Iterations(3);

MEASURED void measuredClick(CodeEditField &field, int y)
{
    field.setScrollPositionX(0);
    field.handleMouseDown(900, y, false);
    field.handleMouseUp(900, y);
}

MEASURED void measuredClickAt(CodeEditField &field, int x, int y)
{
    field.handleMouseDown(x, y, false);
    field.handleMouseUp(x, y);
}

void BM_CodeEditClickLongWord20000(benchmark::State &state)
{
    Editor editor(QString(20000, QLatin1Char('w')) + QStringLiteral(" end"));
    int x = 0;
    int y = 0;
    editor.field.XYAtCharPos(20000, x, y);
    qint64 ticks = 0;
    Clock::setTicksSource([&] { return ticks; });
    for (auto _ : state) {
        measuredClick(editor.field, y - 4);
        ticks += 100;
    }
    Clock::setTicksSource({});
}
BENCHMARK(BM_CodeEditClickLongWord20000)->Unit(benchmark::kMillisecond);

MEASURED void measuredFoldAll(CodeEditField &field)
{
    field.FoldAllLines();
    field.PageDown();
}

void BM_CodeEditFoldAll10000Blocks(benchmark::State &state)
{
    Editor editor(scriptLines(50000), true);
    editor.field.lines()->getLine(0);
    for (auto _ : state) {
        measuredFoldAll(editor.field);
        state.PauseTiming();
        editor.field.UnfoldAllLines();
        editor.field.ScrollHome();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CodeEditFoldAll10000Blocks)->Unit(benchmark::kMillisecond)->Iterations(5);

// One line of script text of about a megabyte, with no line end.
QString megabyteLine(int megabytes = 1)
{
    const QString piece = QStringLiteral("Dim n As Integer = 12345 : Print \"hi there\" : n = n + 1 ");
    QString text;
    text.reserve(megabytes * 1024 * 1024 + piece.size());
    while (text.size() < megabytes * 1024 * 1024)
        text += piece;
    return text;
}

void BM_CodeEditClickInMillionLetterWord(benchmark::State &state)
{
    Editor editor(QString(1000000, QLatin1Char('w')));
    // Cmd+Right: the caret and the view at the end of the word.
    editor.field.setSelStart(editor.field.TextLength());
    editor.field.grab();
    qint64 ticks = 0;
    Clock::setTicksSource([&] { return ticks; });
    int x = 300;
    for (auto _ : state) {
        measuredClickAt(editor.field, x, editor.field.TextHeight() / 2);
        ticks += 100;
        x = x == 300 ? 700 : 300;
    }
    Clock::setTicksSource({});
    state.counters["caret"] = editor.field.CaretPos();
}
BENCHMARK(BM_CodeEditClickInMillionLetterWord)->Unit(benchmark::kMillisecond);

// Opens a text of one line of that many megabytes to its first frame, then
// runs a few slices of the colouring apart from the timing.
void openMegabyteLine(benchmark::State &state, int megabytes)
{
    const QString text = megabyteLine(megabytes);
    CodeEditField field;
    field.resize(1000, 700);
    field.setTextFont(QStringLiteral("DejaVu Sans Mono"));
    field.setDisplayLineNumbers(true);
    field.show();
    QApplication::processEvents();
    field.setSyntaxDefinition(shippedDefinition());
    double longestSlice = 0;
    for (auto _ : state) {
        measuredOpen(field, text);
        state.PauseTiming();
        const std::shared_ptr<LineHighlighter> h = field.highlighter();
        for (int i = 0; i < 20 && h->isRunning(); ++i) {
            const double cpuStart = threadCpuMs();
            measuredSlice(*h);
            const double took = threadCpuMs() - cpuStart;
            longestSlice = std::max(longestSlice, took);
        }
        h->Kill();
        // A short line in between, so that every open measures its long
        // line as the first open of it does.
        field.setText(QStringLiteral("x"));
        state.ResumeTiming();
    }
    state.counters["longestSliceCpuMs"] = longestSlice;
}

void BM_CodeEditOpenOneMegabyteLine(benchmark::State &state)
{
    openMegabyteLine(state, 1);
}
BENCHMARK(BM_CodeEditOpenOneMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CodeEditOpenTenMegabyteLine(benchmark::State &state)
{
    openMegabyteLine(state, 10);
}
BENCHMARK(BM_CodeEditOpenTenMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(5);

// A key typed in the middle of the line, its row painted, and the
// highlighter's next slice.
MEASURED void measuredTypeInLine(CodeEditField &field, LineHighlighter &highlighter)
{
    field.HandleKeyDown(QStringLiteral("x"));
    field.grab();
    highlighter.runSlice();
}

void BM_CodeEditTypeInOneMegabyteLine(benchmark::State &state)
{
    Editor editor(megabyteLine());
    editor.field.setSelStart(editor.field.TextLength() / 2);
    editor.field.grab();
    const std::shared_ptr<LineHighlighter> h = editor.field.highlighter();
    for (auto _ : state)
        measuredTypeInLine(editor.field, *h);
    state.counters["longestColouringSliceMs"] = editor.openingSliceMs;
}
BENCHMARK(BM_CodeEditTypeInOneMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(20);

MEASURED void measuredReplaceAllAndUndo(CodeEditField &field, int &count)
{
    count = FindWindow::replaceAll();
    field.Undo();
}

void BM_CodeEditReplaceAllOneLine5000Hits(benchmark::State &state)
{
    QString line;
    for (int i = 0; i < 5000; ++i)
        line += QStringLiteral("xa");
    Editor editor(line);
    editor.field.setFocus();
    QApplication::processEvents();
    FindWindow::useTextForFind(QStringLiteral("a"));
    FindWindow::shared().lastReplaceTerm = QStringLiteral("bb");
    int count = 0;
    for (auto _ : state)
        measuredReplaceAllAndUndo(editor.field, count);
    state.counters["hits"] = count;
    state.counters["restored"] = editor.field.Text() == line ? 1 : 0;
}
BENCHMARK(BM_CodeEditReplaceAllOneLine5000Hits)->Unit(benchmark::kMillisecond)->Iterations(5);

// The edits a user makes on a line of one or ten megabytes, each timed
// alone (CPU ms with the row painted): opening it, Cmd+Right, a key typed
// there, Return at its start, two Backspaces, a find to its end, Replace All
// of its 12345s and the Undo of that, the line deleted, its Undo and the
// line pasted back. Each stays far below the second a turn of the event
// loop may take on such input.
void BM_CodeEditEditsOnOneMegabyteLine(benchmark::State &state)
{
    const QString line = megabyteLine(int(state.range(0)));
    Editor editor(QString(), false, false);
    CodeEditField &field = editor.field;
    field.setFocus();
    QApplication::processEvents();
    std::map<std::string, double> longest;
    const auto timed = [&](const char *name, const std::function<void()> &edit) {
        const double start = threadCpuMs();
        edit();
        field.grab();
        longest[name] = std::max(longest[name], threadCpuMs() - start);
    };
    FindWindow::useTextForFind(QStringLiteral("12345"));
    FindWindow::shared().lastReplaceTerm = QStringLiteral("54321");
    for (auto _ : state) {
        timed("openMs", [&] { field.setText(line); });
        timed("endMs", [&] { field.setSelStart(field.TextLength()); });
        timed("typeAtEndMs", [&] { field.HandleKeyDown(QStringLiteral("x")); });
        field.setSelStart(0);
        timed("returnMs", [&] { field.HandleKeyDown(QStringLiteral("\r")); });
        timed("backspacesMs", [&] {
            field.HandleKeyDown(QString(QChar(8)));
            field.HandleKeyDown(QString(QChar(8)));
        });
        timed("findMs", [&] { field.Find(QStringLiteral("x"), true, false, true, 0); });
        timed("replaceAllMs", [&] { FindWindow::replaceAll(); });
        timed("replaceUndoMs", [&] { field.Undo(); });
        field.SelectAll();
        timed("deleteMs", [&] { field.setSelText(QString()); });
        timed("undoMs", [&] { field.Undo(); });
        field.SelectAll();
        timed("pasteMs", [&] { field.setSelText(line); });
        timed("sliceMs", [&] { field.highlighter()->runSlice(); });
        field.highlighter()->Kill();
    }
    for (const auto &[name, ms] : longest)
        state.counters[name] = ms;
}
BENCHMARK(BM_CodeEditEditsOnOneMegabyteLine)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(10)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    Memory::SetUpAllocator(); // as the application does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
