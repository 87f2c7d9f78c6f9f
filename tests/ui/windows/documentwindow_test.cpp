// The generic document window: naming, saving, Save As and the save
// question on closing, with the prompts answered from a script.
#include "core/scriptedpromptbackend.h"
#include "storage/filenames.h"
#include "support/waitfor.h"
#include "ui/shell/menubar.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/menubarcheck.h"
#include "ui/windows/testpane.h"
#include "ui/windows/windowstestsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Button = PromptBackend::Button;

// Exercises a BaseDocumentWindow with a TestPane against a temporary folder, with a
// ScriptedPromptBackend in place of the user. A test queues answers in textAnswers and
// alertAnswers before the action that will ask, then reads textPrompts and alerts to see what was
// asked. WriteFile, WriteFileAs and close are the actions that lead to prompts; the window's
// mFile, Modified and Title, the pane's ran list and the files on disk show the outcome. typed()
// builds the answer of a user who enters a name and accepts it.
PromptBackend::TextAnswer typed(const QString &text)
{
    return {text, QStringLiteral("Okay")};
}

class DocumentWindow : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        prompts = ScriptedPromptBackend::install();
        Prompts::setFileNameFixer([](const FolderItemPtr &item) { return FileNames_PathsModule::FixFileName(item); });
        pane = new TestPane;
        // Unnamed documents are saved in this folder, so the tests' files land in the temporary
        // directory, which QTemporaryDir removes when the fixture is destroyed.
        pane->saveFolder = std::make_shared<FolderItem>(dir.path());
        window = new BaseDocumentWindow;
        window->EmbedContainer(pane);
    }
    void TearDown() override
    {
        // The window goes while the scripted backend is still installed; only then is the backend
        // taken out, so the script does not carry over into later tests.
        delete window;
        Prompts::setBackend(nullptr);
        QueueFixture::TearDown();
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptBackend> prompts;
    TestPane *pane = nullptr;
    BaseDocumentWindow *window = nullptr;
};

} // namespace

TEST_F(DocumentWindow, PaneFillsTheWindowBelowTheMenuBarAndAnswersItsHooks)
{
    const int top = window->ContentTop();
    ASSERT_GT(top, 0);
    // The menu bar's height comes on top of the pane's 300 instead of being cut from it. That
    // height is not a fixed number, so the expectations here are written relative to ContentTop.
    EXPECT_EQ(window->size(), QSize(400, 300 + top));
    EXPECT_EQ(pane->mWindow, window);
    EXPECT_EQ(window->mContainer(), pane);
    window->show();
    window->resize(600, 450);
    EXPECT_EQ(pane->geometry(), QRect(0, top, 600, 450 - top));
    EXPECT_EQ(window->SaveMessageText(), "Please enter the name of the Script file.");
}

TEST_F(DocumentWindow, NeutralPaneAnswersNothing)
{
    BaseContainerClass plain;
    EXPECT_EQ(plain.Call_GetWindowTitle(), "");
    EXPECT_EQ(plain.Call_GetToolbarHeight(), 0);
    EXPECT_EQ(plain.Call_GetBaseXMLObj(), nullptr);
    EXPECT_EQ(plain.Call_GetSaveFolder(), nullptr);
    // The base container drops the file it is given, so the getter below still answers null.
    plain.Call_mFile_Set(std::make_shared<FolderItem>("/tmp/x.xml"));
    EXPECT_EQ(plain.Call_mFile_Get(), nullptr);
    EXPECT_FALSE(plain.Call_EnableUndo());

    BaseDocumentWindow empty;
    // A window with no container embedded still answers null for its file, but the lookup leaves a
    // report in the queue.
    EXPECT_EQ(empty.mFile(), nullptr);
    ASSERT_FALSE(queue().isEmpty());
    EXPECT_TRUE(queue().first().endsWith("BaseDocumentWindow.mContainer.Get: pContainer is Nil!"));
}

