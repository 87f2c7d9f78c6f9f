// Sessions of a host and joined copies on loopback: routing, the host's
// checks of what its connections send, verification, game-master status,
// pings and the ends of a session.
#include "netfixture.h"

#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "core/timers.h"
#include "core/xmlpreferences.h"
#include "platform/clock.h"
#include "net/chatsockets.h"
#include "net/filesockets.h"

#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

using namespace NetMessageTypes;

// Every copy a test makes runs in this one process and talks over real sockets, so nothing arrives
// until WaitFor lets events run. Tests act through Say, raw peers or direct session calls, wait
// for the effect they expect, and only then check what must not have happened. The strings they
// look for have the form number:sender:text, as in 0:Ann:hello.
class SessionTest : public NetTest
{
protected:
    // Host and Joiner return references to copies that the fixture keeps, so the pointers stored
    // here own nothing. An ASSERT that fails in this helper returns from the helper alone, and the
    // test body would go on.
    void HostAndThree()
    {
        host = &Host(QStringLiteral("Gm"));
        a = &Joiner(QStringLiteral("Ann"));
        b = &Joiner(QStringLiteral("Bob"));
        c = &Joiner(QStringLiteral("Cy"));
        // Cy joins last, so his list is the one to wait for: 4 is the host plus three joiners.
        ASSERT_TRUE(WaitFor([&] { return c->session->participants.size() == 4; }));
    }
    // Waits for a line that must arrive; lines that must not are checked after it.
    void Settle(Copy &copy, const QString &line) { ASSERT_TRUE(WaitFor([&] { return Saw(copy, line); })) << line.toStdString(); }

    // These stay null in tests that set up their own copies instead of calling HostAndThree.
    Copy *host = nullptr;
    Copy *a = nullptr;
    Copy *b = nullptr;
    Copy *c = nullptr;
};

namespace {
// The addresses of this machine that another could reach, from its
// interfaces that are up; loopback when there are none.
QStringList reachableAddresses()
{
    QStringList found;
    // Link-local addresses, 169.254.x.x or fe80::, are passed over even on a running interface,
    // since they mean nothing beyond the local link.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        if (interface.flags().testFlag(QNetworkInterface::IsUp) && interface.flags().testFlag(QNetworkInterface::IsRunning)
            && !interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            for (const QNetworkAddressEntry &entry : interface.addressEntries())
                if (!entry.ip().isLoopback() && !entry.ip().isLinkLocal())
                    found << entry.ip().toString();
    return found.isEmpty() ? QStringList{QStringLiteral("127.0.0.1")} : found;
}
} // namespace

// The address is checked against the machine's interfaces, not a fixed text, so the test holds on
// any network. The announced line must then carry that same address together with the chat port.
TEST_F(SessionTest, HostingAnnouncesAnAddressPeersCanReachAndListensOnTheNextPortForFiles)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    EXPECT_TRUE(gm.session->IsServer());
    const QString announced = gm.session->participantMe->mIP();
    EXPECT_TRUE(reachableAddresses().contains(announced)) << announced.toStdString();
    EXPECT_TRUE(gm.window.Lines().contains(
        QStringLiteral("5:Gm:Server has started listening (%1:%2)").arg(announced).arg(port)));
    EXPECT_TRUE(gm.session->fileServer->IsListening());
    // The timer is looked up by name, and this ASSERT keeps the next line from reading through a
    // null result.
    ASSERT_TRUE(Timers::TimerNamed(QStringLiteral("ServerPing")));
    EXPECT_DOUBLE_EQ(Timers::TimerNamed(QStringLiteral("ServerPing"))->TimeBetweenExecutions_Seconds(), 102.3456789);
    // Several sessions share the process, so a SessionScope makes one of them the current session
    // before it is called directly. It lasts to the end of its block.
    Communications::SessionScope scope(gm.session.get());
    gm.session->Disconnect();
    // Disconnect has to take the timer away along with the connection, and both are checked at
    // once, without waiting.
    EXPECT_FALSE(Timers::TimerNamed(QStringLiteral("ServerPing")));
    EXPECT_FALSE(gm.session->HasConnection());
}

