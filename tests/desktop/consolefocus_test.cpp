// The message console over a prompt on a desktop with a window manager: the
// console comes above the prompt, where a click answers it, but the prompt
// the user is answering keeps the keyboard, whether the message was on show
// before the prompt opened or came while it was open. A click on the console
// gives it the keyboard like any window, until the user goes back to the
// prompt or the console closes; the prompt's field then has the focus and
// the selection it had. A click on its title bar is a click on it.
#include "desktopmouse.h"
#include "desktoproller.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "ui/controls/expandingstatictext.h"
#include "tables/tableclass.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kPromptTries = 20;
constexpr int kConsoleTries = 3;
constexpr int kTitleBarTries = 10;

class ConsoleOverPromptOnDesktop : public Desktop::RollerOnDesktop
{
protected:

    // The prompt opened by a click on the button with Shift held: the
    // button's editor, its fields holding the button's roll and name.
    MultiPrompter *shiftClickButton(int index)
    {
        QWidget *button = roller->CustomDiceB[size_t(index)];
        if (!Desktop::MoveTo(button, button->rect().center())
            || !Desktop::Xdotool({QStringLiteral("keydown"), QStringLiteral("shift"), QStringLiteral("click"),
                                  QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("shift")}))
            return nullptr;
        MultiPrompter *prompt = nullptr;
        if (!QTest::qWaitFor([&] { return (prompt = shown<MultiPrompter>()) != nullptr; }, vl::test::kWaitMs))
            return nullptr;
        return Desktop::WaitMapped(prompt) ? prompt : nullptr;
    }

    // A roll whose operator the roller reports puts a message on show.
    void showBadRollMessage()
    {
        roller->RollCB->setEditText(QStringLiteral("1d20 if 1d20 > 10 then +5 end"));
        roller->RollB->click();
        ASSERT_FALSE(Prompts::ConsoleMessages().filter(QStringLiteral("must use a valid operator")).isEmpty())
            << Prompts::ConsoleMessages().join(u'|').toStdString();
        MsgConsoleW *console = nullptr;
        VL_TRY_VERIFY((console = MsgConsoleW::OpenConsole()) != nullptr);
        ASSERT_TRUE(Desktop::WaitMapped(console));
    }

    QString buttonCell(const QString &column) const
    {
        const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
        return buttons ? buttons->ValueForKey_ByKeyPos(emptyButton, column).toString() : QString();
    }

    // The console comes above the prompt, mapped, whole on the screen.
    static void expectConsoleOver(MultiPrompter *prompt)
    {
        MsgConsoleW *console = MsgConsoleW::OpenConsole();
        ASSERT_TRUE(console);
        VL_TRY_VERIFY(console->OverDialog() == prompt);
        ASSERT_TRUE(Desktop::WaitMapped(console));
        VL_TRY_VERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(console->frameGeometry()));
    }

    // Text typed on the display lands in the prompt's first field, and the
    // prompt is still the active window with the focus in that field.
    static void expectPromptTakes(MultiPrompter *prompt, const QString &typed, const QString &shown)
    {
        auto *field = qobject_cast<QTextEdit *>(prompt->Fields().value(0));
        ASSERT_TRUE(field);
        ASSERT_TRUE(Desktop::TypeText(typed));
        VL_TRY_COMPARE(field->toPlainText(), shown);
        const QWidget *active = QApplication::activeWindow();
        EXPECT_EQ(active, prompt) << "the active window is " << (active ? active->metaObject()->className() : "none");
        EXPECT_TRUE(field->hasFocus());
    }

    static void cancelWithEscape(MultiPrompter *prompt)
    {
        QPointer<MultiPrompter> guard(prompt);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Escape")}));
        VL_TRY_VERIFY(!guard || !guard->isVisible());
    }
};

TEST_F(ConsoleOverPromptOnDesktop, PromptOpenedUnderAMessageOnShowTakesTheKeysTypedForIt)
{
    ASSERT_NO_FATAL_FAILURE(showBadRollMessage());
    for (int i = 0; i < kPromptTries; ++i) {
        SCOPED_TRACE(i);
        MultiPrompter *prompt = clickEmptyButton();
        ASSERT_TRUE(prompt);
        ASSERT_NO_FATAL_FAILURE(expectConsoleOver(prompt));
        if (i == 0) {
            QTest::qWait(300); // drawn
            Desktop::SaveScreen({roller, prompt, MsgConsoleW::OpenConsole()},
                                QStringLiteral("desktop_console_over_button_prompt"));
        }
        ASSERT_NO_FATAL_FAILURE(expectPromptTakes(prompt, QStringLiteral("4d6"), QStringLiteral("4d6")));
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
        // The message outlives the prompt, on show alone again.
        VL_TRY_VERIFY(MsgConsoleW::OpenConsole() && !MsgConsoleW::OpenConsole()->OverDialog());
    }
}

