// File > Quit through the program with its real hooks, inside its event loop
// as a user chooses it: every window with changes is asked before any window
// closes, Cancel at any question leaves every window open as it was, and
// once every question is answered every window closes and the program quits.
// The save questions are answered by script.
#include "appfixture.h"
#include "programcommands.h"

#include "core/scriptedpromptbackend.h"
#include "storage/filenames.h"
#include "support/waitfor.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "platform/clock.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chatconsolew.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/menubar.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/htmlviewerw.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

using Button = PromptBackend::Button;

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
        Prompts::setBackend(nullptr);
        ProgramCommands::CloseWindows();
        ProgramFixture::TearDown();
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

    // File > Quit chosen inside the program's event loop, where a quit
    // request ends the loop; the loop is left shortly after in any case.
    void chooseQuit()
    {
        QAction *quit = Menu1::instance()->Item(QStringLiteral("FileQuit"));
        ASSERT_TRUE(quit);
        MenuDispatch::Refresh();
        ASSERT_TRUE(quit->isEnabled());
        QTimer leave;
        leave.setSingleShot(true);
        QObject::connect(&leave, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(0, qApp, [quit, &leave] {
            quit->trigger();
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

    std::shared_ptr<ScriptedPromptBackend> prompts;
    QList<QPointer<QWidget>> windows;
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
