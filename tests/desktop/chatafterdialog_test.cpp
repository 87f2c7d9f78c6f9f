// A chat line that comes to the user while a modal dialog is open (a new
// table's size, as Page Setup is) opens no window over the dialog, where it
// would take neither clicks nor keys: one chat window waits, taking every
// line that comes meanwhile, and once the dialog is closed it opens in
// front with them all, each once and in order, and takes what is typed, as
// one that came with no dialog open does. A session that ends while it
// waits leaves its lines and its end to read there, and no connection
// dialog nobody asked for.
#include "desktophost.h"
#include "desktopmodal.h"
#include "desktopquestions.h"
#include "desktopsupport.h"

#include "roller/dicerollerw.h"
#include "ui/chat/chattextfield.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/windows/quitwindows.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

namespace {

constexpr int kDialogTries = 3;
// More than the transcript shows at once: the newest must be scrolled to.
constexpr int kLinesWhileOpen = 12;

class ChatOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    void TearDown() override
    {
        joined.End();
        // One left waiting (a failed test) would answer for the next test's.
        for (ChatW *chat : made())
            delete chat;
        ProgramOnDesktop::TearDown();
    }

    // The dice roller on show and the session joined.
    void start()
    {
        ASSERT_TRUE(DiceRollerW::IfOpen());
        ASSERT_TRUE(Desktop::WaitMapped(DiceRollerW::IfOpen()));
        ASSERT_TRUE(joined.Join());
    }

    // Every chat window, shown or waiting.
    static QList<ChatW *> made()
    {
        QList<ChatW *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *chat = qobject_cast<ChatW *>(widget))
                windows << chat;
        return windows;
    }

    static int times(const QString &transcript, const QString &line) { return int(transcript.count(line)); }

    // The user types into the chat window in front: the entry takes it.
    static void expectTypedIntoTheEntry(ChatW *chat)
    {
        ASSERT_TRUE(Desktop::WaitActive(chat)) << "the chat window is the active one";
        EXPECT_EQ(QApplication::activeWindow(), chat);
        chat->MessageEntryEF->clear();
        VL_TRY_VERIFY(chat->MessageEntryEF->hasFocus());
        ASSERT_TRUE(Desktop::TypeKeys({"h", "i"}));
        VL_TRY_COMPARE(chat->MessageEntryEF->toPlainText(), QStringLiteral("hi"));
    }

    Desktop::JoinedHost joined;
};

using ChatShows = Desktop::Shows<ChatW>;

TEST_F(ChatOnDesktop, AChatWindowComingWhileAModalDialogIsOpenWaitsUntilItIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(start());
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ChatShows shows;
    {
        SCOPED_TRACE("a line with no dialog open");
        joined.Say(QStringLiteral("hello at once"));
        QPointer<ChatW> chat;
        ASSERT_TRUE(WaitFor([&] { return (chat = ChatW::IfOpen()) && chat->isVisible(); }));
        ASSERT_TRUE(Desktop::WaitMapped(chat));
        VL_TRY_COMPARE(times(chat->MessagesEF->toPlainText(), QStringLiteral("hello at once")), 1);
        ASSERT_NO_FATAL_FAILURE(expectTypedIntoTheEntry(chat));
        chat->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(made().isEmpty());
    }
    for (int i = 0; i < kDialogTries; ++i) {
        SCOPED_TRACE(i);
        const int shownBefore = shows.shown;
        QPointer<MultiPrompter> dialog = Desktop::OpenModalDialog(roller);
        ASSERT_TRUE(dialog);
        QStringList lines;
        for (int k = 0; k < kLinesWhileOpen; ++k) {
            lines << QStringLiteral("line %1.%2 while the dialog is open").arg(i).arg(k);
            joined.Say(lines.back());
        }
        ASSERT_TRUE(WaitFor([&] {
            return made().size() == 1 && made().front()->MessagesEF->toPlainText().contains(lines.back());
        })) << "the lines came";
        QTest::qWait(300); // the window manager would have mapped a shown one
        QPointer<ChatW> chat = made().front();
        EXPECT_EQ(made().size(), 1) << "one window for every line";
        EXPECT_EQ(ChatW::IfOpen(), chat.data());
        EXPECT_FALSE(chat->isVisible()) << "the chat window stands over the modal dialog it cannot be used over";
        QPointer<QWidget> behind;
        ASSERT_NO_FATAL_FAILURE(Desktop::TypeIntoAndClose(dialog, QStringLiteral("3"), behind));
        // Then the window, in front, with every line once, in order.
        ASSERT_TRUE(chat);
        ASSERT_TRUE(Desktop::WaitMapped(chat));
        VL_TRY_VERIFY(Desktop::StackedAbove(chat, roller));
        VL_TRY_VERIFY(behind && Desktop::StackedAbove(chat, behind));
        const QScrollBar *bar = chat->MessagesEF->verticalScrollBar();
        VL_TRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum()) << "the newest line shows";
        const QString transcript = chat->MessagesEF->toPlainText();
        qsizetype at = -1;
        for (const QString &line : lines) {
            EXPECT_EQ(times(transcript, line), 1) << line.toStdString();
            EXPECT_GT(transcript.indexOf(line), at) << "in the order they came: " << line.toStdString();
            at = transcript.indexOf(line);
        }
        ASSERT_NO_FATAL_FAILURE(expectTypedIntoTheEntry(chat));
        EXPECT_EQ(made().size(), 1);
        EXPECT_EQ(shows.shown, shownBefore + 1);
        if (i == 0)
            Desktop::SaveScreen({roller, chat.data()}, QStringLiteral("chat_after_modal_dialog"));
        // A line to the open window goes into it, and opens nothing more.
        joined.Say(QStringLiteral("one more %1").arg(i));
        VL_TRY_COMPARE(times(chat->MessagesEF->toPlainText(), QStringLiteral("one more %1").arg(i)), 1);
        EXPECT_EQ(made().size(), 1);
        ProgramCommands::CloseWindows({roller});
    }
    EXPECT_EQ(shows.shown, 1 + kDialogTries);
    EXPECT_EQ(shows.overDialog, 0);
}

