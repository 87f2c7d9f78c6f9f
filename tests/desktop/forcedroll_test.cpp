// A forced roll that lacks a variable, as the user meets it on a desktop
// with a window manager: its prompt is mapped and in front with every text
// and button whole inside it, the value typed on the display and Return add
// the variable and answer the roll, and Escape drops the request, every time.
#include "desktopsupport.h"

#include "../app/transferhost.h"

#include "dice/sets/cache_dicesets.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kForcedRolls = 12;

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
};

TEST_F(ForcedRollOnDesktop, TheVariablePromptShowsWholeAndTakesWhatIsTypedEveryTime)
{
    const quint16 port = TransferHost::Host();
    ASSERT_NE(port, 0);
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_TRUE(TransferHost::Join(ann, port));
    ASSERT_TRUE(TransferHost::MakeGameMaster(ann.Name()));
    for (int i = 0; i < kForcedRolls; ++i) {
        const QString variable = QStringLiteral("bonus%1").arg(i);
        const bool confirmed = i % 3 != 2;
        SCOPED_TRACE(QStringLiteral("try %1, %2").arg(i).arg(confirmed ? "Return" : "Escape").toStdString());
        const int before = TransferHost::ForcedRollAnswers(ann);
        ann.ForceRoll(QLatin1Char('$') + variable + QStringLiteral("$+1"), {QStringLiteral("Gm")});
        QPointer<MultiPrompter> prompt;
        ASSERT_TRUE(WaitFor([&] { return (prompt = shown<MultiPrompter>()); }));
        ASSERT_TRUE(Desktop::WaitMapped(prompt));
        ASSERT_TRUE(Desktop::WaitActive(prompt)) << "the prompt is in front";
        EXPECT_EQ(prompt->MessageST->Text(),
                  QStringLiteral("Requested Variable doesn't exist, please enter the variable's value"));
        const QString label = QStringLiteral("New Variable Value: (") + variable + QStringLiteral(") in diceset: ")
                              + Cache_DiceSets::DiceSets_CurDiceSetString();
        // Shown as it is made, it grows to its rows as the window manager
        // answers.
        ASSERT_TRUE(WaitFor([&] { return prompt->size() == prompt->minimumSize(); }));
        ASSERT_NO_FATAL_FAILURE(expectWhole(prompt, label));
        if (i == 0)
            Desktop::SaveScreen({prompt}, QStringLiteral("desktop_forced_roll_variable_prompt"));
        VL_TRY_VERIFY(prompt->Fields().value(0)->hasFocus());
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
    EXPECT_EQ(TransferHost::ForcedRollAnswers(ann), kForcedRolls - kForcedRolls / 3) << "Escape answered nothing";
}

} // namespace
