// A forced roll that lacks a variable, as the user meets it on a desktop
// with a window manager: its prompt is mapped with every text and button
// whole inside it; it opens without taking the keys, so a chat line the
// user is typing goes on into the chat, Return included; clicked, it takes
// the value typed on the display, and Return adds the variable and answers
// the roll, Escape drops the request, every time. One that comes while a
// modal dialog is open waits until the dialog is closed, the dialog keeping
// the clicks and keys it shows active for.
#include "desktopchat.h"
#include "desktopmouse.h"
#include "desktopsupport.h"

#include "../app/transferhost.h"

#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chattextfield.h"
#include "ui/chat/chatw.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

namespace {

constexpr int kForcedRollTries = 12;
constexpr int kForcedRollChatTries = 8;

class ForcedRollOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    void TearDown() override
    {
        TransferHost::EndHosting();
        ProgramOnDesktop::TearDown();
    }



    // Every text and button of the prompt lies whole inside it, each row
    // above the buttons.
    static void expectWhole(MultiPrompter *prompt, const QString &label)
    {
        const QRect inside = prompt->rect();
        QLabel *line = nullptr;
        for (QLabel *shown : prompt->findChildren<QLabel *>())
            if (shown->isVisible() && shown->text() == label)
                line = shown;
        ASSERT_TRUE(line) << "the line naming the variable and the set shows";
        EXPECT_LE(line->sizeHint().width(), line->width()) << "its text is not cut";
        QWidget *field = prompt->Fields().value(0);
        ASSERT_TRUE(field);
        for (QWidget *part : {static_cast<QWidget *>(prompt->MessageST), static_cast<QWidget *>(line), field,
                              static_cast<QWidget *>(prompt->OkayB), static_cast<QWidget *>(prompt->CancelB)}) {
            EXPECT_TRUE(part->isVisible());
            EXPECT_TRUE(inside.contains(part->geometry())) << part->metaObject()->className();
        }
        EXPECT_LE(prompt->MessageST->geometry().bottom(), line->y());
        EXPECT_LE(field->geometry().bottom(), prompt->OkayB->y());
        EXPECT_GE(prompt->OkayB->width(), prompt->OkayB->sizeHint().width() * 3 / 4);
    }

    static QString variableLabel(const QString &variable)
    {
        return QStringLiteral("New Variable Value: (") + variable + QStringLiteral(") in diceset: ")
               + Cache_DiceSets::DiceSets_CurDiceSetString();
    }

    // The user clicks the prompt's field: the prompt is active, its field
    // has the keys.
    static void clickInto(MultiPrompter *prompt)
    {
        QWidget *field = prompt->Fields().value(0);
        ASSERT_TRUE(field);
        ASSERT_TRUE(Desktop::ClickAt(field, QPoint(10, field->height() / 2)));
        ASSERT_TRUE(Desktop::WaitActive(prompt)) << "a click makes the prompt active";
        VL_TRY_VERIFY(field->hasFocus());
    }

    // The joiner in the session, made a game master by the host.
    static void joinAsGameMaster(WireJoiner &joiner)
    {
        const quint16 port = TransferHost::Host();
        ASSERT_NE(port, 0);
        ASSERT_TRUE(TransferHost::Join(joiner, port));
        ASSERT_TRUE(TransferHost::MakeGameMaster(joiner.Name()));
    }

    // The user clicks the prompt and types the value and Return: the roll is
    // answered once more, the variable holds the value, the prompt goes.
    static void answerByClickAndReturn(WireJoiner &ann, QPointer<MultiPrompter> &prompt, const QString &variable,
                                       const QString &value, int answersBefore)
    {
        ASSERT_NO_FATAL_FAILURE(clickInto(prompt));
        ASSERT_TRUE(Desktop::TypeKeys({value, QStringLiteral("Return")}));
        EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == answersBefore + 1; }))
            << "the roll was answered";
        EXPECT_EQ(TransferHost::StoredVariable(variable).toString(), value);
        EXPECT_TRUE(WaitFor([&] { return !prompt; })) << "the prompt went";
    }
};

