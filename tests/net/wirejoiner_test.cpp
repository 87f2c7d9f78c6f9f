// Files with a joiner that knows only the wire formats: it announces
// nothing on its file connection by itself, and still gets and gives files,
// because the host asks it for a ping answer when it joins and whenever its
// file connection comes again.
#include "netfixture.h"
#include "wirejoiner.h"

#include "net/filesockets.h"
#include "net/filestream.h"
#include "platform/apppaths.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Must match the host's log line word for word, since the tests search for it and count it.
const QString kRefused = QStringLiteral("A file that was not asked for was refused on the file connection.");

} // namespace

// Fixture for a real host session facing wire joiners. Its helpers each run a whole exchange and
// clear the joiner's chat list first, so an answer left from an earlier exchange cannot satisfy a
// wait. Helpers that use ASSERT return early on failure, so tests call them through
// ASSERT_NO_FATAL_FAILURE.
class WireJoinerTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(source.isValid());
        FreshDataFolders();
    }

    FolderItemPtr WriteSource(const QString &name, const QByteArray &bytes)
    {
        QFile file(source.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return FolderItem::fromPath(source.filePath(name));
    }

    // The host offers a file to the wire joiner, which asks for it as an
    // offer's recipient does; true once the file message came.
    bool OfferAndFetch(Copy &host, WireJoiner &joiner, const FolderItemPtr &file)
    {
        // Counted beforehand, so that a file from an earlier fetch does not end the last wait.
        const qsizetype before = joiner.files.size();
        joiner.chat.clear();
        {
            // The host's session must be the current one while it sends. The scope ends before the
            // wait, in which events of other sessions run too.
            Communications::SessionScope scope(host.session.get());
            host.session->SendFileInfoMessage(file, NameList({joiner.Name()}), QStringLiteral("PlainFile"));
        }
        if (!joiner.WaitFor([&] { return joiner.Last(11) != nullptr; }))
            return false;
        // A copy, because clearing the list on the next line would leave the pointer from Last
        // dangling.
        const WireJoiner::Message offer = *joiner.Last(11);
        joiner.chat.clear();
        // In an offer field 5 is the path and field 4 the file type. The request goes back to the
        // offer's sender with both as they came.
        joiner.Request(offer.sender, offer.fields.value(5), offer.fields.value(4));
        return joiner.WaitFor([&] { return joiner.files.size() > before; });
    }

    // The wire joiner offers a file to the host, whose user accepts; the
    // joiner sends it once asked. True once the host stored it whole.
    bool OfferToHost(Copy &host, WireJoiner &joiner, const QString &name, const QByteArray &bytes)
    {
        const qsizetype before = host.session->receivedFiles.size();
        const QString path = QStringLiteral("/far/away/") + name;
        joiner.chat.clear();
        // The answer has to be queued before the offer goes out, as the host's prompt comes up
        // inside the wait below.
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        joiner.Offer(name, path, {host.name});
        if (!joiner.WaitFor([&] { return joiner.Last(9) != nullptr; }))
            return false;
        // The path must be the one that was offered, since the host matches what arrives against
        // what it asked for.
        joiner.SendFile(host.name, name, path, QStringLiteral("PlainFile"), bytes);
        return WaitFor([&] { return host.session->receivedFiles.size() > before; })
               && StoredBytes(host.session->receivedFiles.last()) == bytes;
    }

    // A file from the host to the joiner and one from the joiner to the host.
    void FilesPassBothWays(Copy &host, WireJoiner &joiner, char seed)
    {
        // The seed goes into both the file names and the bytes, so a file left from an earlier
        // call cannot pass for this one. Seed 10 gives out10.bin and in10.bin, the latter filled
        // from seed 11.
        const QByteArray out = WireSample(40 * 1024, seed);
        ASSERT_TRUE(OfferAndFetch(host, joiner, WriteSource(QStringLiteral("out%1.bin").arg(int(seed)), out)));
        EXPECT_EQ(joiner.files.last().content, out);
        const QByteArray in = WireSample(12 * 1024, char(seed + 1));
        EXPECT_TRUE(OfferToHost(host, joiner, QStringLiteral("in%1.bin").arg(int(seed)), in));
        // These console lines would show that the host had found no file connection for the
        // joiner, or had failed to send to it.
        EXPECT_FALSE(ConsoleHas(QStringLiteral("Matching filesocket not found.")));
        EXPECT_FALSE(ConsoleHas(QStringLiteral("Message Not Sent to ")));
    }

    // Both join; the asker asks the holder for the file at path, and then the
    // holder's file connection breaks and stays down.
    void AskedThenLost(Copy &host, WireJoiner &asker, WireJoiner &holder, const QString &path)
    {
        for (WireJoiner *joiner : {&asker, &holder}) {
            ASSERT_TRUE(joiner->Join(port));
            // Join returns on the verdict alone, so the host's list of participants is waited for
            // separately.
            ASSERT_TRUE(WaitFor([&] { return host.session->GetParticipant(joiner->Name()) != nullptr; }));
        }
        asker.Request(holder.Name(), path, QStringLiteral("PlainFile"));
        ASSERT_TRUE(holder.WaitFor([&] { return holder.Last(9) != nullptr; }));
        holder.LoseFileConnection();
        // Each joiner had one file connection, so a single one left means that the host has
        // noticed the break.
        ASSERT_TRUE(WaitFor([&] { return host.session->fileServer->ActiveConnections().size() == 1; }));
    }

    // The host holds one file connection, paired with the named participant.
    static bool FileConnectionPaired(Copy &host, const QString &name)
    {
        const std::vector<FileClientSocketClass *> files = host.session->fileServer->ActiveConnections();
        // The participant is null until the connection is paired, so it is checked before its
        // name.
        return files.size() == 1 && files.front()->participant && files.front()->participant->MatchesName(name);
    }

    QTemporaryDir source;
};

