// Files the host lets through a joiner's file connection only for whoever
// asked for them, whichever connection the holder uses by then; and file
// connections paired with a joiner only by an answer to the host's own
// question. All joiners here know only the wire formats and connect from
// one address.
#include "netfixture.h"
#include "wirejoiner.h"

#include "core/prompts.h"
#include "net/filesockets.h"
#include "net/filestream.h"
#include "net/latin1.h"
#include "platform/apppaths.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// How often the host's error log holds the text.
int logged(const QString &text)
{
    // The count covers the whole log, so a test that looks at one step takes a count before it and
    // compares the difference.
    return int(HostErrorLog().count(text));
}

int refusals()
{
    // The wording has to match the host's log text to the letter; if the two drift apart, the
    // waits on this count run to their timeouts and the equality checks fail.
    return logged(QStringLiteral("A file that was not asked for was refused on the file connection."));
}

// A ping on the file port as sender would write it, addressed to to.
QByteArray filePing(const QString &sender, const QString &to)
{
    // A throwaway session whose own participant is the claimed sender lets the ping be written
    // under any name without touching a session the test is running.
    Communications::Session builder;
    Communications::SessionScope scope(&builder);
    builder.CreateOwnParticipant(sender, sender);
    MessageClass ping;
    ping.CreateAs_Ping(to, false);
    // The text becomes Latin-1 bytes first and is framed second, so the result can go onto a raw
    // file connection as it is.
    return FileStream::EncodePing(NetLatin1::Encode(ping.CreateXML()));
}

// Requests a host lets one participant keep open, and the paths asked.
constexpr int kOpen = 64;
// Counting starts at 0, so pathOf(kOpen) is "/far/f64.bin", the 65th path and the first one past
// the limit.
QString pathOf(int i)
{
    return QStringLiteral("/far/f%1.bin").arg(i);
}

// The ways a joiner leaves the host's session.
enum class Leaving { SaysSo, LosesItsConnections, StopsAnsweringPings };
// Tests loop over this table to run one scenario per way of leaving; the text only labels the
// failing pass in the trace.
const struct {
    const char *what;
    Leaving how;
} kLeavingWays[] = {{"saying so", Leaving::SaysSo},
                    {"losing its connections", Leaving::LosesItsConnections},
                    {"dropped for pings", Leaving::StopsAnsweringPings}};

} // namespace

// Each test gets fresh data folders and a temporary folder for files to offer. The helpers cover
// what the tests share: joining until the file connections are paired, leaving in a chosen way,
// and fetching a file through an offer and a request.
class ExpectedFilesTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a folder to write its files in.
        ASSERT_TRUE(source.isValid());
        FreshDataFolders();
    }

    // The host's file connections paired with the named joiner.
    static int PairedWith(Copy &host, const QString &name)
    {
        // A connection may have no participant yet, so the pointer is checked before the name.
        // Each match adds 1: 0 means the joiner is down or not yet paired, and 2 would show a name
        // paired twice.
        int paired = 0;
        for (FileClientSocketClass *file : host.session->fileServer->ActiveConnections())
            paired += file->participant && file->participant->MatchesName(name);
        return paired;
    }

    // Joins each, then waits until the host paired each one's file connection.
    void JoinAll(Copy &host, const std::vector<WireJoiner *> &joiners)
    {
        // A fatal assertion here leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE; without that a test would go on with joiners that never came
        // in.
        for (WireJoiner *joiner : joiners)
            ASSERT_TRUE(joiner->Join(port)) << joiner->Name().toStdString();
        for (WireJoiner *joiner : joiners)
            ASSERT_TRUE(WaitFor([&] { return PairedWith(host, joiner->Name()) == 1; })) << joiner->Name().toStdString();
    }

    static void MakeLeave(Copy &host, WireJoiner &joiner, Leaving how)
    {
        // Two of the ways are acted out by the joiner itself, with true passed for saying so and
        // false for just losing its connections. The third happens entirely on the host's side.
        if (how != Leaving::StopsAnsweringPings) {
            joiner.Leave(how == Leaving::SaysSo);
            return;
        }
        Communications::SessionScope scope(host.session.get());
        // One above the maximum makes the next round of pings treat the joiner as gone at once,
        // instead of the test waiting for real pings to go unanswered. The joiner must still be in
        // the session, as the participant is used without a check.
        host.session->GetParticipant(joiner.Name())->setMMissedPings(Communications::kMaxMissedPings + 1);
        host.session->PingConnections();
    }

    // The host offers a file to the joiner, which asks for it; true once a
    // file message with the offered bytes came.
    bool FetchFromHost(Copy &host, WireJoiner &joiner, const QString &name, const QByteArray &bytes,
                       int timeoutMs = 5000)
    {
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        // Closing writes the buffered bytes out, so the host offers the complete file.
        file.close();
        // Without this an offer from an earlier call would end the wait below at once, and the old
        // file would be asked for again.
        joiner.chat.clear();
        {
            Communications::SessionScope scope(host.session.get());
            host.session->SendFileInfoMessage(FolderItem::fromPath(source.filePath(name)), NameList({joiner.Name()}),
                                              QStringLiteral("PlainFile"));
        }
        if (!joiner.WaitFor([&] { return joiner.Last(11) != nullptr; }))
            return false;
        const WireJoiner::Message offer = *joiner.Last(11);
        const qsizetype before = joiner.files.size();
        // In an offer, field 5 holds the path and field 4 the kind. In a file message field 5 is
        // the file's name instead, so the two must not be mixed up.
        joiner.Request(offer.sender, offer.fields.value(5), offer.fields.value(4));
        // Comparing with the earlier count keeps a file from a previous fetch from passing as this
        // one. False can mean that no offer came, that no file came in time, or that other bytes
        // came.
        return joiner.WaitFor([&] { return joiner.files.size() > before; }, timeoutMs)
               && joiner.files.last().content == bytes;
    }

    // Qt removes the folder with its contents when the fixture is destroyed, so offered files need
    // no clean-up.
    QTemporaryDir source;
};

