// A note document through the program with its real hooks, as a user keeps a
// quest log: File > New Note, notes added, named, styled, nested, moved,
// searched, copied, dated and ticked, every step undone and redone, saved as
// "Quest Log", the program quit and started again, the log reopened from the
// Notes menu and every item printed to a PDF file. The name and date prompts
// and the print dialogs are answered by script.
#include "appfixture.h"

#include "app/app.h"
#include "app/installhooks.h"
#include "notes/notefile.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/noteprinting.h"
#include "notes/widgets/pdfprintdialogs.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "storage/filenames.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/pagesetup.h"
#include "ui/shell/shellhooks.h"
#include "ui/windows/windowinfoclass.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

PromptBackend::TextAnswer okay(const QString &text) { return {text, QStringLiteral("Okay")}; }

class ProgramNotes : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        FileTypes::InitFileTypes();
        start();
    }
    void TearDown() override
    {
        // Deleting a window deletes its own windows too: hold them weakly.
        QList<QPointer<NoteW>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *note = qobject_cast<NoteW *>(w))
                windows.append(note);
        for (const QPointer<NoteW> &note : windows)
            if (note) {
                note->setModified(false);
                delete note.data();
            }
        NotePrinting::SetDialogs({});
        AppTest::ReleaseApp(app);
        ShellHooks::Reset();
        DataFixture::TearDown();
    }

    // The program started as main starts it, with scripted prompts.
    void start()
    {
        app = AppTest::StartProgram();
        prompts = ScriptedPromptBackend::install();
    }

    static NoteW *shownNoteWindow()
    {
        NoteW *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *note = qobject_cast<NoteW *>(w); note && note->isVisible())
                found = note;
        return found;
    }

    // A note added as the add button adds it, its name typed into the cell.
    static void add(NoteW &w, const QString &name, bool option = false, bool shift = false)
    {
        w.myContainer->AddNoteToList(option, shift);
        QLineEdit *cell = w.myContainer->NoteListLB->ActiveCell();
        ASSERT_TRUE(cell);
        QTest::keyClicks(cell, name);
        QTest::keyClick(cell, Qt::Key_Escape);
        QApplication::processEvents();
    }

    // The outline as the user sees it, one '.' per level, a '+' for a tick.
    static QStringList outline(NoteW &w)
    {
        QStringList out;
        const Notes_Container &pane = *w.myContainer;
        for (int r = 0; r < pane.NoteListLB->ListCount(); ++r) {
            const NoteClassPtr note = pane.NoteOfRow(r);
            out << QString(note->MyLevel() - 1, u'.') + note->Name + (note->Checked ? "+" : "");
        }
        return out;
    }

    // The Notes menu's items as a click on its title shows them. The menu
    // bar outlives an App in one test process (a new process starts with a
    // new one): its listing is read afresh.
    static QList<QAction *> notesMenuItems()
    {
        QMenu *notes = Menu1::instance()->Menu(QStringLiteral("NotesMenu"));
        if (!notes)
            return {};
        notes->setProperty("vl_listing", QVariant());
        MenuDispatch::Refresh();
        notes->popup(QPoint(10, 10));
        QApplication::processEvents();
        notes->hide();
        return notes->actions();
    }

    static int rowOf(NoteW &w, const QString &name)
    {
        for (int r = 0; r < w.myContainer->NoteListLB->ListCount(); ++r)
            if (w.myContainer->NoteOfRow(r)->Name == name)
                return r;
        return -1;
    }

    std::unique_ptr<App> app;
};

} // namespace