TEST_F(ForcedRollOnDesktop, TheVariablePromptShowsWholeAndTakesWhatIsTypedEveryTime)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    for (int i = 0; i < kForcedRollTries; ++i) {
        const QString variable = QStringLiteral("bonus%1").arg(i);
        const bool confirmed = i % 3 != 2;
        SCOPED_TRACE(QStringLiteral("try %1, %2").arg(i).arg(confirmed ? "Return" : "Escape").toStdString());
        const int before = TransferHost::ForcedRollAnswers(ann);
        ann.ForceRoll(QLatin1Char('$') + variable + QStringLiteral("$+1"), {QStringLiteral("Gm")});
        QPointer<MultiPrompter> prompt;
        ASSERT_TRUE(WaitFor([&] { return (prompt = shown<MultiPrompter>()); }));
        ASSERT_TRUE(Desktop::WaitMapped(prompt));
        EXPECT_EQ(prompt->MessageST->Text(),
                  QStringLiteral("Requested Variable doesn't exist, please enter the variable's value"));
        const QString label = variableLabel(variable);
        // Shown as it is made, it grows to its rows as the window manager
        // answers.
        ASSERT_TRUE(WaitFor([&] { return prompt->size() == prompt->minimumSize(); }));
        ASSERT_NO_FATAL_FAILURE(expectWhole(prompt, label));
        if (i == 0)
            Desktop::SaveScreen({prompt}, QStringLiteral("desktop_forced_roll_variable_prompt"));
        ASSERT_NO_FATAL_FAILURE(clickInto(prompt));
        if (confirmed) {
            ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("2"), QStringLiteral("Return")}));
            EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == before + 1; })) << "the roll was answered";
            EXPECT_EQ(TransferHost::StoredVariable(variable).toString(), QStringLiteral("2"));
        } else {
            ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("2"), QStringLiteral("Escape")}));
            EXPECT_TRUE(WaitFor([&] { return !prompt || !prompt->isVisible(); }));
            EXPECT_TRUE(TransferHost::StoredVariable(variable).isNil()) << "Escape dropped the request";
        }
        EXPECT_TRUE(WaitFor([&] { return !prompt; })) << "the prompt went";
    }
    EXPECT_EQ(TransferHost::ForcedRollAnswers(ann), kForcedRollTries - kForcedRollTries / 3) << "Escape answered nothing";
}

TEST_F(ForcedRollOnDesktop, APromptOpeningWhileAChatLineIsTypedLeavesTheRestOfTheLineToTheChat)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    ChatW *chat = Desktop::OpenChatWindow();
    ASSERT_TRUE(chat);
    for (int i = 0; i < kForcedRollChatTries; ++i) {
        SCOPED_TRACE(i);
        const QString variable = QStringLiteral("luck%1").arg(i);
        const QString digit = QString::number(i % 10);
        const int answers = TransferHost::ForcedRollAnswers(ann);
        const int lines = Desktop::ChatLines(ann);
        ASSERT_NO_FATAL_FAILURE(Desktop::ClickIntoEmptyEntry(chat));
        ASSERT_TRUE(Desktop::TypeKeys({"h", "e", "l", "l", "o", "space"}));
        ann.ForceRoll(QLatin1Char('$') + variable + QStringLiteral("$+1"), {QStringLiteral("Gm")});
        QPointer<MultiPrompter> prompt;
        ASSERT_TRUE(WaitFor([&] { return (prompt = shown<MultiPrompter>()); }));
        ASSERT_TRUE(Desktop::WaitMapped(prompt));
        ASSERT_TRUE(Desktop::TypeKeys({"t", "h", "e", "r", "e", digit, "Return"}));
        EXPECT_TRUE(Desktop::StackedAbove(prompt, chat)) << "the prompt shows over the chat";
        const QString line = QStringLiteral("hello there") + digit;
        VL_TRY_VERIFY(chat->MessagesEF->toPlainText().contains(line));
        EXPECT_TRUE(ann.WaitFor([&] { return Desktop::ChatLines(ann) > lines; })) << "the line was sent";
        EXPECT_EQ(chat->MessageEntryEF->toPlainText(), QString());
        EXPECT_TRUE(chat->isActiveWindow()) << "the chat kept the keys";
        ASSERT_TRUE(prompt && prompt->isVisible()) << "Return did not answer the prompt";
        auto *field = qobject_cast<QTextEdit *>(prompt->Fields().value(0));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->toPlainText(), QString()) << "nothing of the line went into the prompt";
        EXPECT_EQ(TransferHost::ForcedRollAnswers(ann), answers);
        if (i == 0)
            Desktop::SaveScreen({chat, prompt.data()}, QStringLiteral("desktop_forced_roll_prompt_over_chat"));

        ASSERT_NO_FATAL_FAILURE(answerByClickAndReturn(ann, prompt, variable, QStringLiteral("2"), answers));
    }
}