// Six file messages go out for one open request, so one must arrive and five must be refused. The
// two cases differ only in whether the first three are written ahead of the asked file or together
// with it.
TEST_F(ExpectedFilesTest, OnlyTheAskedFileReachesOnlyItsAskerAmongUnaskedOnes)
{
    const QString asked = QStringLiteral("/far/asked.bin");
    const QByteArray wanted = WireSample(24 * 1024, 3);
    // Unasked files from the holder: to another joiner, to the asker under
    // another path, the asked path to one who did not ask it, and the asked
    // one a second time.
    const auto unasked = [&](const WireJoiner &zed) {
        // Each message has its own length and seed, so comparing content shows which one got
        // through even where the path or name is the same.
        return zed.FileMessage(QStringLiteral("Bob"), QStringLiteral("other.bin"), QStringLiteral("/far/other.bin"),
                               QStringLiteral("PlainFile"), WireSample(9000, 1))
               + zed.FileMessage(QStringLiteral("Ann"), QStringLiteral("sneaky.bin"), QStringLiteral("/far/sneaky.bin"),
                                 QStringLiteral("PlainFile"), WireSample(7000, 2))
               + zed.FileMessage(QStringLiteral("Gm"), QStringLiteral("asked.bin"), asked, QStringLiteral("PlainFile"),
                                 WireSample(5000, 4));
    };
    const struct {
        const char *what;
        bool unaskedReadFirst;
    } cases[] = {{"in one read with the asked one", false}, {"in a read before the asked one", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Copy &gm = Host(QStringLiteral("Gm"));
        WireJoiner ann(QStringLiteral("Ann"));
        WireJoiner bob(QStringLiteral("Bob"));
        WireJoiner zed(QStringLiteral("Zed"));
        ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&ann, &bob, &zed}));
        // The refusals of the first case are still counted in the second, so only the increase
        // since this point is compared.
        const int refusedBefore = refusals();
        ann.Request(QStringLiteral("Zed"), asked, QStringLiteral("PlainFile"));
        // Zed seeing the request proves that the host has handled it. A file sent earlier could be
        // refused as unasked even though Ann wanted it.
        ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(9) != nullptr; }));
        QByteArray burst = unasked(zed);
        if (c.unaskedReadFirst) {
            zed.WriteOnFileConnection(burst);
            // Ends early once all three are refused, or once Bob wrongly received one, in which
            // case the checks below report it.
            WaitFor([&] { return refusals() - refusedBefore >= 3 || !bob.files.isEmpty(); });
            // A condition that never holds turns WaitFor into a plain pause. This one separates
            // the two writes, so that the host does not take them in one read.
            WaitFor([] { return false; }, 100);
            // These three are already sent; keeping them would send them again and raise the
            // refusals from 5 to 8.
            burst.clear();
        }
        // The asked file goes ahead of its repeat, because the first arrival uses up the request
        // and leaves the second with none.
        burst += zed.FileMessage(QStringLiteral("Ann"), QStringLiteral("asked.bin"), asked, QStringLiteral("PlainFile"),
                                 wanted);
        burst += zed.FileMessage(QStringLiteral("Ann"), QStringLiteral("asked.bin"), asked, QStringLiteral("PlainFile"),
                                 WireSample(3000, 6));
        burst += zed.FileMessage(QStringLiteral("Bob"), QStringLiteral("late.bin"), QStringLiteral("/far/late.bin"),
                                 QStringLiteral("PlainFile"), WireSample(2000, 7));
        zed.WriteOnFileConnection(burst);
        EXPECT_TRUE(ann.WaitFor([&] { return !ann.files.isEmpty(); }));
        WaitFor([&] { return refusals() - refusedBefore >= 5; });
        // The wait above stops at the fifth refusal; the pause gives a sixth, or a second file for
        // Ann, time to show up before the exact counts are checked.
        WaitFor([] { return false; }, 150);
        // Fatal, because the next lines read the first element, which an empty list does not have.
        ASSERT_EQ(ann.files.size(), 1);
        EXPECT_EQ(ann.files.first().fields.value(5), QStringLiteral("asked.bin"));
        EXPECT_EQ(ann.files.first().content, wanted);
        EXPECT_TRUE(bob.files.isEmpty());
        EXPECT_TRUE(gm.session->receivedFiles.isEmpty());
        // Three from the unasked set, the repeat of the asked file, and late.bin make five.
        EXPECT_EQ(refusals() - refusedBefore, 5);
        EXPECT_EQ(zed.fileConnections, 1) << "the host kept the holder's connection";
        // The holder's connection still serves what is asked next.
        ann.Request(QStringLiteral("Zed"), QStringLiteral("/far/next.bin"), QStringLiteral("PlainFile"));
        // The first request is still among Zed's messages, so the path has to be checked too, or
        // the wait would end on the old one.
        ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(9) && zed.Last(9)->fields.value(0) == u"/far/next.bin"; }));
        zed.SendFile(QStringLiteral("Ann"), QStringLiteral("next.bin"), QStringLiteral("/far/next.bin"),
                     QStringLiteral("PlainFile"), "next");
        EXPECT_TRUE(ann.WaitFor([&] { return ann.files.size() == 2 && ann.files.last().content == "next"; }));
        EndSessions();
    }
}