// A listener that serves both IP families can report an IPv4 peer as ::ffff:127.0.0.1. The host
// must list the plain form.
TEST_F(SessionTest, AJoinerOverLoopbackIsListedAt127001NotItsMappedIPv6Form)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Joiner(QStringLiteral("Ann"));
    QStringList addresses;
    for (const ParticipantPtr &p : gm.session->participants)
        if (p->GetName(false) == QStringLiteral("Ann"))
            addresses << p->mIP();
    EXPECT_EQ(addresses.join(u',').toStdString(), "127.0.0.1");
}

TEST_F(SessionTest, WithoutAPortTheChatPortPreferenceIsUsed)
{
    // The fixture's port is kept before it is zeroed below, because it becomes the preference and
    // then the value to compare with.
    const quint16 preferred = port;
    XMLPreferences::InitPrefFile(QStringLiteral("sessiontest.xml"));
    PreferenceKeys::ChatPort.set(preferred, false);
    ASSERT_EQ(PreferenceKeys::ChatPort.value(), preferred);
    port = 0; // hosting and joining given no port
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    // Changed only once both copies are up, so the ports checked next are the ones preferred when
    // hosting began.
    PreferenceKeys::ChatPort.set(2000, false);
    EXPECT_EQ(gm.session->server->Port(), preferred);
    // Files use the port after the chat port: a chat port of 5000 would give 5001.
    EXPECT_EQ(gm.session->fileServer->Port(), preferred + 1);
    EXPECT_TRUE(ann.session->HasConnection());
}

TEST_F(SessionTest, PublicLinesReachEveryoneThroughTheHostAndPrivateOnesOnlyTheirAddressees)
{
    HostAndThree();
    Say(*a, QStringLiteral("hello"));
    // The sender is in this list as well: Ann's own window shows her line like everyone else's.
    for (Copy *copy : {host, a, b, c})
        Settle(*copy, QStringLiteral("0:Ann:hello"));
    // The third argument names the addressees. Ann still sees the line herself, though she is not
    // among them.
    Say(*a, QStringLiteral("psst"), {QStringLiteral("Bob")});
    Settle(*b, QStringLiteral("0:Ann:psst"));
    Settle(*a, QStringLiteral("0:Ann:psst"));
    // Bob speaks only after he has read the private line, so the host has routed it by then. A
    // copy of it sent to Cy would have reached him ahead of this marker, which makes the two
    // negative checks below meaningful.
    Say(*b, QStringLiteral("marker"));
    Settle(*c, QStringLiteral("0:Bob:marker"));
    Settle(*host, QStringLiteral("0:Bob:marker"));
    EXPECT_FALSE(Saw(*c, QStringLiteral("0:Ann:psst")));
    EXPECT_FALSE(Saw(*host, QStringLiteral("0:Ann:psst")));
}

// Each of the four messages breaks a different rule, and none may show up in any copy, the host's
// included.
TEST_F(SessionTest, TheHostDropsForgedSendersAndHostOnlyTypesFromConnections)
{
    HostAndThree();
    // A RawPeer writes messages itself instead of going through a joined Session, so it can send
    // what a Session would not.
    RawPeer mallory(port);
    mallory.Verify(QStringLiteral("Mal"));
    // Without this wait the messages could be judged as coming from a connection that has not
    // joined, which is another rule than the ones tested here.
    ASSERT_TRUE(WaitFor([&] { return mallory.Types().contains(kMessageType_ParticipantVerified); }));
    auto line = [](MessageClass &m) {
        auto text = std::make_shared<StyledText>();
        text->AppendStyleRun(StyleRun(QStringLiteral("forged")));
        m.CreateAs_SendText(text, std::make_shared<VariantListClass>(), false);
    };
    mallory.Send(line, QStringLiteral("Ann"));                     // another's name
    mallory.Send([](MessageClass &m) { m.CreateAs_SystemMessage(std::make_shared<VariantListClass>(), QStringLiteral("Mal is king")); },
                 QStringLiteral("Mal"));                           // host-only type
    mallory.Send([&](MessageClass &m) {
        Communications::Session &s = Communications::Current();
        // A copy of the participant is renamed, so the record of the session in scope keeps its
        // own name.
        auto cy = s.participantMe->Copy();
        cy->SetName(QStringLiteral("Cy"));
        m.CreateAs_Disconnect(cy);
    }, QStringLiteral("Mal"));                                      // a Disconnect naming another
    mallory.Send([](MessageClass &m) { m.CreateAs_ForceRoll(QStringLiteral("1d20"), std::make_shared<VariantListClass>(), true); },
                 QStringLiteral("Mal"));                           // a forced roll from a player
    // This line shows that the host still relays for the others. Cy reading it is the point from
    // which the absences are checked.
    Say(*b, QStringLiteral("after"));
    Settle(*c, QStringLiteral("0:Bob:after"));
    // A refusal is also told to the peer that sent the message, as a RemoteErrorMessage.
    ASSERT_TRUE(WaitFor([&] { return mallory.Types().contains(kMessageType_RemoteErrorMessage); }));
    for (Copy *copy : {host, a, b, c}) {
        EXPECT_FALSE(Saw(*copy, QStringLiteral("0:Ann:forged")));
        EXPECT_FALSE(Saw(*copy, QStringLiteral("20:Mal:Mal is king")));
        EXPECT_EQ(Count(*copy, kMessageType_Disconnect), 0);
    }
    // The Disconnect naming Cy must not have ended his session.
    EXPECT_TRUE(c->session->HasConnection());
}

