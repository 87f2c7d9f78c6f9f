// The host's transfer windows with joiners that know only the wire formats
// (two of them from one address): a window whose connection is lost, and a
// file the host passes on from one joiner to the other.
#include "../netfixture.h"
#include "../wirejoiner.h"

#include "core/prompts.h"
#include "net/chatsockets.h"
#include "net/filehead.h"
#include "net/filesockets.h"
#include "net/filestream.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"
#include "ui/chat/chatinstall.h"
#include "ui/chat/chatw.h"
#include "ui/chat/filetransferw.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QPushButton>
#include <QTemporaryDir>
#include <utility>

namespace {

// Bytes of every value, the same for a seed; size a multiple of 4.
QByteArray transferSample(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// The shown transfer window whose line reads so, if any.
QPointer<FileTransferW> shownTransfer(const QString &line)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<FileTransferW *>(widget);
            w && w->isVisible() && w->SendReceiveMessageST->text() == line)
            return w;
    return nullptr;
}

// How many shown transfer windows read so.
int shownTransfers(const QString &line)
{
    int shown = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<FileTransferW *>(widget);
            w && w->isVisible() && (line.isNull() || w->SendReceiveMessageST->text() == line))
            ++shown;
    return shown;
}

// Whether the window shows bytes of its file gone out.
bool showsProgress(const QPointer<FileTransferW> &w)
{
    return w && w->ProgressBar1->value() > 0 && w->TransferMessgeST->text().startsWith(QStringLiteral("Transferred "));
}

const QString kNoSize = QStringLiteral("info.MessageType() <> kmessagetype_file OR xmlsize <= 0");

// Where a wire joiner keeps the file of that name.
QString farPath(const QString &fileName)
{
    return QStringLiteral("/far/") + fileName;
}

// Runs events without a pause between them until done holds or the shared
// bound is up: a test that waits for each of thousands of small reads.
bool spinFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(vl::test::kWaitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

// A wire joiner's file message with its recipient list moved after its
// content, where a copy of this program writes it.
QByteArray listAfterContent(const QByteArray &message)
{
    const QByteArray endTag = "</Recipients>";
    const qsizetype start = message.indexOf("<Recipients");
    const qsizetype end = message.indexOf(endTag) + endTag.size();
    const QByteArray list = message.mid(start, end - start);
    QByteArray moved = message;
    moved.remove(start, list.size());
    moved.insert(moved.indexOf("</Object>"), list);
    return moved;
}

// Scripted answers, each given as a user's answer comes: from within the
// question's wait, once the test's look around (which runs events) is done.
class HeldPrompts : public ScriptedPromptBackend
{
public:
    Button showAlert(const Alert &alert) override
    {
        if (beforeAnswer)
            beforeAnswer();
        return ScriptedPromptBackend::showAlert(alert);
    }
    std::function<void()> beforeAnswer;
};

} // namespace

class TransferWindowsTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(source.isValid());
        FreshDataFolders();
    }
    void TearDown() override
    {
        if (ChatW *chat = ChatW::IfOpen())
            chat->close();
        NetTest::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A host with its transfer windows and the wire joiners, every file
    // connection paired.
    Copy &HostWith(const std::vector<WireJoiner *> &joiners)
    {
        Copy &gm = Host(QStringLiteral("Gm"));
        ChatInstall::InstallSessionWindows(*gm.session);
        for (WireJoiner *joiner : joiners) {
            EXPECT_TRUE(joiner->Join(port));
            EXPECT_TRUE(WaitFor([&] { return Paired(gm, joiner->Name()); })) << joiner->Name().toStdString();
        }
        return gm;
    }

    // A joined copy of the program with its transfer windows, its file
    // connection paired.
    Copy &JoinedCopy(Copy &host, const QString &name)
    {
        Copy &copy = Joiner(name);
        ChatInstall::InstallSessionWindows(*copy.session);
        EXPECT_TRUE(WaitFor([&] { return Paired(host, name); })) << name.toStdString();
        return copy;
    }

    // The holder offers its file to the copy, whose user accepts it; true
    // once the holder was asked for it.
    bool Accepted(Copy &copy, WireJoiner &holder, const QString &fileName)
    {
        const int before = holder.Requests();
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        holder.Offer(fileName, farPath(fileName), {copy.name});
        return holder.WaitFor([&] { return holder.Requests() > before; });
    }

    // The receiving window shown for "<file> from <holder>"; the test fails
    // when none shows.
    static QPointer<FileTransferW> ReceivingWindow(const QString &what)
    {
        QPointer<FileTransferW> window;
        const QString line = QStringLiteral("Receiving ") + what;
        EXPECT_TRUE(WaitFor([&] { return (window = shownTransfer(line)); })) << line.toStdString();
        return window;
    }

    static FileClientSocketClass *PairedWith(Copy &host, const QString &name)
    {
        for (FileClientSocketClass *file : host.session->fileServer->ActiveConnections())
            if (file->participant && file->participant->MatchesName(name))
                return file;
        return nullptr;
    }
    static bool Paired(Copy &host, const QString &name) { return PairedWith(host, name) != nullptr; }

    FolderItemPtr WriteSource(const QString &name, const QByteArray &bytes)
    {
        QFile file(source.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return FolderItem::fromPath(source.filePath(name));
    }

    // The host offers the file to everyone; each joiner asks for it as an
    // offer's recipient does.
    void OfferToAll(Copy &host, const FolderItemPtr &file, const std::vector<WireJoiner *> &joiners)
    {
        for (WireJoiner *joiner : joiners)
            joiner->chat.clear();
        {
            Communications::SessionScope scope(host.session.get());
            host.session->SendFileInfoMessage(file, NameList({}), QStringLiteral("PlainFile"));
        }
        for (WireJoiner *joiner : joiners) {
            ASSERT_TRUE(joiner->WaitFor([&] { return joiner->Last(11) != nullptr; }));
            const WireJoiner::Message offer = *joiner->Last(11);
            joiner->Request(offer.sender, offer.fields.value(5), offer.fields.value(4));
        }
    }

    // The holder offers the file to everyone; the host's user and the other
    // joiner ask for it.
    void OweHostAndOther(WireJoiner &holder, WireJoiner &other, const QString &fileName)
    {
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        holder.Offer(fileName, farPath(fileName), {});
        ASSERT_TRUE(holder.WaitFor([&] { return holder.Requests() == 1; })) << "the host's user said Yes";
        ASSERT_NO_FATAL_FAILURE(AskForOffered(holder.Name(), {&other}));
        ASSERT_TRUE(holder.WaitFor([&] { return holder.Requests() == 2; }));
    }

    // Each wire joiner asks holder for the file it was offered last.
    static void AskForOffered(const QString &holder, const std::vector<WireJoiner *> &joiners)
    {
        for (WireJoiner *joiner : joiners) {
            ASSERT_TRUE(joiner->WaitFor([&] { return joiner->Last(11) != nullptr; }));
            joiner->Request(holder, joiner->Last(11)->fields.value(5), QStringLiteral("PlainFile"));
        }
    }

    // Each wire joiner that asked the holder's copy was told the notice once
    // (the askers' copies showed it: one line in all), the host dropped the
    // requests, and the holder's user was not shown its own notices.
    void ExpectAskersTold(Copy &host, Copy &holder, const std::vector<WireJoiner *> &joiners, const QString &notice)
    {
        for (WireJoiner *joiner : joiners) {
            EXPECT_TRUE(joiner->WaitFor([&] { return joiner->Last(19) != nullptr; })) << joiner->Name().toStdString();
            EXPECT_EQ(joiner->Last(19) ? joiner->Last(19)->fields.value(0) : QString(), notice);
        }
        EXPECT_TRUE(WaitFor([&] { return !host.session->OwesFile(holder.name); })) << "the host dropped them";
        // A line said after the notices comes back to the holder after them.
        Say(holder, QStringLiteral("after"));
        ASSERT_TRUE(WaitFor([&] { return Saw(holder, QStringLiteral("0:") + holder.name + QStringLiteral(":after")); }));
        EXPECT_EQ(Prompts::ConsoleMessages().filter(notice).size(), 1);
    }

    QTemporaryDir source;
};

TEST_F(TransferWindowsTest, ASendingWindowEndsWithItsLostConnectionAndItsStopReachesNoOtherConnection)
{
    // A joiner that stopped reading during a 15 MB send to everyone loses
    // its file connection: Stop on the window left behind once crashed the
    // host, or closed the joiner's next connection.
    const FolderItemPtr big = WriteSource(QStringLiteral("big.bin"), transferSample(15 * 1024 * 1024, 3));
    const QByteArray later = transferSample(30 * 1024, 8);
    const FolderItemPtr small = WriteSource(QStringLiteral("later.bin"), later);
    for (const bool comesBack : {false, true}) {
        SCOPED_TRACE(comesBack ? "the joiner comes back at once" : "the joiner is gone for good");
        WireJoiner zed(QStringLiteral("Zed"));
        WireJoiner ann(QStringLiteral("Ann"));
        Copy &gm = HostWith({&zed, &ann});
        zed.StopReadingFiles();
        ASSERT_NO_FATAL_FAILURE(OfferToAll(gm, big, {&zed, &ann}));
        ASSERT_TRUE(ann.WaitFor([&] { return ann.files.size() == 1; }));
        QPointer<FileTransferW> stale;
        ASSERT_TRUE(WaitFor([&] {
            stale = shownTransfer(QStringLiteral("Sending big.bin to Zed"));
            return showsProgress(stale);
        }));
        if (comesBack) {
            zed.EndFileConnection();
            zed.ReadFilesAgain();
        } else {
            zed.LoseFileConnection();
        }
        EXPECT_TRUE(WaitFor([&] { return !stale || !stale->isVisible(); })) << "the window ended with its connection";
        if (comesBack)
            ASSERT_TRUE(WaitFor([&] { return zed.fileConnections == 2 && Paired(gm, QStringLiteral("Zed")); }));
        if (stale)
            stale->StopB->click();
        WaitFor([] { return false; }, 200);
        // The others go on: the second joiner, and the first one's new connection.
        std::vector<WireJoiner *> receivers = {&ann};
        if (comesBack)
            receivers.push_back(&zed);
        const std::vector<qsizetype> before = {ann.files.size(), zed.files.size()};
        ASSERT_NO_FATAL_FAILURE(OfferToAll(gm, small, receivers));
        EXPECT_TRUE(ann.WaitFor([&] { return ann.files.size() > before[0]; }));
        EXPECT_EQ(ann.files.last().content, later);
        if (comesBack) {
            EXPECT_TRUE(zed.WaitFor([&] { return zed.files.size() > before[1]; }));
            EXPECT_EQ(zed.files.isEmpty() ? QByteArray() : zed.files.last().content, later);
            EXPECT_EQ(zed.fileConnections, 2) << "the new connection was left alone";
        }
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AFilePassedBetweenTwoJoinersShowsTheHostItsProgressAndNoError)
{
    WireJoiner zed(QStringLiteral("Zed"));
    WireJoiner ann(QStringLiteral("Ann"));
    Copy &gm = HostWith({&zed, &ann});
    const QString path = QStringLiteral("/far/away/relay.bin");
    zed.Offer(QStringLiteral("relay.bin"), path, {QStringLiteral("Ann")});
    ASSERT_TRUE(ann.WaitFor([&] { return ann.Last(11) != nullptr; }));
    ann.Request(QStringLiteral("Zed"), path, QStringLiteral("PlainFile"));
    ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(9) != nullptr; }));
    // The receiver holds the relay back, so that the host's window is seen at work.
    ann.StopReadingFiles();
    const QByteArray bytes = transferSample(12 * 1024 * 1024, 5);
    zed.SendFile(QStringLiteral("Ann"), QStringLiteral("relay.bin"), path, QStringLiteral("PlainFile"), bytes);
    QPointer<FileTransferW> sending;
    EXPECT_TRUE(WaitFor([&] {
        sending = shownTransfer(QStringLiteral("Sending relay.bin to Ann"));
        return showsProgress(sending);
    }, vl::test::kWaitMs)) << "the host's window shows the relay";
    ann.ReadFilesAgain();
    ASSERT_TRUE(ann.WaitFor([&] { return ann.files.size() == 1; }));
    EXPECT_EQ(ann.files.first().sender, QStringLiteral("Zed"));
    EXPECT_EQ(ann.files.first().content, bytes);
    EXPECT_TRUE(WaitFor([&] { return !sending || !sending->isVisible(); })) << "done, the window closes";
    EXPECT_FALSE(ConsoleHas(kNoSize));
    EXPECT_TRUE(gm.session->receivedFiles.isEmpty());
}