// A request belongs to the participants and not to the connection in use when it was made: Zed is
// asked, changes its file connection and then sends without being asked again.
TEST_F(ExpectedFilesTest, AFileAskedForBeforeItsHoldersFileConnectionCameAgainArrives)
{
    const QString path = QStringLiteral("/far/away/map.bin");
    const QByteArray bytes = WireSample(30 * 1024, 9);
    for (const bool hostAsks : {false, true}) {
        SCOPED_TRACE(hostAsks ? "asked by the host's user" : "asked by another joiner");
        Copy &gm = Host(QStringLiteral("Gm"));
        WireJoiner ann(QStringLiteral("Ann"));
        WireJoiner zed(QStringLiteral("Zed"));
        ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&ann, &zed}));
        const QString asker = hostAsks ? QStringLiteral("Gm") : QStringLiteral("Ann");
        if (hostAsks) {
            // The answer is queued before the offer goes out, since the host's user is prompted as
            // soon as it arrives. Action accepts, which makes the host send the request under its
            // own name.
            prompts->alertAnswers.push_back(PromptBackend::Button::Action);
            zed.Offer(QStringLiteral("map.bin"), path, {asker});
        } else {
            ann.Request(QStringLiteral("Zed"), path, QStringLiteral("PlainFile"));
        }
        ASSERT_TRUE(zed.WaitFor([&] { return zed.Last(9) != nullptr; }));
        EXPECT_EQ(zed.Last(9)->sender, asker);
        zed.EndFileConnection();
        // The connection count matters: until the host notices the end of the old connection, the
        // pairing alone could still hold for it, and the file would be sent before the new one is
        // ready.
        ASSERT_TRUE(WaitFor([&] { return zed.fileConnections == 2 && zed.FileConnected() && PairedWith(gm, QStringLiteral("Zed")) == 1; }));
        zed.SendFile(asker, QStringLiteral("map.bin"), path, QStringLiteral("PlainFile"), bytes);
        // A file for the host's user ends up in its received files and is read back from storage,
        // while one for Ann is passed on to her connection.
        if (hostAsks) {
            ASSERT_TRUE(WaitFor([&] { return gm.session->receivedFiles.size() == 1; }));
            EXPECT_EQ(StoredBytes(gm.session->receivedFiles.first()), bytes);
        } else {
            ASSERT_TRUE(ann.WaitFor([&] { return ann.files.size() == 1; }));
            EXPECT_EQ(ann.files.first().content, bytes);
        }
        EndSessions();
    }
}

