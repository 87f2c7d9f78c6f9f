// The chat windows' decisions without windows: Return in the entry, the
// game-master items, private recipients, the connection dialog's fields and
// the transfer queue.
#include "chatfixture.h"

#include "ui/chat/chatrules.h"
#include "ui/chat/filetransferqueue.h"

namespace ChatTest {

using ChatRules::ReturnAction;

// Adds nothing to the fixture but gives these tests a suite name of their own; they still use its
// session and participants.
class ChatRulesTest : public ChatFixture
{
};

TEST_F(ChatRulesTest, ReturnInTheEntry)
{
    const struct Case {
        const char *name;
        bool isReturn;
        QString text;
        bool shift, option;
        ReturnAction expected;
    } cases[] = {
        {"other key", false, QStringLiteral("hi"), false, false, ReturnAction::NotReturn},
        {"blank", true, QStringLiteral("  \n "), false, false, ReturnAction::Swallow},
        {"blank with shift", true, QStringLiteral(" "), true, false, ReturnAction::Swallow},
        {"shift", true, QStringLiteral("hi"), true, false, ReturnAction::LineBreak},
        {"option opens the private prompt", true, QStringLiteral("hi"), false, true, ReturnAction::PrivatePrompt},
        {"plain", true, QStringLiteral("hi"), false, false, ReturnAction::SendToAll},
    };
    // The cases fix an order of precedence. A key other than Return is left alone, blank text is
    // swallowed even with Shift held, and only for real text do the modifiers choose between a
    // line break, the private prompt and sending to everyone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChatRules::OnReturn(c.isReturn, c.text, c.shift, c.option), c.expected);
    }
}

TEST_F(ChatRulesTest, GameMasterItemsFollowWhoIsGameMaster)
{
    // These participants are not put into the session, so the number of game masters is given by
    // hand in each case.
    ParticipantClass player(QStringLiteral("1"));
    ParticipantClass gm(QStringLiteral("2"));
    gm.setMGMStatus(QStringLiteral("GM"));
    ParticipantClass dedicated(QStringLiteral("3"));
    dedicated.setMConnectionType(QStringLiteral("Dedicated"));
    const struct Case {
        const char *name;
        bool userIsGM;
        const ParticipantClass *clicked;
        int numGMs;
        bool promote, demote;
    } cases[] = {
        {"no GM: anyone may promote", false, &player, 0, true, false},
        {"no GM: not the dedicated host", false, &dedicated, 0, false, false},
        {"GM on a player", true, &player, 1, true, false},
        {"GM on another GM", true, &gm, 2, false, true},
        {"player while a GM exists", false, &player, 1, false, false},
        {"player on the GM", false, &gm, 1, false, false},
    };
    // While there is no game master, any user may promote a player, though not the dedicated host.
    // Once there is one, promoting takes a game master as user. Demoting needs both the user and
    // the clicked participant to be game masters, and so does not depend on the count.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChatRules::PromoteEnabled(c.userIsGM, *c.clicked, c.numGMs), c.promote);
        EXPECT_EQ(ChatRules::DemoteEnabled(c.userIsGM, *c.clicked), c.demote);
    }
}

TEST_F(ChatRulesTest, PrivateRecipientsNeedSomeoneBesidesTheUser)
{
    const ParticipantPtr ann = addParticipant(QStringLiteral("Ann"), QStringLiteral("Annie"));
    const ParticipantPtr me = session.participantMe;
    // Filled in by the call when it returns no recipients; the two refusals below differ only in
    // this text.
    QString refusal;
    EXPECT_FALSE(ChatRules::PrivateRecipients({}, refusal));
    EXPECT_EQ(refusal, ChatRules::NoRecipientsText());
    EXPECT_FALSE(ChatRules::PrivateRecipients({me}, refusal));
    EXPECT_EQ(refusal, ChatRules::OnlyYourselfText());
    // With somebody else chosen the user is no obstacle and stays in the list, hence a count of 2.
    // PromptNames, in contrast, leaves the user out and gives the name "Ann", not the screen name
    // "Annie".
    const auto both = ChatRules::PrivateRecipients({me, ann}, refusal);
    ASSERT_TRUE(both);
    EXPECT_EQ((*both)->Count(), 2);
    EXPECT_EQ(ChatRules::PromptNames({me, ann}), QStringLiteral("Ann"));
    EXPECT_EQ(ChatRules::PromptNames({me}), QString());
}