TEST_F(ConsoleOverPromptOnDesktop, MessageArrivingWhileThePromptIsOpenLeavesItTheKeys)
{
    for (int i = 0; i < kPromptTries; ++i) {
        SCOPED_TRACE(i);
        MultiPrompter *prompt = clickEmptyButton();
        ASSERT_TRUE(prompt);
        ASSERT_TRUE(Desktop::WaitActive(prompt));
        // A failure on a timer (a relay out of reach) reports while the
        // user answers.
        Prompts::MsgBox_vl(QStringLiteral("The relay is out of reach."));
        ASSERT_NO_FATAL_FAILURE(expectConsoleOver(prompt));
        ASSERT_NO_FATAL_FAILURE(expectPromptTakes(prompt, QStringLiteral("4d6"), QStringLiteral("4d6")));
        // Every other time the user answers the message by a click, clicks
        // the prompt and goes on typing for it.
        if (i % 2 == 1) {
            MsgConsoleW *console = MsgConsoleW::OpenConsole();
            ASSERT_TRUE(console);
            const qsizetype before = Prompts::ConsoleMessages().size();
            ASSERT_TRUE(Desktop::ClickAt(console->OkayB, console->OkayB->rect().center()));
            VL_TRY_COMPARE(Prompts::ConsoleMessages().size(), before - 1);
            ASSERT_TRUE(Desktop::ClickAt(prompt->MessageST, prompt->MessageST->rect().center()));
            ASSERT_TRUE(Desktop::WaitActive(prompt));
            ASSERT_NO_FATAL_FAILURE(expectPromptTakes(prompt, QStringLiteral("+1"), QStringLiteral("4d6+1")));
        }
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

// A button's editor opened with Shift while a message is on show: Ctrl+A
// and a new answer, typed as soon as the editor is on the screen, replace
// what each field held, and the button takes exactly the new roll and name.
TEST_F(ConsoleOverPromptOnDesktop, PrefilledEditorOpenedUnderAMessageTakesCtrlAAndANewAnswer)
{
    roller->ApplyButtonEditorAnswers(emptyButton, {QStringLiteral("2d6+1"), QStringLiteral("Attack")});
    ASSERT_EQ(buttonCell(QStringLiteral("Dice Roll")), QStringLiteral("2d6+1"));
    ASSERT_NO_FATAL_FAILURE(showBadRollMessage());
    const struct {
        const char *roll;
        const char *name;
    } answers[] = {{"1d4+100", "Sword"}, {"2d6+1", "Attack"}};
    for (int i = 0; i < kPromptTries; ++i) {
        SCOPED_TRACE(i);
        const auto &answer = answers[i % 2];
        MultiPrompter *prompt = shiftClickButton(emptyButton);
        ASSERT_TRUE(prompt);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(Desktop::TypeText(QString::fromLatin1(answer.roll)));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(Desktop::TypeText(QString::fromLatin1(answer.name)));
        ASSERT_NO_FATAL_FAILURE(expectConsoleOver(prompt));
        if (i == 0)
            Desktop::SaveScreen({prompt, MsgConsoleW::OpenConsole()},
                                QStringLiteral("desktop_console_beside_prefilled_button_editor"));
        QPointer<MultiPrompter> guard(prompt);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
        VL_TRY_VERIFY(!guard || !guard->isVisible());
        VL_TRY_COMPARE(buttonCell(QStringLiteral("Dice Roll")), QString::fromLatin1(answer.roll));
        EXPECT_EQ(buttonCell(QStringLiteral("Dice Roll Name")), QString::fromLatin1(answer.name));
    }
}

// A click on the console makes it the active window: after its right-click
// menu its keys are still its own, Ctrl+C copies its text for other
// programs, Return and Escape answer its messages. A click on the prompt,
// or the console closing, gives the prompt the keys back with its field's
// focus and selection as they were.
TEST_F(ConsoleOverPromptOnDesktop, ClickedConsoleTakesTheKeysAndThePromptHasThemBackAsTheyWere)
{
    for (int i = 0; i < kConsoleTries; ++i) {
        SCOPED_TRACE(i);
        MultiPrompter *prompt = clickEmptyButton();
        ASSERT_TRUE(prompt);
        ASSERT_TRUE(Desktop::WaitActive(prompt));
        Prompts::MsgBox_vl(QStringLiteral("First"));
        Prompts::MsgBox_vl(QStringLiteral("Second"));
        ASSERT_NO_FATAL_FAILURE(expectConsoleOver(prompt));
        ASSERT_NO_FATAL_FAILURE(expectPromptTakes(prompt, QStringLiteral("2d6+1"), QStringLiteral("2d6+1")));
        auto *roll = qobject_cast<QTextEdit *>(prompt->Fields().value(0));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Home"), QStringLiteral("shift+Right"),
                                       QStringLiteral("shift+Right"), QStringLiteral("shift+Right")}));
        VL_TRY_COMPARE(roll->textCursor().selectedText(), QStringLiteral("2d6"));

        MsgConsoleW *console = MsgConsoleW::OpenConsole();
        ASSERT_TRUE(console);
        QWidget *text = console->MessageEF->viewport();
        ASSERT_TRUE(Desktop::ClickAt(text, text->rect().center(), 3));
        ASSERT_TRUE(Desktop::WaitActive(console));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Escape")})); // closes the menu only
        EXPECT_EQ(Prompts::ConsoleMessages().size(), 2);
        Desktop::SetClipboardFromOutside(QStringLiteral("before"));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
        VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(), QStringLiteral("Second"));
        EXPECT_EQ(QApplication::activeWindow(), console);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
        VL_TRY_COMPARE(Prompts::ConsoleMessages(), QStringList{"First"});
        EXPECT_EQ(roll->toPlainText(), QStringLiteral("2d6+1"));

        // Back to the prompt by a click, then to the console again.
        ASSERT_TRUE(Desktop::ClickAt(prompt->MessageST, prompt->MessageST->rect().center()));
        ASSERT_TRUE(Desktop::WaitActive(prompt));
        EXPECT_TRUE(roll->hasFocus());
        EXPECT_EQ(roll->textCursor().selectedText(), QStringLiteral("2d6"));
        ASSERT_TRUE(Desktop::ClickAt(text, text->rect().center()));
        ASSERT_TRUE(Desktop::WaitActive(console));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Escape")}));
        VL_TRY_VERIFY(!MsgConsoleW::OpenConsole());
        ASSERT_TRUE(Desktop::WaitActive(prompt));
        EXPECT_TRUE(roll->hasFocus());
        EXPECT_EQ(roll->textCursor().selectedText(), QStringLiteral("2d6"));
        ASSERT_NO_FATAL_FAILURE(expectPromptTakes(prompt, QStringLiteral("1d4"), QStringLiteral("1d4+1")));
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