TEST_F(TransferWindowsTest, AJoinersWaitingWindowEndsWithItsConnectionAndItsStopLeavesTheNextOneAlone)
{
    // A joined copy keeps one file socket from connection to connection: a
    // window left from the last one must not stop the next.
    WireJoiner zed(QStringLiteral("Zed"));
    Copy &gm = HostWith({&zed});
    Copy &ann = Joiner(QStringLiteral("Ann"));
    ChatInstall::InstallSessionWindows(*ann.session);
    ASSERT_TRUE(WaitFor([&] { return Paired(gm, QStringLiteral("Ann")); }));
    // Accepted and asked for of a holder that does not send it: the window waits.
    ASSERT_TRUE(Accepted(ann, zed, QStringLiteral("late.bin")));
    QPointer<FileTransferW> stale;
    ASSERT_TRUE(WaitFor([&] { return (stale = shownTransfer(QStringLiteral("Receiving late.bin from Zed"))); }));
    {
        Communications::SessionScope scope(gm.session.get());
        gm.session->fileServer->Lost(PairedWith(gm, QStringLiteral("Ann")));
    }
    EXPECT_TRUE(WaitFor([&] { return !stale || !stale->isVisible(); })) << "the window ended with its connection";
    ASSERT_TRUE(WaitFor([&] { return Paired(gm, QStringLiteral("Ann")); }));
    const QPointer<FileClientSocketClass> next = PairedWith(gm, QStringLiteral("Ann"));
    if (stale) {
        Communications::SessionScope scope(ann.session.get());
        stale->StopB->click();
    }
    WaitFor([] { return false; }, 800);
    EXPECT_TRUE(next && next->IsConnected()) << "the next connection was left alone";
}

TEST_F(TransferWindowsTest, AJoinedCopysReceivingWindowEndsWithAMessageWhenTheHolderLeavesWithoutSending)
{
    for (const bool saysSo : {true, false}) {
        SCOPED_TRACE(saysSo ? "the holder says it leaves" : "the holder loses its connections");
        Prompts::ConsoleMessages().clear();
        WireJoiner pat(QStringLiteral("Pat"));
        Copy &gm = HostWith({&pat});
        Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
        ASSERT_TRUE(Accepted(quin, pat, QStringLiteral("kept.bin")));
        ASSERT_TRUE(Accepted(quin, pat, QStringLiteral("sent.bin")));
        const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("kept.bin from Pat"));
        ASSERT_TRUE(window);
        // The second file comes first: the window goes on waiting for the first.
        pat.SendFile(QStringLiteral("Quin"), QStringLiteral("sent.bin"), farPath(QStringLiteral("sent.bin")),
                     QStringLiteral("PlainFile"), "here");
        ASSERT_TRUE(WaitFor([&] { return quin.session->receivedFiles.size() == 1; }));
        ASSERT_TRUE(window) << "the window goes on";
        EXPECT_EQ(window->SendReceiveMessageST->text(), QStringLiteral("Receiving kept.bin from Pat"));
        EXPECT_EQ(window->Queue().Count(), 1);

        pat.Leave(saysSo);
        EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the window ended";
        EXPECT_TRUE(
            WaitFor([] { return ConsoleHas(QStringLiteral("Pat left the session; kept.bin was not received.")); }));
        EXPECT_FALSE(ConsoleHas(QStringLiteral("sent.bin")));
        EXPECT_FALSE(quin.session->AwaitsFiles());
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AJoinedCopyWaitsForNoFileOfATransferThatWasStoppedOrLostItsConnection)
{
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "the user stops it" : "its file connection ends");
        Prompts::ConsoleMessages().clear();
        WireJoiner pat(QStringLiteral("Pat"));
        Copy &gm = HostWith({&pat});
        Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
        ASSERT_TRUE(Accepted(quin, pat, QStringLiteral("late.bin")));
        const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("late.bin from Pat"));
        ASSERT_TRUE(window);
        const quint64 ended = PairedWith(gm, QStringLiteral("Quin"))->ConnectionId();
        if (stopped) {
            Communications::SessionScope scope(quin.session.get());
            window->StopB->click();
        } else {
            Communications::SessionScope scope(gm.session.get());
            gm.session->fileServer->Lost(PairedWith(gm, QStringLiteral("Quin")));
        }
        EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); }));
        EXPECT_FALSE(quin.session->AwaitsFiles());
        // A user who did not stop it learns why it will not come.
        const QString lost = QStringLiteral("The file connection to the host was lost; late.bin from Pat was not received.");
        if (!stopped)
            EXPECT_TRUE(WaitFor([&] { return ConsoleHas(lost); }));
        // The holder sends it all the same, once the copy's next connection is paired.
        ASSERT_TRUE(WaitFor([&] {
            const FileClientSocketClass *next = PairedWith(gm, QStringLiteral("Quin"));
            return next && next->ConnectionId() != ended;
        }));
        pat.SendFile(QStringLiteral("Quin"), QStringLiteral("late.bin"), farPath(QStringLiteral("late.bin")),
                     QStringLiteral("PlainFile"), "late");
        EXPECT_TRUE(WaitFor([] { return HostErrorLog().contains(FileStream::NotAskedFor()); })) << "the copy refused it";
        EXPECT_FALSE(ConsoleHas(FileStream::NotAskedFor())) << "and did not call the user's own Stop an error";
        EXPECT_TRUE(quin.session->receivedFiles.isEmpty());
        EXPECT_EQ(Prompts::ConsoleMessages().filter(lost).size(), stopped ? 0 : 1);
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AJoinedCopyAskingBeyondTheOpenLimitIsToldAndItsWindowEndsWithItsLastFile)
{
    WireJoiner pat(QStringLiteral("Pat"));
    Copy &gm = HostWith({&pat});
    Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
    constexpr int kOpen = 64;
    const auto nameOf = [](int i) { return QStringLiteral("f%1.bin").arg(i); };
    // Each offer once the last was answered: no more wait for the user at
    // once than one participant may keep waiting.
    for (int i = 0; i <= kOpen; ++i) {
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        pat.Offer(nameOf(i), farPath(nameOf(i)), {QStringLiteral("Quin")});
        ASSERT_TRUE(WaitFor([&] { return prompts->alertAnswers.empty(); })) << i;
    }
    EXPECT_TRUE(WaitFor([] {
        return ConsoleHas(QStringLiteral("You are already waiting for 64 files.  Your request for 'f64.bin' was not "
                                         "passed on; ask for it again once some of them have arrived."));
    }));
    ASSERT_TRUE(pat.WaitFor([&] { return pat.Requests() == kOpen; }));
    const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("f0.bin from Pat"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Queue().Count(), kOpen) << "the refused one waits in no window";
    for (int i = 0; i < kOpen; ++i)
        pat.SendFile(QStringLiteral("Quin"), nameOf(i), farPath(nameOf(i)), QStringLiteral("PlainFile"),
                     QByteArray::number(i));
    ASSERT_TRUE(WaitFor([&] { return quin.session->receivedFiles.size() == kOpen; }));
    EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "its last file came";
    EXPECT_FALSE(quin.session->AwaitsFiles());
}

