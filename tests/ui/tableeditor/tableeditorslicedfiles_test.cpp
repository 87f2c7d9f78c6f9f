// Large table files saved and opened in slices from the event loop: the
// same file or table as a save or a read in one step, the progress line and
// Stop of the import, the commands off meanwhile, a stopped or failed save
// that leaves the old file whole, and a window closed in the middle.
#include "tableeditorfixture.h"
#include "support/waitfor.h"

#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetsetup.h"
#include "storage/caches.h"
#include "support/waitfor.h"
#include "ui/shell/menubar.h"
#include "storage/filetypes.h"
#include "ui/shell/screenshots.h"
#include "ui/controls/utilitybutton.h"
#include "ui/tableeditor/slicedjob.h"

#include <QDialog>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <limits>

namespace {

using namespace TableEditorTest;
using Button = PromptBackend::Button;

constexpr qint64 kOneStep = std::numeric_limits<qint64>::max();

// Counts the event loop's turns while it lives.
class Turns
{
public:
    Turns()
    {
        QObject::connect(&mTicker, &QTimer::timeout, [this] { ++count; });
        mTicker.start(0);
    }
    int count = 0;

private:
    QTimer mTicker;
};

class EditorSlicedFiles : public Fixture
{
protected:
    // Saves the modified table of editor into file in slices, each step taking
    // 0.15 s by the clock: the progress line shows part of the way, the save
    // takes at least turns turns of the event loop and writes the bytes once
    // (of a save in one step), and the editor is as a save leaves it.
    static void expectSavedInSlices(TableEditorW *editor, const FolderItemPtr &file, const QByteArray &once, int turns)
    {
        QSignalSpy ended(editor, &TableEditorW::FileSaveEnded);
        SteppedClock clock(150000); // each step takes 0.15 s: the progress line shows
        Turns counted;
        ASSERT_TRUE(editor->WriteFile());
        SlicedJob *job = editor->FileJob();
        ASSERT_TRUE(job);
        VL_TRY_VERIFY(job->ProgressFrame->isVisible());
        EXPECT_EQ(job->ProgressST->text(), "Saving");
        EXPECT_GT(job->ProgressPGB->value(), 0);
        EXPECT_LT(job->ProgressPGB->value(), job->ProgressPGB->maximum());
        EXPECT_TRUE(editor->Modified()); // not saved yet
        VL_TRY_VERIFY(!editor->FileJob());
        EXPECT_GE(counted.count, turns);
        ASSERT_EQ(ended.size(), 1);
        EXPECT_TRUE(ended.at(0).at(0).toBool());
        EXPECT_EQ(readFileAt(file->NativePath()), once);
        EXPECT_FALSE(editor->Modified());
        EXPECT_EQ(editor->Title(), "Table Editor: " + file->Name());
        EXPECT_TRUE(editor->TableLB->isEnabled());
        EXPECT_EQ(filesBeside(file), QStringList{file->Name()});
    }
    // A multi-table whose first sub-table takes several thousand cells (so
    // that a save or read in slices takes many steps), with nil cells.
    static MultiTablePtr largeTables(int rows = 4000)
    {
        auto tables = MultiTableClass::New();
        const TablePtr big = table(rows, "isdbc");
        for (int r = 0; r < rows; r += 9)
            big->thisTable.set(r, 2, Variant());
        tables->AddUpdateTable(QStringLiteral("Big"), big);
        tables->AddUpdateTable(QStringLiteral("Variables"), table(2, "ss"));
        return tables;
    }
    // A table of three rows whose middle row holds a text of some 8 million
    // characters in short lines with markup (more than a step writes).
    static MultiTablePtr longCellTables()
    {
        auto long_ = TableClass::New(3, 2);
        const QString line = QStringLiteral("a line of <b>words</b> & \U0001F3B2 in a long cell\r\n");
        QString text;
        text.reserve(qsizetype(8) << 20);
        while (text.size() < (qsizetype(8) << 20))
            text += line;
        long_->thisTable.set(0, 0, Variant(QStringLiteral("first")));
        long_->thisTable.set(1, 0, Variant(text));
        long_->thisTable.set(2, 1, Variant(QStringLiteral("last")));
        auto tables = MultiTableClass::New();
        tables->AddUpdateTable(QStringLiteral("Long"), long_);
        return tables;
    }
    // An editor on the tables, to be saved in slices into file.
    TableEditorW *savingEditor(const FolderItemPtr &file, const MultiTablePtr &tables = largeTables())
    {
        TableEditorW *editor = editorOnTables(tables);
        editor->myFile_Edit = file;
        editor->SlicedTableCells = 1000;
        return editor;
    }
    // An editor on file, with a row added and the table being saved in
    // slices; none when the save did not start.
    TableEditorW *changedAndSaving(const FolderItemPtr &file)
    {
        TableEditorW *editor = editorOnFile(file);
        if (!editor)
            return nullptr;
        editor->SlicedTableCells = 1000;
        editor->AddNewRow(true);
        return editor->WriteFile() && editor->FileJob() ? editor : nullptr;
    }
    static QStringList filesBeside(const FolderItemPtr &file)
    {
        return QDir(file->Parent()->NativePath()).entryList(QDir::Files);
    }
    static bool consoleSays(const QString &words)
    {
        for (const QString &message : Prompts::ConsoleMessages())
            if (message.contains(words))
                return true;
        return false;
    }
};


TEST_F(EditorSlicedFiles, LargeTableSavesInSlicesWithProgressToTheBytesOfAOneStepSave)
{
    const FolderItemPtr file = tableFile(QStringLiteral("Big.xml"));
    TableEditorW *editor = savingEditor(file);
    editor->SlicedTableCells = kOneStep;
    ASSERT_TRUE(editor->WriteFile());
    ASSERT_FALSE(editor->FileJob());
    const QByteArray once = readFileAt(file->NativePath());
    ASSERT_TRUE(QFile::remove(file->NativePath()));

    editor->SlicedTableCells = 1000;
    editor->setModified(true);
    expectSavedInSlices(editor, file, once, 10);
}

TEST_F(EditorSlicedFiles, DiceSetSavedInSlicesReloadsItsCacheOnceSaved)
{
    int reloads = 0;
    Caches::CacheHooks hooks;
    hooks.diceSetsUpdate = [&reloads] { ++reloads; };
    Caches::SetCacheHooks(hooks);
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Set.xml"), largeTables(), Caches::kDiceSetsCache);
    TableEditorW *editor = editorOnFile(file);
    ASSERT_TRUE(editor);
    editor->SlicedTableCells = 1000;
    SteppedClock clock(25000);
    ASSERT_TRUE(editor->WriteFile());
    ASSERT_TRUE(editor->FileJob());
    EXPECT_EQ(reloads, 0);
    VL_TRY_VERIFY(!editor->FileJob());
    EXPECT_EQ(reloads, 1);
    Caches::SetCacheHooks({});
}

TEST_F(EditorSlicedFiles, DiceSetSavedInSlicesIsReadIntoTheCacheInSlicesToo)
{
    DiceSetSetup::Install();
    Caches::Initialize();
    auto header = std::make_shared<GeneralinfoClass>();
    header->FileType = QStringLiteral("MultiTableFile");
    header->cacheType = Caches::kDiceSetsCache;
    const FolderItemPtr file = FileNames_PathsModule::DiceSetsFolder()->Child(QStringLiteral("Big Set.xml"));
    auto *editor = track(new TableEditorW());
    editor->Constructor(largeTables(), header, QStringLiteral("Big Set"), QStringLiteral("Big"), file);
    editor->SlicedTableCells = kOneStep;
    ASSERT_TRUE(editor->WriteFile());
    const auto cachedCell = [] {
        const DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Big Set"));
        return set ? set->tables->GetTableNamed(QStringLiteral("Big"))->thisTable.at(0, 0).toString() : QString();
    };
    const QString saved = cachedCell();
    ASSERT_FALSE(saved.isEmpty());

    // The save in slices ends with the cache as it was; the set saved takes
    // its place after some more turns of the event loop.
    editor->myTable_Editing->thisTable.set(0, 0, Variant(QStringLiteral("edited")));
    editor->setModified(true);
    editor->SlicedTableCells = 1000;
    QString atTheEnd;
    QObject::connect(editor, &TableEditorW::FileSaveEnded, editor, [&] { atTheEnd = cachedCell(); });
    SteppedClock clock(25000);
    ASSERT_TRUE(editor->WriteFile());
    VL_TRY_VERIFY(!editor->FileJob());
    EXPECT_EQ(atTheEnd, saved);
    Turns turns;
    VL_TRY_VERIFY(cachedCell() == "edited");
    EXPECT_GE(turns.count, 5);
    Caches::SetCacheHooks({});
    Cache_DiceSets::Forget();
}

TEST_F(EditorSlicedFiles, ATableWithALongCellSavesInSlicesWithProgressToTheBytesOfAOneStepSave)
{
    const FolderItemPtr file = tableFile(QStringLiteral("Long.xml"));
    TableEditorW *editor = editorOnTables(longCellTables());
    editor->myFile_Edit = file;
    editor->SlicedTableChars = kOneStep;
    ASSERT_TRUE(editor->WriteFile());
    ASSERT_FALSE(editor->FileJob());
    const QByteArray once = readFileAt(file->NativePath());
    ASSERT_TRUE(QFile::remove(file->NativePath()));

    // Three rows, but millions of characters: in slices, the long cell a
    // part at a time.
    editor->SlicedTableChars = qint64(1) << 20;
    editor->setModified(true);
    expectSavedInSlices(editor, file, once, 8);
}

TEST_F(EditorSlicedFiles, StoppedSaveLeavesTheOldFileWholeAndSaysItWasNotSaved)
{
    // A table of many cells, and one of three rows stopped in the middle of
    // its cell of millions of characters, or changed there (by a script;
    // the window keeps edits off): not saved, said so, the old file whole.
    enum class Ending { Stopped, StoppedInALongCell, ChangedInALongCell };
    for (const Ending ending : {Ending::Stopped, Ending::StoppedInALongCell, Ending::ChangedInALongCell}) {
        SCOPED_TRACE(int(ending));
        Prompts::ConsoleMessages().clear();
        const FolderItemPtr file = writeMultiTable(QStringLiteral("Old.xml"), largeTables(3000));
        const QByteArray before = readFileAt(file->NativePath());
        TableEditorW *editor = ending == Ending::Stopped ? savingEditor(file) : editorOnTables(longCellTables());
        editor->myFile_Edit = file;
        editor->AddNewRow(true);
        QSignalSpy ended(editor, &TableEditorW::FileSaveEnded);
        SteppedClock clock(300000);
        ASSERT_TRUE(editor->_FileSave_Action());
        SlicedJob *job = editor->FileJob();
        ASSERT_TRUE(job);
        VL_TRY_VERIFY(job->ProgressFrame->isVisible());
        if (ending == Ending::ChangedInALongCell) {
            editor->myTable_Editing->thisTable.set(2, 0, Variant(QStringLiteral("changed")));
            VL_TRY_VERIFY(!editor->FileJob());
        } else {
            EXPECT_TRUE(QFile::exists(ShellTest::saveScreenshot(editor, QStringLiteral("tableeditor_saving"))));
            job->StopB->click();
            EXPECT_FALSE(editor->FileJob());
        }
        ASSERT_EQ(ended.size(), 1);
        EXPECT_FALSE(ended.at(0).at(0).toBool());
        EXPECT_TRUE(consoleSays(ending == Ending::ChangedInALongCell
                                    ? QStringLiteral("The file Old.xml was not saved: its table changed while it "
                                                     "was being written.")
                                    : QStringLiteral("The file Old.xml was not saved: the save was stopped.")));
        EXPECT_EQ(readFileAt(file->NativePath()), before);
        EXPECT_TRUE(editor->Modified());
        EXPECT_TRUE(editor->TableLB->isEnabled());
        QCoreApplication::processEvents();
        EXPECT_EQ(filesBeside(file), QStringList{QStringLiteral("Old.xml")});
    }
}

TEST_F(EditorSlicedFiles, FailedSaveInSlicesIsReportedAndKeepsTheFile)
{
    // A Save As whose table changes under the save (nothing in the window
    // can change it meanwhile; a script could): not saved, said so, and the
    // editor keeps the file it had.
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Had.xml"), largeTables(3000));
    TableEditorW *editor = editorOnFile(file);
    ASSERT_TRUE(editor);
    editor->SlicedTableCells = 1000;
    editor->AddNewRow(true);
    const FolderItemPtr other = tableFile(QStringLiteral("Other.xml"));
    prompts->fileAnswers = {other};
    QSignalSpy ended(editor, &TableEditorW::FileSaveEnded);
    SteppedClock clock(25000);
    ASSERT_TRUE(editor->_FileSaveAs_Action());
    ASSERT_TRUE(editor->FileJob());
    editor->myTable_Editing->thisTable.set(0, 0, Variant(QStringLiteral("changed")));
    VL_TRY_VERIFY(!editor->FileJob());
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    EXPECT_TRUE(consoleSays(QStringLiteral("was not saved")));
    EXPECT_FALSE(QFile::exists(other->NativePath()));
    EXPECT_EQ(editor->myFile_Edit->AbsolutePath(), file->AbsolutePath());
    EXPECT_EQ(editor->Title(), "Table Editor: Had.xml");
    EXPECT_TRUE(editor->Modified());

    // A file that cannot be written is reported at once: nothing starts.
    makeFolder(QStringLiteral("VellomarData/User_Data/TableData/Blocked.xml"));
    editor->myFile_Edit = tableFile(QStringLiteral("Blocked.xml"));
    prompts->alertAnswers.assign(3, Button::Dismissed);
    EXPECT_FALSE(editor->WriteFile());
    EXPECT_FALSE(editor->FileJob());
    EXPECT_TRUE(editor->Modified());
    prompts->alertAnswers.clear();
}

TEST_F(EditorSlicedFiles, LargeFileOpensInSlicesWithProgressAndTheTablesOfAOneStepRead)
{
    auto tables = largeTables();
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Open.xml"), tables);
    QString xml = text(file);
    xml.replace(QStringLiteral("</Root>"), QStringLiteral("<Later Type=\"FutureThing\"><Shade>blue</Shade></Later></Root>"));
    writeFileAt(file->NativePath(), xml.toUtf8());

    auto *once = track(new TableEditorW());
    once->SlicedFileBytes = kOneStep;
    ASSERT_TRUE(once->Constructor(file, QStringLiteral("Variables")));
    ASSERT_FALSE(once->FileJob());

    auto *editor = track(new TableEditorW());
    editor->SlicedFileBytes = 1000;
    QSignalSpy ended(editor, &TableEditorW::FileReadEnded);
    SteppedClock clock(150000);
    Turns turns;
    ASSERT_TRUE(editor->Constructor(file, QStringLiteral("Variables")));
    editor->show();
    SlicedJob *job = editor->FileJob();
    ASSERT_TRUE(job);
    EXPECT_EQ(editor->Title(), "Table Editor: Open.xml");
    EXPECT_FALSE(editor->myMultiTable_Editing); // nothing shown before it is all read
    VL_TRY_VERIFY(job->ProgressFrame->isVisible());
    EXPECT_EQ(job->ProgressST->text(), "Opening");
    EXPECT_FALSE(editor->TableLB->isEnabled());
    VL_TRY_VERIFY(!editor->FileJob());
    EXPECT_GE(turns.count, 10);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(ended.at(0).at(0).toBool());
    ASSERT_TRUE(editor->myMultiTable_Editing);
    EXPECT_EQ(editor->myCurrentMultiTable, "Variables");
    EXPECT_EQ(editor->myMultiTable_Editing->mFile, file);
    for (const QString &name : {QStringLiteral("Big"), QStringLiteral("Variables")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(editor->myMultiTable_Editing->GetTableNamed(name)->Equals_TableClass(
            *once->myMultiTable_Editing->GetTableNamed(name)));
        EXPECT_TRUE(editor->myMultiTable_Editing->GetTableNamed(name)->Equals_TableClass(*tables->GetTableNamed(name)));
    }
    EXPECT_FALSE(editor->Modified());
    EXPECT_TRUE(editor->TableLB->isEnabled());
    EXPECT_EQ(cell(editor, 2, 0), "r0c0");
    // What the editor does not edit is written back, as after a read in one step.
    editor->SlicedTableCells = kOneStep;
    ASSERT_TRUE(editor->WriteFile());
    EXPECT_TRUE(text(file).contains(QStringLiteral("<Shade>blue</Shade>")));
}

TEST_F(EditorSlicedFiles, LargeFileCutShortIsReportedFromTheFileMenuAndLeavesNoEditor)
{
    // File > Open reads no more than the header of a large file: the cut at
    // its end is found by the table's reading, which reports it as a file
    // that does not load, and the editor goes.
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Cut.xml"), largeTables(16000));
    const QByteArray whole = readFileAt(file->NativePath());
    ASSERT_GT(whole.size(), 2 << 20);
    writeFileAt(file->NativePath(), whole.chopped(40));
    FileTypeModule::OpenFile(file, Variant());
    VL_TRY_VERIFY(consoleSays(QStringLiteral("There was an Fatal Error parcing this XML File: Cut.xml")));
    VL_TRY_VERIFY(!newEditorShown(false));
}

TEST_F(EditorSlicedFiles, CommandsAreOffOrRefusedWhileAFileIsSavedOrRead)
{
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Busy.xml"), largeTables());
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saving" : "reading");
        Prompts::ConsoleMessages().clear();
        TableEditorW *editor = editorOnFile(file);
        ASSERT_TRUE(editor);
        editor->SlicedTableCells = 1000;
        editor->SlicedFileBytes = 1000;
        editor->TableLB->setFocus();
        const int rows = editor->myTable_Editing->NumRows();
        SteppedClock clock(25000);
        ASSERT_TRUE(saving ? editor->WriteFile() : editor->ReadFile(QString()));
        ASSERT_TRUE(editor->FileJob());
        for (QWidget *control : std::initializer_list<QWidget *>{editor->TableLB, editor->AddB, editor->DeleteB,
                                                                  editor->MenuB, editor->TextEF})
            EXPECT_FALSE(control->isEnabled());
        // A second save is refused without a question; a second read does nothing.
        EXPECT_TRUE(editor->MenuAction(QStringLiteral("FileSaveAs")));
        EXPECT_TRUE(prompts->fileDialogs.empty());
        EXPECT_FALSE(editor->ReadFile(QString()));
        EXPECT_FALSE(editor->WriteFile());
        // The answer of a prompt opened before (here the size prompt's) is refused with a message.
        auto sizes = std::make_shared<VariantListClass>();
        sizes->Append(QStringLiteral("2"));
        sizes->Append(QStringLiteral("2"));
        editor->MenuB_DataAvailable(std::make_shared<vl_DataNotifier>(Variant(), Variant(sizes), QString(), 0, 0));
        EXPECT_TRUE(consoleSays(QStringLiteral("the change was not made")));
        VL_TRY_VERIFY(!editor->FileJob());
        EXPECT_EQ(editor->myTable_Editing->NumRows(), rows);
        EXPECT_TRUE(editor->TableLB->isEnabled());
        EXPECT_TRUE(editor->MenuB->isEnabled());
    }
}

TEST_F(EditorSlicedFiles, SaveAndSaveAsAreOffWhileTheTableIsSavedOrOpenedAndOnAgainAfter)
{
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Menus.xml"), largeTables());
    const auto saveItems = [] {
        QStringList shown;
        for (const char *name : {"FileSave", "FileSaveAs"}) {
            QAction *item = Menu1::instance()->Item(QString::fromLatin1(name));
            shown << (item ? item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)")) : QString());
        }
        return shown;
    };
    const QStringList on{QStringLiteral("&Save Table"), QStringLiteral("Save Table &As...")};
    const QStringList off{QStringLiteral("&Save Table (off)"), QStringLiteral("Save Table &As... (off)")};
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saving" : "opening");
        SteppedClock clock(25000);
        auto *editor = track(new TableEditorW());
        editor->SlicedFileBytes = saving ? kOneStep : 1000;
        editor->SlicedTableCells = 1000;
        ASSERT_TRUE(editor->Constructor(file, QString()));
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        if (saving) {
            EXPECT_EQ(saveItems(), on);
            editor->AddNewRow(true);
            ASSERT_TRUE(editor->_FileSave_Action());
        }
        ASSERT_TRUE(editor->FileJob());
        // Their keys are off at once, and the menus show them off.
        EXPECT_EQ(saveItems(), off);
        MenuDispatch::Refresh();
        EXPECT_EQ(saveItems(), off);
        VL_TRY_VERIFY(!editor->FileJob());
        EXPECT_EQ(saveItems(), on);
        editor->setModified(false);
        editor->close();
    }
}

