// File > Quit through the program with its real hooks, inside its event loop
// as a user chooses it: every window with changes is asked before any window
// closes, Cancel at any question leaves every window open as it was, and
// once every question is answered every window closes and the program quits.
// The save questions are answered by script.
#include "appfixture.h"
#include "programcommands.h"

#include "core/scriptedpromptbackend.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesetclass.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "storage/filenames.h"
#include "support/waitfor.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chatconsolew.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/shell/menubar.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/htmlviewerw.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <deque>

namespace {

using Button = PromptBackend::Button;

// Tells, at each question, what stood at that moment.
class WatchedPrompts : public ScriptedPromptBackend
{
public:
    Button showAlert(const Alert &alert) override
    {
        if (asked)
            asked();
        return ScriptedPromptBackend::showAlert(alert);
    }
    // A text prompt or a file dialog stays open while opened runs.
    TextAnswer showTextPrompt(const TextPrompt &prompt) override
    {
        if (opened)
            opened();
        return ScriptedPromptBackend::showTextPrompt(prompt);
    }
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &dialog) override
    {
        if (opened)
            opened();
        return ScriptedPromptBackend::showFileDialog(dialog);
    }
    std::function<void()> asked;
    std::function<void()> opened;
};

class ProgramQuit : public AppTest::ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        app->SetQuitRequest([this] { ++quits; });
        prompts = ScriptedPromptBackend::install();
    }
    void TearDown() override
    {
        Clock::setMicrosecondsSource({});
        Prompts::setBackend(nullptr);
        ProgramCommands::CloseWindows();
        ProgramFixture::TearDown();
    }

    // Edit Dice Set » > Edit Variables...: the table editor of the current
    // set's Variables, counted among the case's windows.
    TableEditorW *variablesEditor(DiceRollerW *roller)
    {
        roller->EditDiceSetTable(QStringLiteral("Edit Variables..."));
        auto *editor = ProgramCommands::Shown<TableEditorW>();
        if (editor)
            windows.append(editor);
        return editor;
    }
    // Edit Variables..., "3" typed in the field beside the grid for the first
    // row; then a custom button with the roll made in the roller, which
    // writes the set's file (path).
    void typeInVariablesThenMakeAButton(DiceRollerW *roller, const QString &roll, TableEditorW *&editor, QString &path)
    {
        editor = variablesEditor(roller);
        ASSERT_TRUE(editor);
        const QModelIndex cell = editor->TableLB->model()->index(2, 0);
        QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, editor->TableLB->visualRect(cell).center());
        editor->TextEF->setFocus();
        QTest::keyClicks(editor->TextEF, QStringLiteral("3"));
        ASSERT_EQ(editor->CellValue(2, 0).toString(), QStringLiteral("3"));
        QApplication::setActiveWindow(roller);
        const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
        ASSERT_TRUE(set);
        set->Table_Buttons()->SetValueForKey_ByKeyPos(0, Variant(roll), QStringLiteral("Dice Roll"));
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
        path = set->location->AbsolutePath();
        ASSERT_TRUE(readFileAt(path).contains(roll.toLatin1()));
    }
    // File > New Note, a note added with "+" and Return, "x" typed in its text.
    NoteW *changedNote()
    {
        EXPECT_TRUE(ProgramCommands::RunItem("FileNewNote"));
        NoteW *note = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<NoteW *>(w); found && found->isVisible() && !windows.contains(found))
                note = found;
        if (!note)
            return nullptr;
        Notes_Container &pane = *note->myContainer;
        pane.AddNoteToList(false, false);
        if (QLineEdit *cell = pane.NoteListLB->ActiveCell())
            QTest::keyClick(cell, Qt::Key_Return);
        pane.NoteEF->setFocus();
        QTest::keyClicks(pane.NoteEF, QStringLiteral("x"));
        windows.append(note);
        return note;
    }

    // The roller, a changed note, a loot window, a help page and the chat
    // console: each in the list of windows that must stay open.
    void openWindows()
    {
        ASSERT_TRUE(DiceRollerW::IfOpen());
        windows.append(DiceRollerW::IfOpen());

        ASSERT_TRUE(ProgramCommands::RunItem("LootAddLoot"));
        auto *prompter = ProgramCommands::Shown<MultiPrompter>();
        ASSERT_TRUE(prompter);
        // A name of its own each time: a loot of that name exists once saved.
        qobject_cast<QTextEdit *>(prompter->Fields().first())
            ->setPlainText(QStringLiteral("Dragon Hoard %1").arg(++loots));
        QTest::mouseClick(prompter->OkayB, Qt::LeftButton);
        QTest::qWait(50);
        auto *loot = ProgramCommands::Shown<BaseDocumentWindow>();
        ASSERT_TRUE(loot);
        ASSERT_TRUE(loot->WriteFile()); // a saved loot: no question of its own
        windows.append(loot);

        makeDataFile(QStringLiteral("Main_Data/Documentation/Rules.html"),
                     QByteArray("<html><body><p>Roll high.</p></body></html>"));
        HtmlViewerW::ShowPage(FolderItem::fromPath(dataPath(QStringLiteral("Main_Data/Documentation/Rules.html"))));
        auto *page = ProgramCommands::Shown<HtmlViewerW>();
        ASSERT_TRUE(page);
        windows.append(page);

        ASSERT_TRUE(ProgramCommands::RunItem("ConnectOpenChatConsole"));
        auto *console = ProgramCommands::Shown<ChatConsoleW>();
        ASSERT_TRUE(console);
        windows.append(console);

        ASSERT_TRUE(changedNote());
    }

    // File > Quit that asks nothing and quits once, then what the program
    // runs as it quits.
    void quitAskingNothing()
    {
        chooseQuit();
        EXPECT_EQ(prompts->alerts.size(), 0u);
        EXPECT_EQ(quits, 1);
        app->Close();
    }

    // A variable of the set changed in this copy, not yet written: the set
    // changed here.
    static void changeHere(const DiceSetPtr &set, const Variant &value)
    {
        const TablePtr variables = set->Table_Variables();
        const int row = variables->AppendRow(true);
        variables->SetValueForKey_ByKeyPos(row, Variant(QStringLiteral("Luck")), QStringLiteral("Variable Name"));
        variables->SetValueForKey_ByKeyPos(row, value, QStringLiteral("Variable Value"));
    }

    // File > Quit chosen inside the program's event loop, where a quit
    // request ends the loop; the loop is left shortly after in any case.
    // then: what the user does next, at once.
    void chooseQuit(const std::function<void()> &then = {})
    {
        QAction *quit = Menu1::instance()->Item(QStringLiteral("FileQuit"));
        ASSERT_TRUE(quit);
        MenuDispatch::Refresh();
        ASSERT_TRUE(quit->isEnabled());
        QTimer leave;
        leave.setSingleShot(true);
        QObject::connect(&leave, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(0, qApp, [quit, &leave, &then] {
            quit->trigger();
            if (then)
                then();
            leave.start(100);
        });
        QCoreApplication::exec();
    }

    QStringList openTitles() const
    {
        QStringList titles;
        for (const QPointer<QWidget> &w : windows)
            if (w && w->isVisible())
                titles << w->windowTitle();
        return titles;
    }
    QStringList allTitles() const
    {
        QStringList titles;
        for (const QPointer<QWidget> &w : windows)
            titles << (w ? w->windowTitle() : QStringLiteral("(deleted)"));
        return titles;
    }

    // A table editor on a table of 2000 rows whose file is saved, and read,
    // in slices, as a table of many rows is. A clock that moves on 25 ms
    // each time it is read makes each slice one step.
    static MultiTablePtr largeTables()
    {
        auto tables = MultiTableClass::New();
        auto big = TableClass::New(2000, 5);
        for (int r = 0; r < big->NumRows(); ++r)
            big->thisTable.set(r, 0, Variant(QStringLiteral("row %1").arg(r)));
        tables->AddUpdateTable(QStringLiteral("Untitled"), big);
        return tables;
    }
    static void writeLarge(const FolderItemPtr &file)
    {
        auto header = std::make_shared<GeneralinfoClass>();
        header->FileType = QStringLiteral("MultiTableFile");
        ASSERT_TRUE(XMLmodule::WriteValuesToFile(
            {{QStringLiteral("Object"), Variant(header)}, {QStringLiteral("Object"), Variant(largeTables())}}, file));
    }
    static int rowsInFile(const FolderItemPtr &file)
    {
        for (const auto &[name, value] : XMLmodule::ReadFileElements(file, Variant()))
            if (auto tables = value.as<MultiTableClass>())
                return tables->GetTableNamed(QStringLiteral("Untitled"))->NumRows();
        return -1;
    }
    TableEditorW *largeEditor()
    {
        auto *editor = new TableEditorW();
        windows.append(editor);
        editor->SlicedTableCells = 1000;
        editor->SlicedFileBytes = 1000;
        return editor;
    }
    // The editor in front, on a large table of file with a row added.
    TableEditorW *changedLargeEditor(const FolderItemPtr &file)
    {
        TableEditorW *editor = largeEditor();
        editor->Constructor(largeTables(), nullptr, file->Name(), QString(), file);
        editor->showInFront();
        editor->AddNewRow(true);
        return editor;
    }
    // A case begins with nothing counted or said, and names a large table's
    // file in dir.
    FolderItemPtr newCase(const QTemporaryDir &dir)
    {
        quits = 0;
        windows.clear();
        Prompts::ConsoleMessages().clear();
        prompts->alerts.clear();
        return FolderItem::fromPath(dir.filePath(QStringLiteral("Big5.xml")));
    }
    std::shared_ptr<WatchedPrompts> watchedPrompts()
    {
        auto watched = std::make_shared<WatchedPrompts>();
        Prompts::setBackend(watched);
        prompts = watched;
        return watched;
    }
    void steppedClock()
    {
        Clock::setMicrosecondsSource([this] { return clockNow += 25000; });
    }
    // Ctrl+S in the editor, on a clock that moves on at each look: the save
    // goes on in steps.
    void startSave(TableEditorW *editor)
    {
        steppedClock();
        ASSERT_TRUE(editor->_FileSave_Action()); // Ctrl+S
        ASSERT_TRUE(editor->FileJob());
    }
    // The real clock back, the case's windows closed and the roller open
    // again, for the next case.
    void endCase()
    {
        Clock::setMicrosecondsSource({});
        ProgramCommands::CloseWindows();
        if (!DiceRollerW::IfOpen() || !DiceRollerW::IfOpen()->isVisible())
            ASSERT_TRUE(ProgramCommands::RunItem("DiceDiceRoller"));
    }
    // A case of a table begins with the windows and quits of the last one gone.
    void nextCase()
    {
        endCase();
        windows.clear();
        quits = 0;
    }

    std::shared_ptr<ScriptedPromptBackend> prompts;
    QList<QPointer<QWidget>> windows;
    double clockNow = 0;
    int quits = 0;
    int loots = 0;
};

} // namespace

