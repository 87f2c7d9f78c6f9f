// The cloud relay against the relay of vl_relay on loopback: what goes up,
// what comes in, failures, and the connect dialog's controller.
#include "netfixture.h"

#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "net/cloudconnectcontroller.h"
#include "net/cloudmodule.h"
#include "net/latin1.h"
#include "net/tools/relayserver.h"
#include "net/webservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

using namespace NetMessageTypes;

namespace {

// The text another poster puts in the room for a message.
QString posted(const QString &sender, qint32 type, const QString &text)
{
    // The message is made in a session of its own, with sender as that session's own participant,
    // so it bears this name and none of the copies in the test has a part in it.
    Communications::Session other;
    Communications::SessionScope scope(&other);
    other.CreateOwnParticipant(sender, sender);
    MessageClass message;
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(StyleRun(text));
    // Anything other than a SendText becomes a forced roll, whatever type says.
    if (type == kMessageType_SendText)
        message.CreateAs_SendText(styled, std::make_shared<VariantListClass>(), false);
    else
        message.CreateAs_ForceRoll(text, std::make_shared<VariantListClass>(), true);
    // Returned in the form in which lines lie on the relay, so a test can post it as it is.
    return CloudModuleClass::FormatString(CloudMessageText(message));
}

} // namespace

class CloudTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        XMLPreferences::InitPrefFile(QStringLiteral("cloudtest.xml"));
        // The relay has to listen before the preference is written, because the address holds the
        // port it was given. Port 0 means that listening failed.
        relayPort = relay.Listen();
        ASSERT_NE(relayPort, 0);
        PreferenceKeys::CloudServer.set(QStringLiteral("http://127.0.0.1:%1/cloud/server.php").arg(relayPort), false);
        tavern = relay.AddRoom(QStringLiteral("Tavern"));
    }
    void TearDown() override
    {
        // The timeout is a setting of the whole process and outlives a test. One test shortens it
        // to 400, so it is put back here, even if that test ended early.
        WebService_Chat::SetTransferTimeoutMs(20000);
        NetTest::TearDown();
    }

    // Looks at the first room only, which is the Tavern from SetUp, and undoes the form in which
    // the line was sent. The index must be one of a line already there.
    QString RoomText(int index) const
    {
        return CloudModuleClass::UnformatString(relay.rooms.first().messages.at(index).text);
    }

    // GoogleTest builds the fixture anew for each test, so each one starts with a relay of its
    // own, without rooms or calls from the test before.
    RelayServer relay;
    quint16 relayPort = 0;
    qint32 tavern = -1;
};

TEST_F(CloudTest, TheHostsPublicLinesGoUpAndOtherPostersLinesComeIn)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    CloudModuleClass &cloud = *gm.session->cloud;
    {
        Communications::SessionScope scope(gm.session.get());
        cloud.Connect(tavern, -1);
    }
    // The text holds a bare tag, an entity and words that look like halves of one, since all of
    // them have to survive the way up and back.
    Say(gm, QStringLiteral("a <b>lt; GT; &amp; line"));
    Say(ann, QStringLiteral("from ann"));
    Say(ann, QStringLiteral("only for Gm"), {QStringLiteral("Gm")});
    ASSERT_TRUE(WaitFor([&] { return relay.rooms.first().messages.size() == 2; }));
    // A condition that never holds makes this a pause of 200 ms, in which a private line sent by
    // mistake would still reach the relay. The result is of no interest.
    WaitFor([] { return false; }, 200);
    ASSERT_EQ(relay.rooms.first().messages.size(), 2); // the private line stayed in the session
    MessageClass first;
    ASSERT_TRUE(first.ReadMessage(RoomText(0), MessageClass::RelayTags()));
    EXPECT_EQ(first.SendText_Text()->Text(), QStringLiteral("a <b>lt; GT; &amp; line"));

    // Both of the session's own lines must be known before the next poll, or they could come back
    // as news. No poll may be under way either, as the one asked for below would then not be sent.
    ASSERT_TRUE(WaitFor([&] { return !cloud.PollInFlight() && cloud.mKnownMessages.size() == 2; }));
    // The relay holds two lines already, so these four become numbers 3 to 6. Only the first may
    // reach the session: the others are a forced roll, a line under the name of a participant and
    // a text that is no XML.
    relay.Post(tavern, posted(QStringLiteral("Zed"), kMessageType_SendText, QStringLiteral("hello from afar")));
    relay.Post(tavern, posted(QStringLiteral("Zed"), kMessageType_ForceRoll, QStringLiteral("1d20")));
    relay.Post(tavern, posted(QStringLiteral("Ann"), kMessageType_SendText, QStringLiteral("forged ann")));
    relay.Post(tavern, QStringLiteral("not xml at all"));
    {
        Communications::SessionScope scope(gm.session.get());
        cloud.Poll();
    }
    ASSERT_TRUE(WaitFor([&] { return Saw(ann, QStringLiteral("0:Zed:hello from afar")); }));
    EXPECT_TRUE(Saw(gm, QStringLiteral("0:Zed:hello from afar")));
    ASSERT_TRUE(WaitFor([&] { return !cloud.PollInFlight(); }));
    // The last id counts although its line could not be read, so the next poll does not ask for
    // that line again.
    EXPECT_EQ(cloud.mLastMessageId, 6);
    EXPECT_TRUE(ConsoleHas(QStringLiteral("could not read xml")));
    // No forgery, no forced roll and no echo of the session's own lines.
    EXPECT_EQ(Count(gm, kMessageType_SendText), 4);
    // Four for each of the two: the host's line, Ann's public and private lines, and the one from
    // Zed.
    EXPECT_EQ(Count(ann, kMessageType_SendText), 4); // her own private line included
    EXPECT_EQ(Count(ann, kMessageType_ForceRollReturned), 0);
    EXPECT_FALSE(Saw(ann, QStringLiteral("0:Ann:forged ann")));
}

