// The message console over a modal prompt: it stands where a click answers
// it, but the prompt the user is answering stays the active window with the
// focus in its field, whether the message was on show before the prompt
// opened or came while it was open.
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "model/variantlistclass.h"
#include "ui/controls/controlroutes.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/windowslayer.h"
#include "ui/windows/windowstestsupport.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

namespace {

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

    // The owner asks for a roll, as an empty dice button does.
    void openPrompt()
    {
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        prompt = new MultiPrompter;
        auto labels = std::make_shared<VariantListClass>();
        labels->Append(QStringLiteral("Dice Roll"));
        auto values = std::make_shared<VariantListClass>();
        values->Append(QString());
        auto token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(&owner), Variant(), "Roll", 0, 0);
        prompt->Show(labels, values, token, QStringLiteral("What should the button roll?"));
        ASSERT_EQ(QApplication::activeModalWidget(), prompt);
        // In front and placed, as the user sees it before typing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(prompt));
        QTest::qWait(100);
    }

    // Once the console has come above the prompt and every event has run,
    // the prompt is the active window, its field has the focus and a key
    // typed to the window with the focus lands there.
    void expectPromptKeepsTheKeys()
    {
        MsgConsoleW *console = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (console = MsgConsoleW::OpenConsole()) && console->OverDialog() == prompt; }, 2000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(console));
        QTest::qWait(300); // a turn of the console's timer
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

    ModifiedDotWindowClass owner;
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

// A click answers the console; the window system makes the clicked console
// active for a moment, and keys typed then still reach the prompt, which
// has the keys again once the click is done.
TEST_F(ConsoleOverPrompt, ClickOnTheConsoleAnswersItAndKeysTypedMeanwhileReachThePrompt)
{
    ASSERT_NO_FATAL_FAILURE(openPrompt());
    Prompts::MsgBox_vl(QStringLiteral("First"));
    Prompts::MsgBox_vl(QStringLiteral("Second"));
    ASSERT_NO_FATAL_FAILURE(expectPromptKeepsTheKeys());
    MsgConsoleW *console = MsgConsoleW::OpenConsole();
    console->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(console));
    QTest::mouseClick(console->windowHandle(), Qt::LeftButton, Qt::NoModifier, console->OkayB->geometry().center());
    EXPECT_EQ(Prompts::ConsoleMessages(), QStringList{"First"});
    ASSERT_EQ(QGuiApplication::focusWindow(), console->windowHandle());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_7, Qt::NoModifier);
    EXPECT_EQ(qobject_cast<QTextEdit *>(prompt->Fields().value(0))->toPlainText(), QStringLiteral("47"));
    ASSERT_NO_FATAL_FAILURE(expectPromptKeepsTheKeys());
}

} // namespace
