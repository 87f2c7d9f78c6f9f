// A modal prompt on a desktop with a window manager, with keys and clicks
// sent through the X server: the menu keys of the windows behind it do
// nothing, wherever the user typed them (the prompt, or the message console
// the user clicked over it); a click on a window behind the connection
// dialog brings the dialog back with the keys; and the window the window
// manager shows active is the one whose field the typed text lands in.
#include "desktopmouse.h"
#include "desktoproller.h"
#include "desktopnotes.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "core/prompts.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/shell/menubar.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTimer>

namespace {

constexpr int kModalTries = 10;
constexpr int kConsoleModalTries = 5;

bool waitShownActive(const QWidget *window, int ms = vl::test::kWaitMs)
{
    return QTest::qWaitFor([&] { return Desktop::ActiveOnDisplay() == window->winId(); }, ms);
}

class ModalPromptOnDesktop : public Desktop::RollerOnDesktop
{
protected:
    void SetUp() override
    {
        RollerOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        // A file dialog opened by mistake is noted and closed, so that it
        // cannot hold the test.
        QObject::connect(&fileDialogWatch, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible()) {
                    fileDialogs << dialog->windowTitle();
                    dialog->reject();
                }
        });
        fileDialogWatch.start(50);
    }

    // The button clicked on the display; the prompt it opens, mapped and
    // active.
    MultiPrompter *openButtonPrompt()
    {
        MultiPrompter *prompt = clickEmptyButton();
        return prompt && Desktop::WaitActive(prompt) ? prompt : nullptr;
    }

    // The message console on show over the prompt, mapped; null when it did
    // not come so.
    static MsgConsoleW *consoleOver(MultiPrompter *prompt)
    {
        MsgConsoleW *console = nullptr;
        const bool over = QTest::qWaitFor(
            [&] { return (console = MsgConsoleW::OpenConsole()) && console->OverDialog() == prompt; },
            vl::test::kWaitMs);
        return over && Desktop::WaitMapped(console) ? console : nullptr;
    }

    static QTextEdit *rollField(MultiPrompter *prompt) { return qobject_cast<QTextEdit *>(prompt->Fields().value(0)); }

    // The menu keys of the windows behind opened nothing: no note, no file
    // dialog, no connection dialog or chat window.
    void expectNothingOpened(const QString &when)
    {
        SCOPED_TRACE(when.toStdString());
        QTest::qWait(150); // what a key opens shows in the turn it acts
        EXPECT_FALSE(shown<NoteW>()) << "a note opened";
        EXPECT_FALSE(shown<ChatW>()) << "the chat window opened";
        EXPECT_TRUE(fileDialogs.isEmpty()) << "a file dialog opened: " << fileDialogs.join(u'|').toStdString();
        fileDialogs.clear();
    }

    static void cancelWithEscape(QWidget *prompt)
    {
        QPointer<QWidget> guard(prompt);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Escape")}));
        VL_TRY_VERIFY(!guard || !guard->isVisible());
    }

    QTimer fileDialogWatch;
    QStringList fileDialogs;
};

TEST_F(ModalPromptOnDesktop, MenuKeysTypedInTheButtonPromptOpenNothingBehindIt)
{
    for (int i = 0; i < kModalTries; ++i) {
        SCOPED_TRACE(i);
        MultiPrompter *prompt = openButtonPrompt();
        ASSERT_TRUE(prompt);
        // Right after it opened, as the user goes on typing.
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+n"), QStringLiteral("ctrl+o"), QStringLiteral("ctrl+k"),
                                       QStringLiteral("ctrl+shift+k")}));
        ASSERT_NO_FATAL_FAILURE(expectNothingOpened(QStringLiteral("keys in the prompt")));
        EXPECT_FALSE(ConnectionW::IfOpen()) << "Connect... opened";
        // The keys meant for the prompt are still its own.
        ASSERT_TRUE(Desktop::TypeText(QStringLiteral("4d6")));
        VL_TRY_COMPARE(rollField(prompt)->toPlainText(), QStringLiteral("4d6"));
        EXPECT_EQ(QApplication::activeWindow(), prompt);
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
    // Behind no prompt, the same key acts.
    ASSERT_TRUE(Desktop::WaitActive(roller));
    ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+n")}));
    VL_TRY_VERIFY(shown<NoteW>() != nullptr);
}

