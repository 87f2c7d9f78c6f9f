// A file that a joined copy is asked for while its file connection is
// refused waits in one "File Transfer" window: shown without taking the
// keys, so what the user types in the dice roller meanwhile stays whole
// there (a space once pressed the window's Stop), however many times the
// copy tries to connect again. Clicked, it is the active window, and a
// menu key typed there acts for the window behind it. One that comes while
// a modal dialog is open waits until the dialog is closed, its file going
// on meanwhile: then it shows where the file stands, with a Stop that can be
// clicked, or not at all once the file has gone.
#include "desktophost.h"
#include "desktopmodal.h"
#include "desktopmouse.h"
#include "desktopsupport.h"

#include "core/prompts.h"
#include "net/filesockets.h"
#include "notes/widgets/notew.h"
#include "roller/dicerollerw.h"
#include "ui/chat/filetransferw.h"
#include "ui/windows/multiprompter.h"

#include "platform/apppaths.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

namespace {

constexpr int kWaitingSendTries = 4;

class TransferOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    void TearDown() override
    {
        endSessions();
        ProgramOnDesktop::TearDown();
    }

    void endSessions() { joined.End(); }
    bool JoinAHost() { return joined.Join(); }

    // The joined copy's file connection, refused from now on; null when it
    // did not connect first.
    static FileClientSocketClass *refuseFileConnection()
    {
        FileClientSocketClass *files = Communications::Current().fileClient.get();
        if (!files || !QTest::qWaitFor([&] { return files->IsConnected(); }, vl::test::kWaitMs))
            return nullptr;
        Communications::SessionScope scope(&Communications::Current());
        files->Connect(QStringLiteral("127.0.0.1"), FreePortPair());
        return files;
    }

    // The host's user asks the program's user for a sound of its data set.
    void AskForASound()
    {
        const QString sounds = AppPaths::applicationFolder() + QStringLiteral("/VellomarData/User_Data/Sounds");
        QDir().mkpath(sounds);
        QFile sound(sounds + QStringLiteral("/Asked.wav"));
        if (sound.open(QIODevice::WriteOnly))
            sound.write(QByteArray(4096, 'w'));
        sound.close();
        Communications::SessionScope scope(joined.host.get());
        auto request = std::make_shared<MessageClass>();
        request->CreateAs_RequestFile(QStringLiteral("Ann"), QStringLiteral("Asked.wav"),
                                      QStringLiteral("SoundFile"), nullptr);
        joined.host->SendMessage(request, false, nullptr, true);
    }

    static FileTransferW *shownTransfer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<FileTransferW *>(widget); w && w->isVisible())
                return w;
        return nullptr;
    }

    // Any "File Transfer" window, shown or not yet.
    static FileTransferW *madeTransfer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<FileTransferW *>(widget))
                return w;
        return nullptr;
    }

    Desktop::JoinedHost joined;
};

using TransferShows = Desktop::Shows<FileTransferW>;

TEST_F(TransferOnDesktop, AWaitingSendsWindowLeavesTheKeysToTheRollFieldThroughEveryAttemptToConnect)
{
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    ASSERT_TRUE(Desktop::WaitMapped(roller));
    for (int run = 0; run < kWaitingSendTries; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(JoinAHost());
        FileClientSocketClass *files = refuseFileConnection();
        ASSERT_TRUE(files);
        roller->raise();
        roller->activateWindow();
        ASSERT_TRUE(Desktop::WaitActive(roller));
        roller->RollCB->setEditText(QString());
        ASSERT_TRUE(Desktop::ClickAt(roller->RollCB, QPoint(10, roller->RollCB->height() / 2)));
        ASSERT_TRUE(Desktop::TypeKeys({"2", "d", "6"}));
        AskForASound();
        FileTransferW *window = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownTransfer()) != nullptr; }, vl::test::kWaitMs))
            << Prompts::ConsoleMessages().join(u'\n').toStdString();
        const QPointer<FileTransferW> first(window);
        // Typed right after it opens, and on through attempts to connect.
        const quint64 from = files->ConnectionId();
        ASSERT_TRUE(Desktop::TypeKeys({"plus", "3", "space", "t", "y", "p", "e", "d", "space"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->ConnectionId() >= from + 3; }, vl::test::kWaitMs));
        ASSERT_TRUE(Desktop::TypeKeys({"d", "u", "r", "i", "n", "g", "space", "i", "t"}));
        VL_TRY_COMPARE(roller->RollCB->currentText(), QStringLiteral("2d6+3 typed during it"));
        EXPECT_TRUE(first && first->isVisible()) << "the window it first had";
        EXPECT_EQ(shownTransfer(), first.data());
        EXPECT_EQ(first ? first->Queue().Count() : 0, 1) << "Stop was not pressed";
        EXPECT_TRUE(roller->isActiveWindow());
        if (first)
            EXPECT_EQ(first->TransferMessgeST->text(), QStringLiteral("Waiting for the file connection to the host..."));
        if (run == 0 && first)
            Desktop::SaveScreen({roller, first.data()}, QStringLiteral("transfer_waiting_keys"));
        endSessions();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shownTransfer(); }, vl::test::kWaitMs)) << "the session ended, the file is not sent";
    }
}

