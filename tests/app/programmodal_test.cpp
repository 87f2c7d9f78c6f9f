// What runs while a modal dialog waits for its answer, through the program
// with its real hooks and real dialogs: the commands of the windows behind
// it are off, in the menus and by their keys, whichever kind of dialog it
// is and wherever the keys are typed (the dialog, or the message console it
// holds over itself); what acts in the dialog's own fields stays; and no
// other window of the program takes a key while it is open.
#include "appfixture.h"
#include "programcommands.h"

#include "support/waitfor.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "tables/tableclass.h"
#include "ui/chat/connectionw.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/splashw.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/qtpromptbackend.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

// The program's real questions and text prompts; a file dialog is only
// noted, so that one opened by mistake cannot hold the test.
class RealQuestionsNotedFileDialogs : public QtPromptBackend
{
public:
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &dialog) override
    {
        fileDialogs.push_back(dialog.title.isEmpty() ? dialog.promptText : dialog.title);
        return nullptr;
    }
    QStringList fileDialogs;
};

// Commands of the windows behind, each with its key where it has one.
const char *const kCommandsBehind[] = {"FileNewNote", "FileOpen",           "FilePreferences",   "FileQuit",
                                       "DiceDiceRoller", "ConnectConnectMenu", "ConnectOpenVLChat", "WindowMinimize"};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *shown;
};
// New Note, Open, Connect..., Open VL Chat, Preferences, Minimize.
const Key kCommandKeys[] = {{Qt::Key_N, Qt::ControlModifier, "Ctrl+N"},
                            {Qt::Key_O, Qt::ControlModifier, "Ctrl+O"},
                            {Qt::Key_K, Qt::ControlModifier, "Ctrl+K"},
                            {Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+K"},
                            {Qt::Key_Comma, Qt::ControlModifier, "Ctrl+,"},
                            {Qt::Key_M, Qt::ControlModifier, "Ctrl+M"}};

bool enabled(const char *name)
{
    QAction *item = Menu1::instance()->Item(QString::fromLatin1(name));
    return item && item->isEnabled();
}

QString textOf(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (const auto *text = qobject_cast<const QTextEdit *>(field))
        return text->toPlainText();
    return QString();
}

QStringList visibleWindows()
{
    QStringList names;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            names << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->windowTitle();
    names.sort();
    return names;
}

class ProgramModal : public AppTest::ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        Prompts::ConsoleMessages().clear();
        delete MsgConsoleW::OpenConsole();
        backend = std::make_shared<RealQuestionsNotedFileDialogs>();
        Prompts::setBackend(backend);
        roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        roller->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(roller));
    }
    void TearDown() override
    {
        ProgramCommands::CloseWindows();
        ProgramFixture::TearDown();
    }

    // The roller's empty button: a click opens the modal "Please enter the
    // Dice Button Information" prompt, which returns at once.
    void clickEmptyButton()
    {
        const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
        int empty = -1;
        for (int i = roller->LastButtonIndex(); i >= 0 && empty < 0; --i)
            if (!buttons || i >= buttons->NumRows()
                || buttons->ValueForKey_ByKeyPos(i, QStringLiteral("Dice Roll")).toString().isEmpty())
                empty = i;
        ASSERT_GE(empty, 0) << "the shipped set has no empty button";
        QTest::mouseClick(roller->CustomDiceB[size_t(empty)], Qt::LeftButton);
    }

    // Opens the dialog (open returns once it is answered, or at once for a
    // dialog without an event loop of its own), runs check while it is the
    // active window, then closes it.
    static void whileOpen(const std::function<void()> &open, const std::function<void(QWidget *)> &check)
    {
        bool checked = false;
        QTimer::singleShot(0, qApp, [&] {
            QWidget *dialog = nullptr;
            const bool up = QTest::qWaitFor(
                [&] {
                    dialog = QApplication::activeModalWidget();
                    return dialog && QApplication::activeWindow() == dialog;
                },
                5000);
            if (up)
                check(dialog);
            else
                ADD_FAILURE() << "no modal dialog became the active window";
            checked = true;
            if (QWidget *still = QApplication::activeModalWidget())
                still->close();
        });
        open();
        VL_TRY_VERIFY(checked);
        VL_TRY_VERIFY(!QApplication::activeModalWidget());
    }

    // The keys of the commands behind, typed where the focus is, open no
    // window and no file dialog; the items show off.
    void expectCommandsBehindOff(QWidget *typedIn)
    {
        for (const char *name : kCommandsBehind)
            VL_TRY_VERIFY(!enabled(name)) << name;
        // The start-up splash closes on its own timer, which a loaded
        // machine may reach only now: not in the middle of the check.
        VL_TRY_VERIFY(!SplashW::instance()->isVisible());
        const QStringList before = visibleWindows();
        for (const Key &key : kCommandKeys) {
            SCOPED_TRACE(key.shown);
            QTest::keyClick(typedIn, key.key, key.modifiers);
            QCoreApplication::processEvents();
            EXPECT_EQ(visibleWindows(), before);
            EXPECT_TRUE(backend->fileDialogs.isEmpty()) << backend->fileDialogs.join(u'|').toStdString();
        }
        // Opening a menu is a menu enabling too: still off.
        MenuDispatch::Refresh();
        for (const char *name : kCommandsBehind)
            EXPECT_FALSE(enabled(name)) << name;
    }

    // What acts in the focused field stays: Select All, Cut, Paste.
    static void expectFieldCommandsAct(QWidget *field)
    {
        ASSERT_TRUE(qobject_cast<QLineEdit *>(field) || qobject_cast<QTextEdit *>(field));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("2d6"));
        EXPECT_EQ(textOf(field), QStringLiteral("2d6"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(textOf(field), QString());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2d6"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(textOf(field), QStringLiteral("2d6"));
        MenuDispatch::Refresh();
        for (const char *name : {"EditSelectAll", "EditPaste"})
            EXPECT_TRUE(enabled(name)) << name;
    }

    // Back in the roller, its commands are on again.
    void expectCommandsBackInTheRoller()
    {
        roller->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(roller));
        for (const char *name : {"FileNewNote", "FileOpen", "ConnectOpenVLChat"})
            VL_TRY_VERIFY(enabled(name)) << name;
    }

    std::shared_ptr<RealQuestionsNotedFileDialogs> backend;
    DiceRollerW *roller = nullptr;
};

