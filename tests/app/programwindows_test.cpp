// Windows and prompts as a new user meets them, through the program with its
// real hooks and real dialogs: a prompt a window asks as it opens stands in
// front of that window, a message that arrives while a modal dialog is open
// can be answered and leaves the dialog's buttons clear, and commands that
// nothing in front acts on are disabled.
#include "appfixture.h"
#include "programcommands.h"

#include "support/waitfor.h"
#include "app/appservices.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"
#include "net/webservice.h"
#include "net/widgets/cloudconnectdialog.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "roller/dicerollerw.h"
#include "ui/controls/dwsearchfield.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/controls/selectalleditfield.h"
#include "tables/tableclass.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/screenshots.h"
#include "ui/shell/shellhooks.h"
#include "ui/shell/shellmenuitem.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QWindow>

namespace {

class ProgramWindows : public AppTest::ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Start-up's own report (the offscreen screen is narrower than the
        // dice roller) is no business of these tests.
        Prompts::ConsoleMessages().clear();
        delete MsgConsoleW::OpenConsole();
    }
    void TearDown() override
    {
        ProgramCommands::CloseWindows();
        ProgramFixture::TearDown();
    }

    template<class W>
    static W *shown()
    {
        return ProgramCommands::Shown<W>();
    }

    static bool chooseItem(const QString &caption) { return ProgramCommands::ChooseItem(caption); }

    // Windows as the screen shows them, the later ones over the earlier ones.
    static void saveScene(const QList<QWidget *> &windows, const QString &name)
    {
        QRect bounds;
        for (QWidget *w : windows)
            bounds |= w->frameGeometry();
        QImage scene(bounds.size(), QImage::Format_ARGB32);
        scene.fill(QColor(90, 90, 90));
        QPainter painter(&scene);
        for (QWidget *w : windows)
            painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
        painter.end();
        QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
        scene.save(QDir(QStringLiteral(VL_SCREENS_DIR)).filePath(name + QStringLiteral(".png")));
    }

    static QRect globalBounds(const QWidget *control)
    {
        return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    }
};

TEST_F(ProgramWindows, NewTableSizePromptOpensInFrontOfTheTableEditor)
{
    ASSERT_TRUE(chooseItem(QStringLiteral("New Table")));
    auto *editor = shown<TableEditorW>();
    auto *prompt = shown<MultiPrompter>();
    ASSERT_TRUE(editor && prompt);
    EXPECT_EQ(prompt->MessageST->Text(), QStringLiteral("Enter the Size of the Table"));
    // A window of the editor: the window system keeps it above the editor.
    EXPECT_TRUE(prompt->isWindow());
    EXPECT_EQ(prompt->parentWidget(), editor);
    // Once the editor has taken its place, the prompt is the active window, over it.
    VL_TRY_VERIFY(QApplication::activeWindow() == prompt);
    EXPECT_TRUE(editor->frameGeometry().contains(prompt->frameGeometry().center()));
    saveScene({editor, prompt}, QStringLiteral("tableeditor_new_table_size_prompt"));

    // Answered, it makes the table in that editor.
    prompt->OkayB->click();
    VL_TRY_VERIFY(editor->myTable_Editing != nullptr);
    EXPECT_EQ(editor->myTable_Editing->NumRows(), 5);
    EXPECT_TRUE(editor->TableLB->isEnabled());
}