TEST_F(EditorSlicedFiles, ClosingTheWindowDuringASaveOrReadIsSafe)
{
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Closing.xml"), largeTables(3000));
    const QByteArray before = readFileAt(file->NativePath());
    {
        // A read stopped: the window closes at once, asking nothing. (A
        // close during a save waits for it: the next test.)
        SCOPED_TRACE("read stopped");
        TableEditorW *editor = editorOnFile(file);
        ASSERT_TRUE(editor);
        QPointer<TableEditorW> alive(editor);
        editor->SlicedFileBytes = 1000;
        SteppedClock clock(25000);
        ASSERT_TRUE(editor->ReadFile(QString()));
        ASSERT_TRUE(editor->FileJob());
        editor->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(!alive || !alive->isVisible());
        EXPECT_TRUE(prompts->alerts.empty());
        EXPECT_EQ(readFileAt(file->NativePath()), before);
        EXPECT_EQ(filesBeside(file), QStringList{QStringLiteral("Closing.xml")});
    }
    // A window deleted in the middle of a save drops it: the old file stays.
    writeFileAt(file->NativePath(), before);
    auto *editor = new TableEditorW();
    ASSERT_TRUE(editor->Constructor(file, QString()));
    editor->SlicedTableCells = 1000;
    editor->AddNewRow(true);
    SteppedClock clock(25000);
    ASSERT_TRUE(editor->WriteFile());
    ASSERT_TRUE(editor->FileJob());
    QCoreApplication::processEvents();
    editor->setModified(false);
    delete editor;
    QCoreApplication::processEvents();
    EXPECT_EQ(readFileAt(file->NativePath()), before);
    EXPECT_EQ(filesBeside(file), QStringList{QStringLiteral("Closing.xml")});
}

