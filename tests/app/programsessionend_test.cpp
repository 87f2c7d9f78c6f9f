// How a session ends for the program with its real hooks, hosting or
// joined: a quit ends it as Connect > Disconnect does, and a joined
// program's user reads how it ended, of the session and of a file offered
// while it ended.
#include "appfixture.h"
#include "transferhost.h"

#include "core/prompts.h"
#include "net/chatsockets.h"
#include "net/communications.h"
#include "ui/chat/chatw.h"

#include <QTcpServer>

namespace {

class ProgramSessionEnd : public AppTest::ProgramFixture
{
protected:
    void TearDown() override
    {
        if (ChatW *chat = ChatW::IfOpen())
            chat->close();
        TransferHost::EndHosting();
        if (host) {
            Communications::SessionScope scope(host.get());
            host->windows.clear();
            host->Disconnect();
            WaitFor([] { return false; }, 20); // lets closed sockets go
            host.reset();
        }
        ProgramFixture::TearDown();
    }

    // A host in this process, "Gm", that the program joins as "Quin".
    bool JoinedProgram()
    {
        const quint16 port = FreePortPair();
        host = std::make_unique<Communications::Session>();
        {
            Communications::SessionScope scope(host.get());
            host->RegisterWindow(&hostWindow);
            host->CreateOwnParticipant(QStringLiteral("Gm"), QStringLiteral("Gm"));
            if (port == 0 || !host->Listen(port, 10, false))
                return false;
        }
        hostPort = port;
        Communications::Session &program = Communications::Current();
        program.CreateOwnParticipant(QStringLiteral("Quin"), QStringLiteral("Quin"));
        program.Join(QStringLiteral("127.0.0.1"), port);
        return WaitFor([&] {
            return host->GetParticipant(QStringLiteral("Quin")) && program.GetParticipant(QStringLiteral("Gm"));
        });
    }

    // The in-process host ends its session.
    void HostEnds()
    {
        Communications::SessionScope scope(host.get());
        host->Disconnect();
    }

    std::unique_ptr<Communications::Session> host;
    RecordingWindow hostWindow;
    quint16 hostPort = 0;
};

TEST_F(ProgramSessionEnd, AQuitEndsTheSessionAsDisconnectDoes)
{
    // Hosting: a joiner that knows only the wire formats reads the host's
    // Disconnect, not a connection that closed.
    const quint16 port = TransferHost::Host();
    ASSERT_NE(port, 0);
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_TRUE(TransferHost::Join(ann, port));
    app->Close(); // what the program runs as it quits
    EXPECT_TRUE(ann.WaitFor([&] { return ann.Last(4) != nullptr; })) << "a Disconnect came";
    EXPECT_EQ(ann.Last(4) ? ann.Last(4)->sender : QString(), QStringLiteral("Gm"));
    EXPECT_FALSE(Communications::HasConnection());
}

TEST_F(ProgramSessionEnd, AJoinedProgramThatQuitsSaysItLeaves)
{
    ASSERT_TRUE(JoinedProgram());
    app->Close();
    // Its own Disconnect, passed on by the host naming who left; a lost
    // connection would be announced by the host itself.
    EXPECT_TRUE(WaitFor([&] { return hostWindow.Lines().contains(QStringLiteral("4:Quin:Quin")); }))
        << hostWindow.Lines().join(u'\n').toStdString();
    EXPECT_FALSE(hostWindow.Lines().contains(QStringLiteral("4:Gm:Quin")));
}

TEST_F(ProgramSessionEnd, AJoinedProgramWithNoChatWindowReadsInTheMessageConsoleHowItsSessionEnded)
{
    struct Case {
        const char *name;
        bool chatOpen;
        bool hostSaysSo;
        QString text;
    } cases[] = {
        {"no chat window, the host ends it", false, true, QStringLiteral("The host ended the session.")},
        {"no chat window, the connection breaks", false, false, QStringLiteral("The connection to the host was lost.")},
        {"the chat window shows it", true, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(JoinedProgram());
        if (c.chatOpen)
            ChatW::ChatW_();
        Prompts::ConsoleMessages().clear();
        if (c.hostSaysSo) {
            HostEnds();
        } else {
            Communications::SessionScope scope(host.get());
            host->server->StopListening();
            host->fileServer->StopListening();
        }
        ASSERT_TRUE(WaitFor([] { return !Communications::HasConnection(); }));
        const QStringList shown = Prompts::ConsoleMessages().filter(QStringLiteral("the host"), Qt::CaseInsensitive);
        if (c.text.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
        else
            EXPECT_EQ(shown, QStringList{c.text});
        if (ChatW *chat = ChatW::IfOpen())
            chat->close();
        HostEnds();
    }
}

TEST_F(ProgramSessionEnd, AJoinedProgramWhoseHostNeverAnswersIsToldTheJoinTimedOutAndJoinsAgain)
{
    // The listener took both connections and never answered the join: the
    // program stayed joined to no host, and its user read nothing.
    HeldClock clock;
    const quint16 port = FreePortPair();
    QTcpServer silentChat;
    QTcpServer silentFiles;
    ASSERT_TRUE(silentChat.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(silentFiles.listen(QHostAddress::LocalHost, quint16(port + 1)));
    Communications::Session &program = Communications::Current();
    program.CreateOwnParticipant(QStringLiteral("Quin"), QStringLiteral("Quin"));
    program.Join(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(WaitFor([] { return Communications::HasConnection(); }));
    Prompts::ConsoleMessages().clear();
    clock.now += (Communications::kJoinTimeoutSeconds + 1) * 1e6;
    ASSERT_TRUE(WaitFor([] { return !Communications::HasConnection(); }));
    EXPECT_EQ(Prompts::ConsoleMessages().filter(QStringLiteral("timed out")),
              QStringList{QStringLiteral("Connection timed out.  Please check your settings and try again.")});
    silentChat.close();
    silentFiles.close();
    EXPECT_TRUE(JoinedProgram()) << "joined again, to a host that answers";
}

TEST_F(ProgramSessionEnd, AnOfferAnsweredAfterTheHostEndedTheSessionSaysSoNotThatItsSenderLeft)
{
    ASSERT_TRUE(JoinedProgram());
    WireJoiner abe(QStringLiteral("Abe"));
    ASSERT_TRUE(abe.Join(hostPort));
    ASSERT_TRUE(WaitFor([] { return Communications::Current().GetParticipant(QStringLiteral("Abe")) != nullptr; }));
    Prompts::ConsoleMessages().clear();
    TransferHost::UserAtTheQuestion user([] { return !Communications::HasConnection(); }, [&] { HostEnds(); },
                                         [](QWidget *modal) { TransferHost::Press(modal, QStringLiteral("Yes")); });
    abe.Offer(QStringLiteral("a2.bin"), TransferHost::FarPath(QStringLiteral("a2.bin")), {QStringLiteral("Quin")});
    ASSERT_TRUE(WaitFor([&] { return user.Done(); }));
    EXPECT_TRUE(user.stood);
    const QString ended = QStringLiteral("The host ended the session; a2.bin from Abe was not received.");
    EXPECT_TRUE(WaitFor([&] { return ConsoleHas(ended); })) << Prompts::ConsoleMessages().join(u'\n').toStdString();
    EXPECT_FALSE(ConsoleHas(QStringLiteral("Abe left the session")));
    EXPECT_EQ(abe.Requests(), 0);
}

} // namespace