// A name in a ping proves nothing by itself. The stranger must receive no byte, and Zed must still
// be paired once its real connection returns.
TEST_F(ExpectedFilesTest, AStrangersPingNamingAJoinerWhoseFileConnectionIsDownEarnsItNothing)
{
    // The stranger's ping names the joiner as its sender, addressed as this
    // program's copies once announced themselves, or as an answer to the
    // host's routine question.
    for (const QString &to : {QStringLiteral("Zed"), QStringLiteral("Gm")}) {
        SCOPED_TRACE(("addressed to " + to).toStdString());
        Copy &gm = Host(QStringLiteral("Gm"));
        WireJoiner ann(QStringLiteral("Ann"));
        WireJoiner zed(QStringLiteral("Zed"));
        ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&ann, &zed}));
        zed.LoseFileConnection();
        // With Zed still paired, the stranger's ping would not meet the gap in the pairing that
        // this test is about.
        ASSERT_TRUE(WaitFor([&] { return PairedWith(gm, QStringLiteral("Zed")) == 0; }));
        RawPeer stranger(port + 1);
        ASSERT_TRUE(stranger.Connected());
        WaitFor([] { return false; }, 100); // the host took it and asked Zed
        stranger.SendBytes(filePing(QStringLiteral("Zed"), to));
        WaitFor([] { return false; }, 200);
        // A file for Zed while its own connection is down.
        EXPECT_FALSE(FetchFromHost(gm, zed, QStringLiteral("meanwhile.bin"), WireSample(8000, 5), 500));
        // Zero bytes also shows that the host puts no question of its own on an unpaired file
        // connection.
        EXPECT_EQ(stranger.BytesReceived(), 0);
        zed.ReopenFileConnection();
        ASSERT_TRUE(WaitFor([&] { return zed.FileConnected() && PairedWith(gm, QStringLiteral("Zed")) == 1; }));
        ASSERT_TRUE(FetchFromHost(gm, zed, QStringLiteral("after.bin"), WireSample(12000, 8)));
        // Ann kept her file connection throughout, so this shows that the stranger's attempt did
        // not disturb another joiner's pairing.
        EXPECT_TRUE(FetchFromHost(gm, ann, QStringLiteral("forann.bin"), WireSample(3000, 2)));
        EXPECT_EQ(stranger.BytesReceived(), 0);
        EndSessions();
    }
}

// When two connections give the same valid answer, the host cannot tell whose it is. It must
// choose neither, ask once more, and pair the connection that answers the new question.
TEST_F(ExpectedFilesTest, TwoConnectionsAnsweringOneQuestionArePairedNeitherAndTheJoinerIsAskedAgain)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner zed(QStringLiteral("Zed"));
    ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&zed}));
    zed.LoseFileConnection();
    ASSERT_TRUE(WaitFor([&] { return PairedWith(gm, QStringLiteral("Zed")) == 0; }));
    // Taken before the two connections open, so that the wait below ends on the question they
    // cause and not on one answered while joining.
    const int asked = zed.pingsAnswered;
    // Two connections from Zed's address, and the host's question to Zed
    // somehow known to both.
    RawPeer first(port + 1);
    RawPeer second(port + 1);
    ASSERT_TRUE(zed.WaitFor([&] { return zed.pingsAnswered > asked; }));
    WaitFor([] { return false; }, 100);
    // Zed's messages include earlier questions, so the loop runs to the end and keeps the latest
    // match. The pointer leads into that list and is used before anything waits again, as new
    // arrivals could move the messages.
    const WireJoiner::Message *question = nullptr;
    for (const WireJoiner::Message &message : zed.chat)
        if (message.type == 15 && message.fields.value(0) == u"True")
            question = &message;
    ASSERT_TRUE(question);
    const QByteArray answer = filePing(QStringLiteral("Zed"), question->sender);
    const int askedBefore = zed.pingsAnswered;
    // Both send identical bytes, so neither the content nor the address tells them apart.
    first.SendBytes(answer);
    second.SendBytes(answer);
    EXPECT_TRUE(zed.WaitFor([&] { return zed.pingsAnswered > askedBefore; })) << "asked again";
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(PairedWith(gm, QStringLiteral("Zed")), 0);
    EXPECT_EQ(logged(QStringLiteral("Two file connections answered for Zed; it is asked again.")), 1);
    zed.ReopenFileConnection();
    ASSERT_TRUE(WaitFor([&] { return zed.FileConnected() && PairedWith(gm, QStringLiteral("Zed")) == 1; }));
    ASSERT_TRUE(FetchFromHost(gm, zed, QStringLiteral("mine.bin"), WireSample(6000, 3)));
    EXPECT_EQ(first.BytesReceived(), 0);
    EXPECT_EQ(second.BytesReceived(), 0);
}

