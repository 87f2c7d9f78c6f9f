// Timings of the table editor on a 10,000 by 20 table (opening and painting
// the rows in view, a page scroll with a script column, saving, adding a row,
// importing), of the hover tip of a 200-line script and of a generator roll
// with 50 options; and the event loop's longest wait while a 50 MB text and
// 790,000 short lines are imported (from the moment the file is chosen),
// while the 790,000-row table is saved and opened again, and while a
// generator rolls 100,000 times, and while a table whose first cell holds
// megabytes on one line is opened, scrolled and that cell selected, and
// while the longest cells it still edits are edited in the field and in
// place, and while megabytes are pasted into a cell and typed into a long
// cell, in the field and in place. The windows need a QApplication, so this program has its own entry
// point on the offscreen platform.
#include "dice/eval/dicemodule.h"
#include "editor/widgets/cellcodefield.h"
#include "dice/sets/dicesetsetup.h"
#include "dice/terms/termsetup.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "model/xmlsteppedread.h"
#include "platform/idlework.h"
#include "platform/memory.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinginstall.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "storage/fileheader.h"
#include "storage/filetypes.h"
#include "storage/storagehooks.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "tables/tablerolling.h"
#include "tables/tablesclasses.h"
#include "ui/controls/celltextfield.h"
#include "ui/controls/hovertimer.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/generatorw.h"
#include "ui/shell/clipboardfetch.h"
#include "ui/shell/copiedtextdata.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/shellhooks.h"
#include "ui/tableeditor/slicedjob.h"
#include "ui/tableeditor/tableeditorinstall.h"
#include "ui/tableeditor/tableeditorw.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QTextEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <atomic>
#include <ctime>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>
#include <functional>
#include <initializer_list>
#include <vector>
#include <limits>

namespace {

TablePtr bigTable(int rows, int columns)
{
    auto table = TableClass::New(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table->thisTable.set(r, c, c % 3 == 0 ? Variant(qint32(r * c)) : Variant(QStringLiteral("Cell %1 of row %2").arg(c).arg(r)));
    return table;
}

FolderItemPtr tableFolder() { return FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data")); }

FolderItemPtr writeTables(const QString &name, const MultiTablePtr &tables, const FolderItemPtr &folder)
{
    auto header = std::make_shared<GeneralinfoClass>();
    header->FileType = QStringLiteral("MultiTableFile");
    const FolderItemPtr file = folder->Child(name);
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    XMLmodule::ToXML(Variant(header), root, doc, QStringLiteral("Object"), 1, true);
    XMLmodule::ToXML(Variant(tables), root, doc, QStringLiteral("Object"), 1, true);
    XMLmodule::IndentNode(root, 0, true);
    XMLmodule::vl_WriteXML(doc, file);
    return file;
}

// The time this thread has run, in nanoseconds: on a loaded machine the
// wall clock counts the turns others took too.
qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest turn of the last longestGapOf as this thread's own time (ms).
double gLongestCpuGap = 0;
// The step of editorJobWithGaps last begun, told with a long turn.
int gStep = -1;
// The longest turn of each step of editorJobWithGaps (ms), the job that
// makes the editor at 0 and its steps after: the most of all iterations.
std::vector<double> gStepGaps;

// The memory the process holds now, in MB.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : -1;
}

// Runs start(), then the event loop until done() holds; gives the longest
// time the loop went without a turn (ms), as a zero-interval timer sees it,
// start() included. gLongestCpuGap takes the most time of this thread any
// such turn took.
double longestGapOf(const std::function<void()> &start, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 lastCpu = threadNanoseconds();
    qint64 longest = 0;
    qint64 longestCpu = 0;
    const bool tell = qEnvironmentVariableIsSet("VL_BENCH_GAPS");
    int turn = 0;
    const bool tellMemory = qEnvironmentVariableIsSet("VL_BENCH_MEMORY");
    double lastHeld = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadNanoseconds();
        if (tell && cpu - lastCpu > 30000000) {
            // The monotonic clock places the turn among a profiler's samples.
            timespec mono{};
            clock_gettime(CLOCK_MONOTONIC, &mono);
            fprintf(stderr, "turn %d (step %d): %.1f ms wall, %.1f ms cpu, ending at %.6f\n", turn, gStep,
                    (now - last) / 1e6, (cpu - lastCpu) / 1e6, double(mono.tv_sec) + double(mono.tv_nsec) / 1e9);
        }
        if (tellMemory) {
            // Where the memory held grows or shrinks, step by step.
            if (const double held = residentMegabytes(); std::abs(held - lastHeld) >= 5) {
                fprintf(stderr, "turn %d (step %d): %.1f MB held\n", turn, gStep, held);
                lastHeld = held;
            }
        }
        ++turn;
        if (const size_t at = size_t(gStep + 1); at < 1024) {
            if (gStepGaps.size() <= at)
                gStepGaps.resize(at + 1);
            gStepGaps[at] = std::max(gStepGaps[at], (now - last) / 1e6);
        }
        longest = std::max(longest, now - last);
        longestCpu = std::max(longestCpu, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    };
    QTimer ticks;
    ticks.setInterval(0);
    // Only a probe: the program's work (keys gathered for a long cell)
    // takes its ticks for nothing.
    IdleWork::WatchQuiet(&ticks);
    QObject::connect(&ticks, &QTimer::timeout, tick);
    ticks.start();
    start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    tick();
    gLongestCpuGap = longestCpu / 1e6;
    return longest / 1e6;
}


// Reports the longest gap of all iterations (wall clock and this thread's
// own time), the time of one and the most memory the process has held so
// far (run one benchmark alone to read it as that benchmark's).
void reportGaps(benchmark::State &state, double longestGap, double totalMs, double longestCpuGap = -1)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
    state.counters["max_gap_ms"] = longestGap;
    if (longestCpuGap >= 0)
        state.counters["max_cpu_gap_ms"] = longestCpuGap;
    state.counters["total_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}

// The rows in view, painted as the screen would.
void paintView(TableEditorW &editor)
{
    QWidget *view = editor.TableLB->viewport();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&image);
    benchmark::DoNotOptimize(image.bits());
}

void BM_TableEditorOpen10000x20(benchmark::State &state)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Big"), bigTable(10000, 20));
    const FolderItemPtr file = writeTables(QStringLiteral("Big.xml"), tables, tableFolder());
    for (auto _ : state) {
        TableEditorW editor;
        editor.SlicedFileBytes = std::numeric_limits<qint64>::max(); // the read in one step
        editor.Constructor(file, QString());
        editor.show();
        paintView(editor);
        editor.setModified(false);
    }
}
BENCHMARK(BM_TableEditorOpen10000x20)->Unit(benchmark::kMillisecond);

void BM_TableEditorPageScrollScriptColumn(benchmark::State &state)
{
    auto table = bigTable(10000, 20);
    table->SetColumnDataType(1, QStringLiteral("ScriptFileClass"));
    TableEditorW editor;
    editor.Constructor(table);
    editor.show();
    QScrollBar *bar = editor.TableLB->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        paintView(editor);
    }
    editor.setModified(false);
}
BENCHMARK(BM_TableEditorPageScrollScriptColumn)->Unit(benchmark::kMillisecond);

void BM_TableEditorSave10000x20(benchmark::State &state)
{
    TableEditorW editor;
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Big"), bigTable(10000, 20));
    editor.Constructor(tables, nullptr, QStringLiteral("Big"), QString(), tableFolder()->Child(QStringLiteral("Saved.xml")));
    editor.SlicedTableCells = std::numeric_limits<qint64>::max(); // the save in one step
    editor.SlicedTableChars = std::numeric_limits<qint64>::max();
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.WriteFile());
    editor.setModified(false);
}
BENCHMARK(BM_TableEditorSave10000x20)->Unit(benchmark::kMillisecond);

void BM_TableEditorHoverPreview(benchmark::State &state)
{
    auto table = TableClass::New(1, 1);
    table->SetColumnDataType(0, QStringLiteral("ScriptFileClass"));
    QString script;
    for (int i = 0; i < 200; ++i)
        script += QStringLiteral("Dim total%1 As Integer = Roll(\"3d6\") + %1 ' line %1\r").arg(i);
    table->thisTable.at(0, 0).as<ScriptDataClass>()->setMScriptText(script);
    TableEditorW editor;
    editor.Constructor(table);
    editor.show();
    for (auto _ : state) {
        editor.HoverTimer1->mObject = table->thisTable.at(0, 0);
        editor.HoverTimer1->mHovering = true;
        editor.HoverTimer1_Action();
    }
    editor.setModified(false);
}
BENCHMARK(BM_TableEditorHoverPreview)->Unit(benchmark::kMillisecond);

void BM_TableEditorAddRow10000(benchmark::State &state)
{
    TableEditorW editor;
    editor.Constructor(bigTable(10000, 20));
    editor.show();
    for (auto _ : state) {
        editor.AddNewRow(true);
        paintView(editor);
    }
    editor.setModified(false);
}
BENCHMARK(BM_TableEditorAddRow10000)->Unit(benchmark::kMillisecond);

void BM_TableEditorImport(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QByteArray text;
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < 20; ++c)
            text += "field " + QByteArray::number(r) + "," + QByteArray::number(c) + (c < 19 ? ";" : "\n");
    }
    const FolderItemPtr file = tableFolder()->Child(QStringLiteral("import.txt"));
    QFile out(file->NativePath());
    out.open(QIODevice::WriteOnly);
    out.write(text);
    out.close();
    for (auto _ : state) {
        TableEditorW editor;
        editor.Constructor(false, false);
        editor.ImportTextFile(file);
        // A larger file goes on in slices from the event loop.
        longestGapOf([] {}, [&editor] { return !editor.ImportJob(); });
        editor.setModified(false);
    }
}
BENCHMARK(BM_TableEditorImport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The table editor the import hook made and showed, or nil.
TableEditorW *importingEditor()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<TableEditorW *>(window); editor && editor->isVisible())
            return editor;
    return nullptr;
}