TEST_F(ProgramQuit, CancelAtTheSaveQuestionLeavesEveryWindowOpen)
{
    openWindows();
    const QStringList before = allTitles();
    ASSERT_EQ(openTitles(), before);
    auto *note = qobject_cast<NoteW *>(windows.last().data());
    ASSERT_TRUE(note && note->Modified());

    // Tried several times: each quit asks again, and each Cancel keeps all.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        prompts->alerts.clear();
        prompts->alertAnswers = {Button::Cancel};
        chooseQuit();
        ASSERT_EQ(prompts->alerts.size(), 1u);
        EXPECT_EQ(prompts->alerts.front().message,
                  QStringLiteral("Do you want to save changes to Note Editor: Untitled.xml before closing?"));
        EXPECT_EQ(openTitles(), before);
        EXPECT_TRUE(note->Modified());
        EXPECT_EQ(quits, 0);
    }
}

TEST_F(ProgramQuit, CancelAtALaterQuestionKeepsTheWindowsAnsweredBeforeOpenAndAsksThemAgain)
{
    openWindows();
    NoteW *second = changedNote();
    ASSERT_TRUE(second);
    const QStringList before = allTitles();

    prompts->alertAnswers = {Button::Alternate, Button::Cancel}; // Don't Save, then Cancel
    chooseQuit();
    EXPECT_EQ(prompts->alerts.size(), 2u);
    EXPECT_EQ(openTitles(), before);
    EXPECT_EQ(quits, 0);

    // The window answered Don't Save is asked again at the next quit.
    prompts->alerts.clear();
    prompts->alertAnswers = {Button::Cancel};
    chooseQuit();
    EXPECT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(openTitles(), before);
}