TEST_F(SessionTest, JoinsAreRefusedForTakenOrBlankNamesAndOtherVersions)
{
    Host(QStringLiteral("Gm"));
    Joiner(QStringLiteral("Ann"));
    // Code 0 means the join is accepted; the others select a text from VerifyFailureText. Ann with
    // version 1139 is wrong in two ways and gets 1, not 3, so the name is judged before the
    // version. The last case gets in beside Ann because names are compared with regard to case.
    struct Case {
        QString name;
        QString version;
        qint32 code;
    } cases[] = {{QStringLiteral("Ann"), QStringLiteral("1139"), 1}, {QStringLiteral("Gm"), QStringLiteral("1140"), 1},
                 {QStringLiteral("   "), QStringLiteral("1140"), 2}, {QStringLiteral("Dee"), QStringLiteral("1139"), 3},
                 {QStringLiteral("ann"), QStringLiteral("1140"), 0}};
    for (const Case &c : cases) {
        // The first two cases expect the same text, so a message left from one would satisfy the
        // next.
        Prompts::ConsoleMessages().clear();
        Communications::Session joiner;
        Communications::SessionScope scope(&joiner);
        joiner.CreateOwnParticipant(c.name, c.name);
        // The version has to be replaced between creating the participant and joining, since the
        // join is what presents it to the host.
        joiner.participantMe->setMVersion(c.version);
        joiner.Join(QStringLiteral("127.0.0.1"), port);
        if (c.code == 0) {
            // Three are Gm, Ann and the newcomer ann, who then leaves so that the host is back to
            // its two participants.
            EXPECT_TRUE(WaitFor([&] { return joiner.participants.size() == 3; })) << c.name.toStdString();
            joiner.Disconnect();
            continue;
        }
        const QString text = Communications::Session::VerifyFailureText(c.code);
        EXPECT_TRUE(WaitFor([&] { return ConsoleHas(text); })) << c.name.toStdString();
        // A refused joiner must not stay connected, even though its socket did reach the host.
        EXPECT_FALSE(joiner.HasConnection());
    }
}

TEST_F(SessionTest, GameMasterStatusFollowsTheHostsRules)
{
    HostAndThree();
    // Sends a request to change target's status as the copy from. The target is looked up in that
    // copy's own list, so it must already be known there.
    auto change = [](Copy &from, const QString &target, const QString &status) {
        Communications::SessionScope scope(from.session.get());
        auto message = std::make_shared<MessageClass>();
        message->CreateAs_GMStatusChange(from.session->GetParticipant(target), status);
        from.session->SendMessage(message, from.session->IsServer(), nullptr, true);
    };
    change(*a, QStringLiteral("Ann"), QStringLiteral("GM")); // no GM yet: anyone may
    Settle(*c, QStringLiteral("20:Gm:Ann was promoted to Game Master by Ann"));
    // Bob's attempt has to meet a session that already has a Game Master; before that, anyone may
    // change the status.
    ASSERT_TRUE(WaitFor([&] { return b->session->GetParticipant(QStringLiteral("Ann"))->IsGM(); }));
    change(*b, QStringLiteral("Ann"), QStringLiteral("Player")); // refused now
    EXPECT_TRUE(WaitFor([&] {
        return ConsoleHas(QStringLiteral("You are not a Game Master, so you may not change the Game Master status"));
    }));
    // Ann may do this because she is Game Master now. Bob was a plain player all along, yet the
    // line speaks of a demotion: its wording follows the status asked for, not a difference from
    // the old one.
    change(*a, QStringLiteral("Bob"), QStringLiteral("Player"));
    Settle(*c, QStringLiteral("20:Gm:Bob was demoted from Game Master by Ann"));
    // Bob's refused request must have left Ann's status as it was.
    EXPECT_TRUE(a->session->GetParticipant(QStringLiteral("Ann"))->IsGM());
}

