// The note window: a new document, saving under a typed name, reopening,
// Save As, the question on closing and a file that fails to read.
#include "notes/widgets/notewindowsupport.h"

#include "model/xmldocuments.h"
#include "notes/notefile.h"
#include "notes/widgets/notesinstall.h"
#include "storage/datafolders.h"
#include "storage/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QAction>
#include <QDir>
#include <QLabel>

using namespace notewindowtest;
using Button = PromptBackend::Button;

namespace {

// Adds what the file tests need: the path of a saved note and a way to get hold of the window that
// opening a file creates.
class NoteWindow : public NoteWindowFixture
{
protected:
    QString notesPath(const QString &name) const { return dataPath(QStringLiteral("User_Data/Notes/") + name); }
    // Opens the file the way the program does, then looks through the top-level windows for the
    // note window whose file has exactly this path. The fixture's current window is skipped, so a
    // match is a different one. Gives null when there is none, which the caller has to check.
    NoteW *openedWindow(const QString &path)
    {
        Notes::OpenNoteFile(FolderItem::fromPath(path));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *note = qobject_cast<NoteW *>(w); note && note != window && note->myFile
                                                        && note->myFile->AbsolutePath() == path)
                return note;
        return nullptr;
    }
};

} // namespace

TEST_F(NoteWindow, NewWindowIsUntitledEmptyAndOffersSaveNote)
{
    newWindow();
    EXPECT_EQ(window->Title(), QStringLiteral("Untitled"));
    EXPECT_EQ(list().ListCount(), 0);
    EXPECT_FALSE(pane().NoteEF->isEnabled());
    // Before a note has been selected the label has no blank after the colon, unlike after a
    // selection has been cleared.
    EXPECT_EQ(pane().TopicST->text(), QStringLiteral("Topic:"));
    // The menu texts and states follow the window they are refreshed for, so this has to come
    // before they are read.
    MenuDispatch::Refresh(window);
    QAction *save = Menu1::instance()->Item(QStringLiteral("FileSave"));
    EXPECT_EQ(save->text(), QStringLiteral("&Save Note"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(Menu1::instance()->Item(QStringLiteral("FileSaveAs"))->text(), QStringLiteral("Save Note &As..."));
    // Printing one note needs a selected note. Printing all of them is offered even while the list
    // is empty.
    EXPECT_FALSE(Menu1::instance()->Item(QStringLiteral("FilePrint"))->isEnabled());
    EXPECT_TRUE(Menu1::instance()->Item(QStringLiteral("FilePrintAllItems"))->isEnabled());
    EXPECT_FALSE(window->Modified());
    EXPECT_TRUE(window->close()); // no question while unchanged
}

TEST_F(NoteWindow, SavedUnderATypedNameAndReopenedTheSame)
{
    newWindow();
    // A size and place set by the test, so that finding the same ones in the file and after
    // reopening is no accident of the defaults.
    window->setGeometry(20, 40, 720, 420);
    const NoteClassPtr quest = add(QStringLiteral("Quest"));
    add(QStringLiteral("Step one"), true, false);
    typeText(QStringLiteral("Find the sword"));
    ASSERT_TRUE(window->Modified());
    prompts->textAnswers.push_back(typed(QStringLiteral("my note")));
    window->_FileSave_Action(); // the typed text is saved while the editor has the focus

    // The typed "my note" becomes my_note.xml: the blank turns into an underscore and the
    // extension is added.
    const QString path = notesPath(QStringLiteral("my_note.xml"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(prompts->textPrompts.at(0).label, QStringLiteral("Please enter the name of the Note file."));
    EXPECT_EQ(prompts->textPrompts.at(0).defaultText, QStringLiteral("Untitled.xml"));
    EXPECT_EQ(window->Title(), QStringLiteral("my_note.xml"));
    EXPECT_FALSE(window->Modified());

    // The file is read back without the window, so what is checked is what was really written.
    const NoteFile::Contents file = NoteFile::Read(FolderItem::fromPath(path));
    ASSERT_TRUE(file.root && file.header);
    EXPECT_EQ(file.header->FileType, QStringLiteral("NoteFile"));
    const auto bounds = std::dynamic_pointer_cast<WindowInfoClass>(file.header->WindowInfo);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(QRect(bounds->PosX, bounds->PosY, bounds->Width, bounds->Height), window->geometry());
    EXPECT_TRUE(file.root->Equals_NoteClass(*window->myNoteData));
    // The path runs from the root to Quest and from there to Step one, which holds the typed text.
    EXPECT_EQ(file.root->myChildren.at(0)->myChildren.at(0)->PlainText(), QStringLiteral("Find the sword"));

    // Copied now, because the window is gone by the time the reopened one is compared with it.
    const QRect saved = window->geometry();
    delete window;
    // Cleared so that nothing uses the deleted window, including the search in openedWindow().
    window = nullptr;
    window = openedWindow(path);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Title(), QStringLiteral("my_note.xml"));
    EXPECT_EQ(window->geometry(), saved);
    EXPECT_EQ(rows(), (QStringList{"Quest", ".Step one"}));
    // Loading fills the tree and the list but must not count as a change, or closing at once would
    // ask to save.
    EXPECT_FALSE(window->Modified());
    // Opening it again brings this window back instead of a second one.
    EXPECT_TRUE(FileTypeModule::CheckIfWindowIsAlreadyOpen(FolderItem::fromPath(path.toUpper())) ||
                FileTypeModule::CheckIfWindowIsAlreadyOpen(FolderItem::fromPath(path)));
}

TEST_F(NoteWindow, SaveAsCancelledRefusedOrEmptyKeepsTheFile)
{
    newWindow();
    add(QStringLiteral("A"));
    prompts->textAnswers.push_back(typed(QStringLiteral("first")));
    window->_FileSave_Action();
    const QString first = notesPath(QStringLiteral("first.xml"));
    ASSERT_TRUE(QFile::exists(first));
    // A file already in the place the third answer names. Its content shows later whether it was
    // overwritten.
    makeFile(QStringLiteral("VellomarData/User_Data/Notes/other.xml"), "keep");

    // One answer for each round of the loop: cancelled, left empty, and a name that is taken. Only
    // the last leads to the question about replacing, so one alert answer is enough.
    prompts->textAnswers.push_back(cancelled());
    prompts->textAnswers.push_back(typed(QString()));
    prompts->textAnswers.push_back(typed(QStringLiteral("other.xml")));
    prompts->alertAnswers.push_back(Button::Action); // "Don't Replace"
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        window->_FileSaveAs_Action();
        ASSERT_TRUE(window->myFile);
        // A Save As that does not go through must leave the window tied to first.xml, or the next
        // Save would go elsewhere.
        EXPECT_EQ(window->myFile->AbsolutePath(), first);
    }
    EXPECT_EQ(prompts->alerts.size(), 1u); // the existing file was asked about
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/Notes/other.xml")), QByteArray("keep"));

    // Its own name needs no question.
    prompts->textAnswers.push_back(typed(QStringLiteral("first.xml")));
    // The count stays at 1: saving over the window's own file is no replacement that needs asking
    // about.
    window->_FileSaveAs_Action();
    EXPECT_EQ(prompts->alerts.size(), 1u);
}

TEST_F(NoteWindow, BlankOrUnusableNameIsRefusedWithAMessage)
{
    // Save, Save As and the save on closing, as the script and loot windows
    // answer the same names.
    enum class Via { Save, SaveAs, Closing };
    // Each name has characters in it, so it does not count as Cancel, yet nothing usable is left
    // once blanks, dots and slashes are discounted.
    const struct {
        const char *name;
        Via via;
        const char *typed;
    } cases[] = {
        {"save, three blanks", Via::Save, "   "},
        {"save as, three blanks", Via::SaveAs, "   "},
        {"closing, three blanks", Via::Closing, "   "},
        {"save, tab and blank", Via::Save, "\t "},
        {"save as, slashes and dots", Via::SaveAs, "/../.."},
        {"closing, dots and blanks", Via::Closing, " . . "},
    };
    const QDir notes(notesPath(QString()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newWindow();
        add(QStringLiteral("Kept"));
        TestConsole::Clear();
        prompts->textAnswers.push_back(typed(QString::fromUtf8(c.typed)));
        // Only closing can change this. For Save and Save As it stays true.
        bool stayedOpen = true;
        switch (c.via) {
        case Via::Save: window->_FileSave_Action(); break;
        case Via::SaveAs: window->_FileSaveAs_Action(); break;
        case Via::Closing:
            prompts->alertAnswers.push_back(Button::Action); // "Save"
            // close() gives false when the window refuses, which it must do here because the notes
            // have not been saved.
            stayedOpen = !window->close();
            break;
        }
        EXPECT_TRUE(stayedOpen);
        // An empty queue shows that the name really was asked for, so the message comes from the
        // name and not from an earlier stop.
        EXPECT_TRUE(prompts->textAnswers.empty());
        ASSERT_EQ(TestConsole::All().size(), 1);
        EXPECT_TRUE(TestConsole::All().first().startsWith(QStringLiteral("File was NOT saved...")))
            << TestConsole::All().first().toStdString();
        // Hidden files are listed too, since a name reduced to nothing but its extension would
        // give a file such as ".xml".
        EXPECT_EQ(notes.entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(window->Title(), QStringLiteral("Untitled"));
        EXPECT_TRUE(window->Modified());
        EXPECT_FALSE(window->myFile);
        // Drops the unsaved mark before the window goes, so that each case starts afresh.
        window->setModified(false);
        delete window;
        window = nullptr;
    }

    // Nothing typed at all counts as Cancel: no file, no message.
    newWindow();
    add(QStringLiteral("Kept"));
    TestConsole::Clear();
    prompts->textAnswers.push_back(typed(QString()));
    window->_FileSave_Action();
    EXPECT_TRUE(TestConsole::All().isEmpty());
    EXPECT_EQ(notes.entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(window->Modified());
}

TEST_F(NoteWindow, CloseMatrix)
{
    // One way of closing: the state of the window before, the answers it will be given, and what
    // has to follow. closes is the result of close(), and written tells whether closing.xml is
    // there afterwards.
    struct Case {
        const char *name;
        bool changed;
        bool hasFile;
        std::vector<Button> alerts;
        std::vector<PromptBackend::TextAnswer> names;
        bool closes;
        bool written;
    };
    const std::vector<Case> cases = {
        {"unchanged", false, false, {}, {}, true, false},
        {"cancel", true, true, {Button::Cancel}, {}, false, false},
        {"don't save", true, true, {Button::Alternate}, {}, true, false},
        {"save to its file", true, true, {Button::Action}, {}, true, true},
        {"save, name cancelled", true, false, {Button::Action}, {cancelled()}, false, false},
        {"save, name given", true, false, {Button::Action}, {typed("closing")}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newWindow();
        if (c.hasFile) {
            prompts->textAnswers.push_back(typed(QStringLiteral("closing")));
            window->_FileSave_Action();
            // The window keeps its file, but the file itself is removed. If it is there again
            // after closing, the closing wrote it. "don't save" and "save to its file" differ in
            // just this.
            QFile::remove(notesPath(QStringLiteral("closing.xml")));
        }
        if (c.changed)
            add(QStringLiteral("changed"));
        for (Button b : c.alerts)
            prompts->alertAnswers.push_back(b);
        for (const auto &n : c.names)
            prompts->textAnswers.push_back(n);
        // Becomes null by itself when the window is deleted, so it can be tested safely after
        // closing.
        const QPointer<NoteW> w = window;
        window->setAttribute(Qt::WA_DeleteOnClose);
        const bool closed = window->close();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(QFile::exists(notesPath(QStringLiteral("closing.xml"))), c.written);
        // Both queues have to be used up: a question left out would leave its answer there and
        // upset the next case.
        EXPECT_TRUE(prompts->alertAnswers.empty() && prompts->textAnswers.empty());
        if (!c.alerts.empty()) {
            // A window without a file is called "Untitled.xml" in the question, although its title
            // is plain "Untitled".
            EXPECT_EQ(prompts->alerts.back().message,
                      QStringLiteral("Do you want to save changes to Note Editor: ") +
                          (c.hasFile ? QStringLiteral("closing.xml") : QStringLiteral("Untitled.xml")) +
                          QStringLiteral(" before closing?"));
        }
        QApplication::processEvents();
        // Still there when closing was refused, as in the two cancelled cases. It is then marked
        // unchanged and deleted here.
        if (w) {
            w->setModified(false);
            delete w;
        }
        // The cases share one file name, so a file left over would make the next one look written.
        QFile::remove(notesPath(QStringLiteral("closing.xml")));
        window = nullptr;
    }
}

TEST_F(NoteWindow, UnreadableFileLeavesAFailedWindowWithoutSave)
{
    // Well-formed XML that names a Note but holds just a string, so the failure comes from reading
    // the note and not from finding the file.
    makeFile(QStringLiteral("VellomarData/User_Data/Notes/broken.xml"),
             "<Root><Object Type=\"Note\"><Child Type=\"String\">x</Child></Object></Root>");
    const QString path = notesPath(QStringLiteral("broken.xml"));
    window = new NoteW(FolderItem::fromPath(path));
    EXPECT_EQ(window->Title(), QStringLiteral("Untitled"));
    // Without a root there is nothing to save, and the actions of this window have to cope with
    // that.
    EXPECT_FALSE(window->myNoteData);
    ASSERT_FALSE(TestConsole::Errors().isEmpty());
    EXPECT_TRUE(TestConsole::Errors().last().contains(QStringLiteral("broken.xml")));
    // Save has to stop before asking for a name. Going on could replace the user's file with an
    // empty one, so its bytes are compared next.
    window->_FileSave_Action();
    EXPECT_TRUE(prompts->textPrompts.empty());
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/User_Data/Notes/broken.xml")),
              QByteArray("<Root><Object Type=\"Note\"><Child Type=\"String\">x</Child></Object></Root>"));
    // A failed window has no changes, so it closes without a question.
    EXPECT_TRUE(window->close());
}