TEST_F(ProgramNotes, QuestLogFromNewNoteToPrintedPages)
{
    // File > New Note.
    QAction *newNote = Menu1::instance()->Item(QStringLiteral("FileNewNote"));
    MenuDispatch::Refresh();
    ASSERT_TRUE(newNote->isEnabled());
    newNote->trigger();
    NoteW *window = shownNoteWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    Notes_Container &pane = *window->myContainer;
    VL_ListBox &list = *pane.NoteListLB;

    // Adding and naming, nesting with Option.
    add(*window, QStringLiteral("Villains"));
    add(*window, QStringLiteral("Quests"), false, true);
    add(*window, QStringLiteral("Sword"), true, false);
    add(*window, QStringLiteral("Forge"), true, false);
    EXPECT_EQ(outline(*window), (QStringList{"Villains", "Quests", ".Sword", "..Forge"}));

    // A styled text.
    pane.NoteEF->setFocus();
    QTest::keyClicks(pane.NoteEF, QStringLiteral("The smith asks for dragon scales."));
    QTextCursor c = pane.NoteEF->textCursor();
    c.setPosition(4);
    c.setPosition(9, QTextCursor::KeepAnchor);
    pane.NoteEF->setTextCursor(c);
    MenuDispatch::Run(QStringLiteral("TextBold"), window); // Text > Bold, which lets the command go on
    list.setFocus();
    QApplication::processEvents();
    const NoteClassPtr forge = pane.SelectedNote();
    ASSERT_EQ(forge->Name, QStringLiteral("Forge"));
    EXPECT_TRUE(forge->sNote->Bold(4, 5));

    // Moving: Option-Down takes Villains into the folder below it.
    list.SetListIndex(rowOf(*window, QStringLiteral("Villains")));
    QTest::keyClick(&list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(outline(*window), (QStringList{"Quests", ".Villains", ".Sword", "..Forge"}));

    // Searching finds the note and selects the word.
    pane.Search_GenerateTermsAndResults(QStringLiteral("dragon"));
    EXPECT_EQ(pane.SelectedNote(), forge);
    EXPECT_EQ(pane.NoteEF->textCursor().selectedText(), QStringLiteral("dragon"));

    // Copy and paste: Edit > Copy and Edit > Paste with the outline focused;
    // a paste with no note chosen goes first at the top.
    list.setFocus();
    MenuDispatch::Run(QStringLiteral("EditCopy"), window); // the list's event, the command goes on
    list.SetListIndex(rowOf(*window, QStringLiteral("Villains")));
    MenuDispatch::Run(QStringLiteral("EditPaste"), window);
    EXPECT_EQ(outline(*window), (QStringList{"Forge", "Quests", ".Villains", ".Sword", "..Forge"}));

    // A date typed for Villains, and a tick.
    const int villains = rowOf(*window, QStringLiteral("Villains"));
    prompts->textAnswers.push_back(okay(QStringLiteral("2026-05-01 10:00:00")));
    emit list.DoubleClick(villains, 1);
    EXPECT_EQ(pane.NoteOfRow(villains)->theDate->sqlDateTime(), QStringLiteral("2026-05-01 10:00:00"));
    list.SetListIndex(villains);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Space);
    const QStringList finished{"Forge", "Quests", ".Villains+", ".Sword", "..Forge"};
    EXPECT_EQ(outline(*window), finished);

    // Every step undone, then redone.
    int steps = 0;
    while (window->UndoManager()->UndoCount() > 0 && steps < 100) {
        window->_EditUndo_Action();
        ++steps;
    }
    EXPECT_TRUE(outline(*window).isEmpty()) << outline(*window).join(u' ').toStdString();
    for (int i = 0; i < steps; ++i)
        window->_EditRedo_Action();
    EXPECT_EQ(outline(*window), finished);
    pane.Search_GenerateTermsAndResults(QStringLiteral("dragon"));
    EXPECT_TRUE(pane.SelectedNote()->sNote->Bold(4, 5));

    // Save As "Quest Log".
    window->move(30, 40); // inside the 800 by 600 offscreen screen
    window->resize(720, 450);
    prompts->textAnswers.push_back(okay(QStringLiteral("Quest Log")));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("FileSaveAs"), window));
    const QString path = FileNames_PathsModule::NotesFolder()->Child(QStringLiteral("Quest_Log.xml"))->NativePath();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(window->Title(), QStringLiteral("Quest_Log.xml"));
    const NoteFile::Contents saved = NoteFile::Read(FolderItem::fromPath(path));
    ASSERT_TRUE(saved.root && saved.header);
    EXPECT_EQ(saved.header->FileType, QStringLiteral("NoteFile"));
    const auto bounds = std::dynamic_pointer_cast<WindowInfoClass>(saved.header->WindowInfo);
    ASSERT_TRUE(bounds);
    const NoteClassPtr before = window->myNoteData->Duplicate();
    const QRect placed = window->geometry();

    // Quit and start again.
    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(shownNoteWindow());
    AppTest::ReleaseApp(app);
    start();

    // Notes > Quest_Log.
    const QList<QAction *> listed = notesMenuItems();
    QAction *questLog = nullptr;
    QStringList items;
    for (QAction *a : listed) {
        items << a->text();
        if (a->text() == QStringLiteral("Quest_Log"))
            questLog = a;
    }
    ASSERT_TRUE(questLog) << items.join(u'|').toStdString();
    questLog->trigger();
    NoteW *reopened = shownNoteWindow();
    ASSERT_TRUE(reopened);
    QApplication::setActiveWindow(reopened);
    EXPECT_EQ(reopened->Title(), QStringLiteral("Quest_Log.xml"));
    EXPECT_TRUE(reopened->myNoteData->Equals_NoteClass(*before));
    EXPECT_EQ(outline(*reopened), finished);
    EXPECT_EQ(reopened->geometry(), placed);
    // Chosen again, the menu item brings the open window forward.
    questLog->trigger();
    int open = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        open += qobject_cast<NoteW *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 1);

    // File > Print All Items to a PDF file.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("quest_log.pdf"));
    NotePrinting::SetDialogs(notewindowtest::PdfDialogs(pdf));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("FilePrintAllItems"), reopened));
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