TEST_F(ProgramModal, CommandsBehindAModalDialogAreOffAndTheirKeysOpenNothing)
{
    const struct {
        const char *kind;
        bool field; // the dialog opens with a text field focused
        std::function<void()> open;
    } kinds[] = {
        {"the dice button prompt", true, [this] { clickEmptyButton(); }},
        {"a text prompt", true,
         [this] {
             PromptBackend::TextPrompt prompt;
             prompt.parent = roller;
             prompt.label = QStringLiteral("Name the set:");
             prompt.width = 400;
             prompt.height = 110;
             Prompts::backend().showTextPrompt(prompt);
         }},
        {"a question", false,
         [] { Prompts::OKtoProceed(QStringLiteral("Go on?"), QString()); }},
        {"the connection dialog", true, [] { ASSERT_TRUE(ProgramCommands::RunItem("ConnectConnectMenu")); }},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.kind);
        whileOpen(kind.open,
                  [&](QWidget *dialog) {
                      QWidget *focus = QApplication::focusWidget();
                      ASSERT_TRUE(focus);
                      ASSERT_EQ(focus->window(), dialog);
                      expectCommandsBehindOff(focus);
                      EXPECT_EQ(QApplication::activeWindow(), dialog) << "the keys stayed in the dialog";
                      if (kind.field)
                          expectFieldCommandsAct(focus);
                  });
        ASSERT_NO_FATAL_FAILURE(expectCommandsBackInTheRoller());
    }
}

TEST_F(ProgramModal, ConsoleClickedOverAPromptRunsNoCommandOfTheWindowsBehind)
{
    whileOpen([&] { clickEmptyButton(); },
              [&](QWidget *prompt) {
                  Prompts::MsgBox_vl(QStringLiteral("The relay is out of reach."));
                  MsgConsoleW *console = MsgConsoleW::OpenConsole();
                  ASSERT_TRUE(console);
                  VL_TRY_VERIFY(console->OverDialog() == prompt && console->isVisible());
                  // A click on its text, through the window system; again
                  // should the prompt's own coming forward, once it was
                  // placed over the roller, have taken the first.
                  // A click lost that way is seen within a short wait; a
                  // slow machine still has the shared bound at the end.
                  for (int click = 0; click < 3 && QApplication::activeWindow() != console; ++click) {
                      QTest::mouseClick(console->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                        console->MessageEF->geometry().center());
                      (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == console; }, 2000);
                  }
                  VL_TRY_VERIFY(QApplication::activeWindow() == console);
                  QWidget *focus = QApplication::focusWidget();
                  ASSERT_TRUE(focus);
                  ASSERT_EQ(focus->window(), console);
                  expectCommandsBehindOff(focus);
                  // Its own text is still the user's to copy.
                  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
                  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("The relay is out of reach."));
              });
}

TEST_F(ProgramModal, WindowBehindTheConnectionDialogTakesNoKeys)
{
    ASSERT_TRUE(ProgramCommands::RunItem("FileNewNote"));
    auto *note = ProgramCommands::Shown<NoteW>();
    ASSERT_TRUE(note);
    Notes_Container &pane = *note->myContainer;
    pane.AddNoteToList(false, false);
    if (QLineEdit *cell = pane.NoteListLB->ActiveCell())
        QTest::keyClick(cell, Qt::Key_Escape);
    pane.NoteEF->setFocus();
    const QString noteText = pane.NoteEF->toPlainText();
    // Connect... chosen in the roller.
    roller->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(roller));
    ASSERT_TRUE(ProgramCommands::RunItem("ConnectConnectMenu"));
    ConnectionW *dialog = ConnectionW::IfOpen();
    ASSERT_TRUE(dialog);
    VL_TRY_VERIFY(QApplication::activeWindow() == dialog);
    // Typed into the note's window, as the window system hands a key on.
    const auto typeInto = [](QWindow *window, const char *text) {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window, *c);
    };
    typeInto(note->windowHandle(), "hello");
    QTest::mouseClick(note->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      pane.NoteEF->mapTo(note, pane.NoteEF->rect().center()));
    typeInto(note->windowHandle(), "there");
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.NoteEF->toPlainText(), noteText);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    dialog->close();
}

} // namespace