TEST_F(DocumentWindow, SavingUnnamedAsksForANameAndFixesIt)
{
    prompts->textAnswers.push_back(typed("orc names"));
    window->setModified(true);
    EXPECT_TRUE(window->WriteFile());
    ASSERT_EQ(prompts->textPrompts.size(), 1u);
    EXPECT_EQ(prompts->textPrompts[0].defaultText, "Untitled.xml");
    EXPECT_EQ(prompts->textPrompts[0].label, "Please enter the name of the Script file.");
    EXPECT_EQ(prompts->textPrompts[0].okCaption, "Save");
    EXPECT_EQ(prompts->textPrompts[0].height, 110);
    EXPECT_TRUE(QFile::exists(path("orc_names.xml")));
    // The window keeps the fixed name with its extension, while the title shows it without:
    // orc_names.xml gives "Script Editor: orc_names".
    EXPECT_EQ(window->mFile()->Name(), "orc_names.xml");
    EXPECT_EQ(window->Title(), "Script Editor: orc_names");
    EXPECT_FALSE(window->Modified());
    // "POST" is the pane's hook after a successful write; a failed write must leave this list
    // empty.
    EXPECT_EQ(pane->ran, QStringList({"POST"}));
    EXPECT_TRUE(prompts->alerts.empty()); // nothing to replace
}