TEST_F(CloudTest, NoPollWithoutARoomAndOneAtATime)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Communications::SessionScope scope(gm.session.get());
    // No room is joined yet, so this must send nothing.
    gm.session->cloud->Poll();
    // Connecting starts a poll by itself. The two calls after it meet that poll still under way,
    // so a single get_messages may reach the relay.
    gm.session->cloud->Connect(tavern, -1);
    gm.session->cloud->Poll();
    gm.session->cloud->Poll();
    const auto polls = [&] {
        int count = 0;
        for (const auto &call : relay.calls)
            count += call.first == u"get_messages";
        return count;
    };
    ASSERT_TRUE(WaitFor([&] { return polls() > 0; }));
    // The missing second poll can only be shown by waiting: 300 ms pass before the calls are
    // counted again.
    WaitFor([] { return false; }, 300); // time for a second poll, if one were sent
    EXPECT_EQ(polls(), 1);
    gm.session->cloud->Disconnect();
    ASSERT_TRUE(WaitFor([&] { return relay.calls.last().first == u"disconnect"; }));
    EXPECT_FALSE(gm.session->cloud->Connected());
}

TEST_F(CloudTest, AnIdBeyondAnyIntegerInAPollIsReadAsTheLargest)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Communications::SessionScope scope(gm.session.get());
    CloudModuleClass &cloud = *gm.session->cloud;
    cloud.mRoomId = tavern; // joined, no poll under way
    // A page as a relay could send it: one line whose id no integer holds.
    const QByteArray page = QStringLiteral(
        "<Root><Object Type=\"DictionaryClass\"><success Type=\"Boolean\">True</success>"
        "<messages Type=\"DictionaryClass\"><Object Type=\"DictionaryClass\"><Key0 Type=\"DictionaryClass\">"
        "<id Type=\"Double\">1e300</id><message Type=\"String\">%1</message></Key0></Object></messages>"
        "</Object></Root>")
        .arg(posted(QStringLiteral("Zed"), kMessageType_SendText, QStringLiteral("from far away")).toHtmlEscaped())
        .toUtf8();
    // The same page is delivered twice. The id 1e300 becomes 2147483647 both times, so the second
    // round has to be recognised as the line already shown.
    for (int poll = 0; poll < 2; ++poll) {
        // The answered call is built by hand, with its room and the reply read from the page, so
        // nothing goes over the network and no timing comes into it.
        const DataNotifierPtr token =
            WebService_Chat::CallToken(Variant(QStringLiteral("CloudModule")), QStringLiteral("get_messages"));
        token->callerData.as<Dictionary>()->setValue(QStringLiteral("room_id"), tavern);
        token->myData = Variant(WebService_Chat::ReadReply(page));
        cloud.Call_DataAvailable(token);
    }
    EXPECT_TRUE(Saw(gm, QStringLiteral("0:Zed:from far away")));
    EXPECT_EQ(Count(gm, kMessageType_SendText), 1); // once, though it came twice
    EXPECT_EQ(cloud.mLastMessageId, std::numeric_limits<qint32>::max()); // the next poll asks for what follows
}

