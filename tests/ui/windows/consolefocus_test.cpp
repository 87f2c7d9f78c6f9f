// The message console over a modal prompt: it stands where a click answers
// it, but the prompt the user is answering stays the active window with the
// focus in its field, whether the message was on show before the prompt
// opened or came while it was open; every key typed for the prompt, a
// shortcut too, acts there. A click on the console gives it the keys until
// it closes, and the prompt then has them back as they were.
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "model/variantlistclass.h"
#include "support/waitfor.h"
#include "ui/controls/controlroutes.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/windowslayer.h"
#include "ui/windows/windowstestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

namespace {

constexpr int kPromptTries = 20;

// Keys as the window system sends them: each to the window that has the
// keyboard at that moment.
void pressToFocusWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *to = QGuiApplication::focusWindow();
    ASSERT_TRUE(to);
    QTest::keyClick(to, key, modifiers);
}

void typeToFocusWindow(const QString &text)
{
    for (const QChar c : text) {
        QWindow *to = QGuiApplication::focusWindow();
        ASSERT_TRUE(to);
        QTest::keyClick(to, c.toLatin1());
    }
}

class ConsoleOverPrompt : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        WindowsLayer::Install();
        ControlRoutes::Install();
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        owner.resize(400, 300);
        owner.move(300, 200);
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    }
    void TearDown() override
    {
        delete prompt;
        if (MsgConsoleW *open = MsgConsoleW::OpenConsole())
            delete open;
        QueueFixture::TearDown();
    }

    // The owner asks for a roll and a name, as a dice button's editor does,
    // the fields holding what the button has.
    void showPrompt(const QString &roll, const QString &name)
    {
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        prompt = new MultiPrompter;
        auto labels = std::make_shared<VariantListClass>();
        labels->Append(QStringLiteral("Dice Roll"));
        labels->Append(QStringLiteral("Button Name (Optional)"));
        auto values = std::make_shared<VariantListClass>();
        values->Append(roll);
        values->Append(name);
        auto token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(&owner), Variant(), "Roll", 0, 0);
        prompt->Show(labels, values, token, QStringLiteral("What should the button roll?"));
        ASSERT_EQ(QApplication::activeModalWidget(), prompt);
    }

    void openPrompt(const QString &roll = QString(), const QString &name = QString())
    {
        ASSERT_NO_FATAL_FAILURE(showPrompt(roll, name));
        // In front and placed, as the user sees it before typing: the
        // prompt's own window active, not only its owner's (which
        // qWaitForWindowActive takes for it).
        VL_TRY_VERIFY(QApplication::activeWindow() == prompt);
        QTest::qWait(100);
    }

    QTextEdit *field(int index) const { return qobject_cast<QTextEdit *>(prompt->Fields().value(index)); }

    // Once the console has come above the prompt and every event has run,
    // the prompt is the active window, its field has the focus and a key
    // typed to the window with the focus lands there.
    void expectPromptKeepsTheKeys()
    {
        MsgConsoleW *console = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (console = MsgConsoleW::OpenConsole()) && console->OverDialog() == prompt; }, vl::test::kWaitMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(console));
        ASSERT_NO_FATAL_FAILURE(WindowsTest::RunThroughATurnOf(console->InterfaceTimer));
        auto *field = qobject_cast<QTextEdit *>(prompt->Fields().value(0));
        ASSERT_TRUE(field);
        const QWidget *active = QApplication::activeWindow();
        EXPECT_EQ(active, prompt) << "the active window is " << (active ? active->metaObject()->className() : "none");
        EXPECT_EQ(QApplication::focusWidget(), field);
        field->clear();
        QWindow *typedTo = QGuiApplication::focusWindow();
        ASSERT_TRUE(typedTo);
        QTest::keyClick(typedTo, Qt::Key_4, Qt::NoModifier);
        EXPECT_EQ(field->toPlainText(), QStringLiteral("4"));
        EXPECT_FALSE(console->frameGeometry().intersects(prompt->frameGeometry()));
    }

    WindowsTest::PrompterRequester owner;
    QPointer<MultiPrompter> prompt;
};

TEST_F(ConsoleOverPrompt, PromptOpenedUnderAMessageOnShowKeepsTheKeys)
{
    Prompts::MsgBox_vl(QStringLiteral("Unknown operator"));
    MsgConsoleW *console = MsgConsoleW::OpenConsole();
    ASSERT_TRUE(console);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(console));
    ASSERT_NO_FATAL_FAILURE(openPrompt());
    ASSERT_NO_FATAL_FAILURE(expectPromptKeepsTheKeys());
}