TEST_F(WireJoinerTest, ReceivesAnOfferedFileAndKeepsItsFileConnectionPastTheJoinTimeOut)
{
    HeldClock clock;
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner zed(QStringLiteral("Zed"));
    ASSERT_TRUE(zed.Join(port));
    ASSERT_TRUE(WaitFor([&] { return gm.session->GetParticipant(QStringLiteral("Zed")) != nullptr; }));
    // This ping question is what pairs the file connection with the joiner. Exactly one is
    // expected, as the connection has not been made anew.
    EXPECT_TRUE(zed.WaitFor([&] { return zed.pingsAnswered == 1; })); // asked once it was accepted
    const QByteArray bytes = WireSample(70 * 1024, 3);
    ASSERT_TRUE(OfferAndFetch(gm, zed, WriteSource(QStringLiteral("map.bin"), bytes)));
    const WireJoiner::Message &file = zed.files.last();
    EXPECT_EQ(file.type, 10);
    EXPECT_EQ(file.sender, QStringLiteral("Gm"));
    EXPECT_EQ(file.recipients, QStringList{QStringLiteral("Zed")});
    EXPECT_EQ(file.fields.value(5), QStringLiteral("map.bin"));
    EXPECT_EQ(file.content, bytes);
    // Joined and paired: the host's watch leaves both connections open.
    clock.now += (Communications::kJoinTimeoutSeconds + 1) * 1e6;
    // The predicate never holds, so this just runs the event loop for 600 ms and gives the host's
    // watch time to act. The result is ignored on purpose.
    WaitFor([] { return false; }, 600);
    EXPECT_TRUE(zed.FileConnected());
    // An open socket alone would not prove the pairing, so a second file has to come through as
    // well.
    ASSERT_TRUE(OfferAndFetch(gm, zed, WriteSource(QStringLiteral("later.txt"), "still here")));
    EXPECT_EQ(zed.files.last().content, QByteArray("still here"));
}