TEST_F(TransferWindowsTest, AReceivingWindowEndsWithAMessageWhenTheProgramHoldingItsFileDisconnects)
{
    // Pat's copy has no file connection, so its file waits; then it leaves.
    Copy &gm = HostWith({});
    Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
    Copy &pat = JoinedCopy(gm, QStringLiteral("Pat"));
    const FolderItemPtr gone = WriteSource(QStringLiteral("gone.bin"), "soon gone");
    {
        Communications::SessionScope scope(pat.session.get());
        pat.session->fileClient->Close();
    }
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    {
        Communications::SessionScope scope(pat.session.get());
        pat.session->SendFileInfoMessage(gone, NameList({QStringLiteral("Quin")}), QStringLiteral("PlainFile"));
    }
    const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("gone.bin from Pat"));
    ASSERT_TRUE(WaitFor([] { return shownTransfer(QStringLiteral("Sending gone.bin to Quin")) != nullptr; }));
    {
        Communications::SessionScope scope(pat.session.get());
        pat.session->Disconnect();
    }
    EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the window ended";
    EXPECT_TRUE(
        WaitFor([] { return ConsoleHas(QStringLiteral("Pat left the session; gone.bin was not received.")); }));
    EXPECT_FALSE(quin.session->AwaitsFiles());
}

TEST_F(TransferWindowsTest, AFileAskedOfAJoinedCopyBetweenItsFileConnectionsWaitsForTheNextOrIsReportedUnsent)
{
    // Asked while its file connection is down, the copy keeps the file for
    // its next connection; if its session ends first, its user is told.
    const QByteArray bytes = transferSample(20 * 1024, 12);
    const FolderItemPtr notes = WriteSource(QStringLiteral("notes.bin"), bytes);
    for (const bool sessionEnds : {false, true}) {
        SCOPED_TRACE(sessionEnds ? "the session ends first" : "the connection comes again");
        WireJoiner zed(QStringLiteral("Zed"));
        Copy &gm = HostWith({&zed});
        Copy &ann = Joiner(QStringLiteral("Ann"));
        ChatInstall::InstallSessionWindows(*ann.session);
        ASSERT_TRUE(WaitFor([&] { return Paired(gm, QStringLiteral("Ann")); }));
        zed.chat.clear();
        {
            Communications::SessionScope scope(ann.session.get());
            ann.session->SendFileInfoMessage(notes, NameList({QStringLiteral("Zed")}), QStringLiteral("PlainFile"));
        }
        ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(11) != nullptr; }));
        const QString path = zed.Last(11)->fields.value(5);
        {
            Communications::SessionScope scope(gm.session.get());
            gm.session->fileServer->Lost(PairedWith(gm, QStringLiteral("Ann")));
        }
        FileClientSocketClass *annFiles = ann.session->fileClient.get();
        ASSERT_TRUE(WaitFor([&] { return !annFiles->IsConnected(); }));
        // Its next attempts go where nothing listens, until the host is
        // given back to it: the request comes between its connections, on
        // a machine as slow as any (its own next attempt comes half a
        // second after the last).
        const quint16 refusing = FreePortPair();
        ASSERT_NE(refusing, 0);
        {
            Communications::SessionScope scope(ann.session.get());
            annFiles->Connect(QStringLiteral("127.0.0.1"), refusing);
        }
        zed.Request(QStringLiteral("Ann"), path, QStringLiteral("PlainFile"));
        QPointer<FileTransferW> waiting;
        ASSERT_TRUE(WaitFor([&] { return (waiting = shownTransfer(QStringLiteral("Sending notes.bin to Zed"))); }));
        if (sessionEnds) {
            ASSERT_FALSE(annFiles->IsConnected()) << "asked before the connection came again";
            EXPECT_EQ(waiting->TransferMessgeST->text(), QStringLiteral("Waiting for the file connection to the host..."));
            {
                Communications::SessionScope scope(ann.session.get());
                ann.session->Disconnect();
            }
            // Nothing was lost: its user left, and reads so, with no error.
            const QString left = QStringLiteral("The file 'notes.bin' was not sent to Zed: you left the session.");
            EXPECT_EQ(Prompts::ConsoleMessages().filter(QStringLiteral("notes.bin")), QStringList{left});
            EXPECT_FALSE(ConsoleHas(QStringLiteral("Error!")));
            EXPECT_TRUE(!waiting || !waiting->isVisible());
            WaitFor([] { return false; }, 700);
            EXPECT_TRUE(zed.files.isEmpty());
        } else {
            ASSERT_FALSE(annFiles->IsConnected()) << "asked before the connection came again";
            {
                Communications::SessionScope scope(ann.session.get());
                annFiles->Connect(QStringLiteral("127.0.0.1"), quint16(port + 1));
            }
            ASSERT_TRUE(zed.WaitFor([&] { return !zed.files.isEmpty(); }));
            EXPECT_EQ(zed.files.first().sender, QStringLiteral("Ann"));
            EXPECT_EQ(zed.files.first().content, bytes);
            EXPECT_TRUE(WaitFor([&] { return !waiting || !waiting->isVisible(); })) << "sent, the window closes";
        }
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AJoinedCopysWaitingSendKeepsOneWindowWithItsWholeTextThroughEveryAttemptToConnect)
{
    // While its file connection is refused, a joined copy tries again every
    // half second: the window of the file that waits once closed and opened
    // anew (made active) at each try, its line cut short.
    const QByteArray bytes = transferSample(20 * 1024, 21);
    const FolderItemPtr notes = WriteSource(QStringLiteral("notes.bin"), bytes);
    WireJoiner zed(QStringLiteral("Zed"));
    Copy &gm = HostWith({&zed});
    Copy &ann = JoinedCopy(gm, QStringLiteral("Ann"));
    {
        Communications::SessionScope scope(ann.session.get());
        ann.session->SendFileInfoMessage(notes, NameList({QStringLiteral("Zed")}), QStringLiteral("PlainFile"));
    }
    ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(11) != nullptr; }));
    FileClientSocketClass *annFiles = ann.session->fileClient.get();
    const quint16 refusing = FreePortPair(); // where nothing listens
    ASSERT_NE(refusing, 0);
    {
        Communications::SessionScope scope(ann.session.get());
        annFiles->Connect(QStringLiteral("127.0.0.1"), refusing);
    }
    zed.Request(QStringLiteral("Ann"), zed.Last(11)->fields.value(5), QStringLiteral("PlainFile"));
    QPointer<FileTransferW> waiting;
    ASSERT_TRUE(WaitFor([&] { return (waiting = shownTransfer(QStringLiteral("Sending notes.bin to Zed"))); }));
    const quint64 first = annFiles->ConnectionId();
    ASSERT_TRUE(WaitFor([&] { return annFiles->ConnectionId() >= first + 4; }, vl::test::kWaitMs)) << "refused again and again";
    ASSERT_TRUE(waiting && waiting->isVisible()) << "the window it first had";
    EXPECT_EQ(shownTransfers(QString()), 1);
    EXPECT_EQ(waiting->Queue().Count(), 1);
    const QString text = QStringLiteral("Waiting for the file connection to the host...");
    QLabel *line = waiting->TransferMessgeST;
    EXPECT_EQ(line->text(), text);
    const QRect needs = line->fontMetrics().boundingRect(QRect(0, 0, line->width(), 1000),
                                                         int(line->alignment()) | Qt::TextWordWrap, text);
    EXPECT_TRUE(line->wordWrap() || needs.height() <= line->fontMetrics().height()) << "a one-line label";
    EXPECT_LE(needs.height(), line->height()) << "the whole text shows";
    EXPECT_LE(needs.width(), line->width());
    // Its connection comes at last: the file goes, and the window with it.
    {
        Communications::SessionScope scope(ann.session.get());
        annFiles->Connect(QStringLiteral("127.0.0.1"), quint16(port + 1));
    }
    ASSERT_TRUE(zed.WaitFor([&] { return !zed.files.isEmpty(); }, vl::test::kWaitMs));
    EXPECT_EQ(zed.files.first().content, bytes);
    EXPECT_TRUE(WaitFor([&] { return shownTransfers(QString()) == 0; })) << "sent, no window stays";
}