// Three situations times three ways of leaving give nine sessions. In each one the holder's name
// sends the file after the request should have ended, and exactly one refusal must follow.
TEST_F(ExpectedFilesTest, ARequestEndsWhenItsAskerOrItsHolderLeaves)
{
    const struct {
        const char *what;
        bool holderLeaves;
        bool newcomer;
    } whos[] = {{"the asker leaves", false, false},
                {"the asker leaves and a newcomer takes its name", false, true},
                {"the holder leaves and a newcomer takes its name", true, true}};
    const QString path = QStringLiteral("/far/x.bin");
    for (const auto &way : kLeavingWays) {
        for (const auto &who : whos) {
            SCOPED_TRACE(std::string(who.what) + ", " + way.what);
            Copy &gm = Host(QStringLiteral("Gm"));
            // Held by pointer so that a joiner can be destroyed and a newcomer put in its place,
            // while pat and quin go on meaning whoever bears that name.
            auto pat = std::make_unique<WireJoiner>(QStringLiteral("Pat"));
            auto quin = std::make_unique<WireJoiner>(QStringLiteral("Quin"));
            ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {pat.get(), quin.get()}));
            pat->Offer(QStringLiteral("x.bin"), path, {QStringLiteral("Quin")});
            ASSERT_TRUE(quin->WaitFor([&] { return quin->Last(11) != nullptr; }));
            quin->Request(QStringLiteral("Pat"), path, QStringLiteral("PlainFile"));
            ASSERT_TRUE(pat->WaitFor([&] { return pat->Last(9) != nullptr; }));

            // A reference to the pointer itself, so the reset and the replacement below act on pat
            // or quin directly.
            std::unique_ptr<WireJoiner> &leaver = who.holderLeaves ? pat : quin;
            // Copied now, because the name is still needed for the newcomer after the leaver is
            // destroyed.
            const QString name = leaver->Name();
            MakeLeave(gm, *leaver, way.how);
            // Both the participant and its connections must be gone; otherwise the newcomer could
            // meet remains of the one whose name it takes.
            ASSERT_TRUE(WaitFor([&] {
                return !gm.session->GetParticipant(name) && gm.session->ConnectionsOf(name).isEmpty();
            }));
            leaver.reset();
            if (who.newcomer) {
                leaver = std::make_unique<WireJoiner>(name);
                ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {leaver.get()}));
            }

            const int refusedBefore = refusals();
            // If the holder left, this is the new Pat, who was never asked; otherwise it is the
            // old Pat, whose asker is gone. Neither has an open request to answer.
            pat->SendFile(QStringLiteral("Quin"), QStringLiteral("x.bin"), path, QStringLiteral("PlainFile"),
                          WireSample(6000, 4));
            EXPECT_TRUE(WaitFor([&] { return refusals() > refusedBefore; }));
            WaitFor([] { return false; }, 100);
            EXPECT_EQ(refusals() - refusedBefore, 1);
            // Empty when the asker left and no newcomer took its name.
            if (quin) {
                EXPECT_TRUE(quin->files.isEmpty());
            }
            // The file must be refused for want of a request, before the host tries to deliver it
            // to a Quin who may not be there.
            EXPECT_FALSE(ConsoleHas(QStringLiteral("Message Not Sent to ")));
            EndSessions();
        }
    }
}