TEST_F(ConsoleOverPrompt, MessageDuringThePromptLeavesItTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(openPrompt());
    Prompts::MsgBox_vl(QStringLiteral("The relay is out of reach."));
    ASSERT_NO_FATAL_FAILURE(expectPromptKeepsTheKeys());
    // A second message while it stands there changes nothing.
    Prompts::MsgBox_vl(QStringLiteral("The relay is still out of reach."));
    ASSERT_NO_FATAL_FAILURE(expectPromptKeepsTheKeys());
}

// A click on the console makes it the active window: its keys are its own
// (Ctrl+C copies its text, Return and Escape answer its messages), and once
// the last message is answered the prompt has the keys again, its field's
// focus and selection as they were.
TEST_F(ConsoleOverPrompt, ClickedConsoleTakesTheKeysAndThePromptHasThemBackWhenItCloses)
{
    ASSERT_NO_FATAL_FAILURE(openPrompt(QStringLiteral("2d6+1")));
    Prompts::MsgBox_vl(QStringLiteral("First"));
    Prompts::MsgBox_vl(QStringLiteral("Second"));
    ASSERT_NO_FATAL_FAILURE(expectPromptKeepsTheKeys());
    QTextEdit *roll = field(0);
    roll->setPlainText(QStringLiteral("2d6+1"));
    QTextCursor part(roll->document());
    part.setPosition(0);
    part.setPosition(3, QTextCursor::KeepAnchor);
    roll->setTextCursor(part);

    MsgConsoleW *console = MsgConsoleW::OpenConsole();
    QTest::mouseClick(console->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      console->MessageEF->geometry().center());
    ASSERT_TRUE(QTest::qWaitForWindowActive(console));
    ASSERT_NO_FATAL_FAILURE(WindowsTest::RunThroughATurnOf(console->InterfaceTimer)); // nothing hands the keys back
    ASSERT_EQ(QApplication::activeWindow(), console);
    QGuiApplication::clipboard()->clear();
    ASSERT_NO_FATAL_FAILURE(pressToFocusWindow(Qt::Key_A, Qt::ControlModifier));
    ASSERT_NO_FATAL_FAILURE(pressToFocusWindow(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Second"));
    ASSERT_NO_FATAL_FAILURE(pressToFocusWindow(Qt::Key_Return));
    EXPECT_EQ(Prompts::ConsoleMessages(), QStringList{"First"});
    EXPECT_EQ(QApplication::activeWindow(), console);
    EXPECT_EQ(roll->toPlainText(), QStringLiteral("2d6+1"));
    EXPECT_EQ(roll->textCursor().selectedText(), QStringLiteral("2d6"));

    ASSERT_NO_FATAL_FAILURE(pressToFocusWindow(Qt::Key_Escape));
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == prompt.data(); }, vl::test::kWaitMs));
    EXPECT_EQ(QApplication::focusWidget(), roll);
    EXPECT_EQ(roll->textCursor().selectedText(), QStringLiteral("2d6"));
    ASSERT_NO_FATAL_FAILURE(typeToFocusWindow(QStringLiteral("1d4")));
    EXPECT_EQ(roll->toPlainText(), QStringLiteral("1d4+1"));
}

// Under X the click that activates the console can come a turn after its
// activation, when the keys were already handed back to the prompt: the
// click still makes the console the active window, so that Return answers
// its message and does not press the prompt's OK.
TEST_F(ConsoleOverPrompt, ClickArrivingAfterTheKeysWentBackStillGivesTheConsoleTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(openPrompt(QStringLiteral("2d6+1"), QStringLiteral("Attack")));
    Prompts::MsgBox_vl(QStringLiteral("First"));
    Prompts::MsgBox_vl(QStringLiteral("Second"));
    ASSERT_NO_FATAL_FAILURE(expectPromptKeepsTheKeys());
    MsgConsoleW *console = MsgConsoleW::OpenConsole();
    ASSERT_TRUE(console);
    // The window system activates the console for the click; the keys go
    // back to the prompt before the click itself is read.
    console->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), console);
    QCoreApplication::sendPostedEvents();
    QTest::mouseClick(console->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      console->MessageEF->geometry().center());
    ASSERT_NO_FATAL_FAILURE(WindowsTest::RunThroughATurnOf(console->InterfaceTimer));
    ASSERT_EQ(QApplication::activeWindow(), console);
    const size_t before = owner.answers.size();
    ASSERT_NO_FATAL_FAILURE(pressToFocusWindow(Qt::Key_Return));
    EXPECT_EQ(Prompts::ConsoleMessages(), QStringList{"First"});
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(owner.answers.size(), before);
}