TEST_F(ForcedRollOnDesktop, APromptComingWhileAModalDialogIsOpenWaitsUntilItIsClosed)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    // The size of a prompt that comes with no dialog open.
    QSize immediateSize;
    {
        ann.ForceRoll(QStringLiteral("$first$+1"), {QStringLiteral("Gm")});
        QPointer<MultiPrompter> first;
        ASSERT_TRUE(WaitFor([&] { return (first = shown<MultiPrompter>()); }));
        ASSERT_TRUE(Desktop::WaitMapped(first));
        ASSERT_TRUE(WaitFor([&] { return first->size() == first->minimumSize(); }));
        immediateSize = first->size();
        first->CancelB->click();
        ASSERT_TRUE(WaitFor([&] { return !first; }));
    }
    for (int i = 0; i < kForcedRollChatTries; ++i) {
        SCOPED_TRACE(i);
        const QString variable = QStringLiteral("dodge%1").arg(i);
        const int answers = TransferHost::ForcedRollAnswers(ann);
        // A message on show, which floats over the program's windows.
        Prompts::MsgBox_vl(QStringLiteral("Message %1").arg(i));
        MsgConsoleW *console = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (console = MsgConsoleW::OpenConsole()) && console->isVisible(); }));
        ASSERT_TRUE(Desktop::WaitMapped(console));
        // A modal question, as Page Setup is: the size of a new table.
        ASSERT_TRUE(chooseItem(QStringLiteral("New Table")));
        QPointer<MultiPrompter> dialog;
        ASSERT_TRUE(WaitFor([&] { return (dialog = shown<MultiPrompter>()); }));
        ASSERT_TRUE(Desktop::WaitMapped(dialog) && Desktop::WaitActive(dialog));
        ASSERT_EQ(QApplication::activeModalWidget(), dialog.data());
        ann.ForceRoll(QLatin1Char('$') + variable + QStringLiteral("$+1"), {QStringLiteral("Gm")});
        QPointer<MultiPrompter> prompt;
        ASSERT_TRUE(WaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *made = qobject_cast<MultiPrompter *>(w); made && made != dialog)
                    prompt = made;
            return prompt != nullptr;
        })) << "the request came";
        QTest::qWait(300); // the window manager would have mapped it
        EXPECT_FALSE(prompt->isVisible()) << "the prompt stands over the modal dialog it cannot be used over";
        EXPECT_EQ(Desktop::ActiveOnDisplay(), dialog->winId());
        EXPECT_EQ(QApplication::activeWindow(), dialog.data());
        // Typed for the dialog: its field takes it, not the prompt.
        auto *rows = qobject_cast<QTextEdit *>(dialog->Fields().value(0));
        ASSERT_TRUE(rows);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a"), QStringLiteral("3")}));
        VL_TRY_COMPARE(rows->toPlainText(), QStringLiteral("3"));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
        VL_TRY_VERIFY(!dialog || !dialog->isVisible());
        // Then the prompt, usable.
        ASSERT_TRUE(prompt);
        ASSERT_TRUE(Desktop::WaitMapped(prompt));
        // As one that came at once: as large, whole, over the console.
        ASSERT_TRUE(WaitFor([&] { return prompt->size() == prompt->minimumSize(); }));
        EXPECT_EQ(prompt->size(), immediateSize);
        ASSERT_NO_FATAL_FAILURE(expectWhole(prompt, variableLabel(variable)));
        ASSERT_TRUE(console);
        console->move(prompt->frameGeometry().topLeft() + QPoint(60, 40));
        VL_TRY_VERIFY(Desktop::StackedAbove(prompt, console));
        EXPECT_FALSE(prompt->isActiveWindow()) << "the prompt did not take the keys";
        if (i == 0) {
            QTest::qWait(300); // drawn
            Desktop::SaveScreen({prompt.data(), console},
                                QStringLiteral("desktop_forced_roll_prompt_after_modal_dialog"));
        }
        ASSERT_NO_FATAL_FAILURE(clickInto(prompt));
        VL_TRY_VERIFY(Desktop::StackedAbove(prompt, console)) << "clicked, the prompt stays over the console";
        ASSERT_NO_FATAL_FAILURE(answerByClickAndReturn(ann, prompt, variable, QStringLiteral("3"), answers));
        while (console && console->isVisible() && !Prompts::ConsoleMessages().isEmpty())
            console->OkayB->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramCommands::CloseWindows({DiceRollerW::IfOpen()});
    }
}