TEST_F(SessionTest, AJoinedCopysOwnRecordCannotMakeItGameMaster)
{
    HostAndThree();
    Communications::SessionScope scope(a->session.get());
    // The status is written straight into her own record, with no GMStatusChange that the host
    // could judge. Only the host's view of her counts, and it is checked at the end.
    a->session->participantMe->setMGMStatus(QStringLiteral("GM"));
    a->session->participantMe->setMScreenName(QStringLiteral("Queen Ann"));
    a->session->UpdateCurrentParticipant();
    ASSERT_TRUE(WaitFor([&] {
        auto seen = c->session->GetParticipant(QStringLiteral("Ann"));
        return seen && seen->mScreenName() != QStringLiteral("Queen Ann");
    }));
    EXPECT_FALSE(host->session->GetParticipant(QStringLiteral("Ann"))->IsGM());
}

TEST_F(SessionTest, LeavingEndsOnlyTheLeaversSessionAndTheHostsEndsAll)
{
    HostAndThree();
    {
        Communications::SessionScope scope(b->session.get());
        b->session->Disconnect();
    }
    // Checked without a wait because Disconnect itself writes the leaver's line. That line ends
    // after the second colon, while the others read the leaver's name there.
    EXPECT_TRUE(Saw(*b, QStringLiteral("4:Bob:")));
    Settle(*a, QStringLiteral("4:Bob:Bob"));
    Settle(*host, QStringLiteral("4:Bob:Bob"));
    ASSERT_TRUE(WaitFor([&] { return a->session->participants.size() == 3; }));
    EXPECT_TRUE(a->session->HasConnection());
    EXPECT_TRUE(c->session->HasConnection());
    {
        Communications::SessionScope scope(host->session.get());
        host->session->Disconnect();
    }
    // Both must have lost their connection, though neither called Disconnect: the end has to
    // travel from the host.
    EXPECT_TRUE(WaitFor([&] { return !a->session->HasConnection() && !c->session->HasConnection(); }));
    // The end of the whole session reads as a line of kind 5 with its reason, not as the kind 4
    // line of someone leaving.
    EXPECT_TRUE(Saw(*a, QStringLiteral("5:Ann:The host ended the session.")));
}

// The test calls PingConnections by hand in place of the timer, so each pass is one round of
// pings. Ann's copy answers and keeps her count at 0; the raw peer does not, and its count rises
// by one a pass.
TEST_F(SessionTest, ASilentParticipantIsPingedElevenTimesThenAnnouncedOnceAndDropped)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    RawPeer mute(port);
    mute.Verify(QStringLiteral("Mute"));
    ASSERT_TRUE(WaitFor([&] { return mute.Types().contains(kMessageType_ParticipantVerified); }));
    // Verified alone, the peer is not yet in Ann's list. This message gets it announced to the
    // other copies.
    mute.Send([](MessageClass &m) { m.CreateAs_UpdateParticipantMessage(); }, QStringLiteral("Mute"));
    ASSERT_TRUE(WaitFor([&] { return ann.session->participants.size() == 3; }));
    ASSERT_TRUE(WaitFor([&] { return mute.Types().count(kMessageType_Ping) == 1; })); // asked once when accepted
    Communications::SessionScope scope(gm.session.get());
    // With the ping sent on acceptance, pass 1 brings the total to 2 and pass 11 to 12. Waiting
    // for Ann's count to be 0 again lets her answer arrive before the next round, so she is not
    // counted as silent too.
    for (int pass = 1; pass <= 11; ++pass) {
        gm.session->PingConnections();
        ASSERT_TRUE(WaitFor([&] { return mute.Types().count(kMessageType_Ping) == 1 + pass; })) << pass;
        ASSERT_TRUE(WaitFor([&] { return gm.session->GetParticipant(QStringLiteral("Ann"))->mMissedPings() == 0; }));
    }
    EXPECT_EQ(gm.session->GetParticipant(QStringLiteral("Mute"))->mMissedPings(), 11);
    // The twelfth round finds 11 missed pings and closes the connection.
    gm.session->PingConnections();
    EXPECT_TRUE(WaitFor([&] { return !mute.Connected(); }));
    // The sender of this line is the host, because the silent peer did not leave by itself.
    Settle(ann, QStringLiteral("4:Gm:Mute"));
    EXPECT_TRUE(WaitFor([&] { return ann.session->participants.size() == 2; }));
    // One more round after the drop, to catch a second announcement. The condition below is never
    // true, so WaitFor runs events for its full 100 ms and a stray message would have time to
    // arrive.
    gm.session->PingConnections();
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(Count(ann, kMessageType_Disconnect), 1);
}