TEST_F(ProgramWindows, MessageDuringAModalDialogIsAnsweredAboveItClearOfItsButtons)
{
    // A relay that cannot be reached: the port was free and is closed again.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    PreferenceKeys::CloudServer.set(QStringLiteral("http://127.0.0.1:%1/cloud/server.php").arg(closedPort), false);

    // Connect > Connect To Cloud...
    ASSERT_TRUE(AppServices::Get().network.SetupConnection_Cloud);
    AppServices::Get().network.SetupConnection_Cloud();
    auto *dialog = qobject_cast<CloudConnectDialog *>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    VL_TRY_VERIFY(!Prompts::ConsoleMessages().isEmpty());
    EXPECT_TRUE(Prompts::ConsoleMessages().first().startsWith(QStringLiteral("Error in transmission : ")))
        << Prompts::ConsoleMessages().first().toStdString();
    MsgConsoleW *console = MsgConsoleW::OpenConsole();
    ASSERT_TRUE(console);
    VL_TRY_VERIFY(console->isVisible() && console->MessageEF->toPlainText().startsWith("Error in transmission"));

    // Above the dialog, as a window of it, and clear of its buttons.
    EXPECT_EQ(console->OverDialog(), dialog);
    EXPECT_EQ(console->parentWidget(), dialog);
    for (const QPushButton *button : {dialog->PB_OK, dialog->PB_Cancel})
        EXPECT_FALSE(console->frameGeometry().intersects(globalBounds(button))) << button->text().toStdString();
    saveScene({dialog, console}, QStringLiteral("console_over_connect_to_cloud"));

    // OK answers through the window system, which drops clicks on windows a
    // modal dialog blocks.
    QTest::mouseClick(console->windowHandle(), Qt::LeftButton, Qt::NoModifier, console->OkayB->geometry().center());
    VL_TRY_VERIFY(Prompts::ConsoleMessages().isEmpty());
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";

    // A message still waiting when the dialog closes stays on show, on its own.
    Prompts::MsgBox_vl(QStringLiteral("Still here"));
    console = MsgConsoleW::OpenConsole();
    ASSERT_TRUE(console);
    EXPECT_EQ(console->OverDialog(), dialog);
    QPointer<MsgConsoleW> guard(console);
    dialog->PB_Cancel->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(guard) << "the console outlives the dialog";
    EXPECT_EQ(guard->parentWidget(), nullptr);
    EXPECT_EQ(guard->OverDialog(), nullptr);
    EXPECT_TRUE(guard->isVisible());
    EXPECT_EQ(Prompts::ConsoleMessages(), QStringList{QStringLiteral("Still here")});
}

TEST_F(ProgramWindows, RelayFailureRepeatedByItsTimerWaitsOnceInTheConsole)
{
    const QString failure = QStringLiteral("Error in transmission : 3");
    for (int poll = 0; poll < 4; ++poll)
        EXPECT_FALSE(WebService_Chat::Succeeded(WebService_Chat::FailureReply(failure)));
    EXPECT_EQ(Prompts::ConsoleMessages(), QStringList{failure});
    // Answered, the next failure is told again.
    Prompts::ConsoleMessages().clear();
    WebService_Chat::Succeeded(WebService_Chat::FailureReply(failure));
    EXPECT_EQ(Prompts::ConsoleMessages(), QStringList{failure});
}