TEST_F(ForcedRollOnDesktop, AWindowOpenedWhileThePromptWaitsDoesNotBuryIt)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    ann.ForceRoll(QStringLiteral("$luck$+1"), {QStringLiteral("Gm")});
    QPointer<MultiPrompter> prompt;
    ASSERT_TRUE(WaitFor([&] { return (prompt = shown<MultiPrompter>()); }));
    ASSERT_TRUE(Desktop::WaitMapped(prompt));

    // The user opens the chat and then a note: each comes up with the keys,
    // and the prompt that waits is never left under them.
    ASSERT_TRUE(runMenuItem("ConnectOpenVLChat"));
    ChatW *chat = ChatW::IfOpen();
    ASSERT_TRUE(chat);
    ASSERT_TRUE(Desktop::WaitMapped(chat));
    ASSERT_TRUE(Desktop::WaitActive(chat));
    VL_TRY_VERIFY(Desktop::StackedAbove(prompt, chat));
    ASSERT_TRUE(runMenuItem("FileNewNote"));
    QWidget *note = QApplication::activeWindow();
    ASSERT_TRUE(WaitFor([&] { return (note = QApplication::activeWindow()) && note != chat; }));
    ASSERT_TRUE(Desktop::WaitActive(note));
    VL_TRY_VERIFY(Desktop::StackedAbove(prompt, note));
    EXPECT_FALSE(prompt->isActiveWindow()) << "the prompt did not take the keys";

    ASSERT_NO_FATAL_FAILURE(clickInto(prompt));
    ASSERT_TRUE(Desktop::TypeKeys({"2", "Return"}));
    EXPECT_TRUE(ann.WaitFor([&] { return TransferHost::ForcedRollAnswers(ann) == 1; })) << "the roll was answered";
    EXPECT_EQ(TransferHost::StoredVariable(QStringLiteral("luck")).toString(), QStringLiteral("2"));
}