TEST_F(ExpectedFilesTest, ARequestBeyondTheOpenLimitIsRefusedAndTheAskedOnesStillArrive)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner pat(QStringLiteral("Pat"));
    WireJoiner quin(QStringLiteral("Quin"));
    ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&pat, &quin}));
    // Runs from 0 to 64 inclusive, which is 65 requests: f0 to f63 fill the limit and f64 is the
    // one refused.
    for (int i = 0; i <= kOpen; ++i)
        quin.Request(QStringLiteral("Pat"), pathOf(i), QStringLiteral("PlainFile"));
    const auto requestsSeen = [&] { return pat.Requests(); };
    EXPECT_TRUE(quin.WaitFor([&] { return quin.Last(19) != nullptr; }));
    const WireJoiner::Message *refusal = quin.Last(19);
    EXPECT_EQ(refusal ? refusal->fields.value(0) : QString(),
              QStringLiteral("You are already waiting for 64 files.  Your request for 'f64.bin' was not passed on; "
                             "ask for it again once some of them have arrived."));
    ASSERT_TRUE(pat.WaitFor([&] { return requestsSeen() >= kOpen; }));
    // The wait above is satisfied at 64; the pause would let a wrongly passed 65th request reach
    // Pat before the exact check.
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(requestsSeen(), kOpen);
    // The oldest asked file still arrives; then there is room for the refused one.
    pat.SendFile(QStringLiteral("Quin"), QStringLiteral("f0.bin"), pathOf(0), QStringLiteral("PlainFile"), "first");
    ASSERT_TRUE(quin.WaitFor([&] { return quin.files.size() == 1; }));
    EXPECT_EQ(quin.files.first().content, "first");
    quin.Request(QStringLiteral("Pat"), pathOf(kOpen), QStringLiteral("PlainFile"));
    // The 64 passed on earlier plus this one make 65, so the refused attempt itself was never
    // counted.
    ASSERT_TRUE(pat.WaitFor([&] { return requestsSeen() == kOpen + 1; }));
    pat.SendFile(QStringLiteral("Quin"), QStringLiteral("f64.bin"), pathOf(kOpen), QStringLiteral("PlainFile"), "last");
    ASSERT_TRUE(quin.WaitFor([&] { return quin.files.size() == 2; }));
    EXPECT_EQ(quin.files.last().content, "last");
}

TEST_F(ExpectedFilesTest, TheHostsUserAskingBeyondTheOpenLimitIsToldAndWaitsForNothingMore)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner pat(QStringLiteral("Pat"));
    ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&pat}));
    int queued = 0;
    // Counts the files the host's window would list as waiting, so that a refused request can be
    // shown to leave no entry there.
    gm.session->ui.fileReceiveQueued = [&](FileClientSocketClass *, const MessageClassPtr &) { ++queued; };
    // Each offer once the last was answered: no more wait for the user at
    // once than one participant may keep waiting.
    for (int i = 0; i <= kOpen; ++i) {
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        pat.Offer(QStringLiteral("f%1.bin").arg(i), pathOf(i), {QStringLiteral("Gm")});
        // The queue runs empty once the host's user has been prompted and has taken the answer,
        // which marks this offer as dealt with before the next is made.
        ASSERT_TRUE(WaitFor([&] { return prompts->alertAnswers.empty(); })) << i;
    }
    EXPECT_TRUE(WaitFor([&] { return ConsoleHas(QStringLiteral("You are already waiting for 64 files.  Your request "
                                                               "for 'f64.bin' was not passed on")); }));
    ASSERT_TRUE(pat.WaitFor([&] { return pat.Requests() >= kOpen; }));
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(pat.Requests(), kOpen);
    EXPECT_EQ(queued, kOpen) << "the refused one waits in no window";
    pat.SendFile(QStringLiteral("Gm"), QStringLiteral("f0.bin"), pathOf(0), QStringLiteral("PlainFile"), "first");
    ASSERT_TRUE(WaitFor([&] { return gm.session->receivedFiles.size() == 1; }));
    EXPECT_EQ(StoredBytes(gm.session->receivedFiles.first()), "first");
}