TEST_F(ProgramNotes, NamesWithSlashesSaveInTheNotesFolderAndReopen)
{
    Menu1::instance()->Item(QStringLiteral("FileNewNote"))->trigger();
    NoteW *window = shownNoteWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);

    // "+" and a name typed into the row's editor, which spans the name column.
    QTest::mouseClick(window->myContainer->NotesAddB, Qt::LeftButton);
    QLineEdit *cell = window->myContainer->NoteListLB->ActiveCell();
    ASSERT_TRUE(cell);
    QTest::keyClicks(cell, QStringLiteral("Troll lair"));
    EXPECT_GE(cell->width(), cell->fontMetrics().horizontalAdvance(QStringLiteral("Troll lair")));
    EXPECT_GE(cell->width(), window->myContainer->NoteListLB->columnWidth(0) - 40);
    QTest::keyClick(cell, Qt::Key_Return);

    // Nothing usable: refused with a message, the window stays untitled.
    Prompts::ConsoleMessages().clear();
    prompts->textAnswers.push_back(okay(QStringLiteral("/../..")));
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("FileSave"), window));
    EXPECT_EQ(window->Title(), QStringLiteral("Untitled"));
    EXPECT_TRUE(window->Modified());
    ASSERT_EQ(Prompts::ConsoleMessages().size(), 1);
    EXPECT_TRUE(Prompts::ConsoleMessages().first().startsWith(QStringLiteral("File was NOT saved...")));

    struct Case {
        QString typed;
        QString file;
    };
    const Case cases[] = {{"Session 1/2", "Session_12.xml"}, {"../../../Escape", "Escape.xml"}};
    const FolderItemPtr notesFolder = FileNames_PathsModule::NotesFolder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts->textAnswers.push_back(okay(c.typed));
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("FileSaveAs"), window));
        EXPECT_EQ(window->Title(), c.file);
        EXPECT_FALSE(window->Modified());
        EXPECT_TRUE(notesFolder->Child(c.file)->Exists());
    }
    window->close();
    QApplication::processEvents();

    // Notes > Session_12 opens the note again.
    AppTest::ReleaseApp(app);
    start();
    QStringList items;
    QAction *session = nullptr;
    for (QAction *a : notesMenuItems()) {
        items << a->text();
        if (a->text() == QStringLiteral("Session_12"))
            session = a;
    }
    ASSERT_TRUE(session) << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Escape")));
    session->trigger();
    NoteW *reopened = shownNoteWindow();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(outline(*reopened), QStringList{"Troll lair"});
}