// Several prompts waiting at once: each stands a step down and right of the
// one before, as the window manager shows them, so that none hides another.
TEST_F(ForcedRollOnDesktop, SeveralPromptsCascadeEveryTime)
{
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(joinAsGameMaster(ann));
    const auto promptFor = [](const QString &variable) -> MultiPrompter * {
        const QString label = QStringLiteral("New Variable Value: (") + variable + QStringLiteral(") in diceset: ")
                              + Cache_DiceSets::DiceSets_CurDiceSetString();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *prompt = qobject_cast<MultiPrompter *>(w); prompt && prompt->isVisible())
                for (QLabel *shown : prompt->findChildren<QLabel *>())
                    if (shown->isVisible() && shown->text() == label)
                        return prompt;
        return nullptr;
    };
    constexpr int kPrompts = 3;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(QStringLiteral("try %1").arg(i).toStdString());
        QList<QPointer<MultiPrompter>> prompts;
        for (int k = 0; k < kPrompts; ++k) {
            const QString variable = QStringLiteral("c%1_%2").arg(i).arg(k);
            ann.ForceRoll(QLatin1Char('$') + variable + QStringLiteral("$+1"), {QStringLiteral("Gm")});
            ASSERT_TRUE(WaitFor([&] { return promptFor(variable) != nullptr; }));
            prompts << promptFor(variable);
            ASSERT_TRUE(Desktop::WaitMapped(prompts.last()));
        }
        // Each where the window manager shows it: right of and below the last.
        const auto cascaded = [&] {
            for (int k = 1; k < kPrompts; ++k) {
                if (!prompts.at(k) || !prompts.at(k - 1))
                    return false;
                const QPoint before = prompts.at(k - 1)->frameGeometry().topLeft();
                const QPoint at = prompts.at(k)->frameGeometry().topLeft();
                if (at.x() <= before.x() || at.y() <= before.y())
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(WaitFor(cascaded)) << prompts.at(0)->frameGeometry().topLeft().x() << ","
                                       << prompts.at(0)->frameGeometry().topLeft().y() << " / "
                                       << prompts.at(1)->frameGeometry().topLeft().x() << ","
                                       << prompts.at(1)->frameGeometry().topLeft().y();
        for (const QPointer<MultiPrompter> &prompt : prompts)
            if (prompt)
                prompt->CancelB->click();
        EXPECT_TRUE(WaitFor([&] {
            return std::none_of(prompts.begin(), prompts.end(), [](const QPointer<MultiPrompter> &p) { return p; });
        }));
    }

    // A flood: the forcer sends its rolls at once, before the window manager
    // has placed the first prompt. The second stands a step down and right
    // of the first; every one is whole on the screen, none goes back above or
    // left of the first, none covers the roller's menu bar, no two share a
    // place.
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller && roller->WindowMenuBar());
    ASSERT_TRUE(Desktop::WaitMapped(roller));
    constexpr int kBound = 20;
    for (int k = 0; k < kBound + 5; ++k)
        ann.ForceRoll(QStringLiteral("$w%1$+1").arg(k, 2, 10, QLatin1Char('0')), {QStringLiteral("Gm")});
    QList<QPointer<MultiPrompter>> flood;
    for (int k = 0; k < kBound; ++k) {
        const QString variable = QStringLiteral("w%1").arg(k, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(WaitFor([&] { return promptFor(variable) != nullptr; })) << variable.toStdString();
        flood << promptFor(variable);
        ASSERT_TRUE(Desktop::WaitMapped(flood.last()));
    }
    EXPECT_FALSE(promptFor(QStringLiteral("w20"))) << "past the bound none opens";
    const QRect room = roller->screen()->availableGeometry();
    QMenuBar *bar = roller->WindowMenuBar();
    const QRect menus(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QString wrong;
    const auto placed = [&] {
        wrong.clear();
        QList<QPoint> places;
        for (int k = 0; k < kBound; ++k) {
            if (!flood.at(k))
                return (wrong = QStringLiteral("prompt %1 went").arg(k)), false;
            const QRect frame = flood.at(k)->frameGeometry();
            const QPoint first = flood.at(0)->frameGeometry().topLeft();
            const QPoint step = flood.value(1) ? flood.at(1)->frameGeometry().topLeft() - first : QPoint();
            if (k == 1 && (step.x() <= 0 || step.x() > 48 || step.y() != step.x()))
                wrong = QStringLiteral("the second is not a step down-right of the first");
            else if (!room.contains(frame))
                wrong = QStringLiteral("leaves the screen");
            else if (frame.x() < first.x() || frame.y() < first.y())
                wrong = QStringLiteral("above or left of the first");
            else if (frame.intersects(menus))
                wrong = QStringLiteral("over the roller's menu bar");
            else if (places.contains(frame.topLeft()))
                wrong = QStringLiteral("where another is");
            if (!wrong.isEmpty()) {
                wrong = QStringLiteral("prompt %1 at %2,%3 (first at %4,%5): ")
                            .arg(k)
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(first.x())
                            .arg(first.y())
                        + wrong;
                return false;
            }
            places << frame.topLeft();
        }
        return true;
    };
    EXPECT_TRUE(WaitFor(placed)) << wrong.toStdString();
    Desktop::SaveScreen({roller, flood.first().data(), flood.last().data()},
                        QStringLiteral("desktop_forced_roll_prompts_cascade"));
    for (const QPointer<MultiPrompter> &prompt : flood)
        if (prompt)
            prompt->CancelB->click();
}

} // namespace
