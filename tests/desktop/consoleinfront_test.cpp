// The message console on a desktop with a window manager: a message that a
// command reports as it opens a window (a note file read in part, a script
// name changed) stands in front of that window, whole; a new message comes
// in front of the window the user just clicked in, which keeps the keys;
// and the windows behind the console keep drawing what they show.
#include "desktopmouse.h"
#include "desktopnotes.h"
#include "desktoproller.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "platform/folderitem.h"
#include "storage/filetypes.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/msgconsolew.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kInFrontTries = 10;

// The console on show with the message, mapped, is stacked above the window
// once the window manager has stacked both; then it is answered.
void expectMessageInFrontOf(QWidget *window, const QString &message, bool screenshot, const QString &screen)
{
    MsgConsoleW *console = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (console = MsgConsoleW::OpenConsole()) && console->isVisible(); },
                                vl::test::kWaitMs));
    ASSERT_TRUE(Desktop::WaitMapped(console));
    ASSERT_TRUE(Prompts::ConsoleMessages().join(u'|').contains(message));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Desktop::StackedAbove(console, window); }, vl::test::kWaitMs))
        << "the console is behind " << window->metaObject()->className();
    if (screenshot) {
        QTest::qWait(300); // drawn
        Desktop::SaveScreen({window, console}, screen);
    }
    while (!Prompts::ConsoleMessages().isEmpty() && console && console->isVisible())
        console->OkayB->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Dark pixels (text) of the widget as the screen shows it and as the widget
// draws itself, counted where the window over it leaves it uncovered.
struct Ink {
    int onScreen = 0;
    int drawn = 0;
};

Ink inkOf(QWidget *widget, const QRect &coveredBy)
{
    const QImage drawn = widget->grab().toImage();
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
                              .toImage();
    const auto dark = [](QRgb c) { return qGray(c) < 100; };
    Ink ink;
    for (int y = 0; y < std::min(drawn.height(), screen.height()); ++y)
        for (int x = 0; x < std::min(drawn.width(), screen.width()); ++x) {
            if (coveredBy.contains(origin + QPoint(x, y)))
                continue;
            ink.drawn += dark(drawn.pixel(x, y));
            ink.onScreen += dark(screen.pixel(x, y));
        }
    return ink;
}

