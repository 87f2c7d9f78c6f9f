// The loot editor at campaign sizes, offscreen: opening a large loot file
// and one keystroke in the party share.
#include "lootbenchdata.h"

#include "loot/lootclass.h"
#include "loot/lootfiles.h"
#include "loot/lootmodule.h"
#include "loot/widgets/looteditor_container.h"
#include "loot/widgets/lootinstall.h"
#include "loot/widgets/slicedtextfill.h"

#include "platform/folderitem.h"
#include "platform/memory.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/windows/basedocumentwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Gives null for a null window, for one that isn't a BaseDocumentWindow and for one whose
// container is of another class. The benchmarks can therefore pass on the result of a failed open
// unchecked and test only the editor.
LootEditor_Container *editorOf(EditingDocumentWindow *window)
{
    auto *document = dynamic_cast<BaseDocumentWindow *>(window);
    return document ? qobject_cast<LootEditor_Container *>(document->mContainer()) : nullptr;
}

void BM_LootOpenFile10000Items(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto file = FolderItem::fromPath(dir.filePath(QStringLiteral("hoard.xml")));
    MakeBenchLoot(10000, 10)->WriteToFile(file);
    for (auto _ : state) {
        const LootPtr loot = LootModule::ReadLootFile(file);
        // A failed read skips the open and leaves the window null, which editorOf turns into a
        // null editor, so the one test below covers both failures.
        EditingDocumentWindow *window = loot ? loot->Call_EditInDocumentWindow(file) : nullptr;
        LootEditor_Container *editor = editorOf(window);
        // Counting the rows keeps an open that shows only part of the list from passing as a fast
        // one.
        if (!editor || editor->ItemsLB->ListCount() != 10000)
            state.SkipWithError("the loot was not shown");
        // Taking the window down is not part of opening a file, so the clock stands still
        // meanwhile.
        state.PauseTiming();
        // Each iteration opens a window of its own, which has to go before the next. After a
        // failed open the cast gives null, and deleting null does nothing.
        delete dynamic_cast<QWidget *>(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LootOpenFile10000Items)->Unit(benchmark::kMillisecond);

// Notes of 60,000 lines (about 3.7 MB) in a small loot.
LootPtr lootWithLongNotes()
{
    const LootPtr loot = MakeBenchLoot(10, 3);
    QString notes;
    for (int line = 0; line < 60000; ++line)
        notes += QStringLiteral("Line %1: the hoard held gold, gems and a silver crown.\n").arg(line);
    // Every line ends in a line break, so the text has an empty block after the last one: 60,000
    // lines make the 60,001 blocks that BM_LootOpenNotes60000Lines checks for.
    loot->setMNotes(notes);
    return loot;
}

void BM_LootOpenNotes60000Lines(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto file = FolderItem::fromPath(dir.filePath(QStringLiteral("notes.xml")));
    lootWithLongNotes()->WriteToFile(file);
    // Timed: the open, which blocks the event loop; then, untimed, the
    // slices that fill the notes field, of which the longest is reported.
    double longestSlice = 0;
    for (auto _ : state) {
        const LootPtr loot = LootModule::ReadLootFile(file);
        EditingDocumentWindow *window = loot ? loot->Call_EditInDocumentWindow(file) : nullptr;
        LootEditor_Container *editor = editorOf(window);
        state.PauseTiming();
        QElapsedTimer turn;
        turn.start();
        // Only processEvents moves the filling on here, as no event loop is running. With a null
        // editor the loop is passed over and the test below reports the failure.
        while (editor && editor->mNotesFill->isFilling()) {
            turn.restart();
            QCoreApplication::processEvents();
            // Nanoseconds to milliseconds: 2,500,000 become 2.5. The maximum is kept outside the
            // iterations, so the counter shows the worst turn of the whole run, not an average.
            longestSlice = std::max(longestSlice, turn.nsecsElapsed() / 1e6);
        }
        if (!editor || editor->NotesEF->blockCount() != 60001)
            state.SkipWithError("the notes were not shown");
        delete dynamic_cast<QWidget *>(window);
        state.ResumeTiming();
    }
    state.counters["longest_slice_ms"] = longestSlice;
}
BENCHMARK(BM_LootOpenNotes60000Lines)->Unit(benchmark::kMillisecond);

void BM_LootNotesKeystroke60000Lines(benchmark::State &state)
{
    EditingDocumentWindow *window = lootWithLongNotes()->Call_EditInDocumentWindow(nullptr);
    LootEditor_Container *editor = editorOf(window);
    if (!editor) {
        state.SkipWithError("no editor");
        return;
    }
    // Waits for the whole text, as a keystroke in half-filled notes would be measured on a shorter
    // document.
    while (editor->mNotesFill->isFilling())
        QCoreApplication::processEvents();
    // textCursor() returns a copy. Moving it doesn't move the field's own cursor, but text
    // inserted through it goes into the field's document.
    QTextCursor end = editor->NotesEF->textCursor();
    end.movePosition(QTextCursor::End);
    for (auto _ : state)
        end.insertText(QStringLiteral("x")); // the text changes by one character
    delete dynamic_cast<QWidget *>(window);
}
BENCHMARK(BM_LootNotesKeystroke60000Lines)->Unit(benchmark::kMillisecond);

void BM_LootPartyShareKeystroke(benchmark::State &state)
{
    const LootPtr loot = MakeBenchLoot(5000, 50);
    EditingDocumentWindow *window = loot->Call_EditInDocumentWindow(nullptr);
    LootEditor_Container *editor = editorOf(window);
    if (!editor) {
        state.SkipWithError("no editor");
        return;
    }
    bool ten = false;
    for (auto _ : state) {
        // One keystroke's worth: the field's text changes by one character.
        editor->PartyShareEF->setText(ten ? QStringLiteral("10%") : QStringLiteral("1%"));
        // Alternates 1% and 10%, so that each setText brings a text other than the one in the
        // field. Setting the same text again would change nothing and leave nothing to time.
        ten = !ten;
    }
    delete dynamic_cast<QWidget *>(window);
}
BENCHMARK(BM_LootPartyShareKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Memory::SetUpAllocator();
    // Has to be set before the QApplication is built, because Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both folders live until main returns, so they outlast every benchmark, and the application,
    // built later, is destroyed before they are removed.
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    QApplication app(argc, argv);
    Loot::installHooks();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