TEST_F(ChatRulesTest, TheScreenNameFollowsTheUserNameWhileItOnlyGrowsAtTheEnd)
{
    // Here user is the name after the keystroke and screen the screen name before it. The screen
    // name follows when the user name is the same text plus one character at the end, as from "An"
    // to "Ann"; otherwise it comes back unchanged.
    const struct Case {
        const char *user;
        const char *screen;
        const char *expected;
    } cases[] = {
        {"A", "", "A"}, {"An", "A", "An"}, {"Ann", "An", "Ann"},
        {"Abn", "An", "An"},   // typed in the middle
        {"Annie", "Ann", "Ann"}, // two at once
        {"An", "Ann", "Ann"},  // deleted
        {"ann", "An", "An"},   // letter case counts
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(ChatRules::FollowedScreenName(QString::fromUtf8(c.user), QString::fromUtf8(c.screen)),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(ChatRulesTest, PortsLimitsAndAddressesAreCheckedBeforeAnythingIsStored)
{
    // The file port is the port plus one, which is why 65534 is the highest port accepted: 65535
    // would need 65536. A client limit has no such ceiling here, so 99999 passes, but it must be a
    // whole number above 0. FilePortText also answers for refused text, counting leading digits:
    // "20x" gives 21, and "" or "x" count as 0 and give 1.
    const struct Case {
        const char *text;
        bool portOk;
        bool limitOk;
        const char *filePort;
    } cases[] = {
        {"2000", true, true, "2001"}, {"2500", true, true, "2501"}, {"65534", true, true, "65535"},
        {"65535", false, true, "65536"}, {"-1", false, false, "0"}, {"99999", false, true, "100000"},
        {"20x", false, false, "21"}, {"", false, false, "1"}, {"0", false, false, "1"}, {"x", false, false, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // An empty problem text means that the input is accepted.
        EXPECT_EQ(ChatRules::PortProblem(text).isEmpty(), c.portOk);
        EXPECT_EQ(ChatRules::LimitProblem(text).isEmpty(), c.limitOk);
        EXPECT_EQ(ChatRules::FilePortText(text), QString::fromUtf8(c.filePort));
    }
    // Each message starts with the label of its field, which tells the user which entry to
    // correct.
    EXPECT_TRUE(ChatRules::PortProblem(QStringLiteral("x")).startsWith(QStringLiteral("Port ")));
    EXPECT_TRUE(ChatRules::LimitProblem(QStringLiteral("x")).startsWith(QStringLiteral("Max # Clients ")));
    EXPECT_TRUE(ChatRules::AddressProblem(QStringLiteral("  ")).startsWith(QStringLiteral("Server IP ")));
    EXPECT_TRUE(ChatRules::AddressProblem(QStringLiteral("127.0.0.1")).isEmpty());
}

namespace {
// The field list stays empty, so tests tell these messages apart by their recipients and size.
MessageClassPtr fileMessage(const QString &name, qint32 size, const QStringList &to)
{
    auto m = std::make_shared<MessageClass>();
    auto fields = std::make_shared<VariantListClass>();
    m->SetValue(QStringLiteral("Type"), NetMessageTypes::kMessageType_File);
    auto recipients = std::make_shared<VariantListClass>();
    recipients->AppendArray(to);
    m->SetValue(QStringLiteral("Recipients"), Variant(recipients));
    m->SetValue(QStringLiteral("Message"), Variant(fields));
    // The size is a plain member, not one of the named values. SetupSend refuses a file message
    // whose size is 0.
    m->XMLMessageSize = size;
    Q_UNUSED(name);
    return m;
}
} // namespace

TEST_F(ChatRulesTest, TheTransferQueueShowsItsHeadAndProgress)
{
    FileTransferQueue sending(FileTransferQueue::Kind::Sending);
    EXPECT_EQ(sending.TransferLine(), QStringLiteral("Waiting for File Info..."));
    EXPECT_FALSE(sending.Progress(10, 100, false)); // nothing queued
    ASSERT_TRUE(sending.SetupSend(fileMessage(QStringLiteral("a"), 3000000, {QStringLiteral("Ann")})));
    // Queued behind the first message, so the line below still names Ann, the recipient of the
    // head.
    ASSERT_TRUE(sending.SetupSend(fileMessage(QStringLiteral("b"), 10, {QStringLiteral("Bob")})));
    EXPECT_TRUE(sending.TransferLine().endsWith(QStringLiteral(" to Ann")));
    ASSERT_TRUE(sending.Progress(1500000, 3000000, false));
    // A megabyte is 1048576 bytes here: 1500000 / 1048576 is 1.43 and 3000000 / 1048576 is 2.86.
    EXPECT_EQ(sending.ByteLine(), QStringLiteral("Transferred 1.43 MB of 2.86 MB"));
    // The bar runs from 0 to 1000, so half of the bytes gives 500.
    EXPECT_EQ(sending.BarValue(), 500);
    // The bar is held within its range: 5000000 of 3000000 would be 1667 but stays at 1000, and a
    // negative amount done gives 0. A total of 0 or less also gives 0, with no division by it.
    for (auto [done, total, bar] : {std::tuple{5000000, 3000000, 1000}, {10, 0, 0}, {10, -5, 0}, {-4, 10, 0}}) {
        sending.Progress(done, total, false);
        EXPECT_EQ(sending.BarValue(), bar) << done << "/" << total;
    }
    // Drops the head and clears its progress, so Bob's transfer does not start with Ann's bar and
    // byte line.
    sending.GotoNext();
    EXPECT_TRUE(sending.TransferLine().endsWith(QStringLiteral(" to Bob")));
    EXPECT_EQ(sending.BarValue(), 0);
    EXPECT_TRUE(sending.ByteLine().isEmpty());
    sending.GotoNext();
    EXPECT_TRUE(sending.IsEmpty());
    sending.GotoNext(); // nothing left: nothing happens
    // Progress on an empty queue and moving on past the end are quiet: they do nothing and record
    // no error.
    EXPECT_TRUE(ShellTest::errors().isEmpty());
}

TEST_F(ChatRulesTest, TheTransferQueueRefusesWhatDoesNotFitItAndSaysWhy)
{
    FileTransferQueue sending(FileTransferQueue::Kind::Sending);
    FileTransferQueue receiving(FileTransferQueue::Kind::Receiving);
    EXPECT_FALSE(sending.SetupSend(nullptr));
    EXPECT_FALSE(sending.SetupSend(fileMessage(QStringLiteral("a"), 0, {})));
    // The message itself would fit; it is refused because this queue is of the receiving kind.
    EXPECT_FALSE(receiving.SetupSend(fileMessage(QStringLiteral("a"), 10, {})));
    // The message is not null, but its field list is empty, and it is refused with the "Info =
    // nil" text.
    EXPECT_FALSE(receiving.SetupReceive(fileMessage(QStringLiteral("a"), 10, {})));
    // Gives the queue a head, so that the refusal below comes from the direction and not from an
    // empty queue. The last argument, true, marks the progress as that of a receive.
    ASSERT_TRUE(sending.SetupSend(fileMessage(QStringLiteral("a"), 10, {})));
    EXPECT_FALSE(sending.Progress(1, 10, true));
    // Comparing the whole list checks order and number as well: one error for each of the five
    // refused calls and none for the message that was accepted.
    EXPECT_EQ(ShellTest::errors(),
              (QStringList{QStringLiteral("Info = nil in FileTransferW::SetupSend()"),
                           QStringLiteral("info.MessageType() <> kmessagetype_file OR xmlsize <= 0 in "
                                          "FileTransferW.setupsend()"),
                           QStringLiteral("Setting up file to receive but FileTransferW's type is not "
                                          "kWindowType_Sending"),
                           QStringLiteral("Info = nil in FileTransferW::SetupReceive()"),
                           QStringLiteral("Updating receive progress but FileTransferW's type is not "
                                          "kWindowType_Receiving")}));
}

} // namespace ChatTest