TEST_F(ModalPromptOnDesktop, MenuKeysTypedInTheConsoleClickedOverThePromptOpenNothing)
{
    for (int i = 0; i < kConsoleModalTries; ++i) {
        SCOPED_TRACE(i);
        MultiPrompter *prompt = openButtonPrompt();
        ASSERT_TRUE(prompt);
        Prompts::MsgBox_vl(QStringLiteral("The relay is out of reach."));
        MsgConsoleW *console = consoleOver(prompt);
        ASSERT_TRUE(console) << "the console over the prompt, mapped";
        // On a busy display the first click can land before the console is
        // ready for it, and the keys stay with the prompt; the user clicks
        // again.
        QWidget *text = console->MessageEF->viewport();
        bool active = false;
        for (int click = 0; click < 10 && !active; ++click) {
            ASSERT_TRUE(Desktop::ClickAt(text, text->rect().center()));
            active = Desktop::WaitActive(console, vl::test::kWaitMs / 10);
        }
        ASSERT_TRUE(active);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+o"), QStringLiteral("ctrl+n"), QStringLiteral("ctrl+k")}));
        ASSERT_NO_FATAL_FAILURE(expectNothingOpened(QStringLiteral("keys in the console")));
        EXPECT_EQ(ConnectionW::IfOpen(), nullptr) << "Connect... opened";
        // Return answers the message; the prompt has the keys back.
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
        VL_TRY_VERIFY(!MsgConsoleW::OpenConsole());
        ASSERT_TRUE(Desktop::WaitActive(prompt));
        ASSERT_TRUE(Desktop::TypeText(QStringLiteral("1d8")));
        VL_TRY_COMPARE(rollField(prompt)->toPlainText(), QStringLiteral("1d8"));
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

TEST_F(ModalPromptOnDesktop, ClickOnAWindowBehindTheConnectionDialogBringsTheDialogBackWithTheKeys)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    QTextEdit *noteText = note->myContainer->NoteEF;
    noteText->setFocus();
    const QString before = noteText->toPlainText();
    // Connect... chosen in the roller, beside which the note stands.
    roller->activateWindow();
    ASSERT_TRUE(Desktop::WaitActive(roller));
    ASSERT_TRUE(runMenuItem("ConnectConnectMenu"));
    ConnectionW *dialog = ConnectionW::IfOpen();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Desktop::WaitMapped(dialog));
    ASSERT_TRUE(Desktop::WaitActive(dialog));
    QLineEdit *name = dialog->EF_Name;
    name->clear();
    name->setFocus();
    QString typed;
    for (int i = 0; i < kModalTries; ++i) {
        SCOPED_TRACE(i);
        // A click on the note's text or on the roller, or the note brought
        // to the front as a task bar brings it, by turns.
        if (i % 3 == 2) {
            ASSERT_TRUE(Desktop::Xdotool({QStringLiteral("windowactivate"), QString::number(note->winId())}));
        } else {
            QWidget *behind = i % 3 == 0 ? static_cast<QWidget *>(noteText->viewport()) : roller->RollB;
            ASSERT_TRUE(Desktop::ClickAt(behind, behind->rect().center()));
        }
        ASSERT_TRUE(waitShownActive(dialog)) << "the window manager shows another window active";
        ASSERT_TRUE(Desktop::WaitActive(dialog));
        const QString word = QStringLiteral("ab%1").arg(i);
        ASSERT_TRUE(Desktop::TypeText(word));
        typed += word;
        VL_TRY_COMPARE(name->text(), typed);
        EXPECT_TRUE(name->hasFocus());
        EXPECT_EQ(noteText->toPlainText(), before);
        if (i == 0)
            Desktop::SaveScreen({roller, note, dialog}, QStringLiteral("desktop_click_behind_connection_dialog"));
    }
    dialog->close();
}