// Four files are asked of Pat and one arrives before it leaves. Each asker must hear once about
// what is still missing, and nobody about the file that came.
TEST_F(ExpectedFilesTest, ARequesterStillHereIsToldOfEachFileItsHolderLeftWithoutSending)
{
    const QString left = QStringLiteral("Pat left the session; %1 was not received.");
    for (const auto &way : kLeavingWays) {
        SCOPED_TRACE(way.what);
        // Each pass uses the same file names, so messages left from the previous one would satisfy
        // the checks by themselves.
        Prompts::ConsoleMessages().clear();
        Copy &gm = Host(QStringLiteral("Gm"));
        WireJoiner pat(QStringLiteral("Pat"));
        WireJoiner quin(QStringLiteral("Quin"));
        ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&pat, &quin}));
        // Quin asks for two files and gets one; the host's own user asks
        // for a file it was offered and for a sound of a roll.
        quin.Request(QStringLiteral("Pat"), QStringLiteral("/far/sent.bin"), QStringLiteral("PlainFile"));
        quin.Request(QStringLiteral("Pat"), QStringLiteral("/far/kept.bin"), QStringLiteral("PlainFile"));
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        pat.Offer(QStringLiteral("mine.bin"), QStringLiteral("/far/mine.bin"), {QStringLiteral("Gm")});
        // Two requests from Quin and the one that accepting the offer makes; waiting for it keeps
        // the sound request below clearly the fourth.
        ASSERT_TRUE(pat.WaitFor([&] { return pat.Requests() == 3; }));
        {
            Communications::SessionScope scope(gm.session.get());
            gm.session->RequestSound(QStringLiteral("Pat"), QStringLiteral("thunder.wav"));
        }
        ASSERT_TRUE(pat.WaitFor([&] { return pat.Requests() == 4; }));
        pat.SendFile(QStringLiteral("Quin"), QStringLiteral("sent.bin"), QStringLiteral("/far/sent.bin"),
                     QStringLiteral("PlainFile"), "here");
        // Once sent.bin has arrived its request is closed, which leaves kept.bin for Quin and
        // mine.bin and thunder.wav for the host's user.
        ASSERT_TRUE(quin.WaitFor([&] { return quin.files.size() == 1; }));

        MakeLeave(gm, pat, way.how);
        EXPECT_TRUE(quin.WaitFor([&] { return quin.Last(19) != nullptr; }));
        // The host's own requests must end as well, or it would go on waiting for files that
        // nobody can send.
        EXPECT_TRUE(WaitFor([&] { return !gm.session->AwaitsFiles(); }));
        WaitFor([] { return false; }, 100);
        // All such messages are collected, so the comparison fails on a repeated or extra notice
        // as well as on a missing one.
        QStringList told;
        for (const WireJoiner::Message &message : quin.chat)
            if (message.type == 19)
                told << message.fields.value(0);
        EXPECT_EQ(told, QStringList{left.arg(QStringLiteral("kept.bin"))});
        EXPECT_TRUE(ConsoleHas(left.arg(QStringLiteral("mine.bin"))));
        EXPECT_TRUE(ConsoleHas(left.arg(QStringLiteral("thunder.wav"))));
        EXPECT_FALSE(ConsoleHas(QStringLiteral("sent.bin")));
        EndSessions();
    }
}

// For a while two connections could be taken for Quin's: the old one, still open, and the
// newcomer's, not yet paired. The file must not go to the old one merely because the name fits.
TEST_F(ExpectedFilesTest, AFileConnectionLeftOpenByALeaverGetsNoFileOfANewcomerOfItsName)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner pat(QStringLiteral("Pat"));
    WireJoiner quin(QStringLiteral("Quin"));
    ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&pat, &quin}));
    // Its Disconnect says it left; its connections stay open.
    quin.SayLeaving();
    ASSERT_TRUE(WaitFor([&] { return !gm.session->GetParticipant(QStringLiteral("Quin")); }));
    // The pairing has to end with the participant even though the socket stays open, since pairing
    // and not the open line decides who gets files.
    EXPECT_TRUE(WaitFor([&] { return PairedWith(gm, QStringLiteral("Quin")) == 0; }));
    // The newcomer's pairing answer is still on its way.
    WireJoiner newcomer(QStringLiteral("Quin"));
    // Without an answer the newcomer's file connection stays unpaired, which holds the gap open.
    // That is also why Join is called directly: JoinAll would wait for a pairing that never comes.
    newcomer.answersPings = false;
    ASSERT_TRUE(newcomer.Join(port));
    const QString path = QStringLiteral("/far/x.bin");
    pat.Offer(QStringLiteral("x.bin"), path, {QStringLiteral("Quin")});
    ASSERT_TRUE(newcomer.WaitFor([&] { return newcomer.Last(11) != nullptr; }));
    newcomer.Request(QStringLiteral("Pat"), path, QStringLiteral("PlainFile"));
    ASSERT_TRUE(pat.WaitFor([&] { return pat.Last(9) != nullptr; }));
    pat.SendFile(QStringLiteral("Quin"), QStringLiteral("x.bin"), path, QStringLiteral("PlainFile"), WireSample(6000, 4));
    // This wait is meant to run its full second without a file reaching the old connection.
    EXPECT_FALSE(quin.WaitFor([&] { return !quin.files.isEmpty(); }, 1000));
}

