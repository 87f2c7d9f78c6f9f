// Rendering network messages into transcripts: every kind of entry, the
// private marker, sizes kept readable, sounds once per message, and date
// stamps per window.
#include "chatfixture.h"

#include "core/preferencekeys.h"
#include "ui/chat/chattextfield.h"
#include "ui/controls/displaypieces.h"
#include "ui/chat/chatentry.h"
#include "ui/chat/transcriptrenderer.h"

#include <QTextBlock>
#include <QTextCursor>

namespace ChatTest {

namespace {

struct RunShape {
    QString text;
    int size;
    Color colour;
    bool bold;
};

// Copies the runs into plain values that can be compared. A missing entry gives an empty list, so
// the size checks in the tests catch it.
std::vector<RunShape> shapes(const StyledTextPtr &entry)
{
    std::vector<RunShape> out;
    for (int i = 0; entry && i < entry->StyleRunCount(); ++i) {
        const StyleRunPtr r = entry->StyleRun(i);
        out.push_back({r->Text(), r->Size(), r->TextColor(), r->Bold()});
    }
    return out;
}

// The marker text keeps a missing entry apart from an empty one in a failed comparison.
QString joined(const StyledTextPtr &entry)
{
    return entry ? entry->Text() : QStringLiteral("<none>");
}

// Builds an entry without a field to put it in, so a test can look at its text, runs and sounds
// directly.
ChatEntry::Built build(const MessageClassPtr &m, ChatEntry::WindowKind kind = ChatEntry::WindowKind::Transcript)
{
    return ChatEntry::Build(m, kind, false, QDateTime());
}

const Color kGrey(136, 136, 136);
const Color kRed(255, 0, 0);

} // namespace

class TranscriptTest : public ChatFixture
{
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        // Size 14 sets Ann's text apart from the 10 of system lines and the 12 that unsized text
        // falls back to.
        ann = addParticipant(QStringLiteral("Ann"), QStringLiteral("Annie"), Color(0, 128, 0), 14);
        bob = addParticipant(QStringLiteral("Bob"), QStringLiteral("Bobby"));
    }
    ParticipantPtr ann;
    ParticipantPtr bob;
};

TEST_F(TranscriptTest, EveryKindOfEntryReadsAndLooksAsDesigned)
{
    auto system = std::make_shared<MessageClass>();
    system->CreateAs_SystemMessage(std::make_shared<VariantListClass>(), QStringLiteral("Ann was promoted"));
    auto internal = std::make_shared<MessageClass>();
    internal->CreateAs_InternalTextMessage(QStringLiteral("Server has started"), Color(1, 2, 3), 2);
    auto left = std::make_shared<MessageClass>();
    left->CreateAs_Disconnect(ann);
    auto mine = std::make_shared<MessageClass>();
    mine->CreateAs_Disconnect(session.participantMe);
    // Known senders appear by screen name, while Zed, who is no participant, keeps the name that
    // was sent. A forced roll names the one who forced it first, then the one who rolls, and puts
    // the result on a line of its own.
    const struct Case {
        const char *name;
        MessageClassPtr message;
        QString text;
        int alignment; // of the first paragraph
    } cases[] = {
        {"system line", system, QStringLiteral("Ann was promoted"), StyledText::AlignCenter},
        {"internal line", internal, QStringLiteral("Server has started"), StyledText::AlignCenter},
        {"departure", left, QStringLiteral("Ann:10.0.0.2 has disconnected"), StyledText::AlignCenter},
        {"own departure", mine, QStringLiteral("You have disconnected"), StyledText::AlignCenter},
        {"public chat", chatText(QStringLiteral("Ann"), QStringLiteral("hello")), QStringLiteral("[Annie] hello"),
         StyledText::AlignLeft},
        {"own chat", chatText(QStringLiteral("Me"), QStringLiteral("hi")), QStringLiteral("[Myself] hi"),
         StyledText::AlignRight},
        {"stranger", chatText(QStringLiteral("Zed"), QStringLiteral("who?")), QStringLiteral("[Zed] who?"),
         StyledText::AlignLeft},
        {"roll", diceRoll(QStringLiteral("Ann"), QStringLiteral("3d6 = 11")), QStringLiteral("[Annie ROLLED] 3d6 = 11"),
         StyledText::AlignLeft},
        {"forced roll", forcedRoll(QStringLiteral("Bob"), QStringLiteral("Gm"), QStringLiteral("d20 = 7")),
         QStringLiteral("[Gm FORCED Bobby TO ROLL] \nd20 = 7"), StyledText::AlignLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChatEntry::Built built = build(c.message);
        ASSERT_TRUE(built.entry);
        EXPECT_EQ(built.entry->Text(), c.text);
        EXPECT_EQ(built.entry->ParagraphAlignment(0), c.alignment);
    }
    const auto sys = shapes(build(system).entry);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].size, 10);
    EXPECT_EQ(sys[0].colour, kGrey);
    // Chat comes in two runs: the header in the sender's own size and colour, then the body.
    const auto chat = shapes(build(chatText(QStringLiteral("Ann"), QStringLiteral("hello"))).entry);
    ASSERT_EQ(chat.size(), 2u);
    EXPECT_TRUE(chat[0].bold);
    EXPECT_EQ(chat[0].size, 14);
    EXPECT_EQ(chat[0].colour, Color(0, 128, 0));
    // A roll's header is red whoever rolls, although Ann's own colour is green.
    const auto roll = shapes(build(diceRoll(QStringLiteral("Ann"), QStringLiteral("4"))).entry);
    EXPECT_EQ(roll[0].colour, kRed);
    EXPECT_TRUE(roll[0].bold);
}