TEST_F(SessionTest, ThePingTimerRunsOnThePeriodOfItsClock)
{
    double now = 1e9;
    // Set before hosting, so that the ping timer starts on this clock. The lambda refers to the
    // local variable now, which is why the source is taken back at the end of the test.
    Clock::setMicrosecondsSource([&] { return now; });
    Copy &gm = Host(QStringLiteral("Gm"));
    RawPeer peer(port);
    peer.Verify(QStringLiteral("Pip"));
    peer.Send([](MessageClass &m) { m.CreateAs_UpdateParticipantMessage(); }, QStringLiteral("Pip"));
    ASSERT_TRUE(WaitFor([&] { return gm.session->participants.size() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return peer.Types().count(kMessageType_Ping) == 1; })); // asked once when accepted
    // The clock counts microseconds, so this is 100 s, short of the timer's 102.3456789 s. The 600
    // ms of real time give the timer a chance to fire too early.
    now += 100e6;
    WaitFor([] { return false; }, 600);
    EXPECT_EQ(peer.Types().count(kMessageType_Ping), 1);
    // Now 103 s have passed since the start, just over one period, and exactly one more ping is
    // due.
    now += 3e6;
    EXPECT_TRUE(WaitFor([&] { return peer.Types().count(kMessageType_Ping) == 2; }));
    Clock::setMicrosecondsSource(nullptr);
}

TEST_F(SessionTest, GarbageFromAConnectionClosesOnlyThatConnection)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    RawPeer junk(port);
    junk.Verify(QStringLiteral("Junk"));
    // The bytes must come from a peer that has joined, so that the close below is due to them and
    // not to a failed join.
    ASSERT_TRUE(WaitFor([&] { return junk.Types().contains(kMessageType_ParticipantVerified); }));
    junk.SendBytes(QByteArray::fromHex("00000003deadbeef"));
    EXPECT_TRUE(WaitFor([&] { return !junk.Connected(); }));
    Say(ann, QStringLiteral("still here"));
    Settle(gm, QStringLiteral("0:Ann:still here"));
    EXPECT_TRUE(gm.session->IsServer());
}

TEST_F(SessionTest, AMessageOverTheFrameCapIsNotSentAndTheSenderIsTold)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    // Over five million characters, more than one frame may carry.
    Say(ann, QString(5 * 1024 * 1024, u'x'));
    // No wait is needed: the sender is told within the call that refuses the message.
    EXPECT_TRUE(ConsoleHas(QStringLiteral("This message is too big to be sent over the network")));
    Say(ann, QStringLiteral("small"));
    Settle(gm, QStringLiteral("0:Ann:small"));
    // The small line came over the same connection after the big one, so a big one that was sent
    // would have been counted by now.
    EXPECT_EQ(Count(gm, kMessageType_SendText), 1);
}

TEST_F(SessionTest, SocketErrorsShowTheirTextsAndEndTheSession)
{
    // The texts are compared by their beginnings, as an explanation may follow. A code without a
    // text of its own, such as 42, gets the general one with its number in it.
    struct Case {
        qint32 code;
        QString text;
    } cases[] = {{107, QStringLiteral("Invalid Port Error\n\nThis error means that the port you specified is invalid.")},
                 {101, QStringLiteral("This error code is no longer used.")},
                 {42, QStringLiteral("Unknown Error\n\nError Code #42")}};
    for (const Case &c : cases)
        EXPECT_TRUE(Communications::Session::ErrorText(c.code).startsWith(c.text)) << c.code;
    Copy &gm = Host(QStringLiteral("Gm"));
    Communications::SessionScope scope(gm.session.get());
    // Given no socket, Error still shows the text, ends the session and returns false.
    EXPECT_FALSE(gm.session->Error(107, nullptr));
    EXPECT_FALSE(gm.session->HasConnection());
    EXPECT_TRUE(ConsoleHas(QStringLiteral("Invalid Port Error")));
}

