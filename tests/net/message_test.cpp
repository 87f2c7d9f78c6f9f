// Network messages: their XML form, what a reader accepts from a peer, and
// the participant record.
#include "net/communications.h"
#include "net/latin1.h"
#include "net/messageclass.h"

#include "core/prompts.h"

#include <gtest/gtest.h>

using namespace NetMessageTypes;

namespace {

// The run gets its three attributes before it is appended. The chat line test checks the same
// values again (bold, 14, 200/10/20), so a change here has to be made there too.
StyledTextPtr styled(const QString &text)
{
    auto styled = std::make_shared<StyledText>();
    StyleRun run(text);
    run.SetBold(true);
    run.SetSize(14);
    run.SetTextColor(Color(200, 10, 20));
    styled->AppendStyleRun(run);
    return styled;
}

// An empty list gives an empty recipient list, which stands for everyone; see the recipients test.
VariantListPtr names(const QStringList &list)
{
    auto out = std::make_shared<VariantListClass>();
    out->AppendArray(list);
    return out;
}

class MessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scope comes first because messages built later take their sender from the session in
        // scope, here Ann.
        scope = std::make_unique<Communications::SessionScope>(&session);
        session.CreateOwnParticipant(QStringLiteral("Ann"), QStringLiteral("Annie"));
        // Console lines are shared by the whole process, so those of an earlier test would
        // otherwise still be there.
        Prompts::ConsoleMessages().clear();
    }
    // Ends the scope while the session it points to still exists.
    void TearDown() override { scope.reset(); }

    Communications::Session session;
    std::unique_ptr<Communications::SessionScope> scope;
};

} // namespace

TEST_F(MessageTest, AFreshMessageIsClearedAndWritesNoPayload)
{
    MessageClass message;
    // -1 is the type of a cleared message. The reading tests below use it to show that nothing was
    // taken over.
    EXPECT_EQ(message.MessageType(), -1);
    EXPECT_TRUE(message.Recipients()->IsEmpty());
    EXPECT_EQ(message.Sender(), QStringLiteral("Ann"));
    const QString xml = message.CreateXML();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Object Type=\"Message\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Recipients")));
    // With no payload the element is left out, not written empty. The opening bracket matters in
    // the search, since the object element above holds Type="Message".
    EXPECT_FALSE(xml.contains(QStringLiteral("<Message")));
    // The size is compared with the count of UTF-8 bytes, not with the QString length, which
    // counts UTF-16 units.
    EXPECT_EQ(message.XMLMessageSize, xml.toUtf8().size());
}

// Each builder's message goes through XML, the Latin-1 bytes and back into a second message.
// Writing that one again must give the identical text, which covers the fields no line here names.
TEST_F(MessageTest, EveryBuiltTypeReadsBackFromItsLatin1Packet)
{
    auto other = std::make_shared<ParticipantClass>(QStringLiteral("10.0.0.2"));
    other->SetName(QStringLiteral("Bob"));
    auto list = std::make_shared<VariantListClass>();
    list->Append(Variant(other));
    // The first text joins three hard cases: an e with acute, which Latin-1 has, the euro sign,
    // which it lacks, and the characters that XML must escape.
    std::vector<std::function<void(MessageClass &)>> builders = {
        [](MessageClass &m) { m.CreateAs_SendText(styled(QStringLiteral("caf\u00e9 \u20ac <b>&")), names({"Bob"}), true); },
        [](MessageClass &m) { m.CreateAs_UpdateParticipantMessage(); },
        [&](MessageClass &m) { m.CreateAs_RefreshParticipantsList(list); },
        [&](MessageClass &m) { m.CreateAs_Disconnect(other); },
        [&](MessageClass &m) { m.CreateAs_ParticipantVerified(other, 1); },
        [](MessageClass &m) { m.CreateAs_Ping(QStringLiteral("Bob"), true); },
        [&](MessageClass &m) { m.CreateAs_GMStatusChange(other, QStringLiteral("GM")); },
        [](MessageClass &m) { m.CreateAs_RemoteErrorMessage(names({"Bob"}), QStringLiteral("no")); },
        [](MessageClass &m) { m.CreateAs_SystemMessage(names({}), QStringLiteral("Bob was promoted")); },
        [](MessageClass &m) { m.CreateAs_RequestFile(QStringLiteral("Bob"), QStringLiteral("/a/b.txt"), QStringLiteral("PlainFile"), nullptr); },
        [](MessageClass &m) { m.CreateAs_ForceRoll(QStringLiteral("1d20"), names({"Bob"}), true); },
        // The answer of a roll that shows nothing, as the host passes it on.
        [](MessageClass &m) { m.CreateAs_ForceRollReturned(nullptr, names({}), QStringLiteral("Bob"), true); },
    };
    for (auto &build : builders) {
        MessageClass sent;
        build(sent);
        const QString xml = sent.CreateXML();
        MessageClass read;
        ASSERT_TRUE(read.ReadMessage(NetLatin1::Decode(NetLatin1::Encode(xml))));
        // Checked apart from ReadMessage, whose true does not yet mean that the payload suits the
        // type.
        EXPECT_TRUE(read.HasValidShape()) << xml.toStdString();
        EXPECT_EQ(read.MessageType(), sent.MessageType());
        EXPECT_EQ(read.CreateXML(), xml);
    }
}