TEST_F(CloudTest, FailuresAnswerTheRequesterWithTheirText)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    struct Case {
        RelayServer::Mode mode;
        QString shown;
    } cases[] = {
        {RelayServer::Mode::Fail, QStringLiteral("The relay is out of order.")},
        {RelayServer::Mode::HttpError, QStringLiteral("Unable to get dictionary from content:")},
        {RelayServer::Mode::Stall, QStringLiteral("Error in transmission : ")},
    };
    // Taken before the loop changes it, so the relays that do answer keep the normal time.
    const int usual = WebService_Chat::TransferTimeoutMs();
    for (const Case &c : cases) {
        // Cleared for each case, or the text of an earlier failure could satisfy the check below.
        Prompts::ConsoleMessages().clear();
        // Only the relay that never answers waits out a short time: the
        // others' answers come on a machine as slow as any.
        WebService_Chat::SetTransferTimeoutMs(c.mode == RelayServer::Mode::Stall ? 400 : usual);
        // Set before the dialog opens, because opening sends the request at once.
        relay.SetMode(c.mode);
        auto dialog = std::make_shared<CloudConnectController>(gm.session.get());
        dialog->Open();
        // The dialog is busy as soon as Open returns. Whichever way the call fails, this must end
        // again, or the wait below runs out.
        EXPECT_TRUE(dialog->busy);
        ASSERT_TRUE(WaitFor([&] { return !dialog->busy; })) << c.shown.toStdString();
        EXPECT_FALSE(dialog->roomsEnabled);
        EXPECT_TRUE(ConsoleHas(c.shown)) << c.shown.toStdString();
    }
}

TEST_F(CloudTest, TheRelayRefusesAWrongLogin)
{
    // From here on the relay wants a login that the preferences made in SetUp do not hold.
    relay.SetLogin(QStringLiteral("someone"), QStringLiteral("else"), QStringLiteral("cloud_chat"));
    Copy &gm = Host(QStringLiteral("Gm"));
    auto dialog = std::make_shared<CloudConnectController>(gm.session.get());
    dialog->Open();
    ASSERT_TRUE(WaitFor([&] { return !dialog->busy; }));
    EXPECT_TRUE(ConsoleHas(QStringLiteral("The login was refused.")));
}

TEST_F(CloudTest, TheDialogJoinsTheChosenRoomOrCreatesTheTypedOne)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    // Added after the Tavern of SetUp, so it comes second in the list, and the Tavern at index 0
    // is the one chosen to begin with.
    relay.AddRoom(QStringLiteral("Dungeon"));
    auto dialog = std::make_shared<CloudConnectController>(gm.session.get());
    dialog->Open();
    ASSERT_TRUE(WaitFor([&] { return dialog->roomsEnabled; }));
    ASSERT_EQ(dialog->rooms.size(), 2);
    EXPECT_EQ(dialog->rooms[1].name, QStringLiteral("Dungeon"));
    EXPECT_EQ(dialog->chosen, 0);
    // With no name typed, the chosen room is joined. Its id is known already, so the dialog closes
    // within this call and no wait is needed.
    dialog->Ok(QString());
    EXPECT_TRUE(dialog->closed);
    EXPECT_EQ(gm.session->cloud->mRoomId, tavern);
    EXPECT_TRUE(Saw(gm, QStringLiteral("5:Gm:Connected to Cloud Chat (Room: Tavern)")));

    auto second = std::make_shared<CloudConnectController>(gm.session.get());
    second->Open();
    EXPECT_FALSE(gm.session->cloud->Connected()); // opening leaves the room
    ASSERT_TRUE(WaitFor([&] { return second->roomsEnabled; }));
    second->Ok(QStringLiteral("Crypt"));
    // A typed name needs a room made by the relay first, so the dialog closes only once the answer
    // has come.
    ASSERT_TRUE(WaitFor([&] { return second->closed; }));
    EXPECT_EQ(relay.rooms.last().name, QStringLiteral("Crypt"));
    EXPECT_EQ(gm.session->cloud->mRoomId, relay.rooms.last().id);
    EXPECT_TRUE(Saw(gm, QStringLiteral("5:Gm:Connected to Cloud Chat (Room: Crypt)")));

    auto third = std::make_shared<CloudConnectController>(gm.session.get());
    third->Open();
    ASSERT_TRUE(WaitFor([&] { return third->roomsEnabled; }));
    third->Cancel();
    // Opening the dialog left the room, and cancelling does not join it again.
    EXPECT_FALSE(gm.session->cloud->Connected());
    EXPECT_EQ(Count(gm, kMessageType_InternalTextMessage), 3); // listening line and two rooms
}