TEST_F(TranscriptTest, OwnLinesStandRightInTheChatWindowAndLeftInTheConsole)
{
    const MessageClassPtr own = chatText(QStringLiteral("Me"), QStringLiteral("hi"));
    EXPECT_EQ(build(own).entry->ParagraphAlignment(0), StyledText::AlignRight);
    // The same message is built for both kinds of window, so the side depends on the window and
    // not on anything stored in the message.
    EXPECT_EQ(build(own, ChatEntry::WindowKind::ChatConsole).entry->ParagraphAlignment(0), StyledText::AlignLeft);
}

TEST_F(TranscriptTest, ThePrivateMarkerListsRecipientsLastFirstOnlyForChatTextThatAsks)
{
    // Recipients A and B are listed as B, A. With the last argument false the marker stands
    // without names, and the rolls show no names either, although they have a recipient. In a
    // forced roll the marker comes before the line break.
    const struct Case {
        const char *name;
        MessageClassPtr message;
        QString text;
    } cases[] = {
        {"listed", chatText(QStringLiteral("Ann"), QStringLiteral("psst"), {QStringLiteral("A"), QStringLiteral("B")}),
         QStringLiteral("[Annie]  *Private(B, A)* psst")},
        {"not listed",
         chatText(QStringLiteral("Ann"), QStringLiteral("psst"), {QStringLiteral("A"), QStringLiteral("B")}, false),
         QStringLiteral("[Annie]  *Private* psst")},
        {"private roll", diceRoll(QStringLiteral("Ann"), QStringLiteral("7"), {QStringLiteral("Me")}),
         QStringLiteral("[Annie ROLLED]  *Private* 7")},
        {"private forced roll",
         forcedRoll(QStringLiteral("Ann"), QStringLiteral("Gm"), QStringLiteral("9"), {QStringLiteral("Gm")}),
         QStringLiteral("[Gm FORCED Annie TO ROLL]  *Private* \n9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(build(c.message).entry), c.text);
    }
    const auto marker = shapes(build(cases[0].message).entry);
    // Run 0 is the header, so a marker with names takes runs 1 to 3. It is grey, not in Ann's
    // colour, but keeps her size of 14.
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(marker[i].colour, kGrey);
        EXPECT_TRUE(marker[i].bold);
        EXPECT_EQ(marker[i].size, 14);
    }
}

TEST_F(TranscriptTest, ReformattingClampsOtherUsersSizesAndEveryPeerStaysReadable)
{
    // With a minimum of 30 over a maximum of 20, size 12 becomes 30: the minimum wins. Switching
    // reformatting off still leaves outer bounds for others, so 100000 becomes 96 and 1 becomes 4.
    // Size 0 means unsized and gives 12, not 4. The user's own 36 is not clamped.
    struct Case {
        const char *name;
        bool reformat;
        int smallest, largest;
        QString sender;
        int sent;
        int shown; // of the body run
    } cases[] = {
        {"large clamped", true, 8, 20, QStringLiteral("Ann"), 36, 20},
        {"small clamped", true, 8, 20, QStringLiteral("Ann"), 6, 8},
        {"minimum over maximum", true, 30, 20, QStringLiteral("Ann"), 12, 30},
        {"own untouched", true, 8, 20, QStringLiteral("Me"), 36, 36},
        {"off keeps sizes", false, 8, 20, QStringLiteral("Ann"), 36, 36},
        {"huge peer size bound", false, 8, 20, QStringLiteral("Ann"), 100000, 96},
        {"huge stranger size bound", false, 8, 20, QStringLiteral("Zed"), 100000, 96},
        {"tiny peer size bound", false, 8, 20, QStringLiteral("Ann"), 1, 4},
        {"unsized run at the chat size", false, 8, 20, QStringLiteral("Ann"), 0, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The three preferences are set for every row, so no row depends on what the one before it
        // left behind.
        PreferenceKeys::ChatReformat.set(c.reformat, false);
        PreferenceKeys::ChatReformatMin.set(c.smallest, false);
        PreferenceKeys::ChatReformatMax.set(c.largest, false);
        const auto runs = shapes(build(chatText(c.sender, QStringLiteral("x"), {}, true, c.sent)).entry);
        // The body is run 1, after the header, whose size comes from the sender's settings and is
        // not under test here.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[1].size, c.shown);
    }
}

TEST_F(TranscriptTest, APeersHeaderSizeOfZeroOrHugeStaysReadable)
{
    // The header's size comes from the participant and not from the message, so it needs the same
    // bounds: 100000 shows as 96, and 0 counts as unset and shows as 12.
    ann->setMTextSize(100000);
    bob->setMTextSize(0);
    EXPECT_EQ(shapes(build(chatText(QStringLiteral("Ann"), QStringLiteral("x"))).entry)[0].size, 96);
    EXPECT_EQ(shapes(build(chatText(QStringLiteral("Bob"), QStringLiteral("x"))).entry)[0].size, 12);
}

TEST_F(TranscriptTest, SoundsPlayOnceForOtherUsersMessagesByKind)
{
    // A public roll asks for roll sounds and names no file, while a private one asks for both.
    // Private chat has a sound file of its own, and the user's own message is silent.
    const struct Case {
        const char *name;
        MessageClassPtr message;
        bool rollSounds;
        QStringList files;
    } cases[] = {
        {"public chat", chatText(QStringLiteral("Ann"), QStringLiteral("hi")), false, {QStringLiteral("ReceiveMessage.mp3")}},
        {"private chat", chatText(QStringLiteral("Ann"), QStringLiteral("hi"), {QStringLiteral("Me")}), false,
         {QStringLiteral("ReceivePvtMessage.mp3")}},
        {"public roll", diceRoll(QStringLiteral("Ann"), QStringLiteral("4")), true, {}},
        {"private roll", diceRoll(QStringLiteral("Ann"), QStringLiteral("4"), {QStringLiteral("Me")}), true,
         {QStringLiteral("ReceivePvtMessage.mp3")}},
        {"forced roll", forcedRoll(QStringLiteral("Ann"), QStringLiteral("Gm"), QStringLiteral("4")), true, {}},
        {"own chat", chatText(QStringLiteral("Me"), QStringLiteral("hi")), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChatEntry::Built first = build(c.message);
        EXPECT_EQ(first.rollSounds, c.rollSounds);
        EXPECT_EQ(first.soundFiles, c.files);
        // The same message object is built again, as happens when a second window shows it. The
        // first build has used up its sounds, so they are not played once per window.
        const ChatEntry::Built second = build(c.message);
        EXPECT_FALSE(second.rollSounds);
        EXPECT_TRUE(second.soundFiles.isEmpty());
    }
}

TEST_F(TranscriptTest, ASoundOnlyRollAddsNothingYetSoundsOnce)
{
    // The roll has no text, only a sound to play, so there is nothing to write into a transcript.
    const MessageClassPtr sound = diceRoll(QStringLiteral("Ann"), QString(), {}, true, {QStringLiteral("Bell.wav")});
    QTextEdit field;
    Communications::AddTextMessageToEditField(&field, sound, nullptr);
    // The second call must neither add text nor play the bell again; the recorder below holds a
    // single name.
    Communications::AddTextMessageToEditField(&field, sound, nullptr);
    EXPECT_TRUE(field.document()->isEmpty());
    waitForSilence();
    EXPECT_EQ(recorder->names(), QStringList{QStringLiteral("Bell.wav")});
}

TEST_F(TranscriptTest, AForcedRollFromNoParticipantIsReportedAndAddsNothing)
{
    QTextEdit field;
    // Zed is no participant. Plain chat from such a sender is shown under the name sent, but a
    // forced roll is refused with an error.
    Communications::AddTextMessageToEditField(
        &field, forcedRoll(QStringLiteral("Zed"), QStringLiteral("Gm"), QStringLiteral("4")), nullptr);
    EXPECT_TRUE(field.document()->isEmpty());
    EXPECT_EQ(ShellTest::errors(), QStringList{QStringLiteral(
                                       "Participant = nil in Communications.AddTxtMessageToField() for a chat or roll "
                                       "message.")});
}

TEST_F(TranscriptTest, MalformedMessagesAreReportedOnceAndAddNothing)
{
    auto wrongType = std::make_shared<MessageClass>();
    // A ping is a valid message but not one that belongs in a transcript.
    wrongType->CreateAs_Ping(QStringLiteral("Ann"), true);
    auto noText = chatText(QStringLiteral("Ann"), QStringLiteral("x"));
    // The sender and type are good here; only the text is a string where a list is expected.
    noText->SetValue(QStringLiteral("Message"), Variant(QStringLiteral("not a list")));
    for (const MessageClassPtr &m : {wrongType, noText}) {
        // Cleared for each message, so the single error counted below belongs to this one.
        Prompts::ConsoleMessages().clear();
        QTextEdit field;
        Communications::AddTextMessageToEditField(&field, m, nullptr);
        EXPECT_TRUE(field.document()->isEmpty());
        EXPECT_EQ(ShellTest::errors().size(), 1);
    }
}

TEST_F(TranscriptTest, EntriesAreSeparatedByOneBlankLineAndAMegabyteLineIsShownWhole)
{
    QTextEdit field;
    const QString big(1024 * 1024, u'y');
    Communications::AddTextMessageToEditField(&field, chatText(QStringLiteral("Ann"), QStringLiteral("one")), nullptr);
    Communications::AddTextMessageToEditField(&field, chatText(QStringLiteral("Ann"), big), nullptr);
    // A plain QTextEdit is not shown in pieces, so its text can be compared directly, without
    // joining.
    EXPECT_EQ(field.toPlainText(), QStringLiteral("[Annie] one\n\n[Annie] ") + big);
}

TEST_F(TranscriptTest, AChatFieldShowsAMegabyteLineInPiecesAndGivesItBackWhole)
{
    ChatTextField field;
    const QString big(1024 * 1024, u'y');
    Communications::AddTextMessageToEditField(&field, chatText(QStringLiteral("Ann"), QStringLiteral("one")), nullptr);
    Communications::AddTextMessageToEditField(&field, chatText(QStringLiteral("Ann"), big), nullptr);
    // The third message follows the cut paragraph, so the blank line before it must not be taken
    // for the end of a piece.
    Communications::AddTextMessageToEditField(&field, chatText(QStringLiteral("Ann"), QStringLiteral("two")), nullptr);
    // The long line has 1048576 characters, so more than 1024 blocks means pieces of about 1024
    // characters or fewer.
    EXPECT_GT(field.document()->blockCount(), 1024);
    EXPECT_EQ(DisplayPieces::Joined(*field.document())->toPlainText(),
              QStringLiteral("[Annie] one\n\n[Annie] ") + big + QStringLiteral("\n\n[Annie] two"));
}

TEST_F(TranscriptTest, DateStampsComeFirstThenAfterMoreThan900Seconds)
{
    startSession();
    TestTranscript window;
    const QString stamp = ChatEntry::StampText(now);
    window.ReceiveMessage(chatText(QStringLiteral("Ann"), QStringLiteral("one")));
    // The stamp comes first, then a blank line, then the entry: three lines.
    EXPECT_EQ(window.Lines(), (QStringList{stamp, QString(), QStringLiteral("[Annie] one")}));
    // Exactly 900 seconds is still within the limit, so the second message adds a blank line and
    // its entry, which makes 3 + 2 = 5 lines.
    now = now.addSecs(900);
    window.ReceiveMessage(chatText(QStringLiteral("Ann"), QStringLiteral("two")));
    EXPECT_EQ(window.Lines().size(), 5);
    // One second more brings a stamp: a blank line, the stamp, a blank line and the entry make 5 +
    // 4 = 9, with the stamp at index 6 and the text at index 8.
    now = now.addSecs(901);
    window.ReceiveMessage(chatText(QStringLiteral("Ann"), QStringLiteral("three")));
    const QStringList lines = window.Lines();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.at(6), ChatEntry::StampText(now));
    EXPECT_EQ(lines.at(8), QStringLiteral("[Annie] three"));
}

TEST_F(TranscriptTest, EachWindowGetsItsOwnStampAndTheMessageSoundsOnce)
{
    makeDataFile(QStringLiteral("Main_Data/Sounds/ReceiveMessage.mp3"));
    startSession();
    TestTranscript chat;
    TestTranscript console;
    // One send reaches both windows. Each must open with a stamp of its own, so the stamp given to
    // the first may not count for the second.
    session.SendMessageToWindows(chatText(QStringLiteral("Ann"), QStringLiteral("hello")));
    const QString stamp = ChatEntry::StampText(now);
    for (TestTranscript *w : {&chat, &console}) {
        EXPECT_EQ(w->Lines().count(stamp), 1);
        EXPECT_EQ(w->Lines().last(), QStringLiteral("[Annie] hello"));
        EXPECT_EQ(w->Lines().first(), stamp);
    }
    waitForSilence();
    EXPECT_EQ(recorder->names(), QStringList{QStringLiteral("ReceiveMessage.mp3")});
}

TEST_F(TranscriptTest, AClosedWindowLeavesNoStampRecordBehind)
{
    QTextEdit field;
    // The time of the last stamp is kept for each window object, so a bare QObject is enough to
    // stand for a window here.
    auto *window = new QObject;
    Communications::AddTextMessageToEditField(&field, chatText(QStringLiteral("Ann"), QStringLiteral("x")), window);
    EXPECT_TRUE(Communications::LastDatePosted(window).isValid());
    delete window;
    // The new object may be given the address just freed. A record that outlived its window would
    // then seem to belong to this one, and its first message would go without a stamp.
    auto *next = new QObject;
    EXPECT_FALSE(Communications::LastDatePosted(next).isValid());
    delete next;
}

TEST_F(TranscriptTest, ADisconnectNoticeRepeatsOnlyWhereTheSameWindowShowedItThisSession)
{
    startSession();
    TestTranscript chat;
    TestTranscript console;
    auto annLeft = std::make_shared<MessageClass>();
    annLeft->CreateAs_Disconnect(ann);
    auto bobLeft = std::make_shared<MessageClass>();
    bobLeft->CreateAs_Disconnect(bob);
    session.SendMessageToWindows(annLeft);
    session.SendMessageToWindows(bobLeft);
    // Ann's notice comes again after Bob's, so a window has to remember more than the last notice
    // it showed. Both windows received the first one, so neither shows the repeat.
    session.SendMessageToWindows(annLeft);
    for (TestTranscript *w : {&chat, &console}) {
        EXPECT_EQ(w->Lines().count(QStringLiteral("Ann:10.0.0.2 has disconnected")), 1);
        EXPECT_EQ(w->Lines().count(QStringLiteral("Bob:10.0.0.3 has disconnected")), 1);
    }
    session.gDisconnectShown = false; // a new session began
    // The very same message is shown again once the flag is cleared, so the count rises to 2: what
    // was shown is remembered for the session, not for good.
    session.SendMessageToWindows(annLeft);
    EXPECT_EQ(chat.Lines().count(QStringLiteral("Ann:10.0.0.2 has disconnected")), 2);
}

} // namespace ChatTest