TEST_F(SessionTest, AJoinNoOneAnswersTimesOutWithAMessageAndCanBeTriedAgain)
{
    // A listener that takes both connections and never answers the join
    // left the joined copy with no host and no word, its connections open.
    HeldClock clock;
    QTcpServer silentChat;
    QTcpServer silentFiles;
    // A join opens a chat connection and a file connection, so both neighbouring ports need a
    // listener, or it would fail at once instead of waiting.
    ASSERT_TRUE(silentChat.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(silentFiles.listen(QHostAddress::LocalHost, quint16(port + 1)));
    Communications::Session ann;
    Communications::SessionScope scope(&ann);
    RecordingWindow chat;
    ann.RegisterWindow(&chat);
    ann.CreateOwnParticipant(QStringLiteral("Ann"), QStringLiteral("Ann"));
    ann.Join(QStringLiteral("127.0.0.1"), port);
    // The socket belongs to the listener that accepted it. A QPointer turns null if it is deleted,
    // so the later checks do not touch a dead object.
    QPointer<QTcpSocket> taken;
    ASSERT_TRUE(WaitFor([&] {
        if (!taken)
            taken = silentChat.nextPendingConnection();
        return taken && ann.connectionType == 2;
    }));
    const QString timedOut = QStringLiteral("Connection timed out.  Please check your settings and try again.");
    // One second short of the limit. The 2 s added further down go one second past it, so the
    // timeout is pinned between the two.
    clock.now += (Communications::kJoinTimeoutSeconds - 1) * 1e6;
    WaitFor([] { return false; }, 600);
    EXPECT_TRUE(ann.HasConnection()) << "it waits as long as a host waits for a joiner";
    EXPECT_FALSE(ConsoleHas(timedOut));
    clock.now += 2e6;
    EXPECT_TRUE(WaitFor([&] { return !ann.HasConnection(); }));
    // Exactly one message, however often the timeout is looked at after it has passed.
    EXPECT_EQ(Prompts::ConsoleMessages().filter(timedOut).size(), 1);
    // The chat window says so too, not that the user left.
    EXPECT_EQ(chat.Lines(), QStringList{QStringLiteral("5:Ann:") + timedOut});
    EXPECT_TRUE(WaitFor([&] { return taken && taken->state() == QAbstractSocket::UnconnectedState; }))
        << "its connection was closed";
    // Tried again, with a host listening now.
    silentChat.close();
    silentFiles.close();
    Copy &gm = Host(QStringLiteral("Gm"));
    // The same Session object joins again, so the timeout must have left it fit for use.
    ann.Join(QStringLiteral("127.0.0.1"), port);
    EXPECT_TRUE(WaitFor([&] { return gm.session->GetParticipant(QStringLiteral("Ann")) && ann.GetParticipant(QStringLiteral("Gm")); }));
    // Twice the limit goes by. A timeout still running from either join would end the session
    // here, and the count of messages would rise to 2.
    clock.now += 2 * Communications::kJoinTimeoutSeconds * 1e6;
    WaitFor([] { return false; }, 600);
    EXPECT_TRUE(ann.HasConnection()) << "an answered join stays";
    EXPECT_EQ(Prompts::ConsoleMessages().filter(timedOut).size(), 1);
    ann.Disconnect();
    // The window is declared after the session and so is destroyed first; unregistering it keeps
    // the session from holding a pointer to it.
    ann.UnregisterWindow(&chat);
}

TEST_F(SessionTest, SendingWithoutASessionTellsTheUser)
{
    // This session has neither hosted nor joined, so the message has nowhere to go and the user
    // must be told.
    Communications::Session alone;
    Communications::SessionScope scope(&alone);
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_SystemMessage(std::make_shared<VariantListClass>(), QStringLiteral("x"));
    alone.SendMessage(message, true, nullptr, true);
    EXPECT_TRUE(ConsoleHas(QStringLiteral("Please connect to a Vellomar network before attempting to send messages.")));
}

TEST_F(SessionTest, AJoinerReadsThatTheHostEndedTheSessionOrThatItsConnectionWasLost)
{
    // Both once read "You have disconnected", as when the joiner leaves
    // itself. With no window that shows the end, the message console says
    // it: only the roller's send toggles once turned grey.
    struct Case {
        const char *name;
        bool hostSaysSo;
        bool shown; // a window shows the session's end
        QString line;
        QStringList console;
    } cases[] = {{"the host ends the session", true, false, QStringLiteral("5:Ann:The host ended the session."),
                  {QStringLiteral("The host ended the session.")}},
                 {"the connections break", false, false, QStringLiteral("5:Ann:The connection to the host was lost."),
                  {QStringLiteral("The connection to the host was lost.")}},
                 {"a window shows the end", true, true, QStringLiteral("5:Ann:The host ended the session."), {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Copy &gm = Host(QStringLiteral("Gm"));
        Copy &ann = Joiner(QStringLiteral("Ann"));
        // The session asks this whether some window already shows the ending; if so, the console
        // must stay quiet.
        ann.session->ui.endingShown = [&c] { return c.shown; };
        Prompts::ConsoleMessages().clear();
        {
            Communications::SessionScope scope(gm.session.get());
            if (c.hostSaysSo) {
                gm.session->Disconnect();
            } else {
                // The listeners are stopped without a Disconnect being sent, so Ann's copy has
                // only the broken connection to go by.
                gm.session->server->StopListening();
                gm.session->fileServer->StopListening();
            }
        }
        ASSERT_TRUE(WaitFor([&] { return !ann.session->HasConnection(); }));
        EXPECT_TRUE(Saw(ann, c.line)) << ann.window.Lines().join(u'\n').toStdString();
        EXPECT_FALSE(Saw(ann, QStringLiteral("4:Ann:"))) << "not the line of leaving";
        // Only messages that mention the host are compared, and as a whole list, so a repeated
        // message fails as surely as a missing one.
        EXPECT_EQ(Prompts::ConsoleMessages().filter(QStringLiteral("the host"), Qt::CaseInsensitive), c.console);
        // The next round hosts on the same port and makes another Ann, so this round's sessions
        // have to be gone.
        EndSessions();
    }
    // Leaving on purpose still reads so, and the user who left knows.
    Host(QStringLiteral("Gm"));
    Copy &bob = Joiner(QStringLiteral("Bob"));
    Prompts::ConsoleMessages().clear();
    {
        Communications::SessionScope scope(bob.session.get());
        bob.session->Disconnect();
    }
    EXPECT_TRUE(Saw(bob, QStringLiteral("4:Bob:")));
    EXPECT_TRUE(Prompts::ConsoleMessages().filter(QStringLiteral("session")).isEmpty())
        << Prompts::ConsoleMessages().join(u'\n').toStdString();
}

// Uses two bare sockets and no session. Everything here moves through blocking waits, so no event
// loop runs between the write and the last read.
TEST(SocketClosing, WhatWasWrittenBeforeAConnectionClosedGoesOutWithoutAnotherTurnOfTheEventLoop)
{
    // A quitting program runs no event loop after it ends its session: its
    // Disconnect stayed in the socket's buffer, and the others read that
    // their connection was lost.
    QTcpServer listening;
    // Port 0 lets the system choose a free port, which is read back for the connect.
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    QTcpSocket far;
    far.connectToHost(QHostAddress::LocalHost, listening.serverPort());
    ASSERT_TRUE(far.waitForConnected(vl::test::kWaitMs));
    ASSERT_TRUE(listening.waitForNewConnection(vl::test::kWaitMs));
    QPointer<QTcpSocket> near = listening.nextPendingConnection();
    ASSERT_TRUE(near);
    QObject owner;
    const QByteArray said(32 * 1024, 'd');
    // A write only fills the socket's buffer. NetCloseGracefully starts the close with data still
    // pending, and NetFinishClosing has to send it out within the time given.
    near->write(said);
    NetCloseGracefully(near, &owner);
    NetFinishClosing(vl::test::kWaitMs);
    QByteArray read;
    // Data may come in pieces, so reading goes on until all 32 KiB are in or a wait fails.
    while (read.size() < said.size() && far.waitForReadyRead(vl::test::kWaitMs))
        read += far.readAll();
    // The sizes are compared first, so that a cut-off transfer shows as two numbers ahead of the
    // long byte dump.
    EXPECT_EQ(read.size(), said.size());
    EXPECT_EQ(read, said);
}