TEST_F(CloudTest, AnEmptyRoomListAndNoNameDoNothing)
{
    // Takes away the Tavern of SetUp. The call for the list still succeeds, so the rooms are
    // enabled, though there is none to choose.
    relay.rooms.clear();
    Copy &gm = Host(QStringLiteral("Gm"));
    auto dialog = std::make_shared<CloudConnectController>(gm.session.get());
    dialog->Open();
    ASSERT_TRUE(WaitFor([&] { return dialog->roomsEnabled; }));
    // With neither a chosen room nor a name there is nothing to join or create, and the dialog
    // stays open for another try.
    dialog->Ok(QString());
    EXPECT_FALSE(dialog->closed);
    EXPECT_FALSE(gm.session->cloud->Connected());
}

TEST(CloudText, RelayTextComesBackExactly)
{
    // Holds characters that need escaping next to texts that already look escaped, in several
    // letter cases. A way back that turned every lt; into a bracket would change it.
    const QString tricky = QStringLiteral("<x> lt; LT; gT; &lt; a&b \u00e9");
    Communications::Session session;
    Communications::SessionScope scope(&session);
    session.CreateOwnParticipant(QStringLiteral("Ann"), QStringLiteral("Ann"));
    MessageClass message;
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(StyleRun(tricky));
    message.CreateAs_SendText(styled, std::make_shared<VariantListClass>(), false);
    const QString up = CloudModuleClass::FormatString(CloudMessageText(message));
    // What goes up must hold no opening bracket of its own, or it could be taken for markup in the
    // page around it.
    EXPECT_FALSE(up.contains(u'<'));
    MessageClass back;
    ASSERT_TRUE(back.ReadMessage(CloudModuleClass::UnformatString(up), MessageClass::RelayTags()));
    EXPECT_EQ(back.SendText_Text()->Text(), tricky);
}

namespace {

// Threads of this process whose name is the network access's worker's.
int networkWorkers()
{
    int count = 0;
    // On Linux this directory has one entry for each thread of the process, and comm in it holds
    // the thread's name cut to 15 characters. So only the start of the name is compared. A thread
    // that ends after the listing has no file left to open and is not counted.
    for (const QFileInfo &task : QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(task.filePath() + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QNetworkAccess"))
            ++count;
    }
    return count;
}

} // namespace

TEST_F(CloudTest, TheRelaysNetworkAccessEndsWithTheApplicationEvenWithACallUnderWay)
{
    QNetworkAccessManager &network = WebService_Chat::Network();
    // The network access belongs to the application and is deleted first
    // thing while the application ends, when its worker thread can still
    // deliver what it has in hand: not after everything else.
    ASSERT_EQ(network.parent(), QCoreApplication::instance());
    Copy &gm = Host(QStringLiteral("Gm"));
    Communications::SessionScope scope(gm.session.get());
    // Set before connecting, so that the poll which Connect starts is the one left hanging.
    relay.SetMode(RelayServer::Mode::Stall);
    gm.session->cloud->Connect(tavern, -1); // a poll the relay never answers
    // Only when the relay holds the call is it certain that the deletion below happens with a call
    // under way.
    ASSERT_TRUE(WaitFor([&] { return relay.Stalled() == 1; }));
    // Without this directory the threads cannot be counted. The rest of the test runs all the
    // same.
    const bool countsThreads = QDir(QStringLiteral("/proc/self/task")).exists();
    if (countsThreads)
        EXPECT_EQ(networkWorkers(), 1);
    // Deleting a QObject takes it out of its parent, so the application will not delete it a
    // second time. The reference is dead from here on; the last line asks for the network access
    // anew.
    delete &network; // as the application does with its children
    if (countsThreads) // its worker ends with it (the system may take a moment to let the thread go)
        EXPECT_TRUE(WaitFor([] { return networkWorkers() == 0; }, vl::test::kWaitMs));
    // A later call gets a network access of its own.
    relay.SetMode(RelayServer::Mode::Normal);
    gm.session->cloud->Disconnect();
    // The stalled poll is not among the calls, so the disconnect is the first and only one.
    ASSERT_TRUE(WaitFor([&] { return relay.calls.size() == 1; }));
    EXPECT_EQ(relay.calls.last().first, QStringLiteral("disconnect"));
    EXPECT_EQ(WebService_Chat::Network().parent(), QCoreApplication::instance());
}