// A message on show, then a prompt the user types in: a click on the
// console's title bar, which only the window manager sees, gives the console
// the keys as a click on its text does. The window the window manager shows
// active is the one that takes what is typed next.
TEST_F(ConsoleOverPromptOnDesktop, TitleBarClickGivesTheConsoleTheKeysWhileItShowsActive)
{
    for (int i = 0; i < kTitleBarTries; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(showBadRollMessage());
        QPointer<MultiPrompter> prompt = clickEmptyButton();
        ASSERT_TRUE(prompt);
        ASSERT_NO_FATAL_FAILURE(expectConsoleOver(prompt));
        ASSERT_NO_FATAL_FAILURE(expectPromptTakes(prompt, QStringLiteral("2d8"), QStringLiteral("2d8")));
        MsgConsoleW *console = MsgConsoleW::OpenConsole();
        ASSERT_TRUE(Desktop::ClickTitleBar(console));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Desktop::ActiveOnDisplay() == console->winId(); }, vl::test::kWaitMs))
            << "shown active: " << (Desktop::ActiveOnDisplay() == prompt->winId() ? "the prompt" : "another window");
        ASSERT_TRUE(Desktop::WaitActive(console));
        // Typed for the console: text it ignores, then Return that answers
        // its message (and would press the prompt's OK).
        const qsizetype before = Prompts::ConsoleMessages().size();
        ASSERT_TRUE(Desktop::TypeText(QStringLiteral("+1")));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
        VL_TRY_VERIFY(Prompts::ConsoleMessages().size() < before || !prompt || !prompt->isVisible());
        ASSERT_TRUE(prompt && prompt->isVisible()) << "the keys went to the prompt";
        EXPECT_EQ(Prompts::ConsoleMessages().size(), before - 1);
        auto *roll = qobject_cast<QTextEdit *>(prompt->Fields().value(0));
        ASSERT_TRUE(roll);
        EXPECT_EQ(roll->toPlainText(), QStringLiteral("2d8"));
        // The console gone, the prompt has the keys back.
        Prompts::ConsoleMessages().clear();
        delete MsgConsoleW::OpenConsole();
        ASSERT_TRUE(Desktop::WaitActive(prompt));
        ASSERT_NO_FATAL_FAILURE(expectPromptTakes(prompt, QStringLiteral("+2"), QStringLiteral("2d8+2")));
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

} // namespace
