// A note document of 5,000 notes in ten levels, each with 500 characters of
// styled text, in its window.
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "notes/notefile.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/noteprinting.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "notes/widgets/printingpromptw.h"
#include "platform/memory.h"
#include "storage/datafolders.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/pagesetup.h"
#include "ui/windows/windowinfoclass.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// Measures how long note windows and note files take to open, save, search, edit, undo, read and
// print. The first five benchmarks share one file, which bigFile() builds and writes on its first
// call, and open it in windows of their own; the others make their own notes. Whatever stands
// before or after a benchmark's loop is outside the measured time, so trees, files and windows are
// prepared there. main() sets up the environment, the folders and the class tags before any
// benchmark runs, since they create windows and files straight away.
constexpr int kNotes = 5000;
constexpr int kLevels = 10;

// Builds five runs padded with x to 100 characters each. Every run differs from the one before in
// size (10 to 14), weight and colour, so neighbouring runs have no common style: run 3 is 13
// points, bold, with a red of 120.
StyledTextPtr text500(int i)
{
    auto text = StyledText::create();
    for (int run = 0; run < 5; ++run) {
        StyleRun r(QStringLiteral("note %1 run %2 ").arg(i).arg(run).leftJustified(100, u'x'));
        r.SetSize(10 + run);
        r.SetBold(run % 2 == 1);
        r.SetTextColor(Color(run * 40, 0, 0));
        text->AppendStyleRun(r);
    }
    return text;
}

// 500 chains of ten levels; every note expanded, so the list shows them all.
NoteClassPtr bigTree()
{
    auto root = NoteClass::create();
    NoteClassPtr previous;
    for (int i = 0; i < kNotes; ++i) {
        // Every tenth note starts a new chain under the root, the others hang below the note made
        // just before. Note 20 is a child of the root, note 21 a child of note 20, and so on down
        // to note 29.
        const NoteClassPtr parent = i % kLevels == 0 ? root : previous;
        auto note = NoteClass::create(parent);
        note->Name = QStringLiteral("Note %1").arg(i);
        note->sNote = text500(i);
        note->Expanded = true;
        parent->myChildren.append(note);
        previous = note;
    }
    // Search terms near the end of the walk.
    const NoteClassPtr late = root->myChildren.at(480)->myChildren.at(0);
    // Child 480 of the root is note 4800, so its first child is note 4801. The words go in front
    // of the first run and take its style; no other note contains them, so a search has to pass
    // some 4,800 notes first.
    late->sNote->StyleRun(0)->SetText(QStringLiteral("alpha beta gamma ") + late->sNote->StyleRun(0)->Text());
    return root;
}

// Both statics are made once, so the tree is built and written a single time however many
// benchmarks ask for the path. The folder must be declared before the path, whose initializer uses
// it, and it lasts until the process ends.
QString bigFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.xml"));
        auto header = std::make_shared<GeneralinfoClass>();
        NoteFile::Write(FolderItem::fromPath(p), bigTree(), header);
        return p;
    }();
    return path;
}