TEST_F(WireJoinerTest, ItsOfferIsFetchedByAJoinedCopy)
{
    Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    WireJoiner zed(QStringLiteral("Zed"));
    ASSERT_TRUE(zed.Join(port));
    // Ann has to know Zed before his offer comes, and she learns of him through the host.
    ASSERT_TRUE(WaitFor([&] { return ann.session->GetParticipant(QStringLiteral("Zed")) != nullptr; }));
    prompts->alertAnswers = {PromptBackend::Button::Action};
    zed.Offer(QStringLiteral("notes.txt"), QStringLiteral("/far/away/notes.txt"), {QStringLiteral("Ann")});
    ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(9) != nullptr; }));
    const WireJoiner::Message request = *zed.Last(9);
    // The request reaches Zed by way of the host but still carries Ann as its sender.
    EXPECT_EQ(request.sender, QStringLiteral("Ann"));
    EXPECT_EQ(request.fields.value(0), QStringLiteral("/far/away/notes.txt"));
    EXPECT_EQ(request.fields.value(1), QStringLiteral("PlainFile"));
    const QByteArray bytes = WireSample(5000, 9);
    // Zed has a file connection to the host only. The host passes the file on to the recipient
    // named in it.
    zed.SendFile(QStringLiteral("Ann"), QStringLiteral("notes.txt"), QStringLiteral("/far/away/notes.txt"),
                 QStringLiteral("PlainFile"), bytes);
    ASSERT_TRUE(WaitFor([&] { return ann.session->receivedFiles.size() == 1; }));
    EXPECT_EQ(ann.session->receivedFiles.first(),
              FileNames_PathsModule::GetFileFolder()->AbsolutePath() + QStringLiteral("/notes.txt"));
    EXPECT_EQ(StoredBytes(ann.session->receivedFiles.first()), bytes);
}

TEST_F(WireJoinerTest, ADedicatedHostRequestsWhatItOffers)
{
    // The second argument makes this a dedicated host, which has no user to ask and so requests an
    // offered file by itself.
    Copy &gm = Host(QStringLiteral("Gm"), true);
    WireJoiner zed(QStringLiteral("Zed"));
    ASSERT_TRUE(zed.Join(port));
    ASSERT_TRUE(WaitFor([&] { return gm.session->GetParticipant(QStringLiteral("Zed")) != nullptr; }));
    // No recipients are named, so the offer is to everyone, the host included.
    zed.Offer(QStringLiteral("rules.txt"), QStringLiteral("/far/rules.txt"), {});
    ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(9) != nullptr; }));
    EXPECT_EQ(zed.Last(9)->sender, QStringLiteral("Gm"));
    EXPECT_EQ(zed.Last(9)->fields.value(0), QStringLiteral("/far/rules.txt"));
    zed.SendFile(QStringLiteral("Gm"), QStringLiteral("rules.txt"), QStringLiteral("/far/rules.txt"),
                 QStringLiteral("PlainFile"), "house rules");
    ASSERT_TRUE(WaitFor([&] { return gm.session->receivedFiles.size() == 1; }));
    EXPECT_EQ(StoredBytes(gm.session->receivedFiles.first()), QByteArray("house rules"));
    // No answer was queued for a prompt, and none may have been shown.
    EXPECT_TRUE(prompts->alerts.empty());
}

TEST_F(WireJoinerTest, ASoundAskedForByItsPlainNameIsServed)
{
    Host(QStringLiteral("Gm"));
    const FolderItemPtr sounds = FileNames_PathsModule::SoundsFolder(QStringLiteral("Main_Data"));
    ASSERT_TRUE(sounds);
    const QByteArray bytes = WireSample(4096, 1);
    QFile sound(sounds->AbsolutePath() + QStringLiteral("/roar.wav"));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write(bytes);
    // Closed before the request, so the whole content is on disk when the host reads it.
    sound.close();
    WireJoiner zed(QStringLiteral("Zed"));
    ASSERT_TRUE(zed.Join(port));
    // Just the name, without a folder: the host has to find the sound among its own.
    zed.Request(QStringLiteral("Gm"), QStringLiteral("roar.wav"), QStringLiteral("SoundFile"));
    ASSERT_TRUE(zed.WaitFor([&] { return !zed.files.isEmpty(); }));
    EXPECT_EQ(zed.files.first().fields.value(0), QStringLiteral("SoundFile"));
    EXPECT_EQ(zed.files.first().fields.value(5), QStringLiteral("roar.wav"));
    EXPECT_EQ(zed.files.first().content, bytes);
}

