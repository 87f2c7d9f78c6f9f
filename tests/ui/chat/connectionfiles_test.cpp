// The connection dialog and the file-transfer windows, offscreen, over a
// session of this process on loopback.
#include "support/waitfor.h"
#include "chatfixture.h"

#include "../shell/screenshots.h"
#include "core/preferencekeys.h"
#include "core/xmlpreferences.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "net/chatsockets.h"
#include "net/filesockets.h"
#include "ui/chat/chatinstall.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/chat/filetransferw.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

namespace ChatTest {

namespace {

// A free chat port whose next port is free too.
quint16 freePortPair()
{
    // Port 0 lets the system choose a free port, and the second listener proves the next one free
    // by taking it. Both listeners close on return, so the pair is free for the caller but not
    // reserved.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpServer first;
        if (!first.listen(QHostAddress::LocalHost, 0))
            continue;
        QTcpServer second;
        // The bound keeps the next port within 16 bits: 65533 passes and tries 65534, while 65534
        // itself starts another attempt.
        if (first.serverPort() < 65534 && second.listen(QHostAddress::LocalHost, first.serverPort() + 1))
            return first.serverPort();
    }
    // Zero means that no pair was found in fifty attempts; a caller that needs a real port checks
    // for it.
    return 0;
}

// Builds the message that announces a file without needing a file on disk: the size is simply set
// on the message, and the name and recipients are what the transfer window's caption shows.
MessageClassPtr fileOf(qint32 size, const QStringList &to)
{
    auto m = std::make_shared<MessageClass>();
    auto recipients = std::make_shared<VariantListClass>();
    recipients->AppendArray(to);
    m->SetValue(QStringLiteral("Type"), NetMessageTypes::kMessageType_File);
    m->SetValue(QStringLiteral("Recipients"), Variant(recipients));
    auto fields = std::make_shared<VariantListClass>();
    // The file name belongs at index 5 of the list, so five empty fields go in before it.
    for (int i = 0; i < 5; ++i)
        fields->Append(QString());
    fields->Append(QStringLiteral("Dungeon Map.png"));
    m->SetValue(QStringLiteral("Message"), Variant(fields));
    m->XMLMessageSize = size;
    return m;
}

} // namespace

// Starts from a session that nobody has joined, so a test can tell whether an attempt to host or
// join left a participant or a connection behind.
class ConnectionTest : public ChatFixture
{
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        session.participantMe.reset();
        session.participants.clear();
        ChatInstall::InstallSessionWindows(session);
    }
    void TearDown() override
    {
        if (ConnectionW *d = ConnectionW::IfOpen())
            d->close();
        // Ends whatever a test hosted or joined, so that no connection is still open when the base
        // fixture is torn down. The dialog is closed first, and its deferred delete runs
        // afterwards.
        session.Disconnect();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChatFixture::TearDown();
    }
    // SetupConnection returns nothing to hold on to, so the dialog is looked up through IfOpen. A
    // failed EXPECT does not stop the test, which is why callers assert the pointer again before
    // using it.
    ConnectionW *dialog()
    {
        session.SetupConnection();
        ConnectionW *d = ConnectionW::IfOpen();
        EXPECT_TRUE(d);
        return d;
    }
    // The dialog, Connect pressed for Ann to 127.0.0.1 at port.
    ConnectionW *joinAt(quint16 port)
    {
        // The join is only begun here. Its outcome arrives through the event loop, so a caller
        // sees the dialog while the attempt is still pending and has to wait for a result.
        ConnectionW *d = dialog();
        if (!d)
            return nullptr;
        d->EF_Name->setText(QStringLiteral("Ann"));
        d->EF_ScreenName->setText(QStringLiteral("Annie"));
        d->EF_Client_ServerIP->setText(QStringLiteral("127.0.0.1"));
        d->EF_Client_Port->setText(QString::number(port));
        d->ConnectClient();
        return d;
    }
};