TEST_F(TransferWindowsTest, AFileItsHolderNoLongerHasEndsItsAskersRequestWithAMessageAndTheHostDropsIt)
{
    // The holder's user was told it cannot find the file; the asker waited
    // until the holder left, and the host kept the request open.
    const QString lacks = QStringLiteral("Pat no longer has gone.bin; it was not received.");
    for (const QString asker : {QStringLiteral("Quin"), QStringLiteral("Gm")}) {
        SCOPED_TRACE(asker.toStdString());
        Prompts::ConsoleMessages().clear();
        WireJoiner zed(QStringLiteral("Zed"));
        WireJoiner yan(QStringLiteral("Yan"));
        Copy &gm = HostWith({&zed, &yan});
        Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
        Copy &pat = JoinedCopy(gm, QStringLiteral("Pat"));
        Copy &asking = asker == QStringLiteral("Gm") ? gm : quin;
        const FolderItemPtr gone = WriteSource(QStringLiteral("gone.bin"), "soon gone");
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        {
            Communications::SessionScope scope(pat.session.get());
            pat.session->SendFileInfoMessage(gone, NameList({asker, QStringLiteral("Zed"), QStringLiteral("Yan")}),
                                             QStringLiteral("PlainFile"));
        }
        ASSERT_TRUE(QFile::remove(source.filePath(QStringLiteral("gone.bin"))));
        const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("gone.bin from Pat"));
        ASSERT_NO_FATAL_FAILURE(AskForOffered(QStringLiteral("Pat"), {&zed, &yan}));
        EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the asker's window ended";
        EXPECT_TRUE(WaitFor([&] { return ConsoleHas(lacks); }));
        EXPECT_TRUE(WaitFor([&] { return !asking.session->AwaitsFiles(); }));
        ExpectAskersTold(gm, pat, {&zed, &yan}, lacks);
        EXPECT_TRUE(pat.session->HasConnection() && quin.session->HasConnection());
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AFileTheHostsUserNoLongerHasEndsItsAskersRequestWithAMessage)
{
    Copy &gm = HostWith({});
    Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
    const FolderItemPtr gone = WriteSource(QStringLiteral("gone.bin"), "soon gone");
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    {
        Communications::SessionScope scope(gm.session.get());
        gm.session->SendFileInfoMessage(gone, NameList({QStringLiteral("Quin")}), QStringLiteral("PlainFile"));
    }
    ASSERT_TRUE(QFile::remove(source.filePath(QStringLiteral("gone.bin"))));
    const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("gone.bin from Gm"));
    EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the window ended";
    EXPECT_TRUE(WaitFor([] { return ConsoleHas(QStringLiteral("Gm no longer has gone.bin; it was not received.")); }));
    EXPECT_FALSE(quin.session->AwaitsFiles());
}