TEST_F(WireJoinerTest, ARawSocketOnTheFilePortGetsNothingOfItsFiles)
{
    // A socket from the joiner's address, opened before the joiner: one that
    // says nothing, and one that names the joiner first.
    const QByteArray bytes = WireSample(20 * 1024, 5);
    const FolderItemPtr handout = WriteSource(QStringLiteral("handout.bin"), bytes);
    for (const QString &names : {QString(), QStringLiteral("Zed")}) {
        SCOPED_TRACE(names.isEmpty() ? "silent" : "naming the joiner");
        Copy &gm = Host(QStringLiteral("Gm"));
        // Opened before the joiner connects, so the host meets the stray socket first. Pairing by
        // address or by order of arrival would pick the wrong one.
        const std::unique_ptr<RawPeer> stray = RawPeer::Stray(port + 1, names);
        WireJoiner zed(QStringLiteral("Zed"));
        ASSERT_TRUE(zed.Join(port));
        ASSERT_TRUE(zed.WaitFor([&] { return zed.pingsAnswered == 1; }));
        // Gives the host a moment to act on anything the stray socket has sent before the offer is
        // made.
        WaitFor([] { return false; }, 100);
        ASSERT_TRUE(OfferAndFetch(gm, zed, handout));
        EXPECT_EQ(zed.files.last().content, bytes);
        WaitFor([] { return false; }, 100);
        // Nothing at all may arrive there, neither part of the file nor a ping question. The wait
        // before it leaves time for late bytes.
        EXPECT_EQ(stray->BytesReceived(), 0);
        // Each round hosts anew, so the sessions of this one must be gone first.
        EndSessions();
    }
}

TEST_F(WireJoinerTest, UnaskedFileKeepsTheFileConnection)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner zed(QStringLiteral("Zed"));
    ASSERT_TRUE(zed.Join(port));
    // Pairing is waited for first, so the file is judged as coming from a known joiner and is not
    // held back for an unpaired connection.
    ASSERT_TRUE(WaitFor([&] { return FileConnectionPaired(gm, QStringLiteral("Zed")); }));
    // Its text holds the end tag: only its declared length tells where it ends.
    const QString path = QStringLiteral("/far/") + QString::fromLatin1(FileStream::EndTag()) + QStringLiteral("/sneaky.bin");
    zed.SendFile(QStringLiteral("Gm"), QStringLiteral("sneaky.bin"), path, QStringLiteral("PlainFile"),
                 WireSample(30 * 1024, 2));
    ASSERT_TRUE(WaitFor([&] { return HostErrorLog().contains(kRefused); }));
    // Transfers in both directions right after the refusal show that the host found the exact end
    // of the refused message. A wrong end would leave stray bytes in front of the next one.
    ASSERT_NO_FATAL_FAILURE(FilesPassBothWays(gm, zed, 10));
    // The joiner reconnects by itself whenever the connection ends, so a count of 2 would give
    // away that the host had closed it.
    EXPECT_EQ(zed.fileConnections, 1) << "the host kept the connection";
    // One refusal for the unasked file and none for the transfer that followed.
    EXPECT_EQ(HostErrorLog().count(kRefused), 1);
    ASSERT_EQ(gm.session->receivedFiles.size(), 1);
    EXPECT_TRUE(gm.session->receivedFiles.first().endsWith(QStringLiteral("/in10.bin")));
    EXPECT_FALSE(QFileInfo::exists(FileNames_PathsModule::GetFileFolder()->AbsolutePath() + QStringLiteral("/sneaky.bin")));
}