void BM_NotesOpenFile5000(benchmark::State &state)
{
    const FolderItemPtr file = FolderItem::fromPath(bigFile());
    for (auto _ : state) {
        // Reading the file and filling the list are both timed here. The window is on the heap so
        // that it can be deleted while the clock is paused; a local one would be destroyed inside
        // the timing.
        auto *window = new NoteW(file);
        benchmark::DoNotOptimize(window->myContainer->NoteListLB->ListCount());
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NotesOpenFile5000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NotesSaveFile5000(benchmark::State &state)
{
    // The window is opened once, outside the loop, so that the time holds the writing without the
    // reading.
    NoteW window(FolderItem::fromPath(bigFile()));
    for (auto _ : state)
        benchmark::DoNotOptimize(window.WriteFile());
}
BENCHMARK(BM_NotesSaveFile5000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NotesSearchToFirstResult(benchmark::State &state)
{
    NoteW window(FolderItem::fromPath(bigFile()));
    const QString queries[] = {QStringLiteral("gamma"), QStringLiteral("alpha And beta And gamma"),
                               QStringLiteral("nothinghere Or gamma")};
    // The benchmark's argument is an index into the three queries, so the Arg values registered
    // below must stay within 0 to 2. In the last query just the right side of the Or can match.
    const QString query = queries[state.range(0)];
    for (auto _ : state) {
        window.myContainer->Search_GenerateTermsAndResults(query);
        benchmark::DoNotOptimize(window.myContainer->NoteListLB->ListIndex());
    }
}
BENCHMARK(BM_NotesSearchToFirstResult)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NotesAddAndUndo(benchmark::State &state)
{
    NoteW window(FolderItem::fromPath(bigFile()));
    window.myContainer->NoteListLB->SetListIndex(2500);
    for (auto _ : state) {
        window.myContainer->AddNoteToList(true, false);
        window.myContainer->setFocus();
        window._EditUndo_Action();
        window._EditUndo_Action();
    }
    // The four steps are the add, the focus change and the two undos. The counter is multiplied by
    // the iterations and divided by the measured time: 5 iterations in 2 seconds give 4 * 5 / 2 =
    // 10 steps a second.
    state.counters["steps"] = benchmark::Counter(4, benchmark::Counter::kIsIterationInvariantRate,
                                                 benchmark::Counter::kIs1000);
}
BENCHMARK(BM_NotesAddAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NotesMoveAndUndo(benchmark::State &state)
{
    NoteW window(FolderItem::fromPath(bigFile()));
    Notes_Container &pane = *window.myContainer;
    // The note is held by pointer, not looked up by index in the loop, because its index changes
    // while it is moved. It is the head of a chain, so nine levels of notes go with it.
    const NoteClassPtr note = window.myNoteData->myChildren.at(100);
    for (auto _ : state) {
        // What MoveNote returns has to be handed to AddListUndo, or the undo on the next line
        // would have no record of this move.
        pane.AddListUndo(pane.MoveNote(note, window.myNoteData, 400));
        window._EditUndo_Action();
    }
}
BENCHMARK(BM_NotesMoveAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NotesTypeInOneMegabyteNote(benchmark::State &state)
{
    NoteW window;
    window.show();
    Notes_Container &pane = *window.myContainer;
    pane.AddNoteToList(false, false);
    // A megabyte of prose: paragraphs of words, as a long campaign log is.
    const QString sentence = QStringLiteral("The party rests at the inn while the bard sings of old dragons. ");
    QString paragraph = sentence.repeated(8);
    paragraph.append(u'\n');
    // A paragraph is 8 * 64 + 1 = 513 characters. The division gives 2,044 copies, 4 characters
    // short of 1,048,576, so one more is added and the surplus cut off below.
    QString text = paragraph.repeated((1 << 20) / int(paragraph.size()) + 1);
    text.truncate(1 << 20);
    // The text goes into the note itself, past the editor, so ChangeNote must follow to bring it
    // into the field. The cursor is then put at the end, where each timed key adds one character.
    pane.SelectedNote()->sNote->SetText(text);
    pane.ChangeNote();
    pane.NoteEF->setFocus();
    pane.NoteEF->moveCursor(QTextCursor::End);
    for (auto _ : state)
        QTest::keyClick(pane.NoteEF, Qt::Key_A);
    window.setModified(false);
}
BENCHMARK(BM_NotesTypeInOneMegabyteNote)->Unit(benchmark::kMillisecond)->Iterations(20);

// One chain of notes as deep as the argument: reading it should grow with
// the depth, not with its square.
void BM_NotesReadDeepTree(benchmark::State &state)
{
    QTemporaryDir dir;
    const FolderItemPtr file = FolderItem::fromPath(dir.filePath(QStringLiteral("deep.xml")));
    auto root = NoteClass::create();
    NoteClassPtr deepest = root;
    for (int level = 0; level < state.range(0); ++level) {
        auto note = NoteClass::create(deepest);
        note->Name = QString::number(level);
        note->sNote->SetText(QStringLiteral("level text"));
        deepest->myChildren.append(note);
        deepest = note;
    }
    NoteFile::Write(file, root, std::make_shared<GeneralinfoClass>());
    for (auto _ : state)
        benchmark::DoNotOptimize(NoteFile::Read(file).root);
}
// The depth doubles from one argument to the next, so linear reading takes about twice as long at
// each step, and quadratic reading about four times.
BENCHMARK(BM_NotesReadDeepTree)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

// A megabyte with no place to break a line (an encoded blob pasted in):
// shown in the editor without hanging.
void BM_NotesShowOneMegabyteWord(benchmark::State &state)
{
    NoteW window;
    window.show();
    Notes_Container &pane = *window.myContainer;
    pane.AddNoteToList(false, false);
    const NoteClassPtr note = pane.SelectedNote();
    note->sNote->SetText(QString(1 << 20, u'w'));
    for (auto _ : state) {
        pane.ChangeNote();
        // Handling the pending events inside the loop counts the layout and painting that were put
        // off, not just the call that sets the text.
        QApplication::processEvents();
    }
    window.setModified(false);
}
// A single iteration, so the time is that of the first showing of the long text.
BENCHMARK(BM_NotesShowOneMegabyteWord)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NotesPrintHundredPagesToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    // The two hooks stand in for the page setup and print dialogs, so nothing waits for a user:
    // one returns a fixed Letter page, the other sends the printer to a PDF file and agrees.
    NotePrinting::Dialogs dialogs;
    dialogs.pageSetup = [](const QByteArray &) -> std::optional<QByteArray> {
        return PageSetup::Store(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(),
                                            QPageLayout::Point));
    };
    dialogs.print = [&dir](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        return true;
    };
    NotePrinting::SetDialogs(dialogs);
    // 100 notes of about one page each, every one on a page of its own.
    auto root = NoteClass::create();
    for (int i = 0; i < 100; ++i) {
        auto note = NoteClass::create(root);
        QStringList lines;
        for (int l = 0; l < 90; ++l)
            lines << QStringLiteral("Note %1, line %2 of the session log.").arg(i).arg(l);
        note->sNote->SetText(lines.join(u'\n'));
        root->myChildren.append(note);
    }
    for (auto _ : state) {
        PrintingPromptW prompt;
        // The prompt lives on the stack; with this attribute set, closing it would make Qt delete
        // an object that was never allocated with new.
        prompt.setAttribute(Qt::WA_DeleteOnClose, false);
        prompt.Show(root, 100, true);
    }
    // The print hook holds a reference to the local folder, so it must be removed before this
    // function returns.
    NotePrinting::SetDialogs({});
}
BENCHMARK(BM_NotesPrintHundredPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    Memory::SetUpAllocator(); // as the application does
    // Qt reads the platform name when QApplication is constructed, so it has to be set before
    // that. Offscreen lets the windows be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    QDir().mkpath(QDir(appDir.path()).filePath(QStringLiteral("VellomarData/Main_Data")));
    QDir().mkpath(QDir(appDir.path()).filePath(QStringLiteral("VellomarData/User_Data")));
    QApplication app(argc, argv);
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    NoteClass::RegisterClassTag();
    WindowInfoClass::RegisterClassTag();
    // An empty hook keeps beeps out of the run.
    Prompts::setBeepHook([] {});
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