TEST_F(ProgramQuit, DontSaveOrSaveClosesEveryWindowAndQuits)
{
    struct Case {
        const char *name;
        Button answer;
        bool written;
    };
    const Case cases[] = {{"Don't Save", Button::Alternate, false}, {"Save", Button::Action, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        windows.clear();
        quits = 0;
        if (!DiceRollerW::IfOpen())
            ASSERT_TRUE(ProgramCommands::RunItem("DiceDiceRoller"));
        openWindows();
        prompts->alerts.clear();
        prompts->alertAnswers = {c.answer};
        prompts->textAnswers = {{QStringLiteral("Quest Log"), QStringLiteral("Okay")}};
        chooseQuit();
        EXPECT_EQ(prompts->alerts.size(), 1u);
        EXPECT_EQ(openTitles(), QStringList());
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(FileNames_PathsModule::NotesFolder()->Child(QStringLiteral("Quest_Log.xml"))->Exists(), c.written);
        prompts->textAnswers.clear();
    }
}

TEST_F(ProgramQuit, AnEditorWhoseFileChangedAsksWhichToKeepBeforeItsSaveQuestionAndTheQuitGoesOn)
{
    // The Variables of the current dice set in the editor, "3" typed in the
    // field beside the grid; then a custom button made in the roller writes
    // the set's file. Yes keeps the file (the button) and drops the typing;
    // No, warned that the file's changes go, leads to the save question,
    // whose Save writes what the editor shows.
    struct Case {
        const char *name;
        std::deque<Button> answers;
        bool keepsTyping;
    };
    const Case cases[] = {{"Yes: the file's", {Button::Action, Button::Cancel}, false},
                          {"No, then Save: the editor's", {Button::Cancel, Button::Action, Button::Cancel}, true}};
    const QString reset = QStringLiteral("The file for this table has changed.  Reset this table to its file's information?");
    const QString saveSet = QStringLiteral("Do you want to save changes to Default Set.xml before closing?");
    const QString saveNote = QStringLiteral("Do you want to save changes to Note Editor: Untitled.xml before closing?");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A roll of each case's own, which the file held at no earlier case.
        const QString roll = QStringLiteral("7d7+%1").arg(&c - cases + 70);
        nextCase();
        NoteW *note = changedNote();
        ASSERT_TRUE(note);
        DiceRollerW *roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        TableEditorW *editor = nullptr;
        QString path;
        ASSERT_NO_FATAL_FAILURE(typeInVariablesThenMakeAButton(roller, roll, editor, path));

        // The quit brings the editor to the front while its questions wait.
        auto watched = watchedPrompts();
        watched->asked = [editor] {
            if (QApplication::activeWindow() != editor)
                QApplication::setActiveWindow(editor);
        };
        watched->alertAnswers = c.answers;
        chooseQuit();
        QStringList asked;
        for (const auto &alert : watched->alerts)
            asked << alert.message;
        EXPECT_EQ(asked, c.keepsTyping ? QStringList({reset, saveSet, saveNote}) : QStringList({reset, saveNote}))
            << "the quit went on to the note";
        EXPECT_EQ(readFileAt(path).contains("<Value Type=\"String\">3</Value>"), c.keepsTyping);
        EXPECT_EQ(readFileAt(path).contains(roll.toLatin1()), !c.keepsTyping) << "the user chose, warned of what goes";
        EXPECT_EQ(quits, 0);
    }
}

