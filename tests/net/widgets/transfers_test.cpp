// The host's transfer windows with joiners that know only the wire formats
// (two of them from one address): a window whose connection is lost, and a
// file the host passes on from one joiner to the other.
#include "../netfixture.h"
#include "../wirejoiner.h"

#include "core/prompts.h"
#include "net/filesockets.h"
#include "net/filestream.h"
#include "platform/folderitem.h"
#include "ui/chat/chatinstall.h"
#include "ui/chat/chatw.h"
#include "ui/chat/filetransferw.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QPushButton>
#include <QTemporaryDir>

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
    }, 10000)) << "the host's window shows the relay";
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
    Copy &gm = HostWith({});
    Copy &ann = Joiner(QStringLiteral("Ann"));
    ChatInstall::InstallSessionWindows(*ann.session);
    ASSERT_TRUE(WaitFor([&] { return Paired(gm, QStringLiteral("Ann")); }));
    // Accepted, asked for, and gone from the host before the request came:
    // the window waits.
    const FolderItemPtr gone = WriteSource(QStringLiteral("gone.bin"), "soon gone");
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    {
        Communications::SessionScope scope(gm.session.get());
        gm.session->SendFileInfoMessage(gone, NameList({QStringLiteral("Ann")}), QStringLiteral("PlainFile"));
    }
    ASSERT_TRUE(QFile::remove(source.filePath(QStringLiteral("gone.bin"))));
    QPointer<FileTransferW> stale;
    ASSERT_TRUE(WaitFor([&] { return (stale = shownTransfer(QStringLiteral("Receiving gone.bin from Gm"))); }));
    ASSERT_TRUE(WaitFor([] { return ConsoleHas(QStringLiteral("Requested file can not be found.")); }));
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
        EXPECT_TRUE(WaitFor([] { return ConsoleHas(FileStream::NotAskedFor()); })) << "the copy refused it";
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
    for (int i = 0; i <= kOpen; ++i) {
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        pat.Offer(nameOf(i), farPath(nameOf(i)), {QStringLiteral("Quin")});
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
    // Pat's copy cannot find the file it offered, so it sends nothing; then it leaves.
    Copy &gm = HostWith({});
    Copy &quin = JoinedCopy(gm, QStringLiteral("Quin"));
    Copy &pat = JoinedCopy(gm, QStringLiteral("Pat"));
    const FolderItemPtr gone = WriteSource(QStringLiteral("gone.bin"), "soon gone");
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    {
        Communications::SessionScope scope(pat.session.get());
        pat.session->SendFileInfoMessage(gone, NameList({QStringLiteral("Quin")}), QStringLiteral("PlainFile"));
    }
    ASSERT_TRUE(QFile::remove(source.filePath(QStringLiteral("gone.bin"))));
    const QPointer<FileTransferW> window = ReceivingWindow(QStringLiteral("gone.bin from Pat"));
    ASSERT_TRUE(WaitFor([] { return ConsoleHas(QStringLiteral("Requested file can not be found.")); }));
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
            EXPECT_TRUE(ConsoleHas(
                QStringLiteral("The file 'notes.bin' was not sent to Zed: the file connection to the host was lost.")));
            EXPECT_TRUE(!waiting || !waiting->isVisible());
            WaitFor([] { return false; }, 700);
            EXPECT_TRUE(zed.files.isEmpty());
        } else {
            ASSERT_TRUE(zed.WaitFor([&] { return !zed.files.isEmpty(); }));
            EXPECT_EQ(zed.files.first().sender, QStringLiteral("Ann"));
            EXPECT_EQ(zed.files.first().content, bytes);
            EXPECT_TRUE(WaitFor([&] { return !waiting || !waiting->isVisible(); })) << "sent, the window closes";
        }
        EndSessions();
    }
}