TEST_F(TransferWindowsTest, AFileThatGrewPastTheLimitAfterItsOfferEndsItsAskersRequestWithAMessage)
{
    // Only the holder's user read that it was not sent; the asker waited
    // and the host kept the request open.
    const QString tooLarge = QStringLiteral("grown.bin from Pat is larger than 20 MB; it was not received.");
    const QString holderReads = QStringLiteral("The file 'grown.bin' is larger than 20 MB and was not sent.");
    for (const QString asker : {QStringLiteral("Quin"), QStringLiteral("Gm")}) {
        SCOPED_TRACE(asker.toStdString());
        Prompts::ConsoleMessages().clear();
        WireJoiner zed(QStringLiteral("Zed"));
        Copy &gm = HostWith({&zed});
        Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
        Copy &pat = JoinedCopy(gm, QStringLiteral("Pat"));
        Copy &asking = asker == QStringLiteral("Gm") ? gm : quin;
        const FolderItemPtr grown = WriteSource(QStringLiteral("grown.bin"), "small at first");
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        {
            Communications::SessionScope scope(pat.session.get());
            pat.session->SendFileInfoMessage(grown, NameList({asker, QStringLiteral("Zed")}), QStringLiteral("PlainFile"));
        }
        const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("grown.bin from Pat"));
        WriteSource(QStringLiteral("grown.bin"), QByteArray(Communications::kMaxFileBytes + 1, 'g'));
        ASSERT_NO_FATAL_FAILURE(AskForOffered(QStringLiteral("Pat"), {&zed}));
        EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the asker's window ended";
        EXPECT_TRUE(WaitFor([&] { return !asking.session->AwaitsFiles(); }));
        ExpectAskersTold(gm, pat, {&zed}, tooLarge);
        EXPECT_EQ(Prompts::ConsoleMessages().filter(holderReads).size(), 1) << "the holder's user is told once";
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, ARequestForAFileNeverOfferedIsAnsweredToItsAskerAndAnOfferedFileLostIsToldToItsHolderOnce)
{
    // Any participant could put an error to click in the holder's console
    // for each path it made up.
    const FolderItemPtr gone = WriteSource(QStringLiteral("gone.bin"), "soon gone");
    for (const QString holder : {QStringLiteral("Pat"), QStringLiteral("Gm")}) {
        SCOPED_TRACE(holder.toStdString());
        Prompts::ConsoleMessages().clear();
        WireJoiner zed(QStringLiteral("Zed"));
        Copy &gm = HostWith({&zed});
        Copy &pat = JoinedCopy(gm, QStringLiteral("Pat"));
        Copy &holding = holder == QStringLiteral("Gm") ? gm : pat;
        const auto notices = [&] {
            int count = 0;
            for (const WireJoiner::Message &message : zed.chat)
                count += message.type == 19;
            return count;
        };
        for (int i = 0; i < 10; ++i)
            zed.Request(holder, QStringLiteral("/made/up/%1.bin").arg(i), QStringLiteral("PlainFile"));
        EXPECT_TRUE(zed.WaitFor([&] { return notices() == 10; })) << "each asker is answered";
        EXPECT_EQ(zed.Last(19) ? zed.Last(19)->fields.value(0) : QString(),
                  QStringLiteral("%1 no longer has 9.bin; it was not received.").arg(holder));
        WriteSource(QStringLiteral("gone.bin"), "soon gone");
        {
            Communications::SessionScope scope(holding.session.get());
            holding.session->SendFileInfoMessage(gone, NameList({QStringLiteral("Zed")}), QStringLiteral("PlainFile"));
        }
        ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(11) != nullptr; }));
        ASSERT_TRUE(QFile::remove(source.filePath(QStringLiteral("gone.bin"))));
        for (int i = 0; i < 3; ++i)
            zed.Request(holder, zed.Last(11)->fields.value(5), QStringLiteral("PlainFile"));
        EXPECT_TRUE(zed.WaitFor([&] { return notices() == 13; }));
        EXPECT_TRUE(WaitFor([&] { return !gm.session->OwesFile(holder); }));
        const QStringList errors = Prompts::ConsoleMessages().filter(QStringLiteral("Requested file can not be found"));
        ASSERT_EQ(errors.size(), 1) << Prompts::ConsoleMessages().join(u'\n').toStdString();
        EXPECT_TRUE(errors.first().contains(QStringLiteral("gone.bin")));
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AFileOfferedAgainAndLostAgainIsToldToItsHolderAgain)
{
    // Told once per offer: a path lost once stayed silent for every later
    // offer of it, however it was lost again.
    struct Loss {
        const char *how;
        QByteArray lostContent; // empty: the file is removed
        QString holderReads;
    };
    const Loss losses[] = {
        {"removed", {}, QStringLiteral("Requested file can not be found")},
        {"grown", QByteArray(Communications::kMaxFileBytes + 1, 'g'),
         QStringLiteral("The file 'lost.bin' is larger than 20 MB and was not sent.")},
    };
    for (const Loss &loss : losses) {
        SCOPED_TRACE(loss.how);
        Prompts::ConsoleMessages().clear();
        WireJoiner zed(QStringLiteral("Zed"));
        Copy &gm = HostWith({&zed});
        Copy &pat = JoinedCopy(gm, QStringLiteral("Pat"));
        const auto count = [&](int type) {
            int n = 0;
            for (const WireJoiner::Message &message : zed.chat)
                n += message.type == type;
            return n;
        };
        for (int offer = 1; offer <= 2; ++offer) {
            const FolderItemPtr lost = WriteSource(QStringLiteral("lost.bin"), "small at first");
            {
                Communications::SessionScope scope(pat.session.get());
                pat.session->SendFileInfoMessage(lost, NameList({QStringLiteral("Zed")}), QStringLiteral("PlainFile"));
            }
            ASSERT_TRUE(zed.WaitFor([&] { return count(11) == offer; }));
            if (loss.lostContent.isEmpty())
                ASSERT_TRUE(QFile::remove(source.filePath(QStringLiteral("lost.bin"))));
            else
                WriteSource(QStringLiteral("lost.bin"), loss.lostContent);
            for (int ask = 0; ask < 2; ++ask)
                zed.Request(QStringLiteral("Pat"), zed.Last(11)->fields.value(5), QStringLiteral("PlainFile"));
            ASSERT_TRUE(zed.WaitFor([&] { return count(19) == 2 * offer; })) << "each request is answered";
        }
        EXPECT_TRUE(WaitFor([&] { return Prompts::ConsoleMessages().filter(loss.holderReads).size() == 2; }))
            << "the holder's user is told once per offer:\n"
            << Prompts::ConsoleMessages().join(u'\n').toStdString();
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, TheHostsUserWhoStoppedAFileIsNotToldOfItAgainWhenItsHolderLeaves)
{
    for (const bool saysSo : {true, false}) {
        SCOPED_TRACE(saysSo ? "the holder says it leaves" : "the holder's connections break");
        Prompts::ConsoleMessages().clear();
        WireJoiner pat(QStringLiteral("Pat"));
        Copy &gm = HostWith({&pat});
        ASSERT_TRUE(Accepted(gm, pat, QStringLiteral("kept.bin")));
        const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("kept.bin from Pat"));
        ASSERT_TRUE(window);
        {
            Communications::SessionScope scope(gm.session.get());
            window->StopB->click();
        }
        ASSERT_TRUE(WaitFor([&] { return Paired(gm, QStringLiteral("Pat")); })) << "its file connection came again";
        pat.Leave(saysSo);
        ASSERT_TRUE(WaitFor([&] { return !gm.session->GetParticipant(QStringLiteral("Pat")); }));
        EXPECT_TRUE(WaitFor([&] { return !gm.session->AwaitsFiles(); }));
        EXPECT_FALSE(ConsoleHas(QStringLiteral("kept.bin"))) << Prompts::ConsoleMessages().join(u'\n').toStdString();
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AStoppedWaitingSendTellsEachAskerThatItWillNotComeAndTheHostDropsTheRequests)
{
    // Stop dropped the files without a word: the askers' windows waited on.
    const FolderItemPtr notes = WriteSource(QStringLiteral("notes.bin"), transferSample(20 * 1024, 22));
    const QString stopped = QStringLiteral("The sending of notes.bin by Pat was stopped; it was not received.");
    WireJoiner zed(QStringLiteral("Zed"));
    WireJoiner yan(QStringLiteral("Yan"));
    Copy &gm = HostWith({&zed, &yan});
    Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
    Copy &pat = JoinedCopy(gm, QStringLiteral("Pat"));
    {
        Communications::SessionScope scope(pat.session.get());
        pat.session->fileClient->Connect(QStringLiteral("127.0.0.1"), FreePortPair()); // refused from now on
    }
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    {
        Communications::SessionScope scope(pat.session.get());
        pat.session->SendFileInfoMessage(notes, NameList({QStringLiteral("Quin"), QStringLiteral("Zed"), QStringLiteral("Yan")}),
                                         QStringLiteral("PlainFile"));
    }
    const QPointer<FileTransferW> receiving = ReceivingWindow(QStringLiteral("notes.bin from Pat"));
    ASSERT_NO_FATAL_FAILURE(AskForOffered(QStringLiteral("Pat"), {&zed, &yan}));
    QPointer<FileTransferW> sending;
    ASSERT_TRUE(WaitFor([&] {
        for (const QString to : {QStringLiteral("Quin"), QStringLiteral("Zed"), QStringLiteral("Yan")})
            if (!sending)
                sending = shownTransfer(QStringLiteral("Sending notes.bin to ") + to);
        return sending && sending->Queue().Count() == 3;
    })) << "the three files wait in one window";
    EXPECT_EQ(shownTransfers(QString()), 2) << "and the asker's receiving window";
    {
        Communications::SessionScope scope(pat.session.get());
        sending->StopB->click();
    }
    EXPECT_TRUE(WaitFor([&] { return !receiving || !receiving->isVisible(); })) << "the asker's window ended";
    EXPECT_TRUE(WaitFor([&] { return ConsoleHas(stopped); }));
    EXPECT_FALSE(quin.session->AwaitsFiles());
    ExpectAskersTold(gm, pat, {&zed, &yan}, stopped);
}

TEST_F(TransferWindowsTest, AStoppedSendOnItsWayTellsItsAskerThatItWillNotCome)
{
    // The host's own file, and a file it passes on from a joined copy: Stop
    // on the host's window while the file goes out to a joiner that reads
    // slowly.
    const QByteArray bytes = transferSample(12 * 1024 * 1024, 23);
    for (const QString holder : {QStringLiteral("Gm"), QStringLiteral("Pat")}) {
        SCOPED_TRACE(holder.toStdString());
        const FolderItemPtr big = WriteSource(QStringLiteral("big.bin"), bytes);
        WireJoiner zed(QStringLiteral("Zed"));
        Copy &gm = HostWith({&zed});
        Copy &pat = JoinedCopy(gm, QStringLiteral("Pat"));
        Copy &holding = holder == QStringLiteral("Gm") ? gm : pat;
        zed.StopReadingFiles();
        {
            Communications::SessionScope scope(holding.session.get());
            holding.session->SendFileInfoMessage(big, NameList({QStringLiteral("Zed")}), QStringLiteral("PlainFile"));
        }
        ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(11) != nullptr; }));
        zed.Request(holder, zed.Last(11)->fields.value(5), QStringLiteral("PlainFile"));
        // The host's window, once a joined holder's own has gone with its
        // file: the host passes a file on only once it has all of it.
        QPointer<FileTransferW> sending;
        ASSERT_TRUE(WaitFor([&] {
            sending = shownTransfer(QStringLiteral("Sending big.bin to Zed"));
            return showsProgress(sending) && sending->ProgressBar1->value() < 1000
                   && shownTransfers(QStringLiteral("Sending big.bin to Zed")) == 1
                   && !gm.session->OwesFile(holder);
        }, vl::test::kWaitMs));
        {
            Communications::SessionScope scope(gm.session.get());
            sending->StopB->click();
        }
        const QString stopped = QStringLiteral("The sending of big.bin by %1 was stopped; it was not received.").arg(holder);
        EXPECT_TRUE(zed.WaitFor([&] { return zed.Last(19) != nullptr; }));
        EXPECT_EQ(zed.Last(19) ? zed.Last(19)->fields.value(0) : QString(), stopped);
        EXPECT_FALSE(gm.session->OwesFile(holder));
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, FileConnectionsEndedOnPurposeLogNoError)
{
    // Every such end once wrote "Error! File connection error: Unknown
    // Error / Error Code #102" into the error log.
    WireJoiner zed(QStringLiteral("Zed"));
    Copy &gm = HostWith({&zed});
    Copy &ann = JoinedCopy(gm, QStringLiteral("Ann"));
    Copy &bob = JoinedCopy(gm, QStringLiteral("Bob"));
    const qsizetype before = HostErrorLog().size();
    // The host closes a joined copy's file connection, which comes again.
    const quint64 closed = PairedWith(gm, QStringLiteral("Ann"))->ConnectionId();
    {
        Communications::SessionScope scope(gm.session.get());
        gm.session->fileServer->Lost(PairedWith(gm, QStringLiteral("Ann")));
    }
    ASSERT_TRUE(WaitFor([&] {
        const FileClientSocketClass *next = PairedWith(gm, QStringLiteral("Ann"));
        return next && next->ConnectionId() != closed;
    }));
    // Joiners leave, with and without a word; then the host ends the session.
    zed.Leave(false);
    {
        Communications::SessionScope scope(bob.session.get());
        bob.session->Disconnect();
    }
    ASSERT_TRUE(WaitFor([&] { return gm.session->fileServer->ActiveConnections().size() == 1; }));
    {
        Communications::SessionScope scope(gm.session.get());
        gm.session->Disconnect();
    }
    ASSERT_TRUE(WaitFor([&] { return !ann.session->HasConnection(); }));
    const QString added = HostErrorLog().mid(before);
    EXPECT_FALSE(added.contains(QStringLiteral("Error!"))) << added.toStdString();
}