// The Variables of the current set changed in the editor, then a custom
// button made in the roller (the set's file written with it); the quit is
// chosen again and again. No quit given up (Escape at the file's question,
// or Cancel at the save question) leaves anything chosen: each next quit
// asks about the file again, over the editor, naming the file, and the
// button goes only where the user chose the editor's table at that quit.
TEST_F(ProgramQuit, AQuitGivenUpLeavesTheChangedFilesQuestionToAskAgain)
{
    const QString reset = QStringLiteral("The file for this table has changed.  Reset this table to its file's information?");
    const QString saveSet = QStringLiteral("Do you want to save changes to Default Set.xml before closing?");
    struct Quit {
        std::deque<Button> answers;
        QStringList asked;
    };
    struct Case {
        const char *name;
        std::vector<Quit> quits;
        bool keepsTheButton;
    };
    const Case cases[] = {
        {"Escape, then Yes", {{{Button::Dismissed}, {reset}}, {{Button::Action}, {reset}}}, true},
        {"No and Cancel, then Yes",
         {{{Button::Cancel, Button::Cancel}, {reset, saveSet}}, {{Button::Action}, {reset}}}, true},
        {"Escape, then No and Save",
         {{{Button::Dismissed}, {reset}}, {{Button::Cancel, Button::Action}, {reset, saveSet}}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString roll = QStringLiteral("6d6+%1").arg(&c - cases + 60);
        nextCase();
        DiceRollerW *roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        TableEditorW *opened = nullptr;
        QString path;
        ASSERT_NO_FATAL_FAILURE(typeInVariablesThenMakeAButton(roller, roll, opened, path));
        QPointer<TableEditorW> editor = opened;

        const QObject *const editorWindow = editor.data();
        for (size_t i = 0; i < c.quits.size(); ++i) {
            SCOPED_TRACE(i);
            auto watched = watchedPrompts();
            watched->asked = [&editor] {
                if (editor && QApplication::activeWindow() != editor)
                    QApplication::setActiveWindow(editor);
            };
            watched->alertAnswers = c.quits[i].answers;
            chooseQuit();
            QStringList asked;
            for (const auto &alert : watched->alerts)
                asked << alert.message;
            EXPECT_EQ(asked, c.quits[i].asked);
            ASSERT_FALSE(watched->alerts.empty());
            EXPECT_EQ(watched->alerts[0].parent, editorWindow) << "the question stands over the editor";
            EXPECT_TRUE(watched->alerts[0].explanation.contains(QStringLiteral("Default Set.xml")));
            EXPECT_TRUE(watched->alertAnswers.empty());
            const bool last = i + 1 == c.quits.size();
            EXPECT_EQ(quits, last ? 1 : 0);
            if (!last) {
                EXPECT_TRUE(editor && editor->isVisible() && editor->Modified()) << "the quit given up kept it";
                EXPECT_TRUE(readFileAt(path).contains(roll.toLatin1())) << "nothing written yet";
            }
        }
        EXPECT_EQ(readFileAt(path).contains(roll.toLatin1()), c.keepsTheButton);
        EXPECT_EQ(readFileAt(path).contains("<Value Type=\"String\">3</Value>"), !c.keepsTheButton);
        prompts->alertAnswers.clear();
    }
}

TEST_F(ProgramQuit, AnEditorReadAgainAfterItsFileChangedStaysOnItsSubTable)
{
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    TableEditorW *editor = variablesEditor(roller);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->CurrentTablePB->currentText(), QStringLiteral("Variables"));
    QApplication::setActiveWindow(roller);
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(Cache_DiceSets::DiceSets_CurDiceSet());
    QApplication::setActiveWindow(editor); // unchanged: read again without a question
    EXPECT_TRUE(prompts->alerts.empty());
    EXPECT_EQ(editor->CurrentTablePB->currentText(), QStringLiteral("Variables"));
}

TEST_F(ProgramQuit, ALargeTableSavedAtTheQuestionSavesInSlicesThenTheQuitGoesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItemPtr file = FolderItem::fromPath(dir.filePath(QStringLiteral("Big.xml")));
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Untitled"), TableClass::New(2000, 5));
    auto *editor = new TableEditorW();
    QPointer<TableEditorW> alive(editor);
    editor->Constructor(tables, nullptr, QStringLiteral("Untitled"), QString(), file);
    editor->SlicedTableCells = 1000; // a save in slices, as of a table of many rows
    editor->show();
    editor->setModified(true);
    windows.append(editor);
    // The roller stays open, so only the quit can close it.
    if (!DiceRollerW::IfOpen() || !DiceRollerW::IfOpen()->isVisible())
        ASSERT_TRUE(ProgramCommands::RunItem("DiceDiceRoller"));
    ASSERT_TRUE(DiceRollerW::IfOpen() && DiceRollerW::IfOpen()->isVisible());
    windows.append(DiceRollerW::IfOpen());

    // A clock that moves on 25 ms each time it is read: the save takes
    // many slices, as a table of many rows does.
    double now = 0;
    Clock::setMicrosecondsSource([&now] { return now += 25000; });
    const auto realClock = qScopeGuard([] { Clock::setMicrosecondsSource({}); });
    prompts->alertAnswers = {Button::Action}; // Save
    chooseQuit();
    ASSERT_EQ(prompts->alerts.size(), 1u);
    // The save runs from the event loop; once it is in place the editor
    // closes and the quit is asked for again, with nothing left to ask.
    VL_TRY_VERIFY(quits == 1);
    EXPECT_TRUE(file->Exists());
    EXPECT_EQ(openTitles(), QStringList());
    EXPECT_EQ(prompts->alerts.size(), 1u);
    delete alive.data();
}

TEST_F(ProgramQuit, AQuitWaitsForASaveInProgressAndAsksOnlyOnceTheFileIsWritten)
{
    // The answer at the note's question, asked once the save has ended.
    struct Case {
        const char *name;
        Button answer;
        int quits;
    };
    for (const Case &c : {Case{"cancel", Button::Cancel, 0}, Case{"don't save", Button::Alternate, 1}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const FolderItemPtr file = newCase(dir);
        NoteW *note = changedNote();
        ASSERT_TRUE(note);
        // The editor in front, the first window the quit meets.
        TableEditorW *editor = changedLargeEditor(file);
        QPointer<TableEditorW> alive(editor);
        const auto watched = watchedPrompts();
        bool savedFirst = false;
        watched->asked = [&] { savedFirst = alive && !alive->FileJob() && rowsInFile(file) == 2001; };

        ASSERT_NO_FATAL_FAILURE(startSave(editor));
        prompts->alertAnswers = {c.answer};
        chooseQuit();
        VL_TRY_VERIFY(prompts->alerts.size() == 1u);
        EXPECT_EQ(prompts->alerts.front().message,
                  QStringLiteral("Do you want to save changes to Note Editor: Untitled.xml before closing?"));
        EXPECT_TRUE(savedFirst);
        EXPECT_EQ(rowsInFile(file), 2001);
        EXPECT_FALSE(Prompts::ConsoleMessages().join(u'\n').contains(QStringLiteral("was not saved")));
        VL_TRY_COMPARE(quits, c.quits);
        if (c.quits == 0) {
            ASSERT_TRUE(alive && alive->isVisible());
            EXPECT_FALSE(alive->Modified());
            EXPECT_TRUE(note->isVisible() && note->Modified());
        } else {
            EXPECT_EQ(openTitles(), QStringList());
        }
        endCase();
    }
}

TEST_F(ProgramQuit, ATableOpeningWhenTheQuitComesGoesOnOpeningAfterCancelElseClosesWithTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItemPtr file = FolderItem::fromPath(dir.filePath(QStringLiteral("Big5.xml")));
    writeLarge(file);
    struct Case {
        const char *name;
        Button answer; // at the note's question
        int quits;
    };
    for (const Case &c : {Case{"cancel", Button::Cancel, 0}, Case{"don't save", Button::Alternate, 1}}) {
        SCOPED_TRACE(c.name);
        quits = 0;
        windows.clear();
        NoteW *note = changedNote();
        ASSERT_TRUE(note);
        steppedClock();
        TableEditorW *editor = largeEditor();
        QPointer<TableEditorW> alive(editor);
        ASSERT_TRUE(editor->Constructor(file, QString())); // File > Open
        editor->showInFront();
        ASSERT_TRUE(editor->FileJob());
        const auto watched = watchedPrompts();
        bool opening = false;
        watched->asked = [&] { opening = alive && alive->FileJob(); };
        prompts->alertAnswers = {c.answer};
        chooseQuit();
        ASSERT_EQ(prompts->alerts.size(), 1u);
        EXPECT_TRUE(opening); // the quit came while the table was read, and left it reading
        if (c.quits == 0) {
            ASSERT_TRUE(alive && alive->isVisible());
            VL_TRY_VERIFY(!alive->FileJob());
            ASSERT_TRUE(alive->myMultiTable_Editing);
            EXPECT_EQ(alive->myTable_Editing->NumRows(), 2000);
            EXPECT_EQ(alive->myTable_Editing->thisTable.at(1999, 0).toString(), "row 1999");
            EXPECT_EQ(alive->Title(), "Table Editor: Big5.xml");
            EXPECT_FALSE(alive->Modified());
            EXPECT_TRUE(alive->TableLB->isEnabled());
            EXPECT_TRUE(note->isVisible() && note->Modified());
        } else {
            VL_TRY_VERIFY(!alive || !alive->isVisible());
            EXPECT_EQ(openTitles(), QStringList());
        }
        EXPECT_EQ(quits, c.quits);
        endCase();
    }
}

TEST_F(ProgramQuit, AQuitThatWaitedForASaveGoesOnOnlyOnceTheDialogOpenedMeanwhileIsClosed)
{
    // What the user opens while the quit waits, answered with Cancel.
    enum class Opened { NoteSaveAsPrompt, OpenDialog, QtDialog };
    struct Case {
        const char *name;
        Opened opened;
    };
    const Case cases[] = {{"the note's name prompt", Opened::NoteSaveAsPrompt},
                          {"File > Open", Opened::OpenDialog},
                          {"a modal dialog", Opened::QtDialog}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const FolderItemPtr file = newCase(dir);
        // Only the name prompt's case has a note with changes to ask about.
        NoteW *note = c.opened == Opened::NoteSaveAsPrompt ? changedNote() : nullptr;
        TableEditorW *editor = changedLargeEditor(file);
        QPointer<TableEditorW> alive(editor);
        const auto watched = watchedPrompts();

        // While the dialog is open the save ends, and what it queued runs.
        bool open = false;
        bool savedWhileOpen = false;
        size_t questionsWhileOpen = 0;
        int quitsWhileOpen = 0;
        bool askedOverTheDialog = false;
        const auto whileOpen = [&] {
            open = true;
            const bool ended = QTest::qWaitFor([&] { return !alive || !alive->FileJob(); }, vl::test::kWaitMs);
            QCoreApplication::processEvents();
            savedWhileOpen = ended && rowsInFile(file) == 2001;
            questionsWhileOpen = prompts->alerts.size();
            quitsWhileOpen = quits;
            open = false;
        };
        watched->opened = whileOpen;
        watched->asked = [&] { askedOverTheDialog = askedOverTheDialog || open; };
        const auto openDialog = [&] {
            switch (c.opened) {
            case Opened::NoteSaveAsPrompt:
                prompts->textAnswers = {{QString(), QStringLiteral("Cancel")}};
                ASSERT_TRUE(note->_FileSaveAs_Action());
                break;
            case Opened::OpenDialog:
                prompts->fileAnswers = {nullptr};
                ASSERT_TRUE(ProgramCommands::RunItem("FileOpen"));
                break;
            case Opened::QtDialog: {
                QDialog dialog;
                QTimer::singleShot(0, &dialog, [&] {
                    whileOpen();
                    dialog.reject();
                });
                dialog.exec();
                break;
            }
            }
        };
        prompts->alertAnswers = {Button::Cancel}; // at the note's question

        ASSERT_NO_FATAL_FAILURE(startSave(editor));
        chooseQuit(openDialog); // Ctrl+Q, then the dialog
        EXPECT_TRUE(savedWhileOpen);
        EXPECT_EQ(questionsWhileOpen, 0u);
        EXPECT_EQ(quitsWhileOpen, 0);
        EXPECT_FALSE(askedOverTheDialog);
        if (note) {
            // Closed, the prompt lets the quit go on: the note is asked
            // about, and Cancel keeps every window.
            VL_TRY_VERIFY(prompts->alerts.size() == 1u);
            EXPECT_EQ(prompts->alerts.front().message,
                      QStringLiteral("Do you want to save changes to Note Editor: Untitled.xml before closing?"));
            EXPECT_EQ(quits, 0);
            EXPECT_TRUE(note->isVisible() && note->Modified());
            EXPECT_TRUE(alive && alive->isVisible() && !alive->Modified());
        } else {
            // Nothing to ask: the program quits once the dialog has closed.
            VL_TRY_COMPARE(quits, 1);
            EXPECT_EQ(openTitles(), QStringList());
            EXPECT_TRUE(prompts->alerts.empty());
            prompts->alertAnswers.clear();
        }
        endCase();
    }
}

TEST_F(ProgramQuit, ASecondQuitASecondSaveOrAFailedSaveWhileTheQuitWaitsEndsInOneQuestionOnceTheSavesHaveEnded)
{
    const QString noteQuestion = QStringLiteral("Do you want to save changes to Note Editor: Untitled.xml before closing?");
    struct Case {
        const char *name;
        bool quitTwice;
        bool secondSave; // another table saved alongside, ending with it
        bool blocked;    // a folder takes the file's place while it is saved
        QString question;
        Button answer;
        int quits;
    };
    const Case cases[] = {
        {"Ctrl+Q twice", true, false, false, noteQuestion, Button::Alternate, 1},
        {"two tables saved", false, true, false, noteQuestion, Button::Cancel, 0},
        {"the save fails", false, false, true, QStringLiteral("Do you want to save changes to Big5.xml before closing?"),
         Button::Cancel, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const FolderItemPtr file = newCase(dir);
        NoteW *note = changedNote();
        ASSERT_TRUE(note);
        TableEditorW *editor = changedLargeEditor(file);
        QPointer<TableEditorW> alive(editor);
        QPointer<TableEditorW> second;
        if (c.secondSave)
            second = changedLargeEditor(FolderItem::fromPath(dir.filePath(QStringLiteral("Other.xml"))));
        prompts->alertAnswers = {c.answer, c.answer};

        ASSERT_NO_FATAL_FAILURE(startSave(editor));
        if (second)
            ASSERT_TRUE(second->_FileSave_Action());
        if (c.blocked)
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Big5.xml/Kept")));
        chooseQuit([&c] {
            if (c.quitTwice)
                ProgramCommands::RunItem("FileQuit");
        });
        VL_TRY_VERIFY((!alive || !alive->FileJob()) && (!second || !second->FileJob()));
        VL_TRY_VERIFY(prompts->alerts.size() >= 1u);
        EXPECT_EQ(prompts->alerts.front().message, c.question);
        VL_TRY_COMPARE(quits, c.quits);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(prompts->alerts.size(), 1u);
        if (c.blocked) {
            // Nothing lost: the table is still to save, the note still changed.
            ASSERT_TRUE(alive && alive->isVisible());
            EXPECT_TRUE(alive->Modified());
            EXPECT_TRUE(alive->TableLB->isEnabled());
            EXPECT_TRUE(QFileInfo(file->NativePath()).isDir());
            EXPECT_TRUE(Prompts::ConsoleMessages().join(u'\n').contains(QStringLiteral("could not be written")));
        } else {
            EXPECT_EQ(rowsInFile(file), 2001);
        }
        if (c.quits == 0)
            EXPECT_TRUE(note->isVisible() && note->Modified());
        else
            EXPECT_EQ(openTitles(), QStringList());
        endCase();
    }
}

namespace {

// Another copy of the program, sharing the data folder, wrote the current
// set's file with a custom button "BtnB" of "2d8" since this one read it:
// the bytes it wrote (the test writes them straight into the file). The
// set is read afresh first: an earlier case's file was written elsewhere.
QByteArray writeAsAnotherCopy(DiceSetPtr &set)
{
    Cache_DiceSets::UpdateSingleCache();
    set = Cache_DiceSets::DiceSets_CurDiceSet();
    EXPECT_TRUE(set && set->location);
    const QString path = set->location->AbsolutePath();
    // This copy's own button, in the file as this copy wrote it.
    const TablePtr buttons = set->Table_Buttons();
    buttons->SetValueForKey_ByKeyPos(0, Variant(QStringLiteral("1d4")), QStringLiteral("Dice Roll"));
    buttons->SetValueForKey_ByKeyPos(0, Variant(QStringLiteral("BtnA")), QStringLiteral("Dice Roll Name"));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    EXPECT_FALSE(TempDataFolder::readFileAt(path).contains("BtnB"));
    // The other copy's text: this set with its button, as the program writes it.
    const DiceSetPtr copy = set->Duplicate();
    copy->Table_Buttons()->SetValueForKey_ByKeyPos(0, Variant(QStringLiteral("2d8")), QStringLiteral("Dice Roll"));
    copy->Table_Buttons()->SetValueForKey_ByKeyPos(0, Variant(QStringLiteral("BtnB")),
                                                   QStringLiteral("Dice Roll Name"));
    const QByteArray other = Cache_DiceSets::DiceSetFileText(copy).toUtf8();
    // A moment later, as the other copy saves.
    QTest::qWait(20);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(other);
    out.close();
    EXPECT_TRUE(other.contains("BtnB"));
    return other;
}

} // namespace

// With the set unchanged here, no quit writes over the other copy's button:
// nothing is asked, the file keeps its bytes and its time, with no window
// open or with the set's Variables open, unchanged, in the table editor.
TEST_F(ProgramQuit, AQuitThatChangedNoDiceSetLeavesAFileAnotherCopyWroteAsItIs)
{
    for (const bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen ? "Edit Variables open" : "no editor");
        nextCase();
        prompts->alerts.clear();
        DiceRollerW *roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        if (editorOpen)
            ASSERT_TRUE(variablesEditor(roller));
        DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
        ASSERT_TRUE(set && set->location);
        const QString path = set->location->AbsolutePath();
        const QByteArray other = writeAsAnotherCopy(set);
        const QDateTime written = QFileInfo(path).lastModified();
        QTest::qWait(20);

        quitAskingNothing();
        EXPECT_EQ(TempDataFolder::readFileAt(path), other) << "the other copy's button is kept";
        EXPECT_EQ(QFileInfo(path).lastModified(), written) << "nothing was written";
    }
}

// A set changed here (a variable's value, not yet written) whose file the
// other copy wrote since: the quit asks, naming the file, before any window
// closes. Escape stops the quit and writes nothing; No keeps the other
// copy's file as it is; Yes writes this copy's set over it.
TEST_F(ProgramQuit, AQuitAsksBeforeWritingAChangedDiceSetOverAFileAnotherCopyWrote)
{
    const QString question =
        QStringLiteral("The file for this dice set has changed since it was read.  Write this dice set over it?");
    struct Case {
        const char *name;
        Button answer;
        int quits;
        bool keepsOther;
    };
    const Case cases[] = {{"Escape", Button::Dismissed, 0, true},
                          {"No", Button::Cancel, 1, true},
                          {"Yes", Button::Action, 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        prompts->alerts.clear();
        DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
        ASSERT_TRUE(set && set->location);
        const QString path = set->location->AbsolutePath();
        const QByteArray other = writeAsAnotherCopy(set);
        const QDateTime written = QFileInfo(path).lastModified();
        QTest::qWait(20);
        const QString value = QStringLiteral("changed here %1").arg(&c - cases);
        changeHere(set, value);

        prompts->alertAnswers = {c.answer};
        chooseQuit();
        ASSERT_EQ(prompts->alerts.size(), 1u);
        EXPECT_EQ(prompts->alerts.front().message, question);
        EXPECT_TRUE(prompts->alerts.front().explanation.contains(QDir::toNativeSeparators(path)));
        EXPECT_EQ(quits, c.quits);
        if (c.quits)
            app->Close(); // as the program quits
        const QByteArray now = TempDataFolder::readFileAt(path);
        EXPECT_EQ(now == other, c.keepsOther);
        EXPECT_EQ(QFileInfo(path).lastModified() == written, c.keepsOther);
        EXPECT_EQ(now.contains(value.toUtf8()), !c.keepsOther);
        if (!c.quits)
            EXPECT_TRUE(DiceRollerW::IfOpen() && DiceRollerW::IfOpen()->isVisible()) << "the quit stopped";
    }
}

// A custom button made in the roller as the user makes one (a click on an
// empty button, its roll and name typed in the prompt, OK) while the set's
// file holds what another copy wrote since: nothing is written unasked; once
// the prompt is done one question comes over the roller, naming the file.
// Yes writes this copy's set; No keeps the other's file, and the quit asks
// again; Escape keeps it too, and the next button made asks again.
TEST_F(ProgramQuit, ACustomButtonMadeOverAFileAnotherCopyWroteAsksOverTheRoller)
{
    const QString question =
        QStringLiteral("The file for this dice set has changed since it was read.  Write this dice set over it?");
    struct Case {
        const char *name;
        Button answer;
        bool writtenOver;
    };
    const Case cases[] = {{"Yes", Button::Action, true}, {"No", Button::Cancel, false}, {"Escape", Button::Dismissed, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        prompts->alerts.clear();
        DiceRollerW *roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
        const QByteArray other = writeAsAnotherCopy(set);
        const QString path = set->location->AbsolutePath();
        // The user's button, made by Shift-click on a button of the roller.
        const auto makeButton = [&](const QString &roll, const QString &name) {
            Button_vl *place = roller->CustomDiceB[1];
            ASSERT_TRUE(place->isVisible());
            QTest::mouseClick(place, Qt::LeftButton, Qt::ShiftModifier);
            auto *prompter = ProgramCommands::Shown<MultiPrompter>();
            ASSERT_TRUE(prompter);
            qobject_cast<QTextEdit *>(prompter->Fields().at(0))->setPlainText(roll);
            qobject_cast<QTextEdit *>(prompter->Fields().at(1))->setPlainText(name);
            QTest::mouseClick(prompter->OkayB, Qt::LeftButton);
        };
        const QString name = QStringLiteral("Made here %1").arg(c.name);
        prompts->alertAnswers = {c.answer};
        ASSERT_NO_FATAL_FAILURE(makeButton(QStringLiteral("3d6"), name));
        VL_TRY_COMPARE(prompts->alerts.size(), size_t(1));
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        ASSERT_EQ(prompts->alerts.size(), 1u);
        EXPECT_EQ(prompts->alerts[0].message, question);
        EXPECT_TRUE(prompts->alerts[0].explanation.contains(QDir::toNativeSeparators(path)));
        EXPECT_EQ(prompts->alerts[0].parent, roller) << "over the roller";
        EXPECT_EQ(TempDataFolder::readFileAt(path).contains(name.toUtf8()), c.writtenOver);
        EXPECT_EQ(TempDataFolder::readFileAt(path).contains("BtnB"), !c.writtenOver);

        if (c.answer == Button::Dismissed) {
            // The next button asks again; Yes writes both of this copy's.
            prompts->alertAnswers = {Button::Action};
            ASSERT_NO_FATAL_FAILURE(makeButton(QStringLiteral("4d6"), name + QStringLiteral(" again")));
            VL_TRY_COMPARE(prompts->alerts.size(), size_t(2));
            EXPECT_TRUE(TempDataFolder::readFileAt(path).contains((name + QStringLiteral(" again")).toUtf8()));
            EXPECT_FALSE(TempDataFolder::readFileAt(path).contains("BtnB"));
        }
        // The quit asks about what is still held back, and only that.
        const size_t before = prompts->alerts.size();
        prompts->alertAnswers = {Button::Dismissed};
        chooseQuit();
        EXPECT_EQ(prompts->alerts.size(), before + (c.answer == Button::Cancel ? 1 : 0));
        EXPECT_EQ(quits, c.answer == Button::Cancel ? 0 : 1);
        prompts->alertAnswers.clear();
        if (c.answer == Button::Cancel)
            EXPECT_EQ(TempDataFolder::readFileAt(path), other) << "the quit stopped, nothing written";
    }
}

// The program ends without the quit's questions (the session ends: the
// application quits without closing its windows first): a set changed here
// is not written over the file the other copy wrote, nothing is asked, and
// the error log names the set and its file.
TEST_F(ProgramQuit, AnEndWithoutTheQuitsQuestionsKeepsTheOtherCopysFileAndLogsTheSet)
{
    const QString log = QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt"));
    QFile::remove(log);
    DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    ASSERT_TRUE(set && set->location);
    const QByteArray other = writeAsAnotherCopy(set);
    const QString path = set->location->AbsolutePath();
    changeHere(set, QStringLiteral("changed here"));
    app->Close(); // what the program runs as it quits
    EXPECT_EQ(prompts->alerts.size(), 0u);
    EXPECT_EQ(TempDataFolder::readFileAt(path), other);
    const QString logged = QString::fromUtf8(TempDataFolder::readFileAt(log));
    EXPECT_EQ(logged.count(QStringLiteral("was not written as the program ended")), 1) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("\"") + set->DiceSetName() + QStringLiteral("\"")));
    EXPECT_TRUE(logged.contains(QDir::toNativeSeparators(path)));
}

namespace {

// Another copy of the program, sharing the data folder, added a row of
// value to the set's Variables in its table editor and saved: the bytes its
// editor wrote (the test writes them straight into the file).
QByteArray saveAsAnotherCopysEditor(const QString &path, const QString &value)
{
    std::vector<std::pair<QString, Variant>> values;
    for (const auto &[name, read] : XMLmodule::ReadFileElements(FolderItem::fromPath(path), Variant())) {
        if (const auto tables = read.as<MultiTableClass>()) {
            const TablePtr variables = tables->GetTableNamed(QStringLiteral("Variables"));
            EXPECT_TRUE(variables);
            if (variables)
                variables->SetValueForKey_ByRowCol(variables->AppendRow(true), Variant(value), 0);
        }
        values.emplace_back(QStringLiteral("Object"), read);
    }
    // A moment later, as the other copy saves.
    QTest::qWait(20);
    EXPECT_TRUE(XMLmodule::WriteValuesToFile(values, FolderItem::fromPath(path)));
    return TempDataFolder::readFileAt(path);
}

} // namespace

// The current set's file saved from the table editor (Ctrl+S), with a value
// typed or with nothing changed, at once or in slices (then read again in
// slices), and nothing changed here since: the quit asks nothing and leaves
// the file with the bytes and the time of the last save, the editor's own or
// the one another copy made since with a row of its own added.
TEST_F(ProgramQuit, AQuitAfterAnEditorsSaveOfTheDiceSetLeavesItsFileAsTheLastSaveLeftIt)
{
    struct Case {
        const char *name;
        const char *item;
        bool typed;
        bool sliced;
        bool otherCopySaves;
    };
    const Case cases[] = {
        {"Variables typed, saved", "Edit Variables...", true, false, false},
        {"Templates saved unchanged", "Edit Templates...", false, false, false},
        {"Scripts saved in slices", "Edit Scripts...", false, true, false},
        {"Variables typed, saved, then the other copy's row", "Edit Variables...", true, false, true},
        {"Variables typed, saved in slices, then the other copy's row", "Edit Variables...", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        prompts->alerts.clear();
        DiceRollerW *roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        roller->EditDiceSetTable(QString::fromUtf8(c.item));
        auto *editor = ProgramCommands::Shown<TableEditorW>();
        ASSERT_TRUE(editor);
        windows.append(editor);
        const QString mine = QStringLiteral("fromB %1").arg(&c - cases);
        const QString theirs = QStringLiteral("fromA %1").arg(&c - cases);
        if (c.typed) {
            const QModelIndex cell = editor->TableLB->model()->index(2, 0);
            QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {},
                              editor->TableLB->visualRect(cell).center());
            editor->TextEF->setFocus();
            editor->TextEF->selectAll(); // over an earlier case's value
            QTest::keyClicks(editor->TextEF, mine);
            ASSERT_EQ(editor->CellValue(2, 0).toString(), mine);
        }
        if (c.sliced)
            editor->SlicedTableCells = 1;
        ASSERT_TRUE(editor->_FileSave_Action()); // Ctrl+S
        VL_TRY_VERIFY(!editor->FileJob() && !Caches::Updating());
        EXPECT_FALSE(editor->Modified());
        const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
        ASSERT_TRUE(set && set->location);
        const QString path = set->location->AbsolutePath();
        QByteArray saved = TempDataFolder::readFileAt(path);
        ASSERT_TRUE(saved.contains("<Object Type=\"MultiTable\">")) << "the editor's save";
        if (c.otherCopySaves)
            saved = saveAsAnotherCopysEditor(path, theirs);
        const QDateTime written = QFileInfo(path).lastModified();
        QTest::qWait(20);

        quitAskingNothing();
        const QByteArray now = TempDataFolder::readFileAt(path);
        EXPECT_EQ(now, saved);
        EXPECT_EQ(QFileInfo(path).lastModified(), written) << "nothing was written";
        EXPECT_EQ(now.contains(mine.toUtf8()), c.typed);
        EXPECT_EQ(now.contains(theirs.toUtf8()), c.otherCopySaves);
    }
}

// The Dice Roller closed as the last window on show, with a set changed here
// whose file the other copy wrote: the quit that comes with the close asks
// once; Escape gives the close up and the roller comes back. With no window
// left, the question's own close quit and asked again, without end.
TEST_F(ProgramQuit, TheLastWindowsCloseGivenUpAtTheSetsQuestionBringsTheRollerBack)
{
    QPointer<DiceRollerW> roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller && roller->isVisible());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != roller && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
            if (auto *document = qobject_cast<ModifiedDotWindowClass *>(w))
                document->setModified(false);
            w->close();
        }
    DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    ASSERT_TRUE(set && set->location);
    const QString path = set->location->AbsolutePath();
    const QByteArray other = writeAsAnotherCopy(set);
    changeHere(set, QStringLiteral("held here"));
    prompts->alerts.clear();
    prompts->alertAnswers = {Button::Dismissed};

    // Inside the event loop, where the last window's close quits it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        const DiceRollerW *now = DiceRollerW::IfOpen();
        if (now && now->isVisible())
            QCoreApplication::exit(0);
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    QTimer::singleShot(0, qApp, [&] {
        roller->close();
        poll.start(10);
        bound.start(vl::test::kWaitMs);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the roller did not come back";
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(prompts->alerts.size(), 1u) << "asked once";
    EXPECT_EQ(prompts->alerts[0].message,
              QStringLiteral("The file for this dice set has changed since it was read.  Write this dice set over it?"));
    EXPECT_TRUE(DiceRollerW::IfOpen() && DiceRollerW::IfOpen()->isVisible());
    EXPECT_EQ(TempDataFolder::readFileAt(path), other) << "nothing written";
}
