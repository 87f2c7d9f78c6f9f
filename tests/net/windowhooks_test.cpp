// What the session tells the windows above it: whether a message was handed
// on, a completed join, cancelled transfers, and the date stamp that names
// its window.
#include "netfixture.h"

#include "net/filesockets.h"

using namespace NetMessageTypes;

namespace {

// Gives back a send-text message with a single style run, so a test can set how long the text is.
MessageClassPtr chatLine(const QString &text)
{
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(StyleRun(text));
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_SendText(styled, std::make_shared<VariantListClass>(), false);
    return message;
}

} // namespace

class WindowHooksTest : public NetTest
{
};

TEST_F(WindowHooksTest, SendMessageTellsWhetherTheMessageWasHandedOn)
{
    {
        // No one has joined this session and it is not connected. The scope makes it current, so
        // the free function acts on it and must report false just as the method does.
        Communications::Session alone;
        Communications::SessionScope scope(&alone);
        EXPECT_FALSE(alone.SendMessage(chatLine(QStringLiteral("hi")), true, nullptr, true));
        EXPECT_FALSE(Communications::SendMessage(chatLine(QStringLiteral("hi")), true, nullptr, true));
    }
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    for (Copy *copy : {&gm, &ann}) {
        Communications::SessionScope scope(copy->session.get());
        SCOPED_TRACE(copy->name.toStdString());
        auto stamp = std::make_shared<MessageClass>();
        stamp->CreateAs_ShowDateTime(7);
        EXPECT_FALSE(copy->session->SendMessage(stamp, true, nullptr, true));
        // The text is 5 * 1024 * 1024 = 5,242,880 characters long. The small line after it must
        // pass on the same session, which shows that size and not the connection caused the
        // refusal.
        EXPECT_FALSE(copy->session->SendMessage(chatLine(QString(5 * 1024 * 1024, u'x')), true, nullptr, true));
        EXPECT_TRUE(copy->session->SendMessage(chatLine(QStringLiteral("small")), true, nullptr, true));
    }
}

TEST_F(WindowHooksTest, ACompletedJoinTellsTheConnectionDialog)
{
    Communications::Session session;
    Communications::SessionScope scope(&session);
    int told = 0;
    session.ui.clientConnected = [&] { ++told; };
    session.CreateOwnParticipant(QStringLiteral("Ann"), QStringLiteral("Ann"));
    session.ClientConnected(false);
    // A failed join must leave the hook alone, so the count may move only with the second call.
    EXPECT_EQ(told, 0);
    session.ClientConnected(true);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(session.connectionType, 2);
}

TEST_F(WindowHooksTest, CancellingAFileSocketClearsItsWindowsInsteadOfSteppingTheirQueues)
{
    Communications::Session session;
    Communications::SessionScope scope(&session);
    int cancelled = 0;
    int done = 0;
    session.ui.fileTransfersCancelled = [&](FileClientSocketClass *socket) {
        // The hook must name the session's own file socket, because windows are told apart by
        // socket.
        EXPECT_EQ(socket, session.fileClient.get());
        ++cancelled;
    };
    session.ui.fileDone = [&](FileClientSocketClass *, bool) { ++done; };
    session.fileClient->CancelDownload();
    EXPECT_EQ(cancelled, 1);
    // A cancel goes through its own hook. Calling the done hook as well would count as an ordinary
    // end of a transfer.
    EXPECT_EQ(done, 0);
}

TEST_F(WindowHooksTest, ADateStampNamesItsWindowAndNothingElseDoes)
{
    auto stamp = std::make_shared<MessageClass>();
    stamp->CreateAs_ShowDateTime(quintptr(0x1234));
    EXPECT_EQ(stamp->MessageType(), kMessageType_ShowDateTime);
    EXPECT_EQ(stamp->ShowDateTime_Window(), quintptr(0x1234));
    EXPECT_TRUE(stamp->Recipients()->IsEmpty());
    EXPECT_FALSE(stamp->HasValidShape());
    // Asking another kind of message for its window gives 0 and does not fail.
    EXPECT_EQ(chatLine(QStringLiteral("x"))->ShowDateTime_Window(), quintptr(0));
}