// Keys that reach the console while it has not been clicked (where the
// window system made it active on its own) act in the prompt, shortcuts
// included: Ctrl+A and Ctrl+V edit the field, Return answers, Escape
// cancels.
TEST_F(ConsoleOverPrompt, KeysReachingTheUnclickedConsoleActInThePrompt)
{
    const struct {
        const char *name;
        Qt::Key last;
        QStringList answer; // empty: cancelled
    } cases[] = {{"Return answers", Qt::Key_Return, {"3d8+2", "Attack"}}, {"Escape cancels", Qt::Key_Escape, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openPrompt(QStringLiteral("2d6+1"), QStringLiteral("Attack")));
        Prompts::MsgBox_vl(QStringLiteral("The relay is out of reach."));
        MsgConsoleW *console = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (console = MsgConsoleW::OpenConsole()) && console->OverDialog() == prompt; }, vl::test::kWaitMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(console));
        QGuiApplication::clipboard()->setText(QStringLiteral("3d8"));
        QWindow *typedTo = console->windowHandle();
        QTest::keyClick(typedTo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(typedTo, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(typedTo, '+');
        QTest::keyClick(typedTo, '2');
        EXPECT_EQ(field(0)->toPlainText(), QStringLiteral("3d8+2"));
        EXPECT_EQ(console->MessageEF->textCursor().selectedText(), QString());
        const size_t before = owner.answers.size();
        QTest::keyClick(typedTo, c.last);
        EXPECT_FALSE(prompt->isVisible());
        QTest::qWait(20);
        if (c.answer.isEmpty()) {
            EXPECT_EQ(owner.answers.size(), before);
        } else {
            ASSERT_EQ(owner.answers.size(), before + 1);
            ASSERT_TRUE(owner.answers.back());
            EXPECT_EQ(owner.answers.back()->ListData.at(0).toString(), c.answer.at(0));
            EXPECT_EQ(owner.answers.back()->ListData.at(1).toString(), c.answer.at(1));
        }
        EXPECT_EQ(Prompts::ConsoleMessages().size(), 1);
        delete prompt;
        Prompts::ConsoleMessages().clear();
        delete console;
    }
}

// The editor of a button opened while a message is on show: Ctrl+A and a
// new answer, typed as soon as it shows, replace what each field held.
TEST_F(ConsoleOverPrompt, PrefilledPromptOpenedUnderAMessageTakesCtrlAAndANewAnswer)
{
    Prompts::MsgBox_vl(QStringLiteral("Unknown operator"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MsgConsoleW::OpenConsole()));
    for (int i = 0; i < kPromptTries; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(showPrompt(QStringLiteral("2d6+1"), QStringLiteral("Attack")));
        MsgConsoleW *console = MsgConsoleW::OpenConsole();
        ASSERT_TRUE(console);
        ASSERT_TRUE(QTest::qWaitFor([&] { return console->OverDialog() == prompt; }, vl::test::kWaitMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(console));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
        if (i == 0) {
            QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QStringLiteral(VL_SCREENS_DIR "/console_beside_prefilled_prompt.png"));
        }
        ASSERT_NO_FATAL_FAILURE(pressToFocusWindow(Qt::Key_A, Qt::ControlModifier));
        ASSERT_NO_FATAL_FAILURE(typeToFocusWindow(QStringLiteral("1d4+100")));
        ASSERT_NO_FATAL_FAILURE(pressToFocusWindow(Qt::Key_Tab));
        ASSERT_NO_FATAL_FAILURE(pressToFocusWindow(Qt::Key_A, Qt::ControlModifier));
        ASSERT_NO_FATAL_FAILURE(typeToFocusWindow(QStringLiteral("Sword")));
        const size_t before = owner.answers.size();
        prompt->OkayB->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return owner.answers.size() == before + 1; }, vl::test::kWaitMs));
        const VariantListPtr answer = owner.answers.back();
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->Count(), 2);
        EXPECT_EQ(answer->ListData.at(0).toString(), QStringLiteral("1d4+100"));
        EXPECT_EQ(answer->ListData.at(1).toString(), QStringLiteral("Sword"));
        EXPECT_FALSE(prompt->isVisible());
        delete prompt;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !console->OverDialog(); }, vl::test::kWaitMs));
    }
}

} // namespace
