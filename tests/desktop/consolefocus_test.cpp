// The message console over a prompt on a desktop with a window manager: the
// console comes above the prompt, where a click answers it, but the prompt
// the user is answering keeps the keyboard, whether the message was on show
// before the prompt opened or came while it was open.
#include "desktopmouse.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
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

class ConsoleOverPromptOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        ASSERT_TRUE(Desktop::WaitMapped(roller));
        // An empty button of the current set: a click asks what it should roll.
        const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
        for (int i = roller->LastButtonIndex(); i >= 0 && emptyButton < 0; --i)
            if (!buttons || i >= buttons->NumRows()
                || buttons->ValueForKey_ByKeyPos(i, QStringLiteral("Dice Roll")).toString().isEmpty())
                emptyButton = i;
        ASSERT_GE(emptyButton, 0) << "the shipped set has no empty button";
    }

    // The button clicked on the display, as the user clicks it; the prompt
    // it opens, once it is mapped.
    MultiPrompter *clickEmptyButton()
    {
        QWidget *button = roller->CustomDiceB[size_t(emptyButton)];
        if (!Desktop::ClickAt(button, button->rect().center()))
            return nullptr;
        MultiPrompter *prompt = nullptr;
        if (!QTest::qWaitFor([&] { return (prompt = shown<MultiPrompter>()) != nullptr; }, 5000))
            return nullptr;
        return Desktop::WaitMapped(prompt) ? prompt : nullptr;
    }

    // The console comes above the prompt, mapped, whole on the screen.
    static void expectConsoleOver(MultiPrompter *prompt)
    {
        MsgConsoleW *console = MsgConsoleW::OpenConsole();
        ASSERT_TRUE(console);
        VL_TRY_VERIFY(console->OverDialog() == prompt);
        ASSERT_TRUE(Desktop::WaitMapped(console));
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(console->frameGeometry()));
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

    DiceRollerW *roller = nullptr;
    int emptyButton = -1;
};

TEST_F(ConsoleOverPromptOnDesktop, PromptOpenedUnderAMessageOnShowTakesTheKeysTypedForIt)
{
    // A roll whose operator the roller reports puts a message on show.
    roller->RollCB->setEditText(QStringLiteral("1d20 if 1d20 > 10 then +5 end"));
    roller->RollB->click();
    ASSERT_FALSE(Prompts::ConsoleMessages().filter(QStringLiteral("must use a valid operator")).isEmpty())
        << Prompts::ConsoleMessages().join(u'|').toStdString();
    MsgConsoleW *console = nullptr;
    VL_TRY_VERIFY((console = MsgConsoleW::OpenConsole()) != nullptr);
    ASSERT_TRUE(Desktop::WaitMapped(console));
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
        // Every other time the user answers the message by a click, and
        // goes on typing for the prompt.
        if (i % 2 == 1) {
            MsgConsoleW *console = MsgConsoleW::OpenConsole();
            ASSERT_TRUE(console);
            const qsizetype before = Prompts::ConsoleMessages().size();
            ASSERT_TRUE(Desktop::ClickAt(console->OkayB, console->OkayB->rect().center()));
            VL_TRY_COMPARE(Prompts::ConsoleMessages().size(), before - 1);
            ASSERT_NO_FATAL_FAILURE(expectPromptTakes(prompt, QStringLiteral("+1"), QStringLiteral("4d6+1")));
        }
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

} // namespace