// Each window in front, with what its handlers will act on: an item none
// of them acts on is disabled, wherever it shows.
TEST_F(ProgramWindows, CommandsThatNothingInFrontActsOnAreDisabled)
{
    const auto enabled = [](const char *name) {
        QAction *item = Menu1::instance()->Item(QString::fromLatin1(name));
        return item && item->isEnabled();
    };
    const auto inFront = [](QWidget *window) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        MenuDispatch::Refresh();
    };

    // Only the dice roller.
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    inFront(roller);
    EXPECT_FALSE(enabled("FileNewNoteItem")) << "Notes > New Note Item";
    EXPECT_FALSE(enabled("FilePrint"));
    EXPECT_FALSE(enabled("FindFind"));
    EXPECT_TRUE(enabled("FileNewNote")) << "what the application acts on stays on";
    EXPECT_FALSE(MenuDispatch::Run(QStringLiteral("FileNewNoteItem"), roller));

    // A table editor.
    ShellHooks::Get().tableEditor.NewEditor(false);
    auto *editor = shown<TableEditorW>();
    ASSERT_TRUE(editor);
    inFront(editor);
    EXPECT_FALSE(enabled("FilePrint")) << "File > Print Item...";
    EXPECT_FALSE(enabled("FilePrintAllItems")) << "File > Print All Items...";
    editor->setModified(false);
    editor->close();

    // The script editor, its script field focused: Find is its own, printing is not.
    ASSERT_TRUE(ShellHooks::Get().documents.NewGeneralScript);
    ShellHooks::Get().documents.NewGeneralScript();
    ScriptEditor_Container *script = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto *pane = w->findChild<ScriptEditor_Container *>())
                script = pane;
    ASSERT_TRUE(script);
    inFront(script->window());
    script->ScriptEF->setFocus();
    QCoreApplication::processEvents();
    MenuDispatch::Refresh();
    EXPECT_FALSE(enabled("FilePrint"));
    EXPECT_FALSE(enabled("FilePrintAllItems"));
    for (const char *find : {"FindFind", "FindFindNext", "FindReplace", "FindReplaceFindNext"})
        EXPECT_TRUE(enabled(find)) << find;
    if (auto *document = qobject_cast<ModifiedDotWindowClass *>(script->window()))
        document->setModified(false);
    script->window()->close();

    // A note window: printing is its own, Find is not.
    Menu1::instance()->Item(QStringLiteral("FileNewNote"))->trigger();
    auto *note = shown<NoteW>();
    ASSERT_TRUE(note);
    inFront(note);
    EXPECT_TRUE(enabled("FilePrintAllItems"));
    EXPECT_TRUE(enabled("FileNewNoteItem"));
    EXPECT_FALSE(enabled("FindFind")) << "Edit > Find > Find";
    EXPECT_FALSE(enabled("FindReplace"));
    EXPECT_FALSE(MenuDispatch::Run(QStringLiteral("FindFind"), note));
    EXPECT_FALSE(enabled("FindFindNext")) << "no search yet";

    // Once its search has found something, Find Next steps through it.
    Notes_Container &pane = *note->myContainer;
    pane.AddNoteToList(false, false);
    if (QLineEdit *cell = pane.NoteListLB->ActiveCell())
        QTest::keyClick(cell, Qt::Key_Escape);
    pane.NoteEF->setFocus();
    QTest::keyClicks(pane.NoteEF, QStringLiteral("A dragon and another dragon."));
    pane.SearchField->setFocus();
    QTest::keyClicks(pane.SearchField, QStringLiteral("dragon"));
    QTest::keyClick(pane.SearchField, Qt::Key_Return);
    QCoreApplication::processEvents();
    MenuDispatch::Refresh();
    EXPECT_TRUE(enabled("FindFindNext"));
    EXPECT_TRUE(MenuDispatch::Run(QStringLiteral("FindFindNext"), note));
}

// A note file that cannot be read opens "Untitled" with no tree: New Note
// Item, shown in the File and the Notes menu under one key, stays off.
TEST_F(ProgramWindows, NewNoteItemStaysDisabledInBothMenusWhenTheNoteFileHasNoTree)
{
    makeDataFile(QStringLiteral("User_Data/Notes/Broken.xml"), QByteArray("<not a note"));
    ShellHooks::Get().documents.OpenNote(
        FolderItem::fromPath(dataPath(QStringLiteral("User_Data/Notes/Broken.xml"))));
    auto *note = shown<NoteW>();
    ASSERT_TRUE(note);
    ASSERT_FALSE(note->myContainer->MyNoteData()) << "no tree";
    note->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(note));
    QAction *newItem = Menu1::instance()->Item(QStringLiteral("FileNewNoteItem"));
    ASSERT_TRUE(newItem);
    for (QMenu *menu : {Menu1::instance()->Menu(QStringLiteral("FileMenu")),
                        Menu1::instance()->Menu(QStringLiteral("NotesMenu"))}) {
        ASSERT_TRUE(menu);
        SCOPED_TRACE(menu->objectName().toStdString());
        menu->popup(QPoint(10, 10)); // each showing of a menu is a menu enabling
        QCoreApplication::processEvents();
        EXPECT_TRUE(menu->actions().contains(newItem));
        EXPECT_FALSE(newItem->isEnabled());
        menu->hide();
    }
    // Its key does nothing either.
    QTest::keyClick(note, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(note->myContainer->MyNoteData());
}

} // namespace