// Runs start (a hook that makes, shows and fills an editor, as a menu
// command does), timed from that call to the table shown: the longest the
// event loop waits (max_gap_ms, the turn that made the editor included) and
// the time of the whole job, which busy tells is still running. Once it has
// ended, each of then runs on the editor in a turn of its own, timed too.
// An editor that ends without rows rows, or that shown does not take,
// skips the benchmark with failure.
using EditorStep = std::function<void(TableEditorW &)>;
void editorJobWithGaps(benchmark::State &state, const std::function<void()> &start,
                       const std::function<bool(const TableEditorW &)> &busy, int rows, const char *failure,
                       const std::vector<EditorStep> &then = {},
                       const std::function<bool(const TableEditorW &)> &shown = {})
{
    double longest = 0;
    double total = 0;
    double longestCpu = 0;
    double resident = 0;
    gStepGaps.clear();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QPointer<TableEditorW> editor;
        size_t step = 0;
        gStep = -1;
        QElapsedTimer afterLast;
        longest = std::max(longest, longestGapOf(
                                        [&] {
                                            start();
                                            editor = importingEditor();
                                        },
                                        [&] {
                                            // Input kept (a command waiting for a
                                            // copy) is given before the next step.
                                            if (!editor || busy(*editor) || ClipboardFetch::IsKeeping())
                                                return !editor;
                                            if (step == then.size()) {
                                                // Keys of a long cell reach its stored text
                                                // a moment later, once its copies are done.
                                                if (!afterLast.isValid())
                                                    afterLast.start();
                                                if (!then.empty() && (afterLast.elapsed() < 100 || IdleWork::Running()))
                                                    return false;
                                                // What the editor holds after its last step.
                                                resident = residentMegabytes();
                                                return true;
                                            }
                                            gStep = int(step);
                                            then[step++](*editor);
                                            return false;
                                        }));
        longestCpu = std::max(longestCpu, gLongestCpuGap);
        total += clock.nsecsElapsed() / 1e6;
        if (!editor || !editor->myTable_Editing || editor->myTable_Editing->NumRows() != rows
            || (shown && !shown(*editor)))
            state.SkipWithError(failure);
        if (editor) {
            editor->setModified(false);
            delete editor.data();
        }
    }
    state.counters["rss_mb"] = resident;
    reportGaps(state, longest, total, longestCpu);
}

// File > Open of file, timed as above until its table shows, then steps,
// each on a turn of its own; shown tells whether they did their part.
void stepsOnOpenedFile(benchmark::State &state, const FolderItemPtr &file, const char *failure,
                       const std::vector<EditorStep> &steps, const std::function<bool(const TableEditorW &)> &shown = {})
{
    editorJobWithGaps(
        state, [&file] { FileTypeModule::OpenFile(file, Variant()); },
        [](const TableEditorW &editor) { return editor.FileJob() != nullptr; }, 200, failure, steps, shown);
}

// Imports the text file as File > Import does once the file is chosen.
void importWithGaps(benchmark::State &state, const FolderItemPtr &file, int rows)
{
    editorJobWithGaps(
        state, [&file] { ShellHooks::Get().tableEditor.ImportTextFile(file); },
        [](const TableEditorW &editor) { return editor.ImportJob() != nullptr; }, rows,
        "the import did not make the table");
}

// A 50 MB text file (200,000 lines of ten fields), read in slices; the
// longest wait stays under 100 ms.
void BM_TableEditorImport50MB(benchmark::State &state)
{
    const FolderItemPtr file = tableFolder()->Child(QStringLiteral("import50.txt"));
    {
        QFile out(file->NativePath());
        out.open(QIODevice::WriteOnly);
        QByteArray line;
        for (int r = 0; r < 200000; ++r) {
            line.clear();
            for (int c = 0; c < 10; ++c)
                line += "a field of row " + QByteArray::number(r).rightJustified(6, '0') + ", " + QByteArray::number(c)
                        + (c < 9 ? ";" : "\n");
            out.write(line);
        }
    }
    importWithGaps(state, file, 200001);
}
BENCHMARK(BM_TableEditorImport50MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// 790,000 short lines of five fields (45 MB, close to the cells a table may
// hold): the longest wait stays under 50 ms however short the lines.
void BM_TableEditorImport790000ShortLines(benchmark::State &state)
{
    const FolderItemPtr file = tableFolder()->Child(QStringLiteral("import790000.txt"));
    {
        QFile out(file->NativePath());
        out.open(QIODevice::WriteOnly);
        QByteArray line;
        for (int r = 0; r < 790000; ++r) {
            line.clear();
            for (int c = 0; c < 5; ++c)
                line += "r" + QByteArray::number(r).rightJustified(7, '0') + ".c" + QByteArray::number(c)
                        + (c < 4 ? ";" : "\n");
            out.write(line);
        }
    }
    importWithGaps(state, file, 790001);
}
BENCHMARK(BM_TableEditorImport790000ShortLines)->Unit(benchmark::kMillisecond)->Iterations(2);

// The table the 790,000-line import makes (five short texts a row), in a
// multi-table as the import leaves it, and its file as File > Save writes it
// (220 MB). Accented: each text ends in an "é", which the quick scan of
// plain markup leaves to the quick reader's check. With references: each
// text ends in a carriage return, a "é" and a "ñ", which the file holds as
// character references ("&#xd;" as this program writes it, "&#233;" and
// "&#xF1;" as other writers do).
enum class Texts { Plain, Accented, References };

MultiTablePtr importedTables(Texts kind = Texts::Plain)
{
    static MultiTablePtr made[3];
    MultiTablePtr &tables = made[int(kind)];
    if (!tables) {
        const QString text = kind == Texts::Accented ? QStringLiteral("r%1.c%2\u00e9") : QStringLiteral("r%1.c%2");
        auto table = TableClass::New(790001, 5);
        for (int r = 0; r < 790000; ++r)
            for (int c = 0; c < 5; ++c)
                table->thisTable.set(r, c, Variant(text.arg(r, 7, 10, QChar(u'0')).arg(c)));
        for (int c = 0; c < 5; ++c)
            table->thisTable.set(790000, c, Variant(QString()));
        tables = MultiTableClass::New();
        tables->AddUpdateTable(QStringLiteral("Untitled"), table);
    }
    return tables;
}

FolderItemPtr importedTableFile(Texts kind = Texts::Plain)
{
    static const char *const names[] = {"Imported790000.xml", "Imported790000Accented.xml",
                                        "Imported790000References.xml"};
    return tableFolder()->Child(QString::fromLatin1(names[int(kind)]));
}

// Writes the imported table's file of that kind once.
void writeImportedTableFile(Texts kind)
{
    const FolderItemPtr file = importedTableFile(kind);
    if (file->Exists())
        return;
    TableEditorW writer;
    writer.Constructor(importedTables(kind == Texts::Accented ? Texts::Accented : Texts::Plain), nullptr,
                       QStringLiteral("Untitled"), QString(), file);
    writer.SlicedTableCells = std::numeric_limits<qint64>::max();
    writer.SlicedTableChars = std::numeric_limits<qint64>::max();
    writer.WriteFile();
    writer.setModified(false);
    if (kind != Texts::References)
        return;
    // Each cell's text "r0000000.c0" gets its references before it ends.
    QFile in(file->NativePath());
    in.open(QIODevice::ReadOnly);
    QByteArray xml = in.readAll();
    in.close();
    QByteArray out;
    out.reserve(xml.size() + xml.size() / 2);
    for (qsizetype at = 0; at < xml.size();) {
        const qsizetype cell = xml.indexOf(".c", at);
        if (cell < 0 || cell + 3 > xml.size()) {
            out.append(xml.mid(at));
            break;
        }
        out.append(xml.mid(at, cell + 3 - at));
        if (xml.at(cell + 3) == '<')
            out.append("&#xd;&#233;&#xF1;");
        at = cell + 3;
    }
    QFile written(file->NativePath());
    written.open(QIODevice::WriteOnly | QIODevice::Truncate);
    written.write(out);
}

// File > Save of the table in the editor, each iteration timed from the
// command to done() holding: the longest wait of the event loop and the time
// of the whole save.
void saveWithGaps(benchmark::State &state, TableEditorW &editor, const std::function<bool()> &done)
{
    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        editor.setModified(true);
        QElapsedTimer clock;
        clock.start();
        longest = std::max(longest, longestGapOf([&editor] { editor.MenuAction(QStringLiteral("FileSave")); }, done));
        total += clock.nsecsElapsed() / 1e6;
        if (editor.Modified())
            state.SkipWithError("the table was not saved");
    }
    reportGaps(state, longest, total);
}

