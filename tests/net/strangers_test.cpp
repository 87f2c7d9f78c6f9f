// A host among strangers: connections that never finish joining, messages
// begun and never finished, one peer flooding the host with packets, and a
// joined copy told of another's leaving.
#include "netfixture.h"
#include "wirejoiner.h"

#include "net/chatframes.h"
#include "net/chatsockets.h"
#include "net/filesockets.h"
#include "net/latin1.h"
#include "platform/folderitem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <memory>

using namespace NetMessageTypes;

namespace {

// Memory of this process now held in RAM, from the VmRSS line of Linux: "VmRSS: 12345 kB" loses
// its first 6 characters and gives 12345. Where the file cannot be read the result is 0, so a
// difference of two calls is 0 as well.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Fills in a message with one run of text. It takes no sender, so the caller needs the session
// that speaks to be in scope.
void chatLine(MessageClass &m, const QString &text)
{
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(StyleRun(text));
    m.CreateAs_SendText(styled, std::make_shared<VariantListClass>(), false);
}

} // namespace

// Sets real copies beside raw sockets that break off, stall or flood, so that a test can show the
// harm stays with the one that caused it.
class StrangersTest : public NetTest
{
protected:
    // A raw peer verified as name and announced to every copy.
    std::unique_ptr<RawPeer> JoinedRaw(const QString &name, size_t everyone)
    {
        auto peer = std::make_unique<RawPeer>(port);
        peer->Verify(name);
        // EXPECT, not ASSERT, because an ASSERT returns without a value and this function has to
        // return the peer.
        EXPECT_TRUE(WaitFor([&] { return peer->Types().contains(kMessageType_ParticipantVerified); }));
        peer->Send([](MessageClass &m) { m.CreateAs_UpdateParticipantMessage(); }, name);
        // everyone counts the host, the joined copies and this peer, as 3 for Gm, Ann and Sly. The
        // last copy made is asked, so at least one must exist.
        EXPECT_TRUE(WaitFor([&] { return copies.back()->session->participants.size() == everyone; }));
        return peer;
    }
    void Settle(Copy &copy, const QString &line)
    {
        ASSERT_TRUE(WaitFor([&] { return Saw(copy, line); })) << line.toStdString();
    }
};

TEST_F(StrangersTest, ConnectionsThatDoNotJoinOrFinishAMessageInTimeAreClosed)
{
    HeldClock clock;
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    // Four connections that have not joined, two for each port: one silent and one that stops
    // partway through its message. Sly differs in having joined before he stalls.
    RawPeer idleChat(port);
    RawPeer idleFile(port + 1);
    RawPeer halfPing(port + 1);
    halfPing.SendBytes("<MessageClass");
    RawPeer halfVerify(port);
    halfVerify.SendBytes(QByteArray::fromHex("00000400000000"));
    std::unique_ptr<RawPeer> slow = JoinedRaw(QStringLiteral("Sly"), 3);
    slow->SendBytes(QByteArray::fromHex("0000100000000000") + "<verozepacket"); // a frame begun, never finished
    // The clock stands still, but the host needs real time to take the connections and the bytes
    // before the clock moves.
    WaitFor([] { return false; }, 600);
    // At 29 s all five must still be there. At 31 s the four that did not join are closed, while
    // Sly, held to the longer limit for finishing a frame, stays until the clock reaches 61 s.
    clock.now += 29e6;
    WaitFor([] { return false; }, 600);
    for (const RawPeer *peer : {&idleChat, &idleFile, &halfPing, &halfVerify, slow.get()})
        EXPECT_TRUE(peer->Connected());
    clock.now += 2e6; // past the time to join
    EXPECT_TRUE(WaitFor([&] {
        return !idleChat.Connected() && !idleFile.Connected() && !halfPing.Connected() && !halfVerify.Connected();
    }));
    EXPECT_TRUE(slow->Connected());
    clock.now += 30e6; // past the time for the rest of a frame
    EXPECT_TRUE(WaitFor([&] { return !slow->Connected(); }));
    // Closing Sly also takes him off the list, leaving Gm and Ann.
    EXPECT_TRUE(WaitFor([&] { return ann.session->participants.size() == 2; }));
    Say(ann, QStringLiteral("still here"));
    Settle(gm, QStringLiteral("0:Ann:still here"));
    EXPECT_TRUE(ann.session->HasConnection());
}