TEST_F(WireJoinerTest, AFileConnectionThatComesAgainIsPairedAgain)
{
    // One way for the file connection to end. What is expected afterwards is the same for each
    // case.
    struct Case {
        const char *name;
        std::function<void(Copy &, WireJoiner &)> end;
    };
    const std::vector<Case> cases = {
        {"closed and opened again by the joiner", [](Copy &, WireJoiner &zed) { zed.EndFileConnection(); }},
        {"the host's Stop on a transfer from the joiner",
         [this](Copy &gm, WireJoiner &zed) {
             const QString path = QStringLiteral("/far/away/long.bin");
             prompts->alertAnswers.push_back(PromptBackend::Button::Action);
             zed.Offer(QStringLiteral("long.bin"), path, {QStringLiteral("Gm")});
             ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(9) != nullptr; }));
             FileClientSocketClass *receiving = nullptr;
             // Catches the host's socket for this transfer, since the cancel has to be made on the
             // receiving side.
             gm.session->ui.fileProgress = [&](FileClientSocketClass *socket, qint64, qint64, bool incoming) {
                 if (incoming)
                     receiving = socket;
             };
             const QByteArray message = zed.FileMessage(QStringLiteral("Gm"), QStringLiteral("long.bin"), path,
                                                        QStringLiteral("PlainFile"), WireSample(200 * 1024, 4));
             // Only half is written, so the transfer is under way and cannot finish before it is
             // cancelled.
             zed.WriteOnFileConnection(message.left(message.size() / 2));
             ASSERT_TRUE(WaitFor([&] { return receiving != nullptr; }));
             // The hook refers to a local variable of this function and must be gone before the
             // function returns.
             gm.session->ui.fileProgress = nullptr;
             Communications::SessionScope scope(gm.session.get());
             receiving->CancelDownload();
         }},
    };
    char seed = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Copy &gm = Host(QStringLiteral("Gm"));
        WireJoiner zed(QStringLiteral("Zed"));
        ASSERT_TRUE(zed.Join(port));
        ASSERT_TRUE(WaitFor([&] { return FileConnectionPaired(gm, QStringLiteral("Zed")); }));
        ASSERT_NO_FATAL_FAILURE(c.end(gm, zed));
        // The joiner says nothing on its new connection but its ping answers.
        ASSERT_TRUE(WaitFor([&] { return zed.fileConnections == 2 && FileConnectionPaired(gm, QStringLiteral("Zed")); }));
        ASSERT_NO_FATAL_FAILURE(FilesPassBothWays(gm, zed, seed));
        // The rounds use seeds 20 and 30, so the second cannot be satisfied by files stored in the
        // first.
        seed += 10;
        EndSessions();
    }
}

TEST_F(WireJoinerTest, AFileWrittenAtOnceOnANewFileConnectionReachesItsAsker)
{
    // The holder's file connection breaks; on its new one it writes what
    // was asked of it before the host's question has reached it.
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner ann(QStringLiteral("Ann"));
    WireJoiner zed(QStringLiteral("Zed"));
    const QString path = QStringLiteral("/far/asked.bin");
    ASSERT_NO_FATAL_FAILURE(AskedThenLost(gm, ann, zed, path));
    const QByteArray bytes = WireSample(30 * 1024, 11);
    zed.ReopenFileConnection();
    // Written while the connection is still being made, so the file is the first thing on it,
    // ahead of any ping answer. The host has to keep it until the pairing tells whose it is.
    zed.SendFile(QStringLiteral("Ann"), QStringLiteral("asked.bin"), path, QStringLiteral("PlainFile"), bytes);
    ASSERT_TRUE(ann.WaitFor([&] { return !ann.files.isEmpty(); }));
    EXPECT_EQ(ann.files.first().sender, QStringLiteral("Zed"));
    EXPECT_EQ(ann.files.first().content, bytes);
    // The file was asked for before the break, and that request must still count on the new
    // connection.
    EXPECT_FALSE(HostErrorLog().contains(kRefused));
    EXPECT_EQ(zed.fileConnections, 2) << "the new connection was kept";
}

