// Prompts as the user meets them on a desktop with a window manager: each
// one the program asks is mapped, in front of the window that asked, and
// takes the keys the user types, every time it is asked, fresh windows
// among the tries.
#include "desktoproller.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "app/appservices.h"
#include "net/communications.h"
#include "net/participantclass.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/multiprompter.h"

#include "../net/netfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

constexpr int kTries = 20;

class PromptsOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    // The prompt the program shows, once it is there.
    MultiPrompter *waitForPrompt()
    {
        MultiPrompter *prompt = nullptr;
        return QTest::qWaitFor([&] { return (prompt = shown<MultiPrompter>()) != nullptr; }, vl::test::kWaitMs) ? prompt : nullptr;
    }

    // Escape typed on the display cancels the prompt.
    static void cancelWithEscape(MultiPrompter *prompt)
    {
        QPointer<MultiPrompter> guard(prompt);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Escape")}));
        VL_TRY_VERIFY(!guard || !guard->isVisible());
    }

    // The prompt is mapped and active, and the keys typed on the display
    // reach its first field.
    void expectTakesKeys(MultiPrompter *prompt, const QString &typed, const QString &tryName)
    {
        SCOPED_TRACE(tryName.toStdString());
        ASSERT_TRUE(prompt);
        ASSERT_TRUE(Desktop::WaitMapped(prompt)) << "the prompt was never mapped";
        // A window that asks as it opens is shown by the window manager
        // after the prompt, and takes the focus then; the prompt takes it back.
        if (prompt->parentWidget())
            ASSERT_TRUE(Desktop::WaitMapped(prompt->parentWidget()->window()));
        ASSERT_TRUE(Desktop::WaitActive(prompt)) << "the prompt never became the active window";
        auto *field = qobject_cast<QTextEdit *>(prompt->Fields().value(0));
        ASSERT_TRUE(field);
        VL_TRY_VERIFY(field->hasFocus());
        ASSERT_TRUE(Desktop::TypeKeys({typed}));
        VL_TRY_COMPARE(field->toPlainText(), typed);
    }

};

TEST_F(PromptsOnDesktop, NewTableSizePromptShowsInFrontOfItsEditorEveryTime)
{
    for (int i = 0; i < kTries; ++i) {
        ASSERT_TRUE(chooseItem(QStringLiteral("New Table")));
        MultiPrompter *prompt = waitForPrompt();
        ASSERT_NO_FATAL_FAILURE(expectTakesKeys(prompt, QStringLiteral("3"), QStringLiteral("try %1").arg(i)));
        // A window of the editor the command opened, which the earlier ones
        // may still stand beside.
        auto *editor = qobject_cast<TableEditorW *>(prompt->parentWidget());
        ASSERT_TRUE(editor);
        EXPECT_TRUE(Desktop::WaitMapped(editor));
        VL_TRY_VERIFY(editor->frameGeometry().contains(prompt->frameGeometry().center()));
        if (i == 0)
            Desktop::SaveScreen({editor, prompt}, QStringLiteral("desktop_new_table_size_prompt"));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
        VL_TRY_VERIFY(editor->myTable_Editing && editor->myTable_Editing->NumRows() == 3);
        // Every other try in a fresh editor.
        if (i % 2 == 0)
            ProgramCommands::CloseWindows({DiceRollerW::IfOpen()});
    }
}

TEST_F(PromptsOnDesktop, NewDiceSetNamePromptShowsEveryTime)
{
    for (int i = 0; i < kTries; ++i) {
        QAction *item = nullptr;
        MenuDispatch::Refresh();
        for (QAction *a : Menu1::instance()->Item(QStringLiteral("DiceDiceSets"))->menu()->actions())
            if (a->text() == QStringLiteral("New Dice Set"))
                item = a;
        ASSERT_TRUE(item);
        item->trigger();
        MultiPrompter *prompt = waitForPrompt();
        ASSERT_NO_FATAL_FAILURE(expectTakesKeys(prompt, QStringLiteral("x"), QStringLiteral("try %1").arg(i)));
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

TEST_F(PromptsOnDesktop, AddLootNamePromptShowsEveryTime)
{
    for (int i = 0; i < kTries; ++i) {
        ASSERT_TRUE(runMenuItem("LootAddLoot"));
        MultiPrompter *prompt = waitForPrompt();
        ASSERT_NO_FATAL_FAILURE(expectTakesKeys(prompt, QStringLiteral("x"), QStringLiteral("try %1").arg(i)));
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

TEST_F(PromptsOnDesktop, EmptyDiceButtonPromptShowsInFrontOfTheRollerEveryTime)
{
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    ASSERT_TRUE(Desktop::WaitMapped(roller));
    // An empty button of the current set: a click asks what it should roll.
    const int empty = Desktop::EmptyButtonOf(*roller);
    ASSERT_GE(empty, 0) << "the shipped set has no empty button";
    for (int i = 0; i < kTries; ++i) {
        QTest::mouseClick(roller->CustomDiceB[size_t(empty)], Qt::LeftButton);
        MultiPrompter *prompt = waitForPrompt();
        ASSERT_NO_FATAL_FAILURE(expectTakesKeys(prompt, QStringLiteral("x"), QStringLiteral("try %1").arg(i)));
        EXPECT_EQ(prompt->parentWidget(), roller);
        ASSERT_NO_FATAL_FAILURE(cancelWithEscape(prompt));
    }
}

TEST_F(PromptsOnDesktop, PrivateMessagePromptOfAFreshHostShowsEveryTime)
{
    ASSERT_TRUE(runMenuItem("ConnectOpenVLChat"));
    ChatW *chat = ChatW::IfOpen();
    ConnectionW *dialog = ConnectionW::IfOpen();
    ASSERT_TRUE(chat && dialog);
    dialog->EF_Name->setText(QStringLiteral("Ann"));
    dialog->EF_ScreenName->setText(QStringLiteral("Ann"));
    dialog->EF_Server_Port->setText(QString::number(FreePortPair()));
    dialog->PB_Listen->click();
    VL_TRY_VERIFY(Communications::HasConnection());
    ASSERT_TRUE(Desktop::WaitMapped(chat));
    // Someone to write to, as a joiner's record stands in the list.
    auto bob = std::make_shared<ParticipantClass>(QStringLiteral("127.0.0.2"));
    bob->SetName(QStringLiteral("Bob"));
    bob->setMScreenName(QStringLiteral("Bob"));
    Communications::Current().participants << bob;
    Communications::Current().LoadWindowsParticipantLists();
    ASSERT_EQ(chat->ParticipantsLB->topLevelItemCount(), 2);
    for (int i = 0; i < kTries; ++i) {
        chat->ParticipantsLB->clearSelection();
        chat->ParticipantsLB->topLevelItem(1)->setSelected(true);
        chat->SendPvtB->click();
        MultiPrompter *prompt = waitForPrompt();
        ASSERT_NO_FATAL_FAILURE(expectTakesKeys(prompt, QStringLiteral("x"), QStringLiteral("try %1").arg(i)));
        EXPECT_EQ(prompt->parentWidget(), chat);
        QPointer<MultiPrompter> guard(prompt);
        // Cancelled before the next use, where the fault showed most.
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Escape")}));
        VL_TRY_VERIFY(!guard || !guard->isVisible());
    }
    Communications::Disconnect();
}

} // namespace