// The window clicked, as the user clicks it to read it: a menu key typed
// there acts as typed in the window behind it, and Stop stays unpressed.
TEST_F(TransferOnDesktop, MenuKeyTypedInTheClickedTransferWindowActsForTheWindowBehind)
{
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    ASSERT_TRUE(Desktop::WaitMapped(roller));
    ASSERT_TRUE(JoinAHost());
    ASSERT_TRUE(refuseFileConnection());
    AskForASound();
    FileTransferW *window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownTransfer()) != nullptr; }, vl::test::kWaitMs));
    const QPointer<FileTransferW> guard(window);
    ASSERT_TRUE(Desktop::WaitMapped(window));
    ASSERT_TRUE(Desktop::ClickAt(window->ProgressBar1, window->ProgressBar1->rect().center()));
    ASSERT_TRUE(Desktop::WaitActive(window));
    ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+n")}));
    VL_TRY_VERIFY(ProgramCommands::Shown<NoteW>() != nullptr);
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->Queue().Count(), 1) << "Stop was not pressed";
}

TEST_F(TransferOnDesktop, ATransferWindowComingWhileAModalDialogIsOpenWaitsUntilItIsClosed)
{
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    ASSERT_TRUE(Desktop::WaitMapped(roller));
    ASSERT_TRUE(JoinAHost());
    FileClientSocketClass *files = Communications::Current().fileClient.get();
    ASSERT_TRUE(files && QTest::qWaitFor([&] { return files->IsConnected(); }, vl::test::kWaitMs));
    TransferShows shows;
    {
        SCOPED_TRACE("the file goes while the dialog is open");
        QPointer<MultiPrompter> dialog = Desktop::OpenModalDialog();
        ASSERT_TRUE(dialog);
        AskForASound();
        QPointer<FileTransferW> window;
        ASSERT_TRUE(WaitFor([&] { return (window = madeTransfer()); })) << "the file was asked for";
        EXPECT_TRUE(WaitFor([&] { return !window; })) << "the file went and its window closed, the dialog still open";
        EXPECT_TRUE(dialog && dialog->isVisible());
        EXPECT_EQ(Desktop::ActiveOnDisplay(), dialog ? dialog->winId() : 0);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")})); // its OK, a table of the size shown
        VL_TRY_VERIFY(!dialog || !dialog->isVisible());
        QTest::qWait(300); // a waiting window would have been shown
        EXPECT_EQ(shows.shown, 0) << "a window whose file is done does not show";
        EXPECT_FALSE(madeTransfer());
        ProgramCommands::CloseWindows({roller});
    }
    {
        SCOPED_TRACE("the file waits for its connection while the dialog is open");
        ASSERT_TRUE(refuseFileConnection());
        QPointer<MultiPrompter> dialog = Desktop::OpenModalDialog();
        ASSERT_TRUE(dialog);
        AskForASound();
        QPointer<FileTransferW> window;
        ASSERT_TRUE(WaitFor([&] {
            window = madeTransfer();
            return window
                   && window->TransferMessgeST->text() == QStringLiteral("Waiting for the file connection to the host...");
        })) << "the file was asked for";
        QTest::qWait(300); // the window manager would have mapped it
        EXPECT_FALSE(window->isVisible()) << "the window stands over the modal dialog its Stop cannot be clicked over";
        EXPECT_EQ(Desktop::ActiveOnDisplay(), dialog->winId());
        EXPECT_EQ(QApplication::activeWindow(), dialog.data());
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")})); // its OK, a table of the size shown
        VL_TRY_VERIFY(!dialog || !dialog->isVisible());
        // Then the window, where its file stands, and its Stop stops it.
        ASSERT_TRUE(window);
        ASSERT_TRUE(Desktop::WaitMapped(window));
        EXPECT_EQ(window->TransferMessgeST->text(), QStringLiteral("Waiting for the file connection to the host..."));
        EXPECT_EQ(window->Queue().Count(), 1);
        Desktop::SaveScreen({roller, window.data()}, QStringLiteral("transfer_after_modal_dialog"));
        ASSERT_TRUE(Desktop::ClickAt(window->StopB, window->StopB->rect().center()));
        EXPECT_TRUE(WaitFor([&] { return !window; })) << "Stop ended the file and closed the window";
        ProgramCommands::CloseWindows({roller});
    }
    EXPECT_EQ(shows.shown, 1);
    EXPECT_EQ(shows.overDialog, 0);
}

} // namespace