// File > Save of the imported table, timed from the command to the file in
// place: the longest wait of the event loop (max_gap_ms, at most 100; the
// save runs in slices) and the time of the whole save.
void BM_TableEditorSave790000(benchmark::State &state)
{
    TableEditorW editor;
    editor.Constructor(importedTables(), nullptr, QStringLiteral("Untitled"), QString(), importedTableFile());
    editor.show();
    saveWithGaps(state, editor, [&editor] { return !editor.FileJob(); });
}
BENCHMARK(BM_TableEditorSave790000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening the saved file of the imported table as File > Open does (the
// document opener reads the header, then the editor is made, shown and
// filled), timed from the command to the table shown; with argument 1, the
// table whose texts are accented, with 2 the one whose texts hold character
// references.
void BM_TableEditorOpen790000(benchmark::State &state)
{
    const auto kind = Texts(state.range(0));
    writeImportedTableFile(kind);
    const FolderItemPtr file = importedTableFile(kind);
    editorJobWithGaps(
        state, [&file] { FileTypeModule::OpenFile(file, Variant()); },
        [](const TableEditorW &editor) { return editor.FileJob() != nullptr; }, 790001, "the file did not open");
}
BENCHMARK(BM_TableEditorOpen790000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// Files made from the saved file of the imported table as a user may bring
// them: an end tag misspelt halfway, the file cut off at a third, its header
// moved to its end, no header at all.
enum class Derived { Misspelt, Cut, HeaderAtEnd, NoHeader };

FolderItemPtr derivedTableFile(Derived kind)
{
    static const char *const names[] = {"Misspelt790000.xml", "Cut790000.xml", "HeaderAtEnd790000.xml",
                                        "NoHeader790000.xml"};
    const FolderItemPtr file = tableFolder()->Child(QString::fromLatin1(names[int(kind)]));
    if (file->Exists())
        return file;
    writeImportedTableFile(Texts::Plain);
    QFile in(importedTableFile()->NativePath());
    in.open(QIODevice::ReadOnly);
    QByteArray xml = in.readAll();
    in.close();
    const qsizetype headerStart = xml.indexOf("<Object Type=\"GeneralInfo\"");
    const qsizetype headerEnd = xml.indexOf("</Object>", headerStart) + qsizetype(sizeof("</Object>") - 1);
    const QByteArray header = xml.mid(headerStart, headerEnd - headerStart);
    switch (kind) {
    case Derived::Misspelt: xml.replace(xml.indexOf("</Value>", xml.size() / 2), 8, "</Valu>"); break;
    case Derived::Cut: xml.truncate(xml.size() / 3); break;
    case Derived::HeaderAtEnd:
        xml.remove(headerStart, header.size());
        xml.insert(xml.lastIndexOf("</Root>"), header);
        break;
    case Derived::NoHeader: xml.remove(headerStart, header.size()); break;
    }
    QFile out(file->NativePath());
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(xml);
    return file;
}

// File > Open of each derived file, timed from the command to the end of
// the work (the header read, the editor's reading): the longest wait of the
// event loop (max_gap_ms, at most 100) and the time of the whole open. The
// table whose header is at its end opens whole; the others leave no editor.
void BM_TableEditorOpenDerived790000(benchmark::State &state)
{
    const auto kind = Derived(state.range(0));
    const FolderItemPtr file = derivedTableFile(kind);
    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        longest = std::max(longest, longestGapOf([&file] { FileTypeModule::OpenFile(file, Variant()); }, [] {
            const TableEditorW *editor = importingEditor();
            return !FileTypeModule::ReadingGeneralInfo() && (!editor || !editor->FileJob());
        }));
        total += clock.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        QPointer<TableEditorW> editor = importingEditor();
        const bool opens = kind == Derived::HeaderAtEnd;
        if (bool(editor) != opens || (editor && editor->myTable_Editing->NumRows() != 790001))
            state.SkipWithError(opens ? "the file did not open" : "an editor was left");
        if (editor) {
            editor->setModified(false);
            delete editor.data();
        }
    }
    reportGaps(state, longest, total);
}
BENCHMARK(BM_TableEditorOpenDerived790000)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The read in steps of the imported table's file by itself, with the time
// of each of its parts (reading the bytes, checking them, reading the
// values), by which the "Opening" bar weighs them.
void BM_SteppedRead790000(benchmark::State &state)
{
    const auto kind = Texts(state.range(0));
    writeImportedTableFile(kind);
    const FolderItemPtr file = importedTableFile(kind);
    double parts[3] = {};
    double shown[3] = {}; // the bar's share at the end of each part, in per cent
    for (auto _ : state) {
        auto read = XMLmodule::SteppedFileRead::Open(file, Variant());
        QElapsedTimer clock;
        clock.start();
        int part = 0;
        for (bool more = true; more;) {
            if (read->Checking())
                part = 1;
            else if (part == 1)
                part = 2;
            more = read->Step();
            parts[part] += clock.nsecsElapsed() / 1e6;
            clock.restart();
            shown[part] = 100.0 * double(read->Done()) / double(read->Total());
        }
        if (!read->Succeeded())
            state.SkipWithError("the file was not read");
    }
    const char *names[] = {"read", "check", "values"};
    for (int i = 0; i < 3; ++i) {
        state.counters[std::string(names[i]) + "_ms"] = benchmark::Counter(parts[i], benchmark::Counter::kAvgIterations);
        state.counters[std::string(names[i]) + "_bar_pct"] = shown[i];
    }
}
BENCHMARK(BM_SteppedRead790000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// A table file of 200 rows by 3 columns whose first cell holds text.
FolderItemPtr cellFile(const QString &name, const QString &text)
{
    auto table = TableClass::New(200, 3);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 3; ++c)
            table->thisTable.set(r, c, Variant(QStringLiteral("r%1c%2").arg(r).arg(c)));
    table->thisTable.set(0, 0, Variant(text));
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Long"), table);
    return writeTables(name, tables, tableFolder());
}

// Megabytes MB of words on one line, or with shortLines in lines of about
// 55 characters (10 MB make some 190,000 lines); accented, with a letter
// beyond ASCII in each line, which the file's quick scan leaves to the reader.
QString longText(int megabytes, bool shortLines, bool accented = false)
{
    const QString words = accented     ? QStringLiteral("a short line of w\u00F6rds in a cell of many lines, no. 1\n")
                          : shortLines ? QStringLiteral("a short line of words in a cell of many lines, no. 1\n")
                                       : QStringLiteral("a long line of words without an end ");
    QString text;
    text.reserve(qsizetype(megabytes) << 20);
    while (text.size() < (qsizetype(megabytes) << 20))
        text += words;
    return text;
}

// A table file whose first cell holds megabytes MB of words on one line or
// in short lines (accented or not), written once; with returns, every line
// of the file ends in a carriage return and a line feed, as another
// program's may.
FolderItemPtr longCellFile(int megabytes, bool shortLines = false, bool accented = false, bool returns = false)
{
    const FolderItemPtr file = tableFolder()->Child(QStringLiteral("LongCell%1MB%2%3%4.xml")
                                                        .arg(megabytes)
                                                        .arg(shortLines ? "lines" : "")
                                                        .arg(accented ? "accented" : "")
                                                        .arg(returns ? "crlf" : ""));
    if (file->Exists())
        return file;
    const FolderItemPtr written = cellFile(file->Name(), longText(megabytes, shortLines, accented));
    if (!returns)
        return written;
    QFile out(written->NativePath());
    if (!out.open(QIODevice::ReadWrite))
        return written;
    const QByteArray bytes = out.readAll().replace("\n", "\r\n");
    out.seek(0);
    out.write(bytes);
    return written;
}

// Sends the left button's events of these types to the middle of the
// grid's cell, as the mouse does.
void mouseOnCell(TableEditorW &editor, int row, int column, std::initializer_list<QEvent::Type> types)
{
    QWidget *view = editor.TableLB->viewport();
    const QPointF at = editor.TableLB->visualRect(editor.TableLB->model()->index(row, column)).center();
    for (const QEvent::Type type : types) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
}

void clickCell(TableEditorW &editor, int row, int column)
{
    mouseOnCell(editor, row, column, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
}

void doubleClickCell(TableEditorW &editor, int row, int column)
{
    mouseOnCell(editor, row, column,
                {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                 QEvent::MouseButtonRelease});
}

// Sends a key press and release to widget, as the keyboard does.
void typeKey(QWidget *widget, int key, const QString &text = QString(),
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(widget, &event);
    }
}

// File > Open of a table whose first cell holds 1, 10 or 50 MB on one line
// (range 1: 0), in short lines (1), in short lines with a letter beyond
// ASCII in each (2) or in short lines ending in a carriage return and a line
// feed (3), then the grid scrolled down and back, the long cell clicked and shown in
// the text field beside the grid, each step painted as the screen would:
// the longest wait of the event loop (max_gap_ms, at most 100) from the
// command to the last paint, and the time of the whole.
void BM_TableEditorLongCell(benchmark::State &state)
{
    const FolderItemPtr file =
        longCellFile(int(state.range(0)), state.range(1) >= 1, state.range(1) == 2, state.range(1) == 3);
    {
        // The program's first window loads the fonts and the style once,
        // before any file is opened; that is not the long cell's wait.
        TableEditorW first;
        first.Constructor(bigTable(3, 3));
        first.show();
        paintView(first);
        first.setModified(false);
    }
    const qsizetype length = state.range(0) << 20;
    stepsOnOpenedFile(state, file,
        "the file did not open with its long cell whole and active",
        {
            [](TableEditorW &e) { paintView(e); },
            [](TableEditorW &e) {
                QScrollBar *bar = e.TableLB->verticalScrollBar();
                bar->setValue(bar->maximum());
                paintView(e);
            },
            [](TableEditorW &e) {
                e.TableLB->verticalScrollBar()->setValue(0);
                paintView(e);
            },
            [](TableEditorW &e) { clickCell(e, 2, 0); },
            [](TableEditorW &e) {
                paintView(e);
                QImage field(e.TextEF->size(), QImage::Format_ARGB32_Premultiplied);
                e.TextEF->render(&field);
                benchmark::DoNotOptimize(field.bits());
            },
        },
        [length](const TableEditorW &e) {
            return e.myTable_Editing->thisTable.at(0, 0).toString().size() >= length && e.ActiveCellRow == 2
                   && e.TextEF->isEnabled();
        });
}
BENCHMARK(BM_TableEditorLongCell)
    ->ArgsProduct({{1, 10, 50}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// File > Save of a table of 3 rows whose first cell holds 10 or 50 MB on
// one line (range 1: 0) or in short lines (1), timed from the command to the
// file in place: the longest wait of the event loop (max_gap_ms, at most
// 100; the long text is written a part at a time) and the time of the whole.
void BM_TableEditorLongCellSave(benchmark::State &state)
{
    auto table = TableClass::New(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table->thisTable.set(r, c, Variant(QStringLiteral("r%1c%2").arg(r).arg(c)));
    table->thisTable.set(1, 1, Variant(longText(int(state.range(0)), state.range(1) == 1)));
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Long"), table);
    TableEditorW editor;
    editor.Constructor(tables, nullptr, QStringLiteral("Long"), QString(),
                       tableFolder()->Child(QStringLiteral("SavedLongCell.xml")));
    editor.show();
    saveWithGaps(state, editor, [&editor] { return !editor.FileJob(); });
}
BENCHMARK(BM_TableEditorLongCellSave)
    ->ArgsProduct({{10, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The longest cells the editor still edits in the toolkit's fields: 0,
// lines of 60 characters up to their limit in all; 1, one line at their
// limit on a line. File > Open, the
// cell clicked, shown in the text field and a key typed there, then edited
// in place (a double click, End, a key, Return), each step painted as the
// screen would: the longest wait of the event loop (max_gap_ms, at most 100)
// and the time of the whole.
void BM_TableEditorLongCellEdited(benchmark::State &state)
{
    const TableEditorW limits;
    QString text;
    const qsizetype inAll = std::min(limits.InPlaceLineChars, limits.BesideChars);
    if (state.range(0) == 0) {
        const QString line = QString(59, u'x') + u'\n';
        while (text.size() + line.size() <= inAll - 2) // room for the keys typed
            text += line;
    } else {
        text = QString(std::min(inAll, limits.BesideLineChars) - 2, u'x');
    }
    const FolderItemPtr file = cellFile(QStringLiteral("EditedCell%1.xml").arg(state.range(0)), text);
    const QString edited = QStringLiteral("a") + text + QStringLiteral("b");
    const auto paintAll = [](TableEditorW &e) {
        paintView(e);
        QImage field(e.TextEF->size(), QImage::Format_ARGB32_Premultiplied);
        e.TextEF->render(&field);
        benchmark::DoNotOptimize(field.bits());
    };
    stepsOnOpenedFile(state, file,
        "the cell was not edited in the field and in place",
        {
            [](TableEditorW &e) { paintView(e); },
            [](TableEditorW &e) { clickCell(e, 2, 0); },
            paintAll,
            [](TableEditorW &e) {
                e.TextEF->setFocus();
                e.TextEF->moveCursor(QTextCursor::Start);
                typeKey(e.TextEF, Qt::Key_A, QStringLiteral("a"));
            },
            paintAll,
            [](TableEditorW &e) { doubleClickCell(e, 2, 0); },
            paintAll,
            [](TableEditorW &e) {
                if (QLineEdit *cell = e.TableLB->ActiveCell()) {
                    typeKey(cell, Qt::Key_End);
                    typeKey(cell, Qt::Key_B, QStringLiteral("b"));
                }
            },
            paintAll,
            [](TableEditorW &e) {
                if (QLineEdit *cell = e.TableLB->ActiveCell())
                    typeKey(cell, Qt::Key_Return);
            },
            paintAll,
        },
        [edited](const TableEditorW &e) { return e.myTable_Editing->thisTable.at(0, 0).toString() == edited; });
}
BENCHMARK(BM_TableEditorLongCellEdited)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The field a long cell is edited in: over the cell when one is open in
// place, else the one beside the grid.
CellTextField *longField(TableEditorW &e)
{
    if (auto *inPlace = qobject_cast<CellTextField *>(e.TableLB->ActiveEditor()))
        return inPlace;
    return e.LongEF;
}

// The grid and the field the keys are in, painted as the screen would.
void paintCellField(TableEditorW &e)
{
    paintView(e);
    if (CellTextField *field = longField(e); field && field->isVisible()) {
        QImage image(field->size(), QImage::Format_ARGB32_Premultiplied);
        field->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

// The first cell edited in place, or shown in the field beside the grid
// with the keys there.
void openFirstCell(TableEditorW &e, bool inPlace)
{
    if (inPlace) {
        doubleClickCell(e, 2, 0);
    } else {
        clickCell(e, 2, 0);
        e.TextEF->setFocus();
    }
}

// A key typed where the window's keys go, painted as the screen would.
EditorStep keyStep(int k, Qt::KeyboardModifiers modifiers, const QString &text = QString())
{
    return [k, modifiers, text](TableEditorW &e) {
        if (QWidget *focus = e.focusWidget())
            typeKey(focus, k, text, modifiers);
        paintCellField(e);
    };
}

// The caret put at the end of the first cell's text, whose length is kept
// in original.
EditorStep caretAtEnd(const std::shared_ptr<qsizetype> &original)
{
    return [original](TableEditorW &e) {
        *original = e.myTable_Editing->thisTable.at(0, 0).toString().size();
        if (CellTextField *field = longField(e))
            field->setSelection(int(*original), 0);
        paintCellField(e);
    };
}

// The clipboard holding megabytes MB of words on one line or in short lines.
void clipboardOfMegabytes(int megabytes, bool shortLines)
{
    QGuiApplication::clipboard()->setText(longText(megabytes, shortLines));
}

// A paste of 1 or 10 MB (range 0) on one line or in short lines (range 2: 0
// or 1) over the text of a short cell in the field beside the grid (range 1:
// 0) or in place (1), then Edit >
// Undo, Redo and File > Save, each step painted as the screen would: the
// longest wait of the event loop (max_gap_ms, at most 250) and the time of
// the whole, from File > Open.
void BM_TableEditorLongCellPaste(benchmark::State &state)
{
    const int megabytes = int(state.range(0));
    const bool inPlace = state.range(1) == 1;
    const FolderItemPtr file =
        cellFile(QStringLiteral("PastedCell%1_%2_%3.xml").arg(megabytes).arg(state.range(1)).arg(state.range(2)),
                 QStringLiteral("short"));
    clipboardOfMegabytes(megabytes, state.range(2) == 1);
    const qsizetype length = qsizetype(megabytes) << 20;
    stepsOnOpenedFile(state, file,
        "the paste was not stored, undone, redone and saved",
        {
            [](TableEditorW &e) { paintView(e); },
            [inPlace](TableEditorW &e) {
                openFirstCell(e, inPlace);
                if (!inPlace)
                    e.TextEF->selectAll();
            },
            paintCellField,
            [inPlace](TableEditorW &e) {
                if (inPlace) {
                    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                    if (QLineEdit *cell = e.TableLB->ActiveCell())
                        QApplication::sendEvent(cell, &paste);
                } else {
                    e.TextEF->MenuAction(QStringLiteral("EditPaste"));
                }
            },
            paintCellField,
            [](TableEditorW &e) { MenuDispatch::Run(QStringLiteral("EditUndo"), &e); },
            paintCellField,
            [](TableEditorW &e) { MenuDispatch::Run(QStringLiteral("EditRedo"), &e); },
            paintCellField,
            [](TableEditorW &e) { e.MenuAction(QStringLiteral("FileSave")); },
            [](TableEditorW &e) { paintView(e); },
        },
        [length](const TableEditorW &e) {
            return !e.Modified() && !e.Busy() && e.myTable_Editing->thisTable.at(0, 0).toString().size() >= length;
        });
}
BENCHMARK(BM_TableEditorLongCellPaste)
    ->ArgsProduct({{1, 10}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A paste of 50 MB in lines of 53 characters (some 990,000 lines) ending in
// a line feed (range 1: 0) or a carriage return and a line feed (1) over
// the text of a short cell in the field beside the grid (range 0: 0) or in
// place (1), then a key, Ctrl+Z and Ctrl+Shift+Z, each step painted as the
// screen would: the longest wait of the event loop in each of those steps
// (at most 100) and over all (max_gap_ms), from File > Open.
void BM_TableEditorLongCellPasteLines(benchmark::State &state)
{
    const bool inPlace = state.range(0) == 1;
    const bool returns = state.range(1) == 1;
    const FolderItemPtr file =
        cellFile(QStringLiteral("PastedLines_%1_%2.xml").arg(state.range(0)).arg(state.range(1)), QStringLiteral("short"));
    QString pasted = longText(50, true);
    // The field may keep the pairs or make them line feeds.
    const qsizetype plainLength = pasted.size();
    if (returns)
        pasted.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QGuiApplication::clipboard()->setText(pasted);
    const qsizetype pastedLength = pasted.size();
    pasted = QString();
    const auto step = [](auto act) -> EditorStep {
        return [act](TableEditorW &e) {
            if (QWidget *focus = e.focusWidget())
                act(*focus);
            paintCellField(e);
        };
    };
    const std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        [inPlace](TableEditorW &e) {
            openFirstCell(e, inPlace);
            if (!inPlace)
                e.TextEF->selectAll();
            paintCellField(e);
        },
        step([](QWidget &focus) { typeKey(&focus, Qt::Key_V, QString(), Qt::ControlModifier); }),
        step([](QWidget &focus) { typeKey(&focus, Qt::Key_K, QStringLiteral("k")); }),
        step([](QWidget &focus) { typeKey(&focus, Qt::Key_Z, QString(), Qt::ControlModifier); }),
        step([](QWidget &focus) {
            typeKey(&focus, Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier);
        }),
    };
    stepsOnOpenedFile(state, file,
        "the lines were not pasted, typed after, undone and redone", steps,
        [plainLength, pastedLength](const TableEditorW &e) {
            const QString cell = e.myTable_Editing->thisTable.at(0, 0).toString();
            return cell.endsWith(u'k') && (cell.size() == plainLength + 1 || cell.size() == pastedLength + 1);
        });
    const char *names[] = {"paste", "key", "undo", "redo"};
    for (size_t i = 0; i < std::size(names); ++i) {
        const size_t at = i + 3; // the job that opens the file is at 0
        state.counters[std::string("gap_") + names[i] + "_ms"] = at < gStepGaps.size() ? gStepGaps[at] : -1;
    }
}
BENCHMARK(BM_TableEditorLongCellPasteLines)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A cell of 10 or 50 MB in short lines (range 0) opened beside the grid
// (range 1: 0) or in place (1), a key typed at its end, then a paste of 1
// or 10 MB (range 2) there, undone, redone, undone and redone again, each
// step painted as the screen would: the longest wait of the event loop
// (max_gap_ms, at most 100 but for the paste itself) and the time of the
// whole, from File > Open.
void BM_TableEditorLongCellPasteInto(benchmark::State &state)
{
    const int megabytes = int(state.range(0));
    const bool inPlace = state.range(1) == 1;
    const FolderItemPtr file = longCellFile(megabytes, true);
    clipboardOfMegabytes(int(state.range(2)), true);
    const qsizetype pasted = qsizetype(state.range(2)) << 20;
    const auto original = std::make_shared<qsizetype>(0);
    const auto key = [](TableEditorW &e) {
        if (QWidget *focus = e.focusWidget())
            typeKey(focus, Qt::Key_K, QStringLiteral("k"));
        paintCellField(e);
    };
    const auto menu = [](const char *item) {
        return [item](TableEditorW &e) {
            MenuDispatch::Run(QLatin1String(item), &e);
            paintCellField(e);
        };
    };
    stepsOnOpenedFile(state, file,
        "the paste into the long cell was not stored, undone and redone",
        {
            [](TableEditorW &e) { paintView(e); },
            [inPlace](TableEditorW &e) { openFirstCell(e, inPlace); },
            caretAtEnd(original),
            key,
            menu("EditPaste"),
            menu("EditUndo"),
            menu("EditRedo"),
            menu("EditUndo"),
            menu("EditRedo"),
        },
        [original, pasted](const TableEditorW &e) {
            return e.myTable_Editing->thisTable.at(0, 0).toString().size() >= *original + 1 + pasted;
        });
}
BENCHMARK(BM_TableEditorLongCellPasteInto)
    ->ArgsProduct({{10, 50}, {0, 1}, {1, 10}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 1,000 keys typed at the start, the middle or the end (range 1: 0, 1, 2)
// of a cell of 1 MB (range 0: 1) or 10 MB (10) on one line (range 3: 0) or
// in short lines (1) (and in the middle of 50 MB in short lines, for the
// memory it takes, and at the start of 50 MB on one line, beside the grid),
// or of 40,000 characters in lines of 60 (range 0: 0), in the field beside
// the grid (range 2: 0) or in place (1); then Backspace 100 times and Edit > Undo, each key
// painted as the screen would: the longest wait of the event loop
// (max_gap_ms, at most 100) and the time of the whole, from File > Open.
// Puts the cursor at the start (where 0), the middle (1) or the end (2) of
// the text of the field the keys are in.
void placeCursor(TableEditorW &e, int where, qsizetype size)
{
    const int at = where == 0 ? 0 : where == 1 ? int(size / 2) : int(size);
    if (QLineEdit *line = e.TableLB->ActiveCell()) {
        line->setCursorPosition(at);
    } else if (CellTextField *field = longField(e); field && field->isVisible()) {
        field->setSelection(at, 0);
    } else {
        QTextCursor cursor = e.TextEF->textCursor();
        cursor.setPosition(at);
        e.TextEF->setTextCursor(cursor);
    }
}

// The first cell's length noted in original, then the cursor put at where
// (see placeCursor), painted as the screen would.
EditorStep caretAt(int where, const std::shared_ptr<qsizetype> &original)
{
    return [where, original](TableEditorW &e) {
        *original = e.myTable_Editing->thisTable.at(0, 0).toString().size();
        placeCursor(e, where, *original);
        paintCellField(e);
    };
}

// 1,000 keys typed into the first cell of file at where (see placeCursor),
// beside the grid or in place; then Backspace 100 times and Edit > Undo,
// each key painted as the screen would.
void typeIntoFirstCell(benchmark::State &state, const FolderItemPtr &file, int where, bool inPlace)
{
    const auto original = std::make_shared<qsizetype>(0); // the cell's length before the keys
    std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        [inPlace](TableEditorW &e) { openFirstCell(e, inPlace); },
        caretAt(where, original),
    };
    for (int i = 0; i < 1000; ++i)
        steps.push_back([i](TableEditorW &e) {
            if (QWidget *focus = e.focusWidget()) {
                const char letter = char('a' + i % 26);
                typeKey(focus, Qt::Key_A + i % 26, QString(QChar(letter)));
            }
            paintCellField(e);
        });
    for (int i = 0; i < 100; ++i)
        steps.push_back([](TableEditorW &e) {
            if (QWidget *focus = e.focusWidget())
                typeKey(focus, Qt::Key_Backspace);
            paintCellField(e);
        });
    steps.push_back([](TableEditorW &e) {
        MenuDispatch::Run(QStringLiteral("EditUndo"), &e);
        paintCellField(e);
    });
    stepsOnOpenedFile(state, file,
        "the keys did not reach the long cell", steps,
        [original](const TableEditorW &e) {
            // The keys typed, less the Backspaces that Undo did not bring back.
            const qsizetype now = e.myTable_Editing->thisTable.at(0, 0).toString().size();
            return now > *original + 900 && now <= *original + 1000;
        });
}
void BM_TableEditorLongCellTyping(benchmark::State &state)
{
    const int megabytes = int(state.range(0));
    FolderItemPtr file;
    if (megabytes > 0) {
        file = longCellFile(megabytes, state.range(3) == 1);
    } else {
        QString text;
        const QString line = QString(59, u'x') + u'\n';
        while (text.size() < 40000)
            text += line;
        file = cellFile(QStringLiteral("ShortLines40000.xml"), text);
    }
    typeIntoFirstCell(state, file, int(state.range(1)), state.range(2) == 1);
}
BENCHMARK(BM_TableEditorLongCellTyping)
    ->ArgsProduct({{1, 10, 0}, {0, 1, 2}, {0, 1}, {0}})
    ->ArgsProduct({{10}, {0, 1, 2}, {0, 1}, {1}})
    ->Args({50, 1, 0, 1})
    ->Args({50, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A cell of 50 MB on one line opened beside the grid (range 0: 0) or in
// place (1), the caret put in its middle, a key typed and Ctrl+S pressed
// at once, before the cell's text is copied into room of its own,
// then a key more once the file is saved: each step painted as the screen
// would, the longest wait of the event loop (max_gap_ms, at most 100) and
// the time of the whole, from File > Open.
void BM_TableEditorLongCellSavedAtOnce(benchmark::State &state)
{
    const bool inPlace = state.range(0) == 1;
    // Saved over a copy: the other benchmarks read the long cell's file as written.
    const FolderItemPtr file = tableFolder()->Child(QStringLiteral("LongCell50MBSaved.xml"));
    QFile::remove(file->NativePath());
    QFile::copy(longCellFile(50)->NativePath(), file->NativePath());
    const auto original = std::make_shared<qsizetype>(0);
    stepsOnOpenedFile(state, file, "the keys did not reach the long cell",
        {
            [](TableEditorW &e) { paintView(e); },
            [inPlace](TableEditorW &e) { openFirstCell(e, inPlace); },
            caretAt(1, original),
            keyStep(Qt::Key_K, Qt::NoModifier, QStringLiteral("k")),
            keyStep(Qt::Key_S, Qt::ControlModifier),
            keyStep(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q")),
        },
        [original](const TableEditorW &e) {
            const QString cell = e.myTable_Editing->thisTable.at(0, 0).toString();
            return cell.size() == *original + 2 && cell.mid(*original / 2, 2) == QStringLiteral("kq");
        });
}
BENCHMARK(BM_TableEditorLongCellSavedAtOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A cell of range(0) MB on one line opened in place, all of it selected as
// a cell opens, and typed over at once, then the key undone, redone and
// undone, and a key typed a moment later: each step painted. The first
// paint measured the whole line to draw the end of its selection, the key
// copied the text it was about to replace, and the key after the undo
// copied the text brought back, shared with the undo and the cell.
void BM_TableEditorLongCellTypedOver(benchmark::State &state)
{
    const FolderItemPtr file = longCellFile(int(state.range(0)));
    const auto original = std::make_shared<qsizetype>(0);
    const auto step = [](auto act) -> EditorStep {
        return [act](TableEditorW &e) {
            act(e);
            paintCellField(e);
        };
    };
    const auto undo = [](TableEditorW &e) { typeKey(e.focusWidget(), Qt::Key_Z, QString(), Qt::ControlModifier); };
    std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        step([original](TableEditorW &e) {
            *original = e.myTable_Editing->thisTable.at(0, 0).toString().size();
            doubleClickCell(e, 2, 0);
        }),
        step([](TableEditorW &e) { typeKey(e.focusWidget(), Qt::Key_Q, QStringLiteral("q")); }),
        step(undo),
        step([](TableEditorW &e) {
            typeKey(e.focusWidget(), Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier);
        }),
        step(undo),
    };
    // A moment later, a key into the text brought back, which the undo and
    // the cell share with the field.
    for (int turn = 0; turn < 100; ++turn)
        steps.push_back([](TableEditorW &) {});
    steps.push_back(step([](TableEditorW &e) { typeKey(e.focusWidget(), Qt::Key_K, QStringLiteral("k")); }));
    stepsOnOpenedFile(state, file,
        "the long cell was not typed over, undone, redone and typed into", steps,
        [original](const TableEditorW &e) {
            return *original > 0 && e.myTable_Editing->thisTable.at(0, 0).toString().size() == *original + 1;
        });
}
BENCHMARK(BM_TableEditorLongCellTypedOver)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keys coming faster than one a turn, as the X server hands over those
// typed while the window was busy: 25 keys a turn, 40 turns, at the start of
// a cell of range(0) MB on one line, beside the grid (range 1: 0) or in
// place (1). Each key moved the text after it in the stored cell.
void BM_TableEditorLongCellKeyBurst(benchmark::State &state)
{
    const FolderItemPtr file = longCellFile(int(state.range(0)));
    const bool inPlace = state.range(1) == 1;
    const auto original = std::make_shared<qsizetype>(0);
    std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        [inPlace](TableEditorW &e) { openFirstCell(e, inPlace); },
        caretAt(0, original),
    };
    // Turns for the text's copies with room, made a slice a turn after it
    // opens, before the keys come.
    for (int turn = 0; turn < 100; ++turn)
        steps.push_back([](TableEditorW &) {});
    for (int turn = 0; turn < 40; ++turn)
        steps.push_back([](TableEditorW &e) {
            for (int i = 0; i < 25; ++i)
                if (QWidget *focus = e.focusWidget())
                    typeKey(focus, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
            paintCellField(e);
        });
    stepsOnOpenedFile(state, file,
        "the keys did not reach the long cell", steps,
        [original](const TableEditorW &e) {
            return e.myTable_Editing->thisTable.at(0, 0).toString().size() == *original + 1000;
        });
}
BENCHMARK(BM_TableEditorLongCellKeyBurst)
    ->ArgsProduct({{10, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same keys typed at the start of a cell of words on one line of
// range(0) characters, around the line length that makes a cell long,
// beside the grid (range 1: 0) or in place (1).
void BM_TableEditorOneLineCellTyping(benchmark::State &state)
{
    const int characters = int(state.range(0));
    const QString words = QStringLiteral("a long line of words without an end ");
    QString text;
    while (text.size() < characters)
        text += words;
    text.truncate(characters);
    typeIntoFirstCell(state, cellFile(QStringLiteral("OneLine%1.xml").arg(characters), text), 0,
                      state.range(1) == 1);
}
// A paragraph of 6,000 characters on one line opened in place, 1,000 keys
// typed at its end, then Ctrl+Z 40 times and Ctrl+Shift+Z 40 times, each key
// painted as the screen would: the longest wait of the event loop
// (max_gap_ms, at most 100) and the time of the whole, from File > Open.
void BM_TableEditorOneLineCellUndone(benchmark::State &state)
{
    const QString words = QStringLiteral("a long line of words without an end ");
    QString text;
    while (text.size() < 6000)
        text += words;
    text.truncate(6000);
    const auto original = std::make_shared<qsizetype>(0);
    std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        [](TableEditorW &e) { openFirstCell(e, true); },
        caretAt(2, original),
    };
    for (int i = 0; i < 1000; ++i)
        steps.push_back(keyStep(Qt::Key_A + i % 26, Qt::NoModifier, QString(QChar(char('a' + i % 26)))));
    for (int i = 0; i < 40; ++i)
        steps.push_back(keyStep(Qt::Key_Z, Qt::ControlModifier));
    for (int i = 0; i < 40; ++i)
        steps.push_back(keyStep(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    stepsOnOpenedFile(state, cellFile(QStringLiteral("OneLineUndone.xml"), text),
        "the keys typed into the paragraph were not redone", steps,
        [original](const TableEditorW &e) {
            return e.myTable_Editing->thisTable.at(0, 0).toString().size() == *original + 1000;
        });
}
BENCHMARK(BM_TableEditorOneLineCellUndone)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_TableEditorOneLineCellTyping)
    ->ArgsProduct({{4990, 6000, 8000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A cell of 10 or 50 MB on one line (range 0) in the field beside the grid
// (range 1: 0) or in place (1): 1,000 keys typed at its end and 1,000 at its
// start, Backspace 100 times, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, then Ctrl+Z 40
// times and Ctrl+Shift+Z 40 times, each key painted as the screen would: the
// longest wait of the event loop (max_gap_ms, at most 100 but for the cut and
// the paste) and the time of the whole, from File > Open.
void BM_TableEditorLongCellRedo(benchmark::State &state)
{
    const int megabytes = int(state.range(0));
    const bool inPlace = state.range(1) == 1;
    const FolderItemPtr file = longCellFile(megabytes);
    const auto original = std::make_shared<qsizetype>(0);
    const auto key = [](int k, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return keyStep(k, modifiers, text);
    };
    std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        [inPlace](TableEditorW &e) { openFirstCell(e, inPlace); },
        caretAtEnd(original),
    };
    for (int i = 0; i < 1000; ++i)
        steps.push_back(key(Qt::Key_F + i % 4, QString(QChar(u'f' + i % 4))));
    steps.push_back(key(Qt::Key_Home, QString(), Qt::ControlModifier));
    for (int i = 0; i < 1000; ++i)
        steps.push_back(key(Qt::Key_U + i % 4, QString(QChar(u'u' + i % 4))));
    for (int i = 0; i < 100; ++i)
        steps.push_back(key(Qt::Key_Backspace));
    for (const int k : {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V})
        steps.push_back(key(k, QString(), Qt::ControlModifier));
    for (int i = 0; i < 40; ++i)
        steps.push_back(key(Qt::Key_Z, QString(), Qt::ControlModifier));
    for (int i = 0; i < 40; ++i)
        steps.push_back(key(Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier));
    stepsOnOpenedFile(state, file,
        "the long cell was not typed into, cut, pasted, undone and redone", steps,
        [original](const TableEditorW &e) {
            // All redone: the keys typed less the Backspaces.
            return e.myTable_Editing->thisTable.at(0, 0).toString().size() == *original + 1900;
        });
}
BENCHMARK(BM_TableEditorLongCellRedo)
    ->ArgsProduct({{10, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A paste of 10 or 50 MB (range 0) on one line at the end of a cell of 53
// characters, beside the grid (range 1: 0) or in place (1), then five
// rounds of Ctrl+Z, Ctrl+Shift+Z, a key typed and Ctrl+Z again, with idle
// turns between the keys as a person leaves them: each key painted as the
// screen would: the longest wait of the event loop (max_gap_ms) and after
// the paste (gap_after_paste_ms, at most 100), and the time of the whole,
// from File > Open.
void BM_TableEditorLongCellPasteUndone(benchmark::State &state)
{
    const bool inPlace = state.range(1) == 1;
    const FolderItemPtr file = cellFile(QStringLiteral("PasteUndone.xml"),
                                        QStringLiteral("a short cell of fifty-three characters before a paste"));
    clipboardOfMegabytes(int(state.range(0)), false);
    const qsizetype pasted = QGuiApplication::clipboard()->text().size();
    const auto original = std::make_shared<qsizetype>(0);
    const auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier, const QString &text = {}) {
        return keyStep(k, modifiers, text);
    };
    std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        [inPlace](TableEditorW &e) { openFirstCell(e, inPlace); },
        caretAt(2, original),
        key(Qt::Key_V),
    };
    const auto idle = [&steps] {
        for (int turn = 0; turn < 30; ++turn)
            steps.push_back([](TableEditorW &) {});
    };
    for (int round = 0; round < 5; ++round) {
        for (const EditorStep &step : {key(Qt::Key_Z), key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier),
                                       key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k")), key(Qt::Key_Z)}) {
            idle();
            steps.push_back(step);
        }
    }
    stepsOnOpenedFile(state, file,
        "the paste into the short cell was not undone and redone", steps,
        [original, pasted](const TableEditorW &e) {
            return *original > 0 && e.myTable_Editing->thisTable.at(0, 0).toString().size() == *original + pasted;
        });
    // The longest wait after the paste (the job that opens the file is at 0).
    const auto undone = gStepGaps.begin() + std::min<std::ptrdiff_t>(5, std::ssize(gStepGaps));
    state.counters["gap_after_paste_ms"] = undone < gStepGaps.end() ? *std::max_element(undone, gStepGaps.end()) : -1;
}
BENCHMARK(BM_TableEditorLongCellPasteUndone)
    ->ArgsProduct({{10, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A cell of 10 or 50 MB on one line (range 0) in the field beside the grid
// (range 1: 0) or in place (1), as opened or with a key typed at its end
// first (range 2: 0 or 1): Ctrl+A, Ctrl+C, the clipboard's plain text read
// as bytes (what another program reading it gets), Ctrl+X and the bytes
// read again; or the cell picked in the grid (range 1: 2), Ctrl+C there and
// the bytes read. Each key painted as the screen would: the longest wait of
// the event loop over all (max_gap_ms) and in each of those steps (at most
// 100), and the time of the whole, from File > Open.
void BM_TableEditorLongCellClipboard(benchmark::State &state)
{
    const bool inGrid = state.range(1) == 2;
    const bool inPlace = state.range(1) == 1;
    const bool typed = state.range(2) == 1;
    const FolderItemPtr file = longCellFile(int(state.range(0)));
    const QByteArray expected = (longText(int(state.range(0)), false) + (typed ? "k" : "")).toUtf8();
    const auto copied = std::make_shared<QByteArray>();
    const auto cut = std::make_shared<QByteArray>();
    const auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier, const QString &text = {}) {
        return keyStep(k, modifiers, text);
    };
    // Read as another program's read is served: on a thread of its own that
    // makes the UTF-8 there, the window's turns going on (the sending thread
    // runs below the window's; here, where a probe keeps the window's thread
    // busy, it would never run). A conversion begun by the copy's idle
    // worker is waited for, which the probe slows: total_ms counts that.
    const auto read = [](const std::shared_ptr<QByteArray> &into) {
        return [into](TableEditorW &) {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            const auto *copied = qobject_cast<const CopiedTextData *>(data);
            if (!copied) {
                if (data)
                    *into = data->data(QStringLiteral("text/plain"));
                return;
            }
            std::atomic<bool> done = false;
            std::thread reader([&done, into, bytes = copied->plainBytesLater()] {
                *into = bytes();
                done = true;
            });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            reader.join();
        };
    };
    QGuiApplication::clipboard()->clear();
    std::vector<EditorStep> steps{[](TableEditorW &e) { paintView(e); }};
    if (inGrid) {
        steps.push_back([](TableEditorW &e) {
            clickCell(e, 2, 0);
            e.TableLB->setFocus();
        });
    } else {
        steps.push_back([inPlace](TableEditorW &e) { openFirstCell(e, inPlace); });
        steps.push_back(caretAtEnd(std::make_shared<qsizetype>(0)));
        if (typed)
            steps.push_back(key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k")));
    }
    const size_t firstTimed = steps.size();
    std::vector<const char *> names{"ctrl_c", "read_copy"};
    if (inGrid) {
        steps.insert(steps.end(), {key(Qt::Key_C), read(copied)});
    } else {
        names = {"ctrl_a", "ctrl_c", "read_copy", "ctrl_x", "read_cut"};
        steps.insert(steps.end(), {key(Qt::Key_A), key(Qt::Key_C), read(copied), key(Qt::Key_X), read(cut)});
    }
    stepsOnOpenedFile(state, file,
        "the long cell was not copied and cut whole", steps,
        [&expected, copied, cut, inGrid](const TableEditorW &e) {
            const QString cell = e.myTable_Editing->thisTable.at(0, 0).toString();
            return *copied == expected && (inGrid ? cell.size() == expected.size() : *cut == expected && cell.isEmpty());
        });
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t at = firstTimed + i + 1; // the job that opens the file is at 0
        state.counters[std::string("gap_") + names[i] + "_ms"] = at < gStepGaps.size() ? gStepGaps[at] : -1;
    }
}
BENCHMARK(BM_TableEditorLongCellClipboard)
    ->ArgsProduct({{10, 50}, {0, 1}, {0, 1}})
    ->ArgsProduct({{10, 50}, {2}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A cell of 10 or 50 MB on one line (range 0) edited in place, a key typed
// at its end first or not (range 1: 1 or 0): Ctrl+A, Ctrl+X, Return, then
// the grid's Ctrl+Z, Ctrl+Shift+Z and Ctrl+Z, with idle turns between as a
// person leaves them. Each key painted as the screen would: the longest
// wait of the event loop over all (max_gap_ms) and in each of those steps
// (at most 100), and the time of the whole, from File > Open.
void BM_TableEditorLongCellCutUndone(benchmark::State &state)
{
    const bool typed = state.range(1) == 1;
    const FolderItemPtr file = longCellFile(int(state.range(0)));
    const QString original = longText(int(state.range(0)), false);
    const auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier, const QString &text = {}) {
        return keyStep(k, modifiers, text);
    };
    std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        [](TableEditorW &e) { openFirstCell(e, true); },
        caretAtEnd(std::make_shared<qsizetype>(0)),
    };
    if (typed)
        steps.push_back(key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k")));
    const std::vector<std::pair<const char *, EditorStep>> timed{
        {"ctrl_a", key(Qt::Key_A)},
        {"ctrl_x", key(Qt::Key_X)},
        {"return", key(Qt::Key_Return, Qt::NoModifier)},
        {"undo", key(Qt::Key_Z)},
        {"redo", key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)},
        {"undo_again", key(Qt::Key_Z)},
    };
    std::vector<size_t> at;
    for (const auto &[name, step] : timed) {
        for (int turn = 0; turn < 30; ++turn)
            steps.push_back([](TableEditorW &) {});
        at.push_back(steps.size() + 1); // the job that opens the file is at 0
        steps.push_back(step);
    }
    stepsOnOpenedFile(state, file, "the long cell cut in place was not undone", steps,
        [&original](const TableEditorW &e) { return e.myTable_Editing->thisTable.at(0, 0).toString() == original; });
    for (size_t i = 0; i < timed.size(); ++i)
        state.counters[std::string("gap_") + timed[i].first + "_ms"] = at[i] < gStepGaps.size() ? gStepGaps[at[i]] : -1;
}
BENCHMARK(BM_TableEditorLongCellCutUndone)
    ->ArgsProduct({{10, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Megabytes MB of words on one line with "é😀" (a letter beyond ASCII and
// one beyond the first plane) at its start, its middle and its end, as a
// user's paste of a long text with an emoji in it makes a cell.
QString astralText(int megabytes)
{
    const QString mark = QStringLiteral("\u00E9") + QString::fromUcs4(U"\U0001F600", 1);
    const QString words = longText(megabytes, false);
    const qsizetype half = words.size() / 2;
    return mark + words.first(half) + mark + words.sliced(half) + mark;
}

// A 50 MB cell on one line holding "é😀" at three places (range 0: 0), or
// a short cell with such a text of 50 MB on the clipboard (1), in the field
// beside the grid (range 1: 0) or in place (1). For the long cell: shown, 20
// keys typed at its end, Ctrl+A, Ctrl+C, the clipboard's plain text read as
// bytes, then the in-place edit ended with Return (the field beside the grid
// loads the text) and File > Save; for the paste: the paste over the short
// text, Edit > Undo, Redo and File > Save. Each step painted as the screen
// would: the longest wait of the event loop over all (max_gap_ms) and in
// each step (at most 100 but for the paste), and the time of the whole,
// from File > Open.
void BM_TableEditorLongCellAstral(benchmark::State &state)
{
    constexpr int kMegabytes = 50;
    const bool pasted = state.range(0) == 1;
    const bool inPlace = state.range(1) == 1;
    const QString text = astralText(kMegabytes);
    // Written for each case: the one before saved its edits into its file.
    const FolderItemPtr file = cellFile(QStringLiteral("AstralCell%1_%2.xml").arg(state.range(0)).arg(state.range(1)),
                                        pasted ? QStringLiteral("short") : text);
    QGuiApplication::clipboard()->setText(pasted ? text : QString());
    const auto copied = std::make_shared<QByteArray>();
    const auto paint = [](auto act) -> EditorStep {
        return [act](TableEditorW &e) {
            act(e);
            paintCellField(e);
        };
    };
    const auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &typed = {}) {
        return keyStep(k, modifiers, typed);
    };
    const auto menu = [paint](const char *item) {
        return paint([item](TableEditorW &e) { MenuDispatch::Run(QLatin1String(item), &e); });
    };
    std::vector<EditorStep> steps{
        [](TableEditorW &e) { paintView(e); },
        paint([inPlace](TableEditorW &e) { openFirstCell(e, inPlace); }),
    };
    std::vector<const char *> names;
    if (pasted) {
        names = {"paste", "undo", "redo"};
        // As a short cell opens in place, all of it is selected.
        if (!inPlace)
            steps.push_back(paint([](TableEditorW &e) { e.TextEF->selectAll(); }));
        steps.push_back(paint([inPlace](TableEditorW &e) {
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            if (QLineEdit *cell = e.TableLB->ActiveCell(); inPlace && cell)
                QApplication::sendEvent(cell, &paste);
            else if (!inPlace)
                e.TextEF->MenuAction(QStringLiteral("EditPaste"));
        }));
        steps.push_back(menu("EditUndo"));
        steps.push_back(menu("EditRedo"));
    } else {
        names = {"keys", "ctrl_a", "ctrl_c", "read_copy"};
        steps.push_back(caretAtEnd(std::make_shared<qsizetype>(0)));
        steps.push_back(paint([](TableEditorW &e) {
            for (int i = 0; i < 20; ++i)
                if (QWidget *focus = e.focusWidget())
                    typeKey(focus, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
        }));
        steps.push_back(key(Qt::Key_A, Qt::ControlModifier));
        steps.push_back(key(Qt::Key_C, Qt::ControlModifier));
        steps.push_back([copied](TableEditorW &) {
            if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
                *copied = data->data(QStringLiteral("text/plain"));
        });
        if (inPlace) {
            names.push_back("return");
            steps.push_back(key(Qt::Key_Return));
        }
    }
    names.push_back("save");
    const size_t firstTimed = steps.size() - (names.size() - 1);
    steps.push_back([](TableEditorW &e) {
        e.MenuAction(QStringLiteral("FileSave"));
        paintView(e);
    });
    const qsizetype expected = pasted ? text.size() : text.size() + 20;
    stepsOnOpenedFile(state, file,
        "the cell with characters beyond the plane was not edited, copied and saved", steps,
        [expected, copied, pasted](const TableEditorW &e) {
            const QString cell = e.myTable_Editing->thisTable.at(0, 0).toString();
            return !e.Modified() && !e.Busy() && cell.size() == expected
                   && (pasted || QString::fromUtf8(*copied) == cell);
        });
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t at = firstTimed + i + 1; // the job that opens the file is at 0
        state.counters[std::string("gap_") + names[i] + "_ms"] = at < gStepGaps.size() ? gStepGaps[at] : -1;
    }
}
BENCHMARK(BM_TableEditorLongCellAstral)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A text of characters characters of words, in lines of 100 (99 and a line
// feed) or with oneLine on one line.
QString wordsOf(int characters, bool oneLine)
{
    const QString words = QStringLiteral("a line of words typed into a cell ");
    QString text;
    while (text.size() < characters) {
        if (!oneLine && text.size() % 100 == 99)
            text += u'\n';
        else
            text += words.at(text.size() % words.size());
    }
    return text;
}

// keys keys typed, every apart ms, at the caret into whatever has the
// window's keys, on the event loop as a person types, the window painting
// what changed: the window's thread time per key (ms) and the longest the
// window went without answering (ms), as a timer of 1 ms sees it. The time
// the window's thread takes without keys (that timer, the caret's blink),
// measured for two seconds before, is not counted as the keys'.
struct TypedApart {
    double cpuPerKey = 0;
    double longestGap = 0;
};
TypedApart typeKeysApart(TableEditorW &e, int keys, int apart)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    IdleWork::WatchQuiet(&probe);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    probe.start();
    const auto runFor = [](const std::function<bool()> &more) {
        while (more())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    const qint64 idleCpu = threadNanoseconds();
    const qint64 idleStart = clock.nsecsElapsed();
    runFor([&] { return clock.nsecsElapsed() - idleStart < 2000000000; });
    const double idlePerNs = double(threadNanoseconds() - idleCpu) / double(clock.nsecsElapsed() - idleStart);
    int typed = 0;
    QTimer typist;
    typist.setTimerType(Qt::PreciseTimer);
    typist.setInterval(apart);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (QWidget *focus = e.focusWidget()) {
            const int k = typed % 26;
            typeKey(focus, Qt::Key_A + k, QString(QChar(u'a' + k)));
        }
        if (++typed == keys)
            typist.stop();
    });
    longest = 0;
    last = clock.nsecsElapsed();
    const qint64 cpu = threadNanoseconds();
    const qint64 typingStart = clock.nsecsElapsed();
    typist.start();
    // Then a moment more for what the keys left to idle turns.
    QElapsedTimer after;
    runFor([&] {
        if (!typist.isActive() && !after.isValid())
            after.start();
        return typist.isActive() || after.elapsed() < 100 || IdleWork::Running();
    });
    const double idle = idlePerNs * double(clock.nsecsElapsed() - typingStart);
    TypedApart run;
    run.cpuPerKey = (double(threadNanoseconds() - cpu) - idle) / 1e6 / keys;
    run.longestGap = longest / 1e6;
    return run;
}

// 1,000 keys typed at the end of a cell of range(0) characters in lines of
// 100 (range 1: 0) or on one line (1), in place (range 2: 1) or in the field
// beside the grid (0), a key every 10 ms as a quick typist gives them: the
// window's thread time per key (cpu_ms_per_key, at most 1.5, about the same
// at every length) and the longest the window did not answer
// (max_gap_ms, at most 50), from the first key to the last one stored.
void BM_TableEditorTypingInPlace(benchmark::State &state)
{
    constexpr int kKeys = 1000;
    const int characters = int(state.range(0));
    const bool oneLine = state.range(1) == 1;
    const bool inPlace = state.range(2) == 1;
    const QString text = wordsOf(characters, oneLine);
    const FolderItemPtr file = cellFile(QStringLiteral("Typed%1_%2.xml").arg(characters).arg(oneLine), text);
    TypedApart run;
    for (auto _ : state) {
        // Opened as File > Open does, without a probe of its own: one that
        // never lets the loop sleep would count as the keys' time.
        FileTypeModule::OpenFile(file, Variant());
        QPointer<TableEditorW> editor = importingEditor();
        QElapsedTimer opening;
        opening.start();
        while (editor && editor->FileJob() && opening.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!editor || editor->FileJob()) {
            state.SkipWithError("the file did not open");
            break;
        }
        paintView(*editor);
        openFirstCell(*editor, inPlace);
        QCoreApplication::processEvents();
        placeCursor(*editor, 2, text.size());
        paintView(*editor);
        QCoreApplication::processEvents();
        run = typeKeysApart(*editor, kKeys, 10);
        // The keys of a long cell reach its stored text once the edit ends.
        editor->TableLB->setFocus();
        QCoreApplication::processEvents();
        const QString cell = editor->myTable_Editing->thisTable.at(0, 0).toString();
        if (cell.size() != text.size() + kKeys || !cell.endsWith(QStringLiteral("xyzabcdefghijkl")))
            state.SkipWithError("the keys did not reach the cell's end");
        editor->setModified(false);
        delete editor.data();
    }
    state.counters["cpu_ms_per_key"] = run.cpuPerKey;
    state.counters["max_gap_ms"] = run.longestGap;
}
BENCHMARK(BM_TableEditorTypingInPlace)
    ->ArgsProduct({{1000, 10000, 31000, 40000}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The most memory the process has held (VmHWM), in MB; reset, it counts
// from the memory held then.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A cell of 50 MB on one line clicked, then opened beside the grid (range
// 0: 0) or in place (1): a key typed at its end, a paste of 1 MB there, Edit > Undo,
// File > Save and the window closed. The most memory the process held from
// File > Open to the close (peak_mb, from the memory held before, start_mb)
// and that as a multiple of the cell's text in UTF-16 (peak_per_cell, at
// most 3). Run it alone: what other benchmarks left held counts as start_mb.
void BM_TableEditorLongCellMemory(benchmark::State &state)
{
    const bool inPlace = state.range(0) == 1;
    const FolderItemPtr file = tableFolder()->Child(QStringLiteral("LongCell50MBMemory.xml"));
    QFile::remove(file->NativePath());
    QFile::copy(longCellFile(50)->NativePath(), file->NativePath());
    clipboardOfMegabytes(1, false);
    const auto original = std::make_shared<qsizetype>(0);
    const auto menu = [](const char *item) {
        return [item](TableEditorW &e) {
            MenuDispatch::Run(QLatin1String(item), &e);
            paintCellField(e);
        };
    };
    // The most held by the end of each step: which step raised it.
    const std::vector<const char *> names{"opened", "clicked", "cell_opened", "caret", "key", "paste", "undo", "save"};
    const auto peaks = std::make_shared<std::vector<double>>(names.size(), 0.0);
    const auto noted = [peaks](size_t at, EditorStep step) -> EditorStep {
        return [peaks, at, step](TableEditorW &e) {
            (*peaks)[at > 0 ? at - 1 : 0] = peakMegabytes();
            step(e);
            if (at + 1 == peaks->size())
                (*peaks)[at] = peakMegabytes();
        };
    };
    const double start = residentMegabytes();
    resetPeak();
    stepsOnOpenedFile(state, file, "the long cell was not typed into, pasted into, undone and saved",
        {
            noted(0, [](TableEditorW &e) { paintView(e); }),
            // Clicked first and looked at beside the grid for a moment, as
            // a user does before a double click: the field there has made
            // its copy by then.
            noted(1, [](TableEditorW &e) {
                clickCell(e, 2, 0);
                QElapsedTimer moment;
                moment.start();
                while (moment.elapsed() < 1000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }),
            noted(2, [inPlace](TableEditorW &e) { openFirstCell(e, inPlace); }),
            noted(3, caretAtEnd(original)),
            noted(4, keyStep(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"))),
            noted(5, menu("EditPaste")),
            noted(6, menu("EditUndo")),
            noted(7, [](TableEditorW &e) { e.MenuAction(QStringLiteral("FileSave")); }),
        },
        [original](const TableEditorW &e) {
            return !e.Modified() && !e.Busy() && *original > 0
                   && e.myTable_Editing->thisTable.at(0, 0).toString().size() == *original + 1;
        });
    const double cell = double(*original) * 2 / (1 << 20);
    state.counters["start_mb"] = start;
    state.counters["peak_mb"] = peakMegabytes();
    state.counters["cell_utf16_mb"] = cell;
    state.counters["peak_per_cell"] = cell > 0 ? peakMegabytes() / cell : -1;
    for (size_t i = 0; i < names.size(); ++i)
        state.counters[std::string("peak_by_") + names[i] + "_mb"] = (*peaks)[i];
}
BENCHMARK(BM_TableEditorLongCellMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// File > Save of a dice set whose Variables table has 300,000 rows, timed
// from the command to the file in place and the dice sets read again: the
// longest wait of the event loop (max_gap_ms, at most 100).
void BM_TableEditorSaveDiceSet300000(benchmark::State &state)
{
    DiceSetSetup::Install();
    auto tables = MultiTableClass::New();
    auto variables = TableClass::New(300000, 2);
    for (int r = 0; r < 300000; ++r) {
        variables->thisTable.set(r, 0, Variant(QStringLiteral("var%1").arg(r)));
        variables->thisTable.set(r, 1, Variant(QStringLiteral("%1").arg(r * 7)));
    }
    tables->AddUpdateTable(QStringLiteral("Variables"), variables);
    const FolderItemPtr folder = FileNames_PathsModule::DiceSetsFolder();
    QDir().mkpath(folder->NativePath());
    auto header = std::make_shared<GeneralinfoClass>();
    header->FileType = QStringLiteral("MultiTableFile");
    header->cacheType = 2;
    const FolderItemPtr file = folder->Child(QStringLiteral("Big Set.xml"));
    {
        TableEditorW writer;
        writer.Constructor(tables, header, QStringLiteral("Big Set"), QStringLiteral("Variables"), file);
        writer.SlicedTableCells = std::numeric_limits<qint64>::max();
        writer.SlicedTableChars = std::numeric_limits<qint64>::max();
        writer.WriteFile();
        writer.setModified(false);
    }
    Caches::Initialize();
    TableEditorW editor;
    editor.SlicedFileBytes = std::numeric_limits<qint64>::max();
    editor.Constructor(file, QStringLiteral("Variables"));
    editor.show();
    saveWithGaps(state, editor, [&editor] { return !editor.FileJob() && !Caches::Updating(); });
    Caches::SetCacheHooks({});
}
BENCHMARK(BM_TableEditorSaveDiceSet300000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GeneratorGenerate50Options(benchmark::State &state)
{
    auto generator = MultiTableClass::New();
    generator->CreateDefaultGenerator();
    auto variables = TableClass::New(50, 4);
    for (int c = 0; c < 4; ++c)
        variables->SetColumnName(c, QStringList{"Name", "ShowName", "Type", "Default"}.at(c));
    for (int r = 0; r < 50; ++r) {
        variables->thisTable.set(r, 0, Variant(QStringLiteral("Option%1").arg(r)));
        variables->thisTable.set(r, 2, Variant(r % 2 ? QStringLiteral("Number") : QStringLiteral("Checkbox")));
        variables->thisTable.set(r, 3, Variant(QStringLiteral("1")));
    }
    generator->AddUpdateTable(QStringLiteral("Variables"), variables);
    const TablePtr master = generator->GetTableNamed(QStringLiteral("Master"));
    for (int r = 0; r < master->NumRows(); ++r)
        master->thisTable.set(r, 1, Variant(QStringLiteral("2d6")));
    const FolderItemPtr file = writeTables(QStringLiteral("Treasure.xml"), generator,
                                           FileNames_PathsModule::GeneratorsDataFolder(QStringLiteral("User_Data")));
    generator->mFile = file;
    GeneratorW window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.Show(generator);
    for (auto _ : state)
        window.GeneratePB_Action();
}
BENCHMARK(BM_GeneratorGenerate50Options)->Unit(benchmark::kMillisecond);

// "# to Generate:" 100000 on a five-row master table, rolled in slices: the
// longest the window's event loop waits (max_gap_ms, at most 100) and the
// time of the whole generation.
void BM_GeneratorGenerate100000(benchmark::State &state)
{
    // The dice engine's table terms, so that the master table is rolled.
    DiceSetSetup::Install();
    DiceTerms::Install();
    TableRolling::Initialize();
    DICE::Init_Dice();
    auto generator = MultiTableClass::New();
    generator->CreateDefaultGenerator();
    const TablePtr master = generator->GetTableNamed(QStringLiteral("Master"));
    for (int r = 0; r < master->NumRows(); ++r)
        master->thisTable.set(r, 1, Variant(QStringLiteral("Roll=%1d6").arg(r + 1)));
    const FolderItemPtr file = writeTables(QStringLiteral("Hoard.xml"), generator,
                                           FileNames_PathsModule::GeneratorsDataFolder(QStringLiteral("User_Data")));
    generator->mFile = file;
    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        GeneratorW window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.Show(generator);
        window.AppendCB->setChecked(false);
        window.NumberTimesEF->setText(QStringLiteral("100000"));
        window.GeneratePB_Action();
        longest = std::max(longest, longestGapOf([] {}, [&window] { return !window.IsGenerating(); }));
        total += clock.nsecsElapsed() / 1e6;
        if (!window.ResultsEF->toPlainText().contains(QStringLiteral("=")))
            state.SkipWithError("the generator rolled nothing");
    }
    reportGaps(state, longest, total);
}
BENCHMARK(BM_GeneratorGenerate100000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    Memory::SetUpAllocator(); // as the application does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    // The data folder with both data sets, as the shipped program has it.
    for (const char *set : {"VellomarData/User_Data", "VellomarData/Main_Data"})
        QDir(appDir.path()).mkpath(QString::fromLatin1(set));
    QApplication app(argc, argv);
    Tables::RegisterClasses();
    Storage::installHooks();
    Scripting::installHooks();
    TableEditorInstall::Install(); // the hooks the File menu calls
    CellCodeField::Install();       // and the field for long cells
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