TEST_F(StrangersTest, AFileNoOneAskedForIsRefusedAtItsLength)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Joiner(QStringLiteral("Ann"));
    RawPeer stranger(port + 1);
    // Only a length and an opening tag are sent, so the host must close on the announced size,
    // without waiting for a body that will not come.
    stranger.SendBytes("20000000:<MessageClass>");
    EXPECT_TRUE(WaitFor([&] { return !stranger.Connected(); }));
    EXPECT_TRUE(gm.session->receivedFiles.isEmpty());
}

TEST_F(StrangersTest, AHundredIdleSocketsLeaveTheHostServingItsPlayers)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    // Measured once the two real copies exist, so their memory is not counted as growth.
    const qint64 before = residentKiB();
    std::vector<std::unique_ptr<RawPeer>> idle;
    // Each round opens one socket on either port, 200 in all, and they stay open while Bob joins
    // and talks.
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<RawPeer>(port));
        idle.push_back(std::make_unique<RawPeer>(port + 1));
        QCoreApplication::processEvents(); // the host takes them as they come
    }
    WaitFor([] { return false; }, 200);
    Copy &bob = Joiner(QStringLiteral("Bob"));
    ASSERT_TRUE(bob.session->HasConnection());
    Say(ann, QStringLiteral("welcome Bob"));
    Settle(bob, QStringLiteral("0:Ann:welcome Bob"));
    Say(bob, QStringLiteral("thanks"));
    Settle(gm, QStringLiteral("0:Bob:thanks"));
    EXPECT_TRUE(ann.session->HasConnection());
    RecordProperty("resident_growth_kib", int(residentKiB() - before));
    // The limit is 50 MiB. Both ends of the 200 connections and Bob's copy live in this process,
    // so it covers them all.
    EXPECT_LT(residentKiB() - before, 50 * 1024);
}

TEST_F(StrangersTest, OneHugeFrameIsRelayedWholeWhileOthersAreHeard)
{
    // The host's allowance of packets runs on this clock. While it stands still, what the host has
    // handled can be counted exactly.
    HeldClock clock;
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    Copy &bob = Joiner(QStringLiteral("Bob"));
    std::unique_ptr<RawPeer> mal = JoinedRaw(QStringLiteral("Mal"), 4);
    // As many chat packets as one frame holds, up to 11,000.
    QByteArray payload;
    int lines = 0;
    {
        // This session is neither hosted nor joined. It exists so that the messages built in its
        // scope carry Mal as their sender.
        Communications::Session builder;
        Communications::SessionScope scope(&builder);
        builder.CreateOwnParticipant(QStringLiteral("Mal"), QStringLiteral("Mal"));
        for (; lines < 11000; ++lines) {
            MessageClass message;
            chatLine(message, QStringLiteral("line %1").arg(lines));
            const QByteArray packet = ChatFrames::EncodePacket(NetLatin1::Encode(message.CreateXML()));
            // The header counts towards the cap as well. The loop stops before adding a packet
            // that would go over, so lines equals the number of packets in the payload.
            if (ChatFrames::kHeaderBytes + payload.size() + packet.size() > Communications::kMaxChatFrame)
                break;
            payload += packet;
        }
    }
    // The frame must hold far more than the 1000 packets of one second, or nothing would be left
    // waiting.
    ASSERT_GT(lines, 5000);
    RecordProperty("packets_in_frame", lines);
    clock.now += 1e6; // a second of its own for the frame
    mal->SendBytes(ChatFrames::EncodeFrame(0, payload));
    // A second's worth is handled; the rest waits while the clock stands.
    ASSERT_TRUE(WaitFor([&] { return Count(gm, kMessageType_SendText) >= 1000; }));
    // Real time passes but the clock does not, so the count has to stay at 1000.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(Count(gm, kMessageType_SendText), 1000);
    // Ann's line must get through while most of Mal's are held back. Bob having fewer than all of
    // them when it arrives shows that it did not queue behind the frame.
    Say(ann, QStringLiteral("meanwhile"));
    Settle(bob, QStringLiteral("0:Ann:meanwhile"));
    EXPECT_LT(Count(bob, kMessageType_SendText), lines);
    // As the clock goes on, the rest follows, whole and in order.
    EXPECT_TRUE(WaitFor(
        [&] {
            // Each check moves the clock on by 0.1 s. At 1000 packets a second, the 10,000 left of
            // a full 11,000 need about 10 s of this clock.
            clock.now += 1e5;
            // The extra one is Ann's line.
            return Count(bob, kMessageType_SendText) == lines + 1;
        },
        60000));
    QStringList fromMal;
    for (const QString &line : bob.window.Lines())
        if (line.startsWith(QStringLiteral("0:Mal:")))
            fromMal << line;
    ASSERT_EQ(fromMal.size(), lines);
    // Every 997th line is compared, and then the last. Together with the exact count this shows
    // losses or changes of order without 11,000 comparisons.
    for (int i = 0; i < lines; i += 997)
        EXPECT_EQ(fromMal.at(i), QStringLiteral("0:Mal:line %1").arg(i));
    EXPECT_EQ(fromMal.last(), QStringLiteral("0:Mal:line %1").arg(lines - 1));
    // A big frame is slowed down, not punished: its sender keeps the connection.
    EXPECT_TRUE(mal->Connected());
}