// Only Stop stops a save: closing the window meanwhile asks nothing and
// closes it once the file is saved; Stop after the close keeps the window
// open with its table still to save, and the old file whole.
TEST_F(EditorSlicedFiles, ClosingTheWindowDuringASaveWaitsForItAndClosesOnceSaved)
{
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Waits.xml"), largeTables(3000));
    const QByteArray before = readFileAt(file->NativePath());
    for (const bool stopAfterClose : {false, true}) {
        SCOPED_TRACE(stopAfterClose ? "stopped after the close" : "left to end");
        writeFileAt(file->NativePath(), before);
        Prompts::ConsoleMessages().clear();
        prompts->alerts.clear();
        SteppedClock clock(25000);
        TableEditorW *editor = changedAndSaving(file);
        ASSERT_TRUE(editor);
        QPointer<TableEditorW> alive(editor);
        editor->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompts->alerts.empty()) << "nothing to ask while the save runs";
        ASSERT_TRUE(alive && alive->isVisible());
        ASSERT_TRUE(editor->FileJob()) << "the save goes on";
        if (stopAfterClose) {
            editor->FileJob()->stop();
            QCoreApplication::processEvents();
            EXPECT_TRUE(alive && alive->isVisible());
            EXPECT_TRUE(alive && alive->Modified());
            EXPECT_EQ(readFileAt(file->NativePath()), before);
            EXPECT_TRUE(consoleSays(QStringLiteral("was not saved: the save was stopped")));
            alive->setModified(false);
            alive->close();
        } else {
            VL_TRY_VERIFY(!alive || !alive->isVisible());
            EXPECT_NE(readFileAt(file->NativePath()), before);
            EXPECT_FALSE(consoleSays(QStringLiteral("was not saved")));
        }
        EXPECT_EQ(filesBeside(file), QStringList{QStringLiteral("Waits.xml")});
    }
}