TEST_F(ChatOnDesktop, ASessionEndingWhileTheChatWindowWaitsLeavesItsLinesToReadOnceTheDialogIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ChatShows shows;
    QPointer<MultiPrompter> dialog = Desktop::OpenModalDialog();
    ASSERT_TRUE(dialog);
    joined.Say(QStringLiteral("are you there?"));
    ASSERT_TRUE(WaitFor([&] {
        return made().size() == 1 && made().front()->MessagesEF->toPlainText().contains(QStringLiteral("are you there?"));
    }));
    QPointer<ChatW> chat = made().front();
    joined.EndHost();
    ASSERT_TRUE(WaitFor([] { return !Communications::HasConnection(); })) << "the host ended the session";
    QTest::qWait(300);
    EXPECT_FALSE(chat && chat->isVisible());
    ASSERT_TRUE(dialog && dialog->isVisible());
    ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")})); // its OK
    VL_TRY_VERIFY(!dialog || !dialog->isVisible());
    ASSERT_TRUE(chat);
    ASSERT_TRUE(Desktop::WaitMapped(chat));
    const QString transcript = chat->MessagesEF->toPlainText();
    EXPECT_EQ(times(transcript, QStringLiteral("are you there?")), 1);
    EXPECT_EQ(times(transcript, QStringLiteral("The host ended the session.")), 1);
    EXPECT_LT(transcript.indexOf(QStringLiteral("are you there?")),
              transcript.indexOf(QStringLiteral("The host ended the session.")));
    QTest::qWait(300); // a connection dialog would have come
    EXPECT_EQ(ConnectionW::IfOpen(), nullptr) << "nobody asked to connect";
    ASSERT_NO_FATAL_FAILURE(expectTypedIntoTheEntry(chat));
    EXPECT_EQ(shows.shown, 1);
    EXPECT_EQ(shows.overDialog, 0);
}

// A quit that waited (for a save going on) goes on once the dialog is
// closed: the chat window that waited with it goes with the program's
// windows, whichever came first, and nothing opens after the quit. Ctrl+Q
// typed while the dialog is open goes to the dialog, which has no menus.
TEST_F(ChatOnDesktop, AQuitGoingOnOnceTheDialogIsClosedLeavesNoChatWindowOpen)
{
    ASSERT_NO_FATAL_FAILURE(start());
    int quits = 0;
    app->SetQuitRequest([&quits] { ++quits; });
    for (const bool lineFirst : {true, false}) {
        SCOPED_TRACE(lineFirst ? "the line came before the quit" : "the quit came before the line");
        quits = 0;
        if (!DiceRollerW::IfOpen() || !DiceRollerW::IfOpen()->isVisible())
            AppServices::Get().windows.ShowDiceRoller(); // the quit before closed it
        ASSERT_TRUE(DiceRollerW::IfOpen() && Desktop::WaitActive(DiceRollerW::IfOpen()));
        ChatShows shows;
        QPointer<MultiPrompter> dialog = Desktop::OpenModalDialog();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+q")}));
        const auto lineCame = [&] {
            return WaitFor([&] { return made().size() == 1 && !made().front()->MessagesEF->toPlainText().isEmpty(); });
        };
        if (lineFirst) {
            joined.Say(QStringLiteral("before the quit"));
            ASSERT_TRUE(lineCame());
            QuitWindows::QuitAgain();
        } else {
            QuitWindows::QuitAgain();
            joined.Say(QStringLiteral("after the quit"));
            ASSERT_TRUE(lineCame());
        }
        QTest::qWait(300);
        EXPECT_EQ(quits, 0) << "Ctrl+Q went to the dialog";
        ASSERT_TRUE(dialog && dialog->isVisible());
        // Its OK; the quit then asks about the new table: Don't Save.
        QStringList asked;
        Desktop::QuestionKeys answers({QStringLiteral("alt+d")}, [&](QMessageBox *box) { asked << box->text(); });
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
        EXPECT_TRUE(WaitFor([&] { return quits == 1 && answers.done(); })) << "the quit went on";
        EXPECT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
        QTest::qWait(300); // a window opened after it would show by now
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(quits, 1);
        for (ChatW *chat : made())
            EXPECT_FALSE(chat->isVisible()) << "a chat window open after the quit";
        EXPECT_EQ(shows.shown, lineFirst ? 1 : 0);
        for (ChatW *chat : made())
            delete chat;
    }
}

} // namespace