TEST_F(TransferWindowsTest, AJoinedCopyWhoseSessionEndsUnderItIsToldOfEachFileItStillWaitedFor)
{
    // The host ends the session, or its connections break, while the file
    // Quin asked Pat for has not come: Quin reads how the session ended, not
    // that Pat left or that only its file connection was lost.
    for (const bool hostSaysSo : {true, false}) {
        SCOPED_TRACE(hostSaysSo ? "the host ends the session" : "the host's connections break");
        Prompts::ConsoleMessages().clear();
        WireJoiner pat(QStringLiteral("Pat"));
        Copy &gm = HostWith({&pat});
        Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
        ASSERT_TRUE(Accepted(quin, pat, QStringLiteral("kept.bin")));
        const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("kept.bin from Pat"));
        ASSERT_TRUE(window);
        // Only the chat connection says so, or breaks: the file connection
        // is still up when the copy's session ends.
        {
            Communications::SessionScope scope(gm.session.get());
            if (hostSaysSo) {
                auto leaving = std::make_shared<MessageClass>();
                leaving->CreateAs_Disconnect(gm.session->participantMe);
                gm.session->SendMessage(leaving, true, nullptr, true);
            } else {
                gm.session->server->StopListening();
            }
        }
        ASSERT_TRUE(WaitFor([&] { return !quin.session->HasConnection(); }));
        EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the window ended";
        const QString lost = hostSaysSo
                                 ? QStringLiteral("The host ended the session; kept.bin from Pat was not received.")
                                 : QStringLiteral("The connection to the host was lost; kept.bin from Pat was not received.");
        EXPECT_TRUE(WaitFor([&] { return ConsoleHas(lost); })) << Prompts::ConsoleMessages().join(u'\n').toStdString();
        EXPECT_EQ(Prompts::ConsoleMessages().filter(QStringLiteral("kept.bin")), QStringList{lost}) << "told once";
        EXPECT_FALSE(quin.session->AwaitsFiles());
        EndSessions();
    }
    // A joiner that leaves on purpose is not told of what it left behind.
    Prompts::ConsoleMessages().clear();
    WireJoiner pat(QStringLiteral("Pat"));
    Copy &gm = HostWith({&pat});
    Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
    ASSERT_TRUE(Accepted(quin, pat, QStringLiteral("left.bin")));
    {
        Communications::SessionScope scope(quin.session.get());
        quin.session->Disconnect();
    }
    EXPECT_FALSE(WaitFor([] { return ConsoleHas(QStringLiteral("left.bin")); }, 300));
}

TEST_F(TransferWindowsTest, TheHostsStopOnAFileFromAJoinedCopyKeepsThatFileFromComingOnItsNextConnection)
{
    Copy &gm = HostWith({});
    Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
    const FolderItemPtr big = WriteSource(QStringLiteral("big.bin"), QByteArray(8 * 1024 * 1024, 'b'));
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    {
        Communications::SessionScope scope(quin.session.get());
        quin.session->SendFileInfoMessage(big, NameList({QStringLiteral("Gm")}), QStringLiteral("PlainFile"));
    }
    const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("big.bin from Quin"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(PairedWith(gm, QStringLiteral("Quin")));
    const quint64 before = PairedWith(gm, QStringLiteral("Quin"))->ConnectionId();
    window->StopB->click();
    ASSERT_TRUE(WaitFor([&] {
        FileClientSocketClass *now = PairedWith(gm, QStringLiteral("Quin"));
        return now && now->ConnectionId() != before;
    }, vl::test::kWaitMs)) << "Quin's copy connected again\n" << Prompts::ConsoleMessages().join(u'\n').toStdString();
    EXPECT_FALSE(WaitFor([&] { return !gm.session->receivedFiles.isEmpty(); }, 3000)) << "the stopped file came";
    EXPECT_TRUE(WaitFor([&] { return !gm.session->AwaitsFiles(); })) << "the host waits for it no more";
    EXPECT_FALSE(QFileInfo::exists(FileNames_PathsModule::GetFileFolder()->AbsolutePath() + QStringLiteral("/big.bin")));
    // Quin's copy sent it once more and is done: its file connection stays.
    const quint64 settled = PairedWith(gm, QStringLiteral("Quin"))->ConnectionId();
    EXPECT_FALSE(WaitFor([&] {
        FileClientSocketClass *now = PairedWith(gm, QStringLiteral("Quin"));
        return !now || now->ConnectionId() != settled;
    }, 1500));
}

TEST_F(TransferWindowsTest, AnOfferToEveryoneReachesTheOtherJoinersWhileTheHostsUserIsAskedAboutIt)
{
    // Pat and Quin got Jo's offer only once the host's user had answered
    // the host's own question about it.
    auto held = std::make_shared<HeldPrompts>();
    Prompts::setBackend(held);
    prompts = held;
    WireJoiner pat(QStringLiteral("Pat"));
    WireJoiner quin(QStringLiteral("Quin"));
    Copy &gm = HostWith({&pat, &quin});
    Copy &jo = JoinedCopy(gm, QStringLiteral("Jo"));
    const QByteArray bytes = transferSample(64 * 1024, 30);
    const FolderItemPtr map = WriteSource(QStringLiteral("map.bin"), bytes);
    bool looked = false;
    bool othersHadIt = false;
    held->beforeAnswer = [&] {
        if (!std::exchange(looked, true))
            othersHadIt = WaitFor([&] { return pat.Last(11) && quin.Last(11); });
    };
    held->alertAnswers.push_back(PromptBackend::Button::Action);
    {
        Communications::SessionScope scope(jo.session.get());
        jo.session->SendFileInfoMessage(map, NameList({}), QStringLiteral("PlainFile"));
    }
    ASSERT_TRUE(WaitFor([&] { return held->alerts.size() == 1; }));
    EXPECT_TRUE(othersHadIt) << "the others had the offer before the host's user answered";
    EXPECT_TRUE(held->alerts[0].message.startsWith(
        QStringLiteral("Jo has requested to send you a file entitled 'map.bin'")))
        << held->alerts[0].message.toStdString();
    // The Yes given afterwards still fetches the file, and the others' requests theirs.
    ASSERT_TRUE(WaitFor([&] { return gm.session->receivedFiles.size() == 1; }));
    EXPECT_EQ(StoredBytes(gm.session->receivedFiles.first()), bytes);
    ASSERT_NO_FATAL_FAILURE(AskForOffered(QStringLiteral("Jo"), {&pat, &quin}));
    for (WireJoiner *joiner : {&pat, &quin}) {
        EXPECT_TRUE(joiner->WaitFor([&] { return joiner->files.size() == 1; })) << joiner->Name().toStdString();
        EXPECT_EQ(joiner->files.isEmpty() ? QByteArray() : joiner->files.first().content, bytes);
    }
    EXPECT_EQ(held->alerts.size(), 1u) << "no one else was asked";
}

TEST_F(TransferWindowsTest, TheHostsReceivingWindowShowsAndStopsOnlyTheFileComingToTheHost)
{
    // Pat sent Quin's copy of a file offered to everyone first: the host's
    // window showed its bytes as the host's file, and its Stop closed Pat's
    // file connection, cutting Quin's copy without a word to Quin. Stop
    // comes halfway through Quin's copy, or through the host's own.
    const QByteArray bytes = transferSample(4 * 1024 * 1024, 31);
    for (const bool quinsFirst : {true, false}) {
        SCOPED_TRACE(quinsFirst ? "Quin's copy comes first" : "the host's copy comes first");
        WireJoiner pat(QStringLiteral("Pat"));
        WireJoiner quin(QStringLiteral("Quin"));
        Copy &gm = HostWith({&pat, &quin});
        const qsizetype loggedBefore = HostErrorLog().size();
        const QString path = farPath(QStringLiteral("big.bin"));
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        pat.Offer(QStringLiteral("big.bin"), path, {});
        ASSERT_TRUE(pat.WaitFor([&] { return pat.Requests() == 1; })) << "the host's user said Yes";
        ASSERT_NO_FATAL_FAILURE(AskForOffered(QStringLiteral("Pat"), {&quin}));
        ASSERT_TRUE(pat.WaitFor([&] { return pat.Requests() == 2; }));
        const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("big.bin from Pat"));
        ASSERT_TRUE(window);

        // Half of the first copy has come to the host.
        const QByteArray quinsCopy = pat.FileMessage(QStringLiteral("Quin"), QStringLiteral("big.bin"), path,
                                                     QStringLiteral("PlainFile"), bytes);
        const QByteArray hostsCopy = pat.FileMessage(QStringLiteral("Gm"), QStringLiteral("big.bin"), path,
                                                     QStringLiteral("PlainFile"), transferSample(1024 * 1024, 35));
        const QByteArray first = quinsFirst ? quinsCopy : hostsCopy + quinsCopy;
        const qsizetype half = quinsFirst ? first.size() / 2 : hostsCopy.size() / 2;
        const qsizetype lengthDigits = first.indexOf(':') + 1;
        const QPointer<FileClientSocketClass> patsFiles = PairedWith(gm, QStringLiteral("Pat"));
        ASSERT_TRUE(patsFiles);
        pat.WriteOnFileConnection(first.left(half));
        ASSERT_TRUE(WaitFor([&] { return patsFiles && patsFiles->IncomingBytes() == half - lengthDigits; }));
        ASSERT_TRUE(window);
        EXPECT_EQ(window->SendReceiveMessageST->text(), QStringLiteral("Receiving big.bin from Pat"));
        EXPECT_EQ(showsProgress(window), !quinsFirst) << window->TransferMessgeST->text().toStdString();
        {
            Communications::SessionScope scope(gm.session.get());
            window->StopB->click();
        }
        EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the host's file stopped";
        pat.WriteOnFileConnection(first.mid(half));
        ASSERT_TRUE(quin.WaitFor([&] { return quin.files.size() == 1; })) << "Quin's copy went on";
        EXPECT_EQ(quin.files.first().content, bytes);
        EXPECT_EQ(quin.Last(19), nullptr) << "Quin was told nothing";
        EXPECT_TRUE(patsFiles && patsFiles->IsConnected()) << "Pat's file connection stayed";
        EXPECT_EQ(pat.fileConnections, 1);

        // The host's own copy, sent after the Stop or on its way then, is
        // dropped without a word.
        if (quinsFirst)
            pat.WriteOnFileConnection(hostsCopy);
        EXPECT_TRUE(WaitFor([&] { return !gm.session->AwaitsFiles() && !gm.session->OwesFile(QStringLiteral("Pat")); }));
        EXPECT_TRUE(gm.session->receivedFiles.isEmpty());

        // A file for the host shows its bytes in the host's window as they come.
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        pat.Offer(QStringLiteral("next.bin"), farPath(QStringLiteral("next.bin")), {QStringLiteral("Gm")});
        ASSERT_TRUE(pat.WaitFor([&] { return pat.Requests() == 3; }));
        const QPointer<FileTransferW> next = ReceivingWindow(QStringLiteral("next.bin from Pat"));
        const QByteArray ownBytes = transferSample(2 * 1024 * 1024, 32);
        const QByteArray own = pat.FileMessage(QStringLiteral("Gm"), QStringLiteral("next.bin"),
                                               farPath(QStringLiteral("next.bin")), QStringLiteral("PlainFile"), ownBytes);
        pat.WriteOnFileConnection(own.left(own.size() / 2));
        EXPECT_TRUE(WaitFor([&] { return showsProgress(next); }));
        pat.WriteOnFileConnection(own.mid(own.size() / 2));
        ASSERT_TRUE(WaitFor([&] { return gm.session->receivedFiles.size() == 1; }));
        EXPECT_EQ(StoredBytes(gm.session->receivedFiles.first()), ownBytes);
        EXPECT_FALSE(ConsoleHas(QStringLiteral("big.bin"))) << "the host's user was told nothing";
        const QString added = HostErrorLog().mid(loggedBefore);
        EXPECT_FALSE(added.contains(QStringLiteral("Error!"))) << added.toStdString();
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AnAskersStopOnAFilePassedOnLeavesTheOtherAskersCopyAndTheHoldersConnection)
{
    // Jo stopped its window before any of Quin's file had come; Pat, who
    // asked Quin for it too, once got a cut copy and no word. Quin knows
    // only the wire formats, or is a copy of the program, which sends each
    // copy as soon as it is asked.
    const QByteArray bytes = transferSample(3 * 1024 * 1024, 33);
    const FolderItemPtr q = WriteSource(QStringLiteral("q.bin"), bytes);
    for (const bool wireHolder : {true, false}) {
        SCOPED_TRACE(wireHolder ? "Quin knows only the wire formats" : "Quin is a copy of the program");
        WireJoiner wireQuin(QStringLiteral("Quin"));
        WireJoiner pat(QStringLiteral("Pat"));
        Copy &gm = wireHolder ? HostWith({&wireQuin, &pat}) : HostWith({&pat});
        Copy *quin = wireHolder ? nullptr : &JoinedCopy(gm, QStringLiteral("Quin"));
        Copy &jo = JoinedCopy(gm, QStringLiteral("Jo"));
        const qsizetype loggedBefore = HostErrorLog().size();
        const QString path = wireHolder ? farPath(QStringLiteral("q.bin")) : q->AbsolutePath();
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        if (wireHolder) {
            wireQuin.Offer(QStringLiteral("q.bin"), path, {QStringLiteral("Jo"), QStringLiteral("Pat")});
        } else {
            Communications::SessionScope scope(quin->session.get());
            quin->session->SendFileInfoMessage(q, NameList({QStringLiteral("Jo"), QStringLiteral("Pat")}),
                                               QStringLiteral("PlainFile"));
        }
        const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("q.bin from Quin"));
        ASSERT_TRUE(window);
        const quint64 stopped = PairedWith(gm, QStringLiteral("Jo"))->ConnectionId();
        const quint64 holders = PairedWith(gm, QStringLiteral("Quin"))->ConnectionId();
        {
            Communications::SessionScope scope(jo.session.get());
            window->StopB->click();
        }
        EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(AskForOffered(QStringLiteral("Quin"), {&pat}));
        if (wireHolder) {
            ASSERT_TRUE(wireQuin.WaitFor([&] { return wireQuin.Requests() == 2; }));
            wireQuin.SendFile(QStringLiteral("Jo"), QStringLiteral("q.bin"), path, QStringLiteral("PlainFile"), bytes);
            wireQuin.SendFile(QStringLiteral("Pat"), QStringLiteral("q.bin"), path, QStringLiteral("PlainFile"), bytes);
        }
        ASSERT_TRUE(pat.WaitFor([&] { return pat.files.size() == 1; })) << "Pat's copy came";
        EXPECT_EQ(pat.files.first().content, bytes);
        EXPECT_EQ(pat.Last(19), nullptr) << "Pat was told nothing";
        ASSERT_TRUE(WaitFor([&] {
            const FileClientSocketClass *now = PairedWith(gm, QStringLiteral("Jo"));
            return now && now->ConnectionId() != stopped;
        })) << "Jo's copy connected again";
        EXPECT_TRUE(WaitFor([&] { return !gm.session->OwesFile(QStringLiteral("Quin")); }));
        const FileClientSocketClass *holder = PairedWith(gm, QStringLiteral("Quin"));
        EXPECT_TRUE(holder && holder->ConnectionId() == holders) << "Quin's file connection stayed";
        if (wireHolder)
            EXPECT_EQ(wireQuin.fileConnections, 1);
        EXPECT_TRUE(jo.session->receivedFiles.isEmpty()) << "Jo stopped it";
        EXPECT_FALSE(jo.session->AwaitsFiles());
        const QString added = HostErrorLog().mid(loggedBefore);
        EXPECT_FALSE(added.contains(QStringLiteral("did not end where its length said"))) << added.toStdString();
        EndSessions();
    }
}