// A dialog opened while the closed window waits for its save (one that may
// sit over the window) is answered before the window goes.
TEST_F(EditorSlicedFiles, AWindowClosedDuringASaveClosesOnlyOnceADialogOpenedMeanwhileIsClosed)
{
    const FolderItemPtr file = writeMultiTable(QStringLiteral("Waits.xml"), largeTables(3000));
    const QByteArray before = readFileAt(file->NativePath());
    SteppedClock clock(25000);
    TableEditorW *editor = changedAndSaving(file);
    ASSERT_TRUE(editor);
    QPointer<TableEditorW> alive(editor);
    editor->close();
    bool savedWhileOpen = false;
    bool shownWhileOpen = false;
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        savedWhileOpen = QTest::qWaitFor([&] { return !alive || !alive->FileJob(); }, vl::test::kWaitMs);
        QCoreApplication::processEvents();
        shownWhileOpen = alive && alive->isVisible();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(savedWhileOpen);
    EXPECT_NE(readFileAt(file->NativePath()), before);
    EXPECT_TRUE(shownWhileOpen);
    VL_TRY_VERIFY(!alive || !alive->isVisible());
}

TEST_F(EditorSlicedFiles, ImportFromTheMenuReadsNothingInTheTurnThatChoseTheFile)
{
    makeFile(QStringLiteral("small.txt"), "a;b\nc;d\n");
    ShellHooks::Get().tableEditor.ImportTextFile(item(QStringLiteral("small.txt")));
    TableEditorW *editor = newEditorShown();
    ASSERT_TRUE(editor);
    // Shown, with the import waiting for the next turn of the event loop.
    ASSERT_TRUE(editor->ImportJob());
    EXPECT_FALSE(editor->myTable_Editing);
    EXPECT_FALSE(editor->TableLB->isEnabled());
    VL_TRY_VERIFY(!editor->ImportJob());
    ASSERT_TRUE(editor->myTable_Editing);
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 3);
    editor->setModified(false);
}

} // namespace