TEST_F(ConnectionTest, TheDialogShowsTheStoredSettingsAndFollowsTheFields)
{
    PreferenceKeys::ChatPort.set(2500, false);
    PreferenceKeys::ChatName.set(QStringLiteral("Ann"), false);
    PreferenceKeys::ChatScreenName.set(QStringLiteral("Annie"), false);
    ConnectionW *d = dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Chat Connection"));
    EXPECT_EQ(d->EF_Name->text(), QStringLiteral("Ann"));
    EXPECT_EQ(d->EF_ScreenName->text(), QStringLiteral("Annie"));
    EXPECT_EQ(d->EF_Server_Port->text(), QStringLiteral("2500"));
    // The file server takes the port after the chat port, so 2500 shows as 2501.
    EXPECT_EQ(d->FileServerPortST->text(), QStringLiteral("2501"));
    // Text that is no number counts as 0, and the file port shown becomes 0 + 1 = 1.
    d->EF_Server_Port->setText(QStringLiteral("abc"));
    EXPECT_EQ(d->FileServerPortST->text(), QStringLiteral("1"));
    // Both fields are emptied first, so the screen name that appears can only have come from the
    // keys typed into the user name.
    d->EF_Name->clear();
    d->EF_ScreenName->clear();
    QTest::keyClicks(d->EF_Name, QStringLiteral("Bob"));
    EXPECT_EQ(d->EF_ScreenName->text(), QStringLiteral("Bob"));
    session.SetupConnection(); // one dialog at a time
    EXPECT_EQ(ConnectionW::IfOpen(), d);
}

TEST_F(ConnectionTest, TheDialogThatTheChatWindowOpensStaysOnScreenInFrontOfIt)
{
    // No placement stored: the dialog is centred on a chat window not yet placed.
    ChatW *chat = ChatW::ChatW_();
    ConnectionW *d = ConnectionW::IfOpen();
    ASSERT_TRUE(d);
    // In front once the chat window is on the screen and has taken its
    // place, which moves the dialog.
    VL_TRY_VERIFY(chat->windowHandle() && chat->windowHandle()->isExposed() && QApplication::activeWindow() == d);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    VL_TRY_VERIFY(screen.contains(d->frameGeometry()));
    // Window id 0 grabs the whole screen, so the picture shows both windows and where they stand
    // to each other.
    const QPixmap shown = QGuiApplication::primaryScreen()->grabWindow(0);
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    shown.save(QDir(QStringLiteral(VL_SCREENS_DIR)).filePath(QStringLiteral("connection_dialog_placement.png")));
    // What closing stores is a placement on the screen too.
    d->close();
    // A closed dialog lives on until its deferred delete runs, so its geometry can still be read
    // here.
    const QRect stored = d->geometry();
    EXPECT_TRUE(screen.contains(stored));
    chat->close();
}