TEST_F(TransferWindowsTest, AFileTheHostsUserStoppedIsNotReportedUnreceivedWhenItsHolderLeaves)
{
    // The host's user stopped Pat's file while Pat still sent Quin's copy;
    // Pat then left without sending the host's copy, and the host's user
    // was told that the file it had stopped was not received.
    WireJoiner pat(QStringLiteral("Pat"));
    WireJoiner quin(QStringLiteral("Quin"));
    Copy &gm = HostWith({&pat, &quin});
    const QString path = farPath(QStringLiteral("big.bin"));
    ASSERT_NO_FATAL_FAILURE(OweHostAndOther(pat, quin, QStringLiteral("big.bin")));
    const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("big.bin from Pat"));
    ASSERT_TRUE(window);
    const QByteArray bytes = transferSample(1024 * 1024, 36);
    const QByteArray quinsCopy =
        pat.FileMessage(QStringLiteral("Quin"), QStringLiteral("big.bin"), path, QStringLiteral("PlainFile"), bytes);
    const QPointer<FileClientSocketClass> patsFiles = PairedWith(gm, QStringLiteral("Pat"));
    ASSERT_TRUE(patsFiles);
    pat.WriteOnFileConnection(quinsCopy.left(quinsCopy.size() / 2));
    ASSERT_TRUE(WaitFor([&] { return patsFiles && patsFiles->IncomingBytes() > 0; }));
    {
        Communications::SessionScope scope(gm.session.get());
        window->StopB->click();
    }
    EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); }));
    pat.WriteOnFileConnection(quinsCopy.mid(quinsCopy.size() / 2));
    ASSERT_TRUE(quin.WaitFor([&] { return quin.files.size() == 1; })) << "Quin's copy went on";
    pat.Leave(true);
    ASSERT_TRUE(WaitFor([&] { return !gm.session->GetParticipant(QStringLiteral("Pat")); }));
    EXPECT_TRUE(WaitFor([&] { return !gm.session->AwaitsFiles(); }));
    Say(gm, QStringLiteral("after"));
    EXPECT_TRUE(WaitFor([&] { return Saw(gm, QStringLiteral("0:Gm:after")); }));
    EXPECT_EQ(Prompts::ConsoleMessages().filter(QStringLiteral("big.bin")), QStringList())
        << "the host's user stopped it";
    EXPECT_EQ(quin.Last(19), nullptr) << "Quin was told nothing";
}