// The connection dialog is a modal prompt like any other: only the Edit keys
// act in its fields, and Ctrl+W, the Close of the windows behind it, leaves
// it open with the keys.
TEST_F(ModalPromptOnDesktop, CtrlWLeavesTheConnectionDialogOpenAndItsFieldsTakeTheEditKeys)
{
    for (int i = 0; i < kConsoleModalTries; ++i) {
        SCOPED_TRACE(i);
        roller->activateWindow();
        ASSERT_TRUE(Desktop::WaitActive(roller));
        ASSERT_TRUE(runMenuItem("ConnectConnectMenu"));
        QPointer<ConnectionW> dialog = ConnectionW::IfOpen();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(Desktop::WaitMapped(dialog) && Desktop::WaitActive(dialog));
        QLineEdit *name = dialog->EF_Name;
        name->clear();
        ASSERT_TRUE(Desktop::ClickAt(name, QPoint(10, name->height() / 2)));
        VL_TRY_VERIFY(name->hasFocus());
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+w")}));
        // What is typed next shows the key was read.
        ASSERT_TRUE(Desktop::TypeText(QStringLiteral("Ann")));
        VL_TRY_VERIFY(!dialog || name->text() == QLatin1String("Ann"));
        ASSERT_TRUE(dialog) << "Ctrl+W closed the dialog";
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(Menu1::instance()->Item(QStringLiteral("FileClose"))->isEnabled());
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+x")}));
        VL_TRY_COMPARE(name->text(), QString());
        VL_TRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Ann"));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+v"), QStringLiteral("ctrl+v")}));
        VL_TRY_COMPARE(name->text(), QStringLiteral("AnnAnn"));
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(dialog));
    }
}

TEST_F(ModalPromptOnDesktop, ConsoleTitleBarClickedOverAPromptSendsTheKeysWhereTheActiveWindowShows)
{
    for (int i = 0; i < kConsoleModalTries; ++i) {
        SCOPED_TRACE(i);
        MultiPrompter *prompt = openButtonPrompt();
        ASSERT_TRUE(prompt);
        Prompts::MsgBox_vl(QStringLiteral("First"));
        Prompts::MsgBox_vl(QStringLiteral("Second"));
        MsgConsoleW *console = consoleOver(prompt);
        ASSERT_TRUE(console) << "the console over the prompt, mapped";
        ASSERT_TRUE(Desktop::ClickTitleBar(console));
        // Whichever window the user sees active takes what is typed.
        QWidget *shownActive = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const WId active = Desktop::ActiveOnDisplay();
                shownActive = active == console->winId() ? static_cast<QWidget *>(console)
                              : active == prompt->winId() ? static_cast<QWidget *>(prompt)
                                                          : nullptr;
                return shownActive && QApplication::activeWindow() == shownActive;
            },
            vl::test::kWaitMs))
            << "shown active: " << Desktop::ActiveOnDisplay() << ", the program's active window: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        if (i == 0)
            Desktop::SaveScreen({prompt, console}, QStringLiteral("desktop_console_title_clicked_over_prompt"));
        if (shownActive == console) {
            // Return answers the message on show.
            ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
            VL_TRY_COMPARE(Prompts::ConsoleMessages(), QStringList{"First"});
            EXPECT_TRUE(rollField(prompt)->toPlainText().isEmpty());
        } else {
            ASSERT_TRUE(Desktop::TypeText(QStringLiteral("2d4")));
            VL_TRY_COMPARE(rollField(prompt)->toPlainText(), QStringLiteral("2d4"));
            EXPECT_EQ(Prompts::ConsoleMessages().size(), 2);
        }
        Prompts::ConsoleMessages().clear();
        delete MsgConsoleW::OpenConsole();
        ASSERT_TRUE(Desktop::WaitActive(prompt));
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

} // namespace