// The die, U+1F3B2, takes two UTF-16 units, so a conversion working unit by unit would have to
// keep the pair together.
TEST_F(MessageTest, AChatLineKeepsItsStyleAndCharacters)
{
    MessageClass sent;
    sent.CreateAs_SendText(styled(QStringLiteral("Stra\u00dfe \U0001F3B2")), names({}), false);
    MessageClass read(NetLatin1::Decode(NetLatin1::Encode(sent.CreateXML())));
    // Asserted, because the lines below dereference the text.
    ASSERT_TRUE(read.SendText_Text());
    EXPECT_EQ(read.SendText_Text()->Text(), QStringLiteral("Stra\u00dfe \U0001F3B2"));
    const StyleRunPtr run = read.SendText_Text()->StyleRun(0);
    EXPECT_TRUE(run->Bold());
    EXPECT_EQ(run->Size(), 14);
    EXPECT_EQ(run->TextColor(), Color(200, 10, 20));
}

// The order is turned round: Ann, Bob, Cy reads "Cy, Bob, Ann". No names at all reads "Everyone".
TEST_F(MessageTest, RecipientsReadFromLastToFirst)
{
    struct Case {
        QStringList names;
        QString text;
    } cases[] = {{{}, QStringLiteral("Everyone")},
                 {{QStringLiteral("Ann")}, QStringLiteral("Ann")},
                 {{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")}, QStringLiteral("Cy, Bob, Ann")}};
    for (const Case &c : cases) {
        MessageClass message;
        message.CreateAs_SystemMessage(names(c.names), QStringLiteral("x"));
        EXPECT_EQ(message.RecipientsAsString(), c.text);
    }
}

// ReadMessage and the message's state answer different questions. The participant record is sound
// XML and returns true, yet holds no message, so the type stays -1. The last text declares
// entities, with &b; standing for four times ten letters, and is refused outright even though that
// is a mere forty characters.
TEST_F(MessageTest, UnreadableTextsLeaveAClearedMessage)
{
    struct Case {
        QString xml;
        bool parses;
    } cases[] = {
        {QStringLiteral("word"), false},
        {QStringLiteral("<Root><Object Type=\"Participant\"><Name Type=\"String\">Bob</Name></Object></Root>"), true},
        {QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                        "<Root><Object Type=\"Message\"><Type Type=\"Integer\">0</Type><Sender Type=\"String\">&b;"
                        "</Sender></Object></Root>"),
         false},
    };
    for (const Case &c : cases) {
        MessageClass message;
        EXPECT_EQ(message.ReadMessage(c.xml), c.parses) << c.xml.toStdString();
        EXPECT_EQ(message.MessageType(), -1);
        EXPECT_FALSE(message.HasValidShape());
    }
}

TEST_F(MessageTest, PayloadsOfTheWrongShapeAreRefused)
{
    // The type fills %1 first and the payload %2 last, so a percent sign inside a payload could
    // not be taken for a place marker.
    auto wrong = [](qint32 type, const QString &payloadXml) {
        return QStringLiteral("<Root><Object Type=\"Message\"><Type Type=\"Integer\">%1</Type>"
                              "<Sender Type=\"String\">Bob</Sender><Recipients Type=\"VariantList\"/>%2</Object></Root>")
            .arg(type)
            .arg(payloadXml);
    };
    // A list with a single plain string. It is well formed, so what gets it refused is the type it
    // is paired with.
    const QString textList = QStringLiteral("<Message Type=\"VariantList\"><ListData Type=\"String\">hi</ListData></Message>");
    struct Case {
        qint32 type;
        QString payload;
    } cases[] = {
        {kMessageType_SendText, textList},                                          // flag missing
        {kMessageType_SendText,                                                     // a text without runs
         QStringLiteral("<Message Type=\"VariantList\"><ListData Type=\"StyledText\"></ListData>"
                        "<ListData Type=\"Boolean\">True</ListData></Message>")},
        {kMessageType_Ping, textList},                                              // a text for a flag
        {kMessageType_UpdateParticipant, textList},                                 // no record
        {kMessageType_ParticipantVerified, QStringLiteral("<Message Type=\"Integer\">0</Message>")}, // no addressee
        {kMessageType_InternalTextMessage, textList},                               // never from a peer
        {13, textList},                                                             // no such type
    };
    for (const Case &c : cases) {
        MessageClass message;
        // Reading succeeds and the type is kept even for 13, which no message has. A caller
        // therefore has to ask HasValidShape before it uses the payload; the return value alone
        // does not tell.
        ASSERT_TRUE(message.ReadMessage(wrong(c.type, c.payload)));
        EXPECT_EQ(message.MessageType(), c.type);
        // The type is printed because every case fails on this same line.
        EXPECT_FALSE(message.HasValidShape()) << c.type;
    }
}

// The text is read with the tag set of the chat channel. Parsing still succeeds, but the first
// list entry is no styled text as a chat line needs, so the shape check turns the message down.
TEST_F(MessageTest, ObjectsAChannelDoesNotCarryAreNotBuilt)
{
    const QString xml = QStringLiteral(
        "<Root><Object Type=\"Message\"><Type Type=\"Integer\">0</Type><Sender Type=\"String\">Bob</Sender>"
        "<Recipients Type=\"VariantList\"/><Message Type=\"VariantList\"><ListData Type=\"Base64String\">"
        "<Base64String>aGk=</Base64String></ListData><ListData Type=\"Boolean\">false</ListData></Message>"
        "</Object></Root>");
    MessageClass message;
    ASSERT_TRUE(message.ReadMessage(xml, MessageClass::ChatChannelTags()));
    EXPECT_FALSE(message.HasValidShape());
}

TEST_F(MessageTest, AMessageOverTheCapIsRefusedBeforeItIsWritten)
{
    auto payload = std::make_shared<VariantListClass>();
    // The list tags around one styled text already take 39 characters, so 200000 entries come to
    // at least 7.8 million, well over the cap of 4194304.
    for (int i = 0; i < 200000; ++i)
        payload->Append(Variant(styled(QStringLiteral("run %1").arg(i))));
    MessageClass message;
    message.CreateAs_RefreshParticipantsList(payload);
    EXPECT_FALSE(message.CreateXMLWithin(4 * 1024 * 1024));
    EXPECT_EQ(message.XMLMessageSize, 0); // refused on its estimate: nothing was written
    // A short message under the same cap shows that the refusal above comes from the size.
    MessageClass small;
    small.CreateAs_SystemMessage(names({}), QStringLiteral("fits"));
    EXPECT_TRUE(small.CreateXMLWithin(4 * 1024 * 1024));
}

// Building the message changes the session's own participant by putting the prefix before its
// name. The second call must find it there and not add another, while the sender stays the bare
// name.
TEST_F(MessageTest, VerificationMarksTheOwnNameOnce)
{
    MessageClass first;
    first.CreateAs_VerifyParticipantInfo();
    MessageClass second;
    second.CreateAs_VerifyParticipantInfo();
    EXPECT_EQ(session.participantMe->GetName(true), ParticipantClass::NeedsVerifiedPrefix() + QStringLiteral("Ann"));
    EXPECT_EQ(second.Sender(), QStringLiteral("Ann"));
}

// The choice goes by object, not by name: a copy with the same name is still carried as a record.
// The last check compares pointers, so the payload is the very object handed in.
TEST_F(MessageTest, DisconnectCarriesNoRecordForTheOwnParticipantObjectOnly)
{
    MessageClass own;
    own.CreateAs_Disconnect(session.participantMe);
    EXPECT_TRUE(own.Message().isNil());
    auto twin = session.participantMe->Copy();
    MessageClass other;
    other.CreateAs_Disconnect(twin);
    EXPECT_EQ(other.ParticipantPayload(), twin);
}

TEST(ParticipantClass, NamesCompareWithoutPrefixButWithLetterCase)
{
    // Braces are needed: with parentheses this line would declare a function instead of an object.
    ParticipantClass ann{QString()};
    ann.SetName(QStringLiteral("Ann"));
    const QString prefix = ParticipantClass::NeedsVerifiedPrefix();
    struct Case {
        QString name;
        bool matches;
    } cases[] = {{QStringLiteral("Ann"), true}, {prefix + QStringLiteral("Ann"), true}, {QStringLiteral("ann"), false},
                 {QStringLiteral("Ann "), false}};
    for (const Case &c : cases)
        EXPECT_EQ(ann.MatchesName(c.name), c.matches) << c.name.toStdString();
    // A prefix that does not stand at the front stays part of the name, yet NeedsVerified still
    // holds.
    ann.SetName(QStringLiteral("x") + prefix + QStringLiteral("Ann"));
    EXPECT_EQ(ann.GetName(false), QStringLiteral("x") + prefix + QStringLiteral("Ann"));
    EXPECT_TRUE(ann.NeedsVerified());
    EXPECT_TRUE(ann.MatchesVersion(QStringLiteral("1140")));
    EXPECT_FALSE(ann.MatchesVersion(QStringLiteral("1140 ")));
    // Small letters are enough for the status, unlike for names, where "ann" does not match "Ann".
    ann.setMGMStatus(QStringLiteral("gm"));
    EXPECT_TRUE(ann.IsGM());
}