TEST_F(WireJoinerTest, AFileHeldForAFileConnectionNeverPairedIsLoggedAsDroppedNotAsUnasked)
{
    // The holder writes what was asked of it on a new file connection whose
    // pairing never comes: the host held the file, and drops it when the
    // connection or the session ends.
    const QString kDropped = QStringLiteral(
        "A file that came before its file connection was paired was dropped: the connection was never paired.");
    struct Case {
        const char *name;
        std::function<void(WireJoiner &)> end;
    };
    const std::vector<Case> cases = {
        {"the holder's connection ends", [](WireJoiner &zed) { zed.LoseFileConnection(); }},
        {"the host's session ends", [this](WireJoiner &) { EndSessions(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log carries over from one case to the next, so both cases compare with the counts
        // taken here.
        const qsizetype dropped = HostErrorLog().count(kDropped);
        const qsizetype refused = HostErrorLog().count(kRefused);
        Copy &gm = Host(QStringLiteral("Gm"));
        WireJoiner ann(QStringLiteral("Ann"));
        WireJoiner zed(QStringLiteral("Zed"));
        const QString path = QStringLiteral("/far/asked.bin");
        ASSERT_NO_FATAL_FAILURE(AskedThenLost(gm, ann, zed, path));
        // Switched off only now, because the first pairing, made when it joined, needed its
        // answer. From here on the new connection stays unpaired.
        zed.answersPings = false;
        zed.ReopenFileConnection();
        zed.SendFile(QStringLiteral("Ann"), QStringLiteral("asked.bin"), path, QStringLiteral("PlainFile"),
                     WireSample(30 * 1024, 13));
        // A ping begun after it: once the host waits for its rest, the file before it is held.
        zed.WriteOnFileConnection("<");
        ASSERT_TRUE(WaitFor([&] {
            // Looks for a connection without a participant that is in the middle of a message.
            // Seeing the unfinished ping means that the whole file before it has been read.
            for (const FileClientSocketClass *file : gm.session->fileServer->ActiveConnections())
                if (!file->participant && file->AwaitingRest())
                    return true;
            return false;
        }));
        c.end(zed);
        EXPECT_TRUE(WaitFor([&] { return HostErrorLog().count(kDropped) > dropped; }));
        // The wait ends at the first new line, and this check rules out that the one file was
        // logged twice.
        EXPECT_EQ(HostErrorLog().count(kDropped), dropped + 1);
        EXPECT_EQ(HostErrorLog().count(kRefused), refused);
        EXPECT_TRUE(ann.files.isEmpty());
        // Clears up for the next case. The second case has ended the sessions already, so a
        // repeated call must do no harm.
        EndSessions();
    }
}

TEST_F(WireJoinerTest, AJoinerWhoseNameHoldsTheJoiningMarkIsRefusedAndLeavesTheNameItHidesFree)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    // Without the mark it would be "Quin", and offers to Quin would reach it.
    std::vector<std::unique_ptr<WireJoiner>> marked;
    // The mark in front, the same in another letter case, and the mark at the end. All three must
    // be refused, so the host has to look for it anywhere in the name and without regard to case.
    for (const QString &name : {QStringLiteral("_NeedsVerified..........Quin"),
                                QStringLiteral("_needsverified..........Quin"), QStringLiteral("x_NeedsVerified..........")}) {
        // Held by pointer because the socket handlers keep the joiner's address, which must not
        // change as the vector grows. Keeping them alive also means that the refused joiners are
        // still around when Quin joins.
        marked.push_back(std::make_unique<WireJoiner>(name));
        EXPECT_FALSE(marked.back()->Join(port)) << name.toStdString();
    }
    WireJoiner quin(QStringLiteral("Quin"));
    ASSERT_TRUE(quin.Join(port));
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<FileClientSocketClass *> files = gm.session->fileServer->ActiveConnections();
        // Searches all connections, since the refused joiners may still have file connections
        // open. Those without a participant are passed over before the name is read.
        return std::any_of(files.begin(), files.end(), [](const FileClientSocketClass *file) {
            return file->participant && file->participant->GetName(true) == u"Quin";
        });
    }));
}