TEST_F(ConnectionTest, AClosedDialogNotYetDeletedDoesNotKeepTheNextOneFromShowing)
{
    ConnectionW *first = dialog();
    ASSERT_TRUE(first);
    // The QPointer turns null when the dialog is deleted. Finding it still set after close()
    // proves that the test really is in the gap between closing and deletion.
    const QPointer<ConnectionW> closed = first;
    first->close(); // deleted only once the event loop gets to it
    ASSERT_TRUE(closed);
    // The closed dialog still exists, yet it must not count as open, or the next request would be
    // answered with a window that nobody can see.
    EXPECT_EQ(ConnectionW::IfOpen(), nullptr);
    ConnectionW *second = dialog();
    ASSERT_TRUE(second);
    // The first dialog still holds its memory, so a new one cannot have the same address; equal
    // pointers would mean that the closed one was handed back.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(ConnectionTest, WithNoStoredPlaceTheDialogOpensCentredOnTheChatWindow)
{
    {
        // A chat window placed with room around it: at the screen's corner,
        // centring would put the dialog above the screen.
        ModifiedDotWindowClass placed;
        // The centre lies near (392, 314): 100 + 585 / 2 across and 150 + 330 / 2 down. A dialog
        // centred there keeps its top edge on the screen as long as it is less than about 600
        // high.
        placed.setGeometry(100, 150, 585, 330);
        // The placement is stored under the chat window's key before that window is created. The
        // temporary window that carried it is gone at the end of the block.
        XMLPreferences::SetPrefWindow(PreferenceKeys::ChatWindowSetup, &placed, false);
    }
    ChatW *chat = ChatW::ChatW_(); // with no session it asks for the dialog itself
    ConnectionW *d = ConnectionW::IfOpen();
    ASSERT_TRUE(d);
    // The windows as they stand on the screen, frames included, once the
    // chat window has been placed.
    const auto offset = [&] { return d->frameGeometry().center() - chat->frameGeometry().center(); };
    // Halving an odd width or height rounds, so the centres may be a pixel apart in each
    // direction, which makes a Manhattan length of 2.
    VL_TRY_VERIFY(offset().manhattanLength() <= 2);
    d->close();
    chat->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ConnectionTest, BadFieldsAreNamedAndNothingIsStoredOrTouched)
{
    ConnectionW *d = dialog();
    ASSERT_TRUE(d);
    d->EF_Name->setText(QStringLiteral("Ann"));
    d->EF_ScreenName->setText(QStringLiteral("Annie"));
    // Each row has one bad value among good ones, so the expected message can only be about that
    // value. The first four try a negative port, one that is too large, one with a trailing letter
    // and an empty one.
    const struct Case {
        const char *port;
        const char *limit;
        const char *address;
        const char *message;
    } cases[] = {
        {"-1", "10", "127.0.0.1", "Port must be"}, {"99999", "10", "127.0.0.1", "Port must be"},
        {"20x", "10", "127.0.0.1", "Port must be"}, {"", "10", "127.0.0.1", "Port must be"},
        {"2000", "0", "127.0.0.1", "Max # Clients must be"}, {"2000", "10", "  ", "Server IP can't be blank"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The console is emptied for each row, so that the last line read below was written by
        // this attempt and not by the one before.
        TestConsole::Clear();
        // The host and client sides have separate port fields; both get the value, so the row
        // holds whichever action runs.
        d->EF_Server_Port->setText(QString::fromUtf8(c.port));
        d->EF_Client_Port->setText(QString::fromUtf8(c.port));
        d->EF_Server_NumClients->setText(QString::fromUtf8(c.limit));
        d->EF_Client_ServerIP->setText(QString::fromUtf8(c.address));
        // Only the row with the blank address goes through ConnectClient, because the server
        // address is a client setting. The others go through BeginListening, which also covers the
        // client limit.
        QString(c.address).trimmed().isEmpty() ? d->ConnectClient() : d->BeginListening();
        ASSERT_FALSE(ShellTest::console().isEmpty());
        EXPECT_TRUE(ShellTest::console().last().startsWith(QString::fromUtf8(c.message)));
        EXPECT_FALSE(session.HasConnection());
        EXPECT_FALSE(session.participantMe);
        // A rejected port such as 99999 must not reach the preferences, which still read 2000.
        EXPECT_EQ(PreferenceKeys::ChatPort.value(), 2000);
    }
    // The last row left port 2000 and limit 10 in the host fields, so the name is the one bad
    // value now. Three spaces count as blank.
    d->EF_Name->setText(QStringLiteral("   "));
    d->BeginListening();
    EXPECT_EQ(ShellTest::console().last(),
              QStringLiteral("User Name can't be blank.  Please enter a valid User Name and try again."));
}

TEST_F(ConnectionTest, ListeningStoresTheSettingsHostsAndCloses)
{
    const quint16 port = freePortPair();
    ASSERT_NE(port, 0);
    ConnectionW *d = dialog();
    ASSERT_TRUE(d);
    d->EF_Name->setText(QStringLiteral("Gm"));
    d->EF_ScreenName->setText(QStringLiteral("Game Master"));
    d->EF_Server_Port->setText(QString::number(port));
    // Brings the page for hosting to the front, so that the screenshot shows it.
    d->TabPanel1->setCurrentIndex(1);
    ShellTest::saveScreenshot(d, QStringLiteral("connection_dialog_server"));
    d->PB_Listen->click();
    EXPECT_TRUE(session.IsServer());
    // The port came from the system, so finding it in the preferences shows that the field's value
    // was stored and not a default.
    EXPECT_EQ(PreferenceKeys::ChatPort.value(), port);
    EXPECT_EQ(PreferenceKeys::ChatName.value(), QStringLiteral("Gm"));
    // The session is hosting as soon as the click returns, but the dialog is given time to go.
    VL_TRY_VERIFY(!ConnectionW::IfOpen());
}

TEST_F(ConnectionTest, AFailedListenKeepsTheDialogOpenAndResetWithNoSession)
{
    QTcpServer taken;
    // Holding the port on all addresses makes the dialog's own attempt to listen on it fail,
    // whatever else runs on the machine.
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    ConnectionW *d = dialog();
    ASSERT_TRUE(d);
    d->EF_Name->setText(QStringLiteral("Gm"));
    d->EF_ScreenName->setText(QStringLiteral("Gm"));
    d->EF_Server_Port->setText(QString::number(taken.serverPort()));
    d->BeginListening();
    EXPECT_FALSE(session.HasConnection());
    EXPECT_EQ(ConnectionW::IfOpen(), d);
    // The button has to come back with its first caption, or the user could not correct the port
    // and try again in the same dialog.
    EXPECT_TRUE(d->PB_Listen->isEnabled());
    EXPECT_EQ(d->PB_Listen->text(), QStringLiteral("Listen"));
}

TEST_F(ConnectionTest, AJoinThatTimesOutResetsDisconnectsAndSaysSoOnce)
{
    const quint16 port = freePortPair();
    ConnectionW *d = joinAt(port);
    ASSERT_TRUE(d);
    // The attempt is still pending when joinAt returns. The button says so and is disabled, so a
    // second press cannot start another join.
    EXPECT_EQ(d->PB_Connect->text(), QStringLiteral("Connecting..."));
    EXPECT_FALSE(d->PB_Connect->isEnabled());
    ShellTest::saveScreenshot(d, QStringLiteral("connection_dialog_client"));
    // The address is stored when the join begins, not when it succeeds: this one never does.
    EXPECT_EQ(PreferenceKeys::ChatIP.value(), QStringLiteral("127.0.0.1"));
    // Calling the action directly spares the test the wait and fixes the moment of the time-out.
    d->T_Timeout_Action(); // what the 2.5 s timer runs
    EXPECT_TRUE(d->PB_Connect->isEnabled());
    EXPECT_EQ(ShellTest::console().count(
                  QStringLiteral("Connection timed out.  Please check your settings and try again.")),
              1);
    EXPECT_FALSE(session.HasConnection());
}

TEST_F(ConnectionTest, AJoinNoOneAnswersAfterItsConnectionTimesOutAndTheDialogJoinsAgain)
{
    // A listener took the connection and never answered the join: the
    // dialog had closed, and the program stayed joined to no host, without
    // a word.
    double now = 1e9;
    // The clock counts microseconds and reads the local variable by reference, so the test moves
    // time forward by adding to it instead of sleeping.
    Clock::setMicrosecondsSource([&now] { return now; });
    // The guard puts the real clock back even when an ASSERT leaves the test early; otherwise the
    // source would go on reading a variable that no longer exists.
    const auto realClock = qScopeGuard([] { Clock::setMicrosecondsSource({}); });
    const quint16 port = freePortPair();
    QTcpServer silentChat;
    QTcpServer silentFiles;
    // The system completes connections to a listening socket by itself, so the join gets through
    // although the test never answers it. The port after it needs a listener too, for the file
    // connection.
    ASSERT_TRUE(silentChat.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(silentFiles.listen(QHostAddress::LocalHost, quint16(port + 1)));
    ASSERT_TRUE(joinAt(port));
    // The dialog closes once the sockets are connected, before a host has replied. From here on
    // the session, not the dialog, has to notice the silence.
    VL_TRY_VERIFY(!ConnectionW::IfOpen());
    ASSERT_TRUE(session.HasConnection());
    // One second past the limit, converted to microseconds. The check that follows runs the event
    // loop, where the session finds its time used up.
    now += (Communications::kJoinTimeoutSeconds + 1) * 1e6;
    VL_TRY_VERIFY(!session.HasConnection());
    EXPECT_EQ(ShellTest::console().count(
                  QStringLiteral("Connection timed out.  Please check your settings and try again.")),
              1);
    // The session's state and the socket are checked separately: a socket left connected would
    // still hold on to the silent listener.
    EXPECT_FALSE(session.client->IsConnected());
    ConnectionW *again = dialog();
    ASSERT_TRUE(again) << "the user can try again";
    EXPECT_TRUE(again->PB_Connect->isEnabled());
    EXPECT_EQ(again->PB_Connect->text(), QStringLiteral("Connect"));
}

TEST_F(ConnectionTest, AJoinWhereNothingListensSaysAtOnceThatTheConnectionWasRefusedAndLogsNoError)
{
    // The refusal came before the time-out's message could show: the dialog
    // reset itself, said nothing, and the error log had "Error Code #102".
    const quint16 port = freePortPair();
    ASSERT_NE(port, 0);
    const QString log = QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt"));
    // An old log is removed first, so that whatever is read at the end was written during this
    // test.
    QFile::remove(log);
    ConnectionW *d = joinAt(port);
    ASSERT_TRUE(d);
    const QString refused = QStringLiteral("Connection refused.  Please check your settings and try again.");
    // The refusal is reported through the event loop, so it is waited for; the dialog's state is
    // read only after the message is there.
    VL_TRY_VERIFY(ShellTest::console().contains(refused));
    EXPECT_TRUE(d->PB_Connect->isEnabled());
    EXPECT_EQ(d->PB_Connect->text(), QStringLiteral("Connect"));
    EXPECT_FALSE(d->JoinPending()) << "no time-out follows";
    EXPECT_EQ(ConnectionW::IfOpen(), d) << "open for the user to mend the settings";
    EXPECT_FALSE(session.HasConnection());
    EXPECT_EQ(ShellTest::console().count(refused), 1);
    QFile file(log);
    // With no error logged the file may not exist at all. It then reads as an empty string, which
    // passes the check below.
    const QString logged = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    EXPECT_FALSE(logged.contains(QStringLiteral("Error!"))) << logged.toStdString();
}

TEST_F(ConnectionTest, ACancelledJoinLeavesNoTimeOutBehind)
{
    // Its time-out said "Connection timed out." a few seconds after Cancel
    // or Escape; the dialog goes, and its timer with it.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        // Cancelled before its connection is answered, the join still waits.
        const QPointer<ConnectionW> d = joinAt(freePortPair());
        ASSERT_TRUE(d);
        // Without a pending join there would be no timer to leave behind, and the rest of the test
        // would prove nothing.
        ASSERT_TRUE(d->JoinPending());
        if (escape)
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->PB_Client_Cancel->click();
        EXPECT_FALSE(ConnectionW::IfOpen());
        // Closing hides the dialog at once, but its timer lives until the object is deleted, so
        // the deletion is forced before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(d) << "a dialog left behind keeps its timer";
        EXPECT_FALSE(session.HasConnection());
    }
}

TEST_F(ConnectionTest, ClientCancelEndsAPendingJoin)
{
    const quint16 port = freePortPair();
    ConnectionW *d = joinAt(port);
    ASSERT_TRUE(d);
    d->PB_Client_Cancel->click();
    VL_TRY_VERIFY(!ConnectionW::IfOpen());
    EXPECT_FALSE(session.HasConnection());
    EXPECT_FALSE(session.client->IsConnected());
    // The console is read without waiting for the timer, so this shows that cancelling itself
    // reports no time-out. That the timer goes with the dialog is shown by the test above.
    EXPECT_FALSE(ShellTest::console().contains(
        QStringLiteral("Connection timed out.  Please check your settings and try again.")));
}

class FileWindowTest : public ChatFixture
{
};

TEST_F(FileWindowTest, HalfwayThroughAFileTheBarStandsAt500)
{
    ShellTest::copyShippedResources(path(QString()));
    bool stopped = false;
    // The window is created without an owner and deletes itself once it is finished, so the test
    // watches it through a QPointer and does not delete it. The callback runs when the user stops
    // the transfer.
    auto *w = new FileTransferW(FileTransferW::Kind::Sending, [&] { stopped = true; });
    w->SetupSend(fileOf(3000000, {QStringLiteral("Ann")}));
    // A megabyte here is 1048576 bytes: 1500000 / 1048576 = 1.43 and 3000000 / 1048576 = 2.86. The
    // bar counts in thousandths, so half the file stands at 500.
    w->UpdateProgress(1500000, 3000000, false);
    EXPECT_EQ(w->TransferMessgeST->text(), QStringLiteral("Transferred 1.43 MB of 2.86 MB"));
    EXPECT_EQ(w->ProgressBar1->value(), 500);
    EXPECT_EQ(w->SendReceiveMessageST->text(), QStringLiteral("Sending Dungeon Map.png to Ann"));
    ShellTest::saveScreenshot(w, QStringLiteral("file_transfer"));
    QPointer<FileTransferW> alive(w);
    w->StopB->click();
    EXPECT_TRUE(stopped);
    // Stopping the only queued file empties the window at once, while the object itself stays
    // until its deferred delete runs. That gap is what makes the next call possible.
    EXPECT_TRUE(w->IsCleared());
    w->GotoNext(); // a second stop on the cleared window does nothing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(FileWindowTest, ARejectedTransferClosesItsWindowWithinTwoSeconds)
{
    auto *w = new FileTransferW(FileTransferW::Kind::Receiving, {});
    QPointer<FileTransferW> alive(w);
    w->SetupReceive(fileOf(10, {}));
    EXPECT_EQ(w->SendReceiveMessageST->text(), QStringLiteral("Waiting for File Info..."));
    // No call here ends the transfer. The window closes and deletes itself after SetupReceive,
    // while this check keeps the event loop running.
    VL_TRY_VERIFY(!alive);
}

// Close typed in a transfer window, which has no menu bar, is the transfer
// window's: it closes one whose files are done, does nothing while a file
// goes, and never closes the window behind.
TEST_F(FileWindowTest, CloseInATransferWindowClosesItOnceItsFilesAreDoneAndNeverTheWindowBehind)
{
    ModifiedDotWindowClass behind;
    behind.SetTitle(QStringLiteral("Behind"));
    behind.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));
    const auto closeTypedIn = [](FileTransferW *w) {
        // The command goes to the active window, so the transfer window has to be active before
        // the menus are refreshed and Close is run.
        w->activateWindow();
        VL_TRY_VERIFY(QApplication::activeWindow() == w);
        MenuDispatch::Refresh();
        MenuDispatch::Run(QStringLiteral("FileClose"));
        // Forces the deletion that a close has asked for, so the caller can tell from its QPointer
        // whether the window went.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    QPointer<FileTransferW> going = new FileTransferW(FileTransferW::Kind::Sending, {});
    going->SetupSend(fileOf(100, {QStringLiteral("Ann")}));
    // A fatal failure inside the lambda returns only from the lambda; this wrapper makes it stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(closeTypedIn(going));
    EXPECT_TRUE(going && going->isVisible()) << "closed while its file goes";
    EXPECT_TRUE(behind.isVisible()) << "Close closed the window behind";
    // Its file is still going, so this window will not close by itself and the test deletes it.
    delete going;

    // No file is set up for this window, so its queue is empty and it counts as done.
    QPointer<FileTransferW> done = new FileTransferW(FileTransferW::Kind::Receiving, {});
    ASSERT_NO_FATAL_FAILURE(closeTypedIn(done));
    EXPECT_FALSE(done);
    EXPECT_TRUE(behind.isVisible()) << "Close closed the window behind";
}

TEST_F(FileWindowTest, TheSessionsFileSocketFeedsOneWindowPerDirectionAndCancelClearsThem)
{
    ChatInstall::InstallSessionWindows(session);
    FileClientSocketClass *socket = session.fileClient.get();
    session.ui.fileSendQueued(socket, fileOf(100, {QStringLiteral("Ann")}));
    session.ui.fileSendQueued(socket, fileOf(200, {QStringLiteral("Bob")}));
    QList<FileTransferW *> windows;
    // A cleared window stays among the top-level widgets until it is deleted, so cleared ones are
    // skipped and only windows in use are counted.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<FileTransferW *>(w); t && !t->IsCleared())
            windows << t;
    ASSERT_EQ(windows.size(), 1);
    // The second file joined the queue of the window that the first one opened.
    EXPECT_EQ(windows[0]->Queue().Count(), 2);
    session.ui.fileProgress(socket, 50, 100, false);
    EXPECT_EQ(windows[0]->ProgressBar1->value(), 500);
    // Finishing a file takes it off the queue and moves on to the next, whose bar starts at 0
    // again.
    session.ui.fileDone(socket, false);
    EXPECT_EQ(windows[0]->Queue().Count(), 1);
    EXPECT_EQ(windows[0]->ProgressBar1->value(), 0);
    // The cancel is made on the socket, not on the window, and has to reach the window and drop
    // the file still queued.
    socket->CancelDownload();
    EXPECT_TRUE(windows[0]->IsCleared());
    session.ui.fileProgress(socket, 50, 100, false); // after the queue emptied: nothing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ChatTest

namespace ChatTest {

TEST_F(ConnectionTest, AMissingVariableIsAskedForAndCancelGivesNothing)
{
    QList<DataNotifierPtr> returned;
    // Catches the answers that the prompts send back. The lambda refers to a local list, so the
    // guard below removes it before that list is gone.
    vl_DataNotifier::SetRouter([&](const DataNotifierPtr &token, QObject *) { returned << token; });
    const auto restore = qScopeGuard([] { vl_DataNotifier::SetRouter(nullptr); });
    const QString asked = QStringLiteral("Requested Variable doesn't exist, please enter the variable's value");
    const auto tokenFor = [](const QString &variable) {
        auto token = std::make_shared<vl_DataNotifier>(Variant(QStringLiteral("NewVariable")), Variant(), QString(), 0, 0);
        // callerData travels with the token and comes back unchanged, which is how the asker knows
        // which variable an answer belongs to.
        token->callerData = Variant(variable);
        return token;
    };
    const QStringList labels{QStringLiteral("New Variable Value: (bonus) in diceset: Default Set"),
                             QStringLiteral("New Variable Value: (str) in diceset: Default Set")};
    // Each call returns at once with its prompt open: both wait together.
    session.ui.askVariable(asked, labels[0], tokenFor(QStringLiteral("bonus")));
    session.ui.askVariable(asked, labels[1], tokenFor(QStringLiteral("str")));
    QList<QPointer<MultiPrompter>> prompts;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *prompter = qobject_cast<MultiPrompter *>(w); prompter && prompter->isVisible())
            prompts << prompter;
    ASSERT_EQ(prompts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(labels[i].toStdString());
        MultiPrompter *prompter = nullptr;
        // The order of topLevelWidgets() is not defined, so each prompt is found by the label it
        // shows and not by its place in the list.
        for (const QPointer<MultiPrompter> &p : prompts)
            for (QLabel *label : p->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == labels[i])
                    prompter = p;
        ASSERT_TRUE(prompter);
        EXPECT_EQ(prompter->MessageST->Text(), asked);
        ASSERT_EQ(prompter->Fields().size(), 1);
        if (i == 0) {
            ShellTest::saveScreenshot(prompter, QStringLiteral("chat_forced_roll_variable_prompt"));
            QTest::keyClicks(prompter->Fields().first(), QStringLiteral("5"));
            prompter->OkayB->click();
        } else {
            // The cancelled prompt gets no text, and its token must not reach the router.
            prompter->CancelB->click();
        }
    }
    ASSERT_EQ(returned.size(), 1) << "OK returns its token, Cancel nothing";
    EXPECT_EQ(returned[0]->callerData.toString(), QStringLiteral("bonus"));
    // The answer is a list with one value for each field, so even a single field's text is read
    // from index 0.
    const VariantListPtr typed = returned[0]->myData.as<VariantListClass>();
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->ListData.value(0).toString(), QStringLiteral("5"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<MultiPrompter> &p : prompts)
        EXPECT_FALSE(p) << "each prompt went once answered";
}

TEST_F(ConnectionTest, SoundsTheSessionAsksForPlayAtTheIncomingVolume)
{
    PreferenceKeys::VolumeIncomingSounds.set(40, false);
    session.ui.playSound(QStringLiteral("Bell.wav"));
    // The recorder is read only after playback has had time to finish.
    waitForSilence();
    ASSERT_EQ(recorder->played.size(), 1u);
    EXPECT_EQ(recorder->played[0].name, QStringLiteral("Bell.wav"));
    EXPECT_EQ(recorder->played[0].volume, 40);
}

} // namespace ChatTest