TEST_F(DocumentWindow, NamesWithSeparatorsSaveVisiblyInTheSaveFolderOrAreRefused)
{
    struct Case {
        const char *typed;
        const char *file; // empty: refused
    };
    // Separators and leading dots are dropped and a space becomes an underscore: "Session 1/2"
    // gives Session_12.xml and "../../../Escape" gives Escape.xml inside the save folder. "/../.."
    // has nothing left to serve as a name, so it is refused.
    const Case cases[] = {
        {"Session 1/2", "Session_12.xml"},
        {"../../../Escape", "Escape.xml"},
        {".hidden", "hidden.xml"},
        {"/../..", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The messages are shared between the rounds; clearing them lets the size check below
        // count this case alone.
        Prompts::ConsoleMessages().clear();
        // Without a file the window has to ask again; otherwise it could write to the file named
        // in the previous round.
        window->setMFile(nullptr);
        window->setModified(true);
        prompts->textAnswers.push_back(typed(QString::fromUtf8(c.typed)));
        const bool written = window->WriteFile();
        if (*c.file == 0) {
            EXPECT_FALSE(written);
            EXPECT_TRUE(window->Modified());
            ASSERT_EQ(Prompts::ConsoleMessages().size(), 1);
            EXPECT_TRUE(Prompts::ConsoleMessages().first().startsWith("File was NOT saved..."));
            continue;
        }
        EXPECT_TRUE(written);
        ASSERT_TRUE(window->mFile());
        EXPECT_EQ(window->mFile()->Name(), QString::fromUtf8(c.file));
        EXPECT_TRUE(QFile::exists(path(QString::fromUtf8(c.file))));
        EXPECT_FALSE(window->Modified());
    }
    // Three of the four cases write a file. Hidden files are listed too, so a name saved with its
    // leading dot would still be counted, and a file that landed outside the folder would be
    // missed here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(DocumentWindow, FixedNameOfAnExistingFileIsConfirmedOnce)
{
    QFile old(path("orc_names.xml"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    prompts->textAnswers.push_back(typed("orc names"));
    prompts->alertAnswers.push_back(Button::Action); // "Don't Replace"
    EXPECT_FALSE(window->WriteFile());
    // The typed name "orc names" does not exist, but the fixed one does, so the question must be
    // about the fixed name and come once only.
    EXPECT_EQ(prompts->alerts.size(), 1u);
    QFile kept(path("orc_names.xml"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

TEST_F(DocumentWindow, UnfixedExistingNameAsksReplace)
{
    QFile old(path("goblins.xml"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    prompts->textAnswers.push_back(typed("goblins.xml"));
    // In this alert the Cancel role carries "Replace" and the Action role "Don't Replace", so the
    // roles cannot be read by their names.
    prompts->alertAnswers.push_back(Button::Cancel); // "Replace"
    EXPECT_TRUE(window->WriteFile());
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(prompts->alerts[0].explanation, "The file: goblins.xml will overwrite an exiting file!");
    // The file was created empty, so any size above 0 shows that it was overwritten.
    EXPECT_GT(QFileInfo(path("goblins.xml")).size(), 0);
}

TEST_F(DocumentWindow, SaveAsCancelledKeepsThePreviousFile)
{
    const auto previous = std::make_shared<FolderItem>(path("first.xml"));
    window->setMFile(previous);
    // The pressed caption decides, not the text: "ignored" would be a usable name, yet "Cancel"
    // stops the save.
    prompts->textAnswers.push_back({"ignored", "Cancel"});
    EXPECT_FALSE(window->WriteFileAs());
    // Compares the pointer, so the window must still hold the very same item. The file itself is
    // not written either, as the next check shows.
    EXPECT_EQ(window->mFile(), previous);
    EXPECT_FALSE(QFile::exists(path("first.xml")));

    prompts->textAnswers.push_back(typed("second.xml"));
    EXPECT_TRUE(window->WriteFileAs());
    EXPECT_EQ(window->mFile()->Name(), "second.xml");
}

TEST_F(DocumentWindow, FailedWriteKeepsTheMarkAndTitleAndSkipsTheHook)
{
    // The folder missing/folder does not exist, so the file cannot be created. As the window
    // already has a file, no name prompt comes in between.
    window->setMFile(std::make_shared<FolderItem>(path("missing/folder/doc.xml")));
    window->SetTitle("Script Editor: doc");
    window->setModified(true);
    EXPECT_FALSE(window->WriteFile());
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(window->Title(), "Script Editor: doc");
    EXPECT_TRUE(pane->ran.isEmpty());
    // Closing still asks, and a Save that fails again keeps the window open.
    prompts->alertAnswers.push_back(Button::Action); // "Save"
    window->show();
    // The question is answered with "Save", the write fails again for the same reason, and the
    // close is refused, so the unsaved changes stay open.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DocumentWindow, PaneWithoutObjectWritesNothing)
{
    pane->givesObject = false;
    // With a file already set no name is asked for, so the missing object alone makes the write
    // fail, and it must do so before a file is created.
    window->setMFile(std::make_shared<FolderItem>(path("doc.xml")));
    window->setModified(true);
    EXPECT_FALSE(window->WriteFile());
    EXPECT_FALSE(QFile::exists(path("doc.xml")));
    EXPECT_TRUE(window->Modified());
}

TEST_F(DocumentWindow, ClosingAsksOnlyWhenModified)
{
    window->show();
    EXPECT_TRUE(window->close()); // unmodified: no question (an unexpected one would fail)
    window->show();
    window->setModified(true);
    prompts->alertAnswers.push_back(Button::Cancel); // "Cancel" of the save question
    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(prompts->alerts[0].message, "Do you want to save changes to Script Editor: Untitled.xml before closing?");

    prompts->alertAnswers.push_back(Button::Alternate); // "Don't Save"
    EXPECT_TRUE(window->close());
}

TEST_F(DocumentWindow, ClosingWithSaveNamesAndWritesTheDocument)
{
    window->show();
    window->setModified(true);
    // A single close() uses both answers in turn: "Save" for the question, then a name, because
    // the document has no file yet.
    prompts->alertAnswers.push_back(Button::Action); // "Save"
    prompts->textAnswers.push_back(typed("party"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(path("party.xml")));

    // An empty name cancels the closing.
    window->show();
    // The first half named the document party.xml; dropping that file makes the next save ask for
    // a name again.
    window->setMFile(nullptr);
    window->setModified(true);
    prompts->alertAnswers.push_back(Button::Action);
    prompts->textAnswers.push_back({"", "Cancel"});
    EXPECT_FALSE(window->close());
}

TEST_F(DocumentWindow, EditingDataMatchesTheFileIgnoringCase)
{
    window->setMFile(std::make_shared<FolderItem>(path("Orcs.xml")));
    EXPECT_TRUE(window->Call_IsEditingData(Variant(std::make_shared<FolderItem>(path("ORCS.XML")))));
    EXPECT_FALSE(window->Call_IsEditingData(Variant(std::make_shared<FolderItem>(path("elves.xml")))));
    // A string is no match even though it spells the file's name; the data has to be a file item.
    EXPECT_FALSE(window->Call_IsEditingData(Variant(QStringLiteral("Orcs.xml"))));
}

TEST_F(DocumentWindow, SetupFromNothingIsReportedAndNewDocumentsSitLower)
{
    window->Setup_FromFolderItem(nullptr, nullptr);
    // With neither file nor object the call only reports, and the pane's set-up is not reached.
    EXPECT_TRUE(queue().first().endsWith("BOTH cannot be nil! File will not be opened."));
    EXPECT_TRUE(pane->ran.isEmpty());

    pane->toolbar = 30;
    window->setGeometry(QRect(50, 100, 400, 300));
    window->Setup_FromFolderItem(nullptr, pane->object);
    // A document that comes as an object without a file is moved down by the toolbar height its
    // pane reports: 100 + 30 = 130.
    EXPECT_EQ(window->geometry().top(), 100 + 30);
    EXPECT_EQ(pane->ran, QStringList({"Setup"}));
    EXPECT_EQ(window->mFile(), nullptr);

    const auto file = std::make_shared<FolderItem>(path("given.xml"));
    window->Setup_FromFolderItem(file, nullptr);
    EXPECT_EQ(window->mFile(), file);
}

namespace {
// A pane whose set-up could not read the file it was given.
class UnreadFilePane : public TestPane
{
protected:
    // Does nothing with the file, so FileWasRead alone tells the window how the reading went.
    void Setup_FromFolderItem(const FolderItemPtr &, const BaseXMLObjPtr &) override {}
    bool FileWasRead() override { return false; }
};
} // namespace

TEST_F(DocumentWindow, FileThePaneCouldNotReadIsNotTakenSoASaveAsksForAName)
{
    BaseDocumentWindow own;
    auto *unread = new UnreadFilePane;
    unread->saveFolder = std::make_shared<FolderItem>(dir.path());
    own.EmbedContainer(unread);
    own.Setup_FromFolderItem(std::make_shared<FolderItem>(path("broken.xml")), nullptr);
    // The window drops the file once FileWasRead answers false. A later save then cannot overwrite
    // broken.xml unasked: WriteFile goes through the name prompt, which is cancelled here.
    EXPECT_EQ(own.mFile(), nullptr);
    prompts->textAnswers.push_back({QStringLiteral("Cancel"), QStringLiteral("Cancel")});
    EXPECT_FALSE(own.WriteFile());
    EXPECT_EQ(prompts->textPrompts.size(), 1u);
}

namespace {
// A pane that sets Edit > Undo itself, as the script pane follows its editor.
class UndoOwningPane : public TestPane
{
protected:
    // Returning true says that the pane has set the menu item itself, so the window must not set
    // it again from its undo stack.
    bool EnableUndo() override
    {
        Menu1::instance()->Item("EditUndo")->setEnabled(false);
        return true;
    }
};
} // namespace

TEST_F(DocumentWindow, PaneThatSetsUndoItselfOverridesTheWindowsStack)
{
    BaseDocumentWindow own;
    auto *owning = new UndoOwningPane;
    own.EmbedContainer(owning);
    WindowsTest::TextControl field(QStringLiteral("SelectAllEditField"), owning);
    // With an item on its stack the window alone would enable Undo, so a disabled item below shows
    // that the pane's choice won.
    own.AddUndoItem(field.itemFor("before"));
    MenuDispatch::Refresh(&own);
    EXPECT_FALSE(Menu1::instance()->Item("EditUndo")->isEnabled());
    // Only Undo is left to the pane; the window still enables the save commands.
    EXPECT_TRUE(Menu1::instance()->Item("FileSave")->isEnabled());
    EXPECT_TRUE(Menu1::instance()->Item("FileSaveAs")->isEnabled());

    MenuDispatch::Refresh(window); // the plain pane leaves Undo to the stack
    EXPECT_FALSE(Menu1::instance()->Item("EditUndo")->isEnabled());
    // The same window is refreshed with an empty stack and then with one item. Menu1 is shared by
    // the windows, so each Refresh sets the items anew for the window passed in.
    window->AddUndoItem(field.itemFor("x"));
    MenuDispatch::Refresh(window);
    EXPECT_TRUE(Menu1::instance()->Item("EditUndo")->isEnabled());
}

TEST_F(DocumentWindow, ShowsTheApplicationMenusInItsMenuBar)
{
    window->show();
    QMenuBar *bar = window->WindowMenuBar();
    ExpectApplicationMenus(bar);
    // The bar spans the window's width and ends exactly where the pane begins.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, window->width(), window->ContentTop()));
}

TEST_F(DocumentWindow, MenuOpenedFromItsBarIsEnabledForItAndRunsItsCommand)
{
    window->show();
    window->activateWindow();
    // The menu is enabled for the front window, so the test cannot go on until this one is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QAction *save = Menu1::instance()->Item(QStringLiteral("FileSave"));
    // Disabled by hand, so that finding it enabled later can only come from opening the menu.
    save->setEnabled(false);
    QMenuBar *bar = window->WindowMenuBar();
    // value(0) gives null for an empty bar, which the next check catches before the action is
    // used.
    QAction *file = bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    // Opening the menu from the bar is a menu enabling for the front window.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->menu()->isVisible(); }, vl::test::kWaitMs));
    EXPECT_TRUE(save->isEnabled());
    file->menu()->hide();

    prompts->textAnswers.push_back(typed("orc names"));
    // QAction ignores trigger() while disabled, so this step also depends on the enabling above.
    save->trigger();
    EXPECT_TRUE(QFile::exists(path("orc_names.xml")));
    EXPECT_EQ(window->Title(), "Script Editor: orc_names");
}