TEST_F(ExpectedFilesTest, AFileCutOffWithAJoinedCopysFileConnectionArrivesWholeOnItsNextOne)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &pat = Joiner(QStringLiteral("Pat"));
    WireJoiner quin(QStringLiteral("Quin"));
    ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&quin}));
    ASSERT_TRUE(WaitFor([&] { return PairedWith(gm, QStringLiteral("Pat")) == 1; }));
    // Large enough that the connection can be broken in mid-file: the cut comes after 2 MiB are
    // reported sent, well short of the full 15.
    const QByteArray bytes = WireSample(15 * 1024 * 1024, 5);
    QFile file(source.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    qint64 sent = 0;
    // Progress is reported for both directions, so only the sending side is recorded.
    pat.session->ui.fileProgress = [&](FileClientSocketClass *, qint64 done, qint64, bool receiving) {
        if (!receiving)
            sent = done;
    };
    {
        Communications::SessionScope scope(pat.session.get());
        pat.session->SendFileInfoMessage(FolderItem::fromPath(file.fileName()), NameList({QStringLiteral("Quin")}),
                                         QStringLiteral("PlainFile"));
    }
    ASSERT_TRUE(quin.WaitFor([&] { return quin.Last(11) != nullptr; }));
    const WireJoiner::Message offer = *quin.Last(11);
    quin.Request(offer.sender, offer.fields.value(5), offer.fields.value(4));
    ASSERT_TRUE(WaitFor([&] { return sent > 2 * 1024 * 1024; }));
    // If the whole file were already out, nothing would be cut off and the test would pass without
    // proving anything.
    ASSERT_LT(sent, 15 * 1024 * 1024);
    // The line to Pat breaks with part of the file on its way.
    for (FileClientSocketClass *connection : gm.session->fileServer->ActiveConnections())
        if (connection->participant && connection->participant->MatchesName(QStringLiteral("Pat"))) {
            Communications::SessionScope scope(gm.session.get());
            connection->TimeOut(QStringLiteral("the line broke"));
            // Ending a connection may change the set being walked, so the loop stops straight
            // after it.
            break;
        }
    // Quin asks only once, so the complete file must come from Pat's side sending it again after
    // reconnecting.
    ASSERT_TRUE(quin.WaitFor([&] { return !quin.files.isEmpty(); }));
    EXPECT_EQ(quin.files.size(), 1);
    // Compared inside EXPECT_TRUE so that a failure does not print two 15 MiB byte arrays.
    EXPECT_TRUE(quin.files.first().content == bytes);
}

// Quin is a full copy that knows its transfer has ended, while the host still expects the file.
// When Pat leaves, the host's notice must not show Quin's user a second report.
TEST_F(ExpectedFilesTest, AJoinedCopysFileThatEndedWithItsConnectionIsNotReportedAgainWhenItsHolderLeaves)
{
    const QString path = QStringLiteral("/far/map.bin");
    const QString lost = QStringLiteral("The file connection to the host was lost; map.bin from Pat was not received.");
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "its user stopped it" : "its file connection was lost");
        Copy &gm = Host(QStringLiteral("Gm"));
        Copy &quin = Joiner(QStringLiteral("Quin"));
        WireJoiner pat(QStringLiteral("Pat"));
        ASSERT_NO_FATAL_FAILURE(JoinAll(gm, {&pat}));
        // Looked up anew at each call, because the connection is replaced during the test and a
        // kept pointer would refer to the old one.
        const auto pairedWithQuin = [&] { return PairedFileConnection(gm, QStringLiteral("Quin")); };
        ASSERT_TRUE(WaitFor([&] { return pairedWithQuin() != nullptr; }));
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        pat.Offer(QStringLiteral("map.bin"), path, {QStringLiteral("Quin")});
        ASSERT_TRUE(pat.WaitFor([&] { return pat.Last(9) != nullptr; }));
        Prompts::ConsoleMessages().clear();
        // Noted before the connection ends, so that the wait below can tell the replacement from
        // the old connection still being paired.
        const quint64 ended = pairedWithQuin()->ConnectionId();
        if (stopped) {
            Communications::SessionScope scope(quin.session.get());
            quin.session->fileClient->StopReceiving();
        } else {
            Communications::SessionScope scope(gm.session.get());
            gm.session->fileServer->Lost(pairedWithQuin());
        }
        ASSERT_TRUE(WaitFor([&] { return pairedWithQuin() && pairedWithQuin()->ConnectionId() != ended; }));
        // The host still expected the file of Pat, who leaves without it.
        pat.Leave(false);
        ASSERT_TRUE(WaitFor([&] { return !quin.session->GetParticipant(QStringLiteral("Pat")); }));
        WaitFor([] { return false; }, 200); // lets the host's word of it arrive
        EXPECT_FALSE(ConsoleHas(QStringLiteral("Pat left the session; map.bin was not received.")))
            << Prompts::ConsoleMessages().join(u'\n').toStdString();
        // A user who stopped the transfer gets no report of a loss; a lost connection is reported
        // once, when it happens, and not again when Pat leaves.
        EXPECT_EQ(Prompts::ConsoleMessages().filter(lost).size(), stopped ? 0 : 1);
        EndSessions();
    }
}