class ConsoleInFront : public Desktop::RollerOnDesktop
{
protected:
    // A note file whose one note has a date that is no number: it opens,
    // and a message says so.
    FolderItemPtr noteFileReadInPart()
    {
        const QString path = files.filePath(QStringLiteral("Dates.xml"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return nullptr;
        out.write("<?xml version=\"1.0\"?><Root><Object Type=\"Note\"><Child Type=\"Note\">"
                  "<Name Type=\"String\">Goblins</Name><theDate Type=\"Date\">abc</theDate></Child></Object>"
                  "<GeneralInfo Type=\"GeneralInfo\"><FileType Type=\"String\">NoteFile</FileType></GeneralInfo>"
                  "</Root>");
        return FolderItem::fromPath(path);
    }
    QTemporaryDir files;

    // The console on show with a message, mapped, over the window below and
    // right of the point (global).
    static MsgConsoleW *consoleOver(QPoint point, const QString &message)
    {
        Prompts::MsgBox_vl(message);
        MsgConsoleW *console = nullptr;
        if (!QTest::qWaitFor([&] { return (console = MsgConsoleW::OpenConsole()) && console->isVisible(); },
                             vl::test::kWaitMs)
            || !Desktop::WaitMapped(console))
            return nullptr;
        console->move(point + QPoint(40, 40));
        return console;
    }

    // Clicked in the control of the active window, which the window manager
    // raises: the next message comes in front of it, and the window keeps
    // the keys.
    static void expectNextMessageInFrontAfterAClickIn(QWidget *control)
    {
        QWidget *window = control->window();
        for (int i = 0; i < kInFrontTries; ++i) {
            SCOPED_TRACE(i);
            window->activateWindow();
            ASSERT_TRUE(Desktop::WaitActive(window));
            const QPoint click(std::min(control->width() / 3, 100), std::min(control->height() / 2, 60));
            MsgConsoleW *console = consoleOver(control->mapToGlobal(click), QStringLiteral("First"));
            ASSERT_TRUE(console);
            VL_TRY_VERIFY(Desktop::StackedAbove(console, window));
            ASSERT_TRUE(Desktop::ClickAt(control, click));
            QTest::qWait(200); // the window manager has raised the window clicked
            Prompts::MsgBox_vl(QStringLiteral("Second"));
            VL_TRY_COMPARE(console->NumMessagesST->text(), QStringLiteral("1 of 2 Messages"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return Desktop::StackedAbove(console, window); }, vl::test::kWaitMs))
                << "the console is behind " << window->metaObject()->className();
            EXPECT_EQ(QApplication::activeWindow(), window);
            EXPECT_EQ(Desktop::ActiveOnDisplay(), window->winId());
            if (i == 0) {
                QTest::qWait(300); // drawn
                Desktop::SaveScreen({window, console}, QStringLiteral("desktop_console_over_clicked_")
                                                           + QString::fromLatin1(window->metaObject()->className()));
            }
            Prompts::ConsoleMessages().clear();
            console->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

TEST_F(ConsoleInFront, MessageOfANoteFileReadInPartStandsInFrontOfTheNewNoteWindow)
{
    for (int i = 0; i < kInFrontTries; ++i) {
        SCOPED_TRACE(i);
        const FolderItemPtr file = noteFileReadInPart();
        ASSERT_TRUE(file);
        // What File > Open does with the chosen file.
        FileTypeModule::OpenFile(file, Variant());
        NoteW *note = nullptr;
        VL_TRY_VERIFY((note = shown<NoteW>()) != nullptr);
        ASSERT_TRUE(Desktop::WaitMapped(note));
        ASSERT_NO_FATAL_FAILURE(expectMessageInFrontOf(note, QStringLiteral("note date(s)"), i == 0,
                                                       QStringLiteral("desktop_console_over_new_note")));
        ProgramCommands::CloseWindows({roller});
    }
}

TEST_F(ConsoleInFront, ScriptNameChangedMessageStandsInFrontOfTheScriptEditorDialog)
{
    for (int i = 0; i < kInFrontTries; ++i) {
        SCOPED_TRACE(i);
        Button_vl &button = *roller->CustomDiceB[size_t(emptyButton)];
        roller->CustomDiceB_vl_ContextualMenuAction(button, QStringLiteral("New Dice Set Script"));
        MultiPrompter *prompt = nullptr;
        VL_TRY_VERIFY((prompt = shown<MultiPrompter>()) != nullptr);
        ASSERT_TRUE(Desktop::WaitMapped(prompt));
        auto *name = qobject_cast<ExpandingEditField *>(prompt->Fields().value(0));
        ASSERT_TRUE(name);
        name->setPlainText(QStringLiteral("Hit/Me:X"));
        prompt->OkayB->click();
        BaseDialogWindow *dialog = nullptr;
        VL_TRY_VERIFY((dialog = shown<BaseDialogWindow>()) != nullptr);
        ASSERT_TRUE(Desktop::WaitMapped(dialog));
        ASSERT_NO_FATAL_FAILURE(expectMessageInFrontOf(dialog, QStringLiteral("invalid characters"), i == 0,
                                                       QStringLiteral("desktop_console_over_script_dialog")));
        ProgramCommands::CloseWindows({roller});
    }
}

TEST_F(ConsoleInFront, NewMessageStandsInFrontOfTheScriptEditorClickedIn)
{
    copyShippedScriptFiles();
    ASSERT_TRUE(chooseItem(QStringLiteral("New General Script")));
    BaseDocumentWindow *window = nullptr;
    VL_TRY_VERIFY((window = shown<BaseDocumentWindow>()) != nullptr);
    ASSERT_TRUE(Desktop::WaitMapped(window));
    auto *pane = window->findChild<ScriptEditor_Container *>();
    ASSERT_TRUE(pane);
    expectNextMessageInFrontAfterAClickIn(pane->ScriptEF);
}

TEST_F(ConsoleInFront, NewMessageStandsInFrontOfTheNoteListClickedIn)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    expectNextMessageInFrontAfterAClickIn(note->myContainer->NoteListLB);
}

TEST_F(ConsoleInFront, NewMessageStandsInFrontOfTheSubTableNameClickedIn)
{
    MultiPrompter *prompt = nullptr;
    ASSERT_TRUE(chooseItem(QStringLiteral("New Table")));
    VL_TRY_VERIFY((prompt = shown<MultiPrompter>()) != nullptr);
    auto *editor = qobject_cast<TableEditorW *>(prompt->parentWidget());
    ASSERT_TRUE(editor);
    prompt->OkayB->click();
    VL_TRY_VERIFY(editor->myTable_Editing != nullptr);
    ASSERT_TRUE(Desktop::WaitMapped(editor));
    expectNextMessageInFrontAfterAClickIn(editor->curTableNameEF);
}

TEST_F(ConsoleInFront, NoteWindowDrawsItsTopicAndTextWhileTheConsoleIsInFront)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    Notes_Container &pane = *note->myContainer;
    pane.NoteEF->setFocus();
    ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("T"), QStringLiteral("h"), QStringLiteral("e"),
                                   QStringLiteral("space"), QStringLiteral("o"), QStringLiteral("r"),
                                   QStringLiteral("c"), QStringLiteral("s")}));
    ASSERT_EQ(pane.NoteEF->toPlainText(), QStringLiteral("The orcs"));
    for (int i = 0; i < kInFrontTries; ++i) {
        SCOPED_TRACE(i);
        Prompts::MsgBox_vl(QStringLiteral("The relay is out of order."));
        MsgConsoleW *console = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (console = MsgConsoleW::OpenConsole()) && console->isVisible(); },
                                    vl::test::kWaitMs));
        ASSERT_TRUE(Desktop::WaitMapped(console));
        // The console over a part of the topic and of the text, the rest in view.
        if (i % 2 == 0)
            console->move(pane.TopicST->mapToGlobal(QPoint(pane.TopicST->width() / 2, -40)));
        // The console made the active window by a click on its message, as
        // the user reads it.
        if (i % 4 >= 2) {
            QTest::qWait(100);
            ASSERT_TRUE(Desktop::ClickAt(console->MessageEF->viewport(), QPoint(20, 20)));
            ASSERT_TRUE(Desktop::WaitActive(console));
        }
        QTest::qWait(300); // drawn
        for (QWidget *shown : {static_cast<QWidget *>(pane.TopicST), static_cast<QWidget *>(pane.NoteEF->viewport())}) {
            // On a slow machine the window manager's move of the console
            // and the repaint it asks of the note come later.
            (void)QTest::qWaitFor(
                [&] {
                    const Ink ink = inkOf(shown, console->frameGeometry());
                    return ink.drawn > 20 && ink.onScreen >= ink.drawn * 9 / 10;
                },
                vl::test::kWaitMs);
            const Ink ink = inkOf(shown, console->frameGeometry());
            EXPECT_GT(ink.drawn, 20) << shown->metaObject()->className();
            EXPECT_GE(ink.onScreen, ink.drawn * 9 / 10) << shown->metaObject()->className() << " painted empty";
        }
        if (i == 0)
            Desktop::SaveScreen({note, console}, QStringLiteral("desktop_note_behind_console"));
        while (!Prompts::ConsoleMessages().isEmpty() && console && console->isVisible())
            console->OkayB->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(100);
    }
}

} // namespace