TEST_F(TransferWindowsTest, AFileThatComesAByteAtATimeHasItsRecipientsReadOnce)
{
    // Pat owes the host's user and Quin a copy, and sends Quin's a byte per
    // write, its list after its content: the host read the message from
    // its start again on every read, looking for the list.
    WireJoiner pat(QStringLiteral("Pat"));
    WireJoiner quin(QStringLiteral("Quin"));
    Copy &gm = HostWith({&pat, &quin});
    const QString path = farPath(QStringLiteral("tiny.bin"));
    ASSERT_NO_FATAL_FAILURE(OweHostAndOther(pat, quin, QStringLiteral("tiny.bin")));
    ASSERT_TRUE(ReceivingWindow(QStringLiteral("tiny.bin from Pat")));
    const QByteArray bytes = transferSample(3000, 41);
    const QByteArray quinsCopy = listAfterContent(
        pat.FileMessage(QStringLiteral("Quin"), QStringLiteral("tiny.bin"), path, QStringLiteral("PlainFile"), bytes));
    const QPointer<FileClientSocketClass> patsFiles = PairedWith(gm, QStringLiteral("Pat"));
    ASSERT_TRUE(patsFiles);
    const qsizetype bodyStart = quinsCopy.indexOf(':') + 1;
    const qsizetype bodyEnd = quinsCopy.size() - FileStream::EndTag().size();
    const qint64 parsedBefore = FileHead::BytesParsed();
    pat.WriteOnFileConnection(quinsCopy.left(bodyStart));
    for (qsizetype at = bodyStart; at < bodyEnd - 1; ++at) {
        pat.WriteOnFileConnection(quinsCopy.mid(at, 1));
        ASSERT_TRUE(spinFor([&] { return !patsFiles || patsFiles->IncomingBytes() == at + 1 - bodyStart; })) << at;
    }
    pat.WriteOnFileConnection(quinsCopy.mid(bodyEnd - 1));
    ASSERT_TRUE(quin.WaitFor([&] { return quin.files.size() == 1; })) << "Quin's copy came";
    EXPECT_EQ(quin.files.first().sender, QStringLiteral("Pat"));
    EXPECT_EQ(quin.files.first().content, bytes);
    EXPECT_LE(FileHead::BytesParsed() - parsedBefore, bodyEnd - bodyStart) << "each byte read once";
}

TEST_F(TransferWindowsTest, TheHostsStopOnItsOwnFileLeavesAnotherPlayersFilePassedOnBehindIt)
{
    // The host's user sent Zed a file, and Pat's file for Zed was passed on
    // behind it on the same connection: Stop on the host's window cut Pat's
    // copy too, and told Zed that Pat's sending was stopped.
    WireJoiner zed(QStringLiteral("Zed"));
    WireJoiner pat(QStringLiteral("Pat"));
    Copy &gm = HostWith({&zed, &pat});
    const FolderItemPtr big = WriteSource(QStringLiteral("big.bin"), transferSample(12 * 1024 * 1024, 51));
    zed.StopReadingFiles();
    {
        Communications::SessionScope scope(gm.session.get());
        gm.session->SendFileInfoMessage(big, NameList({QStringLiteral("Zed")}), QStringLiteral("PlainFile"));
    }
    ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(11) != nullptr; }));
    zed.Request(QStringLiteral("Gm"), zed.Last(11)->fields.value(5), QStringLiteral("PlainFile"));
    const QString path = farPath(QStringLiteral("relay.bin"));
    pat.Offer(QStringLiteral("relay.bin"), path, {QStringLiteral("Zed")});
    ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(11) && zed.Last(11)->sender == QStringLiteral("Pat"); }));
    zed.Request(QStringLiteral("Pat"), path, QStringLiteral("PlainFile"));
    ASSERT_TRUE(pat.WaitFor([&] { return pat.Requests() == 1; }));
    const QByteArray relay = transferSample(64 * 1024, 52);
    pat.SendFile(QStringLiteral("Zed"), QStringLiteral("relay.bin"), path, QStringLiteral("PlainFile"), relay);
    QPointer<FileTransferW> sending;
    ASSERT_TRUE(WaitFor([&] {
        const FileClientSocketClass *toZed = PairedWith(gm, QStringLiteral("Zed"));
        sending = shownTransfer(QStringLiteral("Sending big.bin to Zed"));
        return showsProgress(sending) && toZed && toZed->SendNextFileInfos.size() == 2;
    })) << "Pat's copy waits behind the host's file";
    {
        Communications::SessionScope scope(gm.session.get());
        sending->StopB->click();
    }
    EXPECT_TRUE(WaitFor([&] { return shownTransfer(QStringLiteral("Sending relay.bin to Zed")); }))
        << "the window went on to Pat's copy";
    // What was written of the host's file cannot be taken back: its rest
    // goes out, and an asker told that it stopped does not store it.
    zed.ReadFilesAgain();
    ASSERT_TRUE(zed.WaitFor([&] { return !zed.files.isEmpty() && zed.files.last().sender == QStringLiteral("Pat"); }))
        << "Pat's copy came";
    EXPECT_EQ(zed.files.last().fields.value(5), QStringLiteral("relay.bin"));
    EXPECT_EQ(zed.files.last().content, relay);
    EXPECT_EQ(zed.fileConnections, 1) << "on the same connection";
    QStringList told;
    for (const WireJoiner::Message &message : std::as_const(zed.chat))
        if (message.type == 19)
            told << message.fields.value(0);
    EXPECT_EQ(told, QStringList{QStringLiteral("The sending of big.bin by Gm was stopped; it was not received.")});
    EXPECT_EQ(pat.Last(19), nullptr) << "Pat was told nothing";
    EXPECT_FALSE(ConsoleHas(QStringLiteral("relay.bin"))) << "the host's user was told nothing of it";
}

TEST_F(TransferWindowsTest, AParticipantRecordAmongTheRecipientsNamesThatParticipantWithoutAnError)
{
    // Zed names everyone it writes to by the record the host's list gave:
    // the host passed the file on but put four errors in its console for
    // each file message, and the joined copy never stored its file.
    WireJoiner zed(QStringLiteral("Zed"));
    WireJoiner ann(QStringLiteral("Ann"));
    Copy &gm = HostWith({&zed, &ann});
    Copy &jo = JoinedCopy(gm, QStringLiteral("Jo"));
    zed.recordsAsRecipients = true;
    const qsizetype logBefore = HostErrorLog().size();
    const QString toAnn = QStringLiteral("/far/away/rec.bin");
    zed.Offer(QStringLiteral("rec.bin"), toAnn, {QStringLiteral("Ann")});
    ASSERT_TRUE(ann.WaitFor([&] { return ann.Last(11) != nullptr; }));
    ann.Request(QStringLiteral("Zed"), toAnn, QStringLiteral("PlainFile"));
    ASSERT_TRUE(zed.WaitFor([&] { return zed.Requests() == 1; }));
    const QByteArray forAnn = transferSample(64 * 1024, 41);
    zed.SendFile(QStringLiteral("Ann"), QStringLiteral("rec.bin"), toAnn, QStringLiteral("PlainFile"), forAnn);
    ASSERT_TRUE(ann.WaitFor([&] { return ann.files.size() == 1; }));
    EXPECT_EQ(ann.files.first().content, forAnn);

    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    const QString toJo = QStringLiteral("/far/away/jo.bin");
    zed.Offer(QStringLiteral("jo.bin"), toJo, {QStringLiteral("Jo")});
    ASSERT_TRUE(zed.WaitFor([&] { return zed.Requests() == 2; })) << "Jo's user was asked and said Yes";
    const QByteArray forJo = transferSample(32 * 1024, 42);
    zed.SendFile(QStringLiteral("Jo"), QStringLiteral("jo.bin"), toJo, QStringLiteral("PlainFile"), forJo);
    ASSERT_TRUE(WaitFor([&] { return jo.session->receivedFiles.size() == 1; })) << "Jo's copy stored its file";
    EXPECT_EQ(StoredBytes(jo.session->receivedFiles.first()), forJo);

    // A chat line to Jo by record: Jo shows it, the host is not addressed.
    zed.WriteOnChatConnection(FrameAs(
        [](MessageClass &m) {
            auto styled = std::make_shared<StyledText>();
            styled->AppendStyleRun(StyleRun(QStringLiteral("for Jo")));
            auto record = std::make_shared<ParticipantClass>(QString());
            record->SetName(QStringLiteral("Jo"));
            auto to = std::make_shared<VariantListClass>();
            to->Append(Variant(record));
            m.CreateAs_SendText(styled, to, true);
        },
        QStringLiteral("Zed")));
    ASSERT_TRUE(WaitFor([&] { return Saw(jo, QStringLiteral("0:Zed:for Jo")); }));
    EXPECT_FALSE(Saw(gm, QStringLiteral("0:Zed:for Jo")));
    EXPECT_TRUE(prompts->alertAnswers.empty());
    WaitFor([] { return false; }, 100);
    const QString fault = QStringLiteral("Variant Object to String needs implemented");
    EXPECT_FALSE(ConsoleHas(fault)) << Prompts::ConsoleMessages().join(u'\n').toStdString();
    EXPECT_FALSE(HostErrorLog().mid(logBefore).contains(fault));
    EXPECT_FALSE(ConsoleHas(QStringLiteral("Message Not Sent to ")));
}