// What decides is whom the message names, not who sent it: the copy leaves when that is itself or
// the host. So Bob naming Ann would end her session, and it is for the host to drop such a message
// before passing it on.
TEST_F(StrangersTest, AJoinedCopyLeavesOnlyForTheHostsEndOrItsOwn)
{
    // Disconnects as the host might pass them on, each to a fresh session.
    const struct {
        const char *what;
        QString sender;
        QString names; // empty: none
        bool annLeaves;
        QString gone;
    } cases[] = {
        {"another joiner's own, unchanged", QStringLiteral("Bob"), QString(), false, QStringLiteral("Bob")},
        {"the host dropping another", QStringLiteral("Gm"), QStringLiteral("Bob"), false, QStringLiteral("Bob")},
        {"the host's own end", QStringLiteral("Gm"), QString(), true, QString()},
        {"the host dropping this copy", QStringLiteral("Gm"), QStringLiteral("Ann"), true, QString()},
        {"another joiner naming this copy", QStringLiteral("Bob"), QStringLiteral("Ann"), true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Host(QStringLiteral("Gm"));
        Copy &ann = Joiner(QStringLiteral("Ann"));
        Joiner(QStringLiteral("Bob"));
        ASSERT_TRUE(WaitFor([&] { return ann.session->participants.size() == 3; }));
        auto message = std::make_shared<MessageClass>();
        {
            // A separate session gives the message its sender. Where no other name is set, the
            // Disconnect names that sender itself.
            Communications::Session sender;
            Communications::SessionScope scope(&sender);
            sender.CreateOwnParticipant(c.sender, c.sender);
            ParticipantPtr named;
            if (!c.names.isEmpty()) {
                named = sender.participantMe->Copy();
                named->SetName(c.names);
            }
            message->CreateAs_Disconnect(named ? named : sender.participantMe);
        }
        Communications::SessionScope scope(ann.session.get());
        // Handed straight to Ann's copy as if it had come over her connection to the host, so none
        // of the host's checks apply.
        ann.session->ReceiveMessage(message, ann.session->client.get());
        EXPECT_EQ(ann.session->HasConnection(), !c.annLeaves);
        if (!c.annLeaves) {
            // The one who left is gone from her list, and Gm and Ann remain.
            EXPECT_FALSE(ann.session->GetParticipant(c.gone));
            EXPECT_EQ(ann.session->participants.size(), 2);
            // A sender who names itself leaves the last part empty, giving 4:Bob:, while the host
            // dropping Bob reads 4:Gm:Bob.
            EXPECT_TRUE(Saw(ann, QStringLiteral("4:") + c.sender + u':' + (c.names.isEmpty() ? QString() : c.names)));
        }
        EndSessions();
    }
}

TEST_F(StrangersTest, ABurstOfSilentFileConnectionsNeitherPushesOutAJoinedCopysNewOneNorFloodsTheLog)
{
    FreshDataFolders();
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    // Looked up anew at each call, because the connection paired with Ann is a different one after
    // the break.
    const auto annPaired = [&] { return PairedFileConnection(gm, QStringLiteral("Ann")); };
    ASSERT_TRUE(WaitFor([&] { return annPaired() != nullptr; }));
    const qsizetype logBefore = HostErrorLog().toUtf8().size();
    // Ann's file connection breaks; silent sockets crowd the host's file
    // port, ten at a time, until her copy has connected again (half a
    // second later, however many a fast machine opens meanwhile) and well
    // after.
    {
        Communications::SessionScope scope(gm.session.get());
        // Breaks the connection from the host's side, and Ann's copy then has to notice and
        // connect again by itself.
        gm.session->fileServer->Lost(annPaired());
    }
    const FileClientSocketClass *annFiles = ann.session->fileClient.get();
    ASSERT_TRUE(WaitFor([&] { return !annFiles->IsConnected(); }));
    // The number her next connection carries; each that ends moves it on.
    const quint64 next = annFiles->ConnectionId();
    std::deque<std::unique_ptr<RawPeer>> strangers;
    int opened = 0;
    int afterAnn = 0;
    bool reconnected = false;
    QElapsedTimer bound;
    bound.start();
    // Runs until 200 strangers have come after Ann's return, or the time is up. If she is back
    // after 500, about 700 are opened in all.
    for (; afterAnn < 200 && bound.elapsed() < vl::test::kWaitMs; opened += 10) {
        for (int i = 0; i < 10; ++i)
            strangers.push_back(std::make_unique<RawPeer>(port + 1));
        // The test holds at most 300 of these sockets at a time, oldest dropped first.
        while (strangers.size() > 300)
            strangers.pop_front(); // long closed by the host
        // One turn of the event loop serves the host and Ann's copy alike, so she tries to
        // reconnect in the midst of the burst.
        QCoreApplication::processEvents();
        if (!reconnected && annFiles->IsConnected())
            reconnected = true;
        if (reconnected)
            afterAnn += 10;
    }
    ASSERT_TRUE(reconnected) << "Ann's copy connected again during the burst";
    ASSERT_TRUE(WaitFor([&] { return annPaired() != nullptr; }));
    // An unchanged number means that no connection of hers has ended since the break, so the new
    // one was not pushed out and replaced.
    EXPECT_EQ(annFiles->ConnectionId(), next) << "her new connection was kept";
    // A file reaches her on it.
    const QByteArray bytes = WireSample(16 * 1024, 4);
    QFile file(source.filePath(QStringLiteral("map.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Queued before the send, so that an alert raised on the way finds its answer waiting.
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    {
        Communications::SessionScope scope(gm.session.get());
        gm.session->SendFileInfoMessage(FolderItem::fromPath(file.fileName()), NameList({QStringLiteral("Ann")}),
                                        QStringLiteral("PlainFile"));
    }
    ASSERT_TRUE(WaitFor([&] { return ann.session->receivedFiles.size() == 1; }));
    // The stored file is compared byte for byte, which shows that the new connection carries data
    // and is not merely open.
    EXPECT_EQ(StoredBytes(ann.session->receivedFiles.first()), bytes);
    // Each stranger closed made no entry of its own; the log still says what happened.
    const QString log = HostErrorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("too many connections were joining at once")));
    // The log may grow by less than 16 KiB whatever the number of strangers. For 700 of them that
    // is some 23 bytes each, too little for an entry apiece.
    EXPECT_LT(log.toUtf8().size() - logBefore, 16 * 1024) << opened << " strangers";
}
