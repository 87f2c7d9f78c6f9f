// Seeded fuzzing of what peers send: the frame reader, the file-port reader
// and the message reader take random, mutated and truncated input without
// crashing, and whatever they accept still has its shape checked.
#include "net/chatframes.h"
#include "net/communications.h"
#include "net/filestream.h"
#include "net/latin1.h"
#include "net/messageclass.h"

#include "core/prompts.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Each test adds its own small number to this seed, so the tests draw different sequences and a
// failure comes back on the next run.
constexpr quint32 kSeed = 20261215;

// Makes one to eight edits at random places: overwrite a byte, cut out up to 16, insert a copy of
// up to 32 taken from the same bytes, or drop the rest.
QByteArray mutate(QByteArray bytes, QRandomGenerator &random)
{
    const int edits = 1 + random.bounded(8);
    // A cut at position 0 can leave nothing, and then there is no position left to draw, so the
    // loop stops early.
    for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
        const int at = random.bounded(int(bytes.size()));
        switch (random.bounded(4)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes.remove(at, 1 + random.bounded(16));
            break;
        case 2:
            bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), 1 + random.bounded(32)));
            break;
        default:
            bytes.truncate(at);
        }
    }
    return bytes;
}

QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Well-formed messages of several types, as seeds for mutation.
QStringList seedMessages()
{
    Communications::Session session;
    Communications::SessionScope scope(&session);
    session.CreateOwnParticipant(QStringLiteral("Ann"), QStringLiteral("Ann"));
    QStringList xml;
    auto to = std::make_shared<VariantListClass>();
    to->Append(QStringLiteral("Bob"));
    // One message object is refilled for each type, so its XML has to be taken before the next
    // CreateAs call.
    MessageClass m;
    auto styled = std::make_shared<StyledText>();
    // The accented letter is two bytes in UTF-8 and one in Latin-1, so an edit in the UTF-8 form
    // can split it.
    styled->AppendStyleRun(StyleRun(QStringLiteral("hello \u00e9")));
    m.CreateAs_SendText(styled, to, true);
    xml << m.CreateXML();
    m.CreateAs_UpdateParticipantMessage();
    xml << m.CreateXML();
    m.CreateAs_Ping(QStringLiteral("Bob"), true);
    xml << m.CreateXML();
    m.CreateAs_GMStatusChange(session.participantMe, QStringLiteral("GM"));
    xml << m.CreateXML();
    m.CreateAs_RequestFile(QStringLiteral("Bob"), QStringLiteral("/tmp/x"), QStringLiteral("PlainFile"), nullptr);
    xml << m.CreateXML();
    return xml;
}

class Fuzz : public ::testing::Test
{
protected:
    // The console list is shared by the whole process. Clearing it before and after keeps the
    // reports of one test out of the next.
    void SetUp() override { Prompts::ConsoleMessages().clear(); }
    void TearDown() override { Prompts::ConsoleMessages().clear(); }
};

} // namespace

TEST_F(Fuzz, FrameReaderTakesAnyBytesWithinItsLimit)
{
    QRandomGenerator random(kSeed);
    const QByteArray valid = ChatFrames::EncodeFrame(0, ChatFrames::EncodePacket("<x/>"));
    for (int round = 0; round < 3000; ++round) {
        ChatFrames::FrameReader reader(4096);
        // Odd rounds use up to 63 random bytes. Even rounds damage two valid frames in a row, so a
        // fault in the first also affects where the second is looked for.
        const QByteArray input = round % 2 ? randomBytes(random, random.bounded(64)) : mutate(valid + valid, random);
        qsizetype at = 0;
        // Feeding ends once the reader has failed; this test asks for no recovery.
        while (at < input.size() && !reader.Failed()) {
            const int piece = 1 + random.bounded(16);
            reader.Feed(input.mid(at, piece));
            at += piece;
        }
        // With a limit of 4096, a frame that was let through may hold at most 4088 bytes.
        for (const QByteArray &frame : reader.frames)
            EXPECT_LE(frame.size(), 4096 - 8);
        ChatFrames::SplitPackets(NetLatin1::Decode(input)); // never throws, whatever it holds
    }
}

TEST_F(Fuzz, FileStreamReaderRecoversFromAnyFault)
{
    QRandomGenerator random(kSeed + 1);
    const QByteArray valid = FileStream::EncodeFileMessage("<a>data</a>") + FileStream::EncodePing("<p/>");
    for (int round = 0; round < 3000; ++round) {
        FileStream::Reader reader(1024);
        const QByteArray input = round % 3 == 0 ? randomBytes(random, random.bounded(200)) : mutate(valid, random);
        qsizetype at = 0;
        // Unlike the frame test, this loop goes on after a fault, so later pieces reach a reader
        // that has just recovered.
        while (at < input.size()) {
            const int piece = 1 + random.bounded(24);
            reader.Feed(input.mid(at, piece));
            at += piece;
        }
        // Pings have a limit of their own, while files are held to the 1024 given to the reader.
        for (const auto &item : reader.items)
            EXPECT_LE(item.xml.size(), item.isPing ? FileStream::kMaxPingBytes : 1024);
        // Items from the fuzzed input must go, or the count of one below would be wrong. The reset
        // then drops a message the input left half read, which would otherwise take "<ok/>" as
        // more of its body.
        reader.items.clear();
        // Whatever came before, a clean message after a fault reads whole.
        reader.Reset();
        ASSERT_TRUE(reader.Feed(FileStream::EncodeFileMessage("<ok/>")));
        ASSERT_EQ(reader.items.size(), 1u);
    }
}

TEST_F(Fuzz, ReadMessageRejectsOrShapeChecksMutatedMessages)
{
    QRandomGenerator random(kSeed + 2);
    const QStringList seeds = seedMessages();
    int accepted = 0;
    for (int round = 0; round < 1500; ++round) {
        const QString seed = seeds.at(round % seeds.size());
        // The edits work on bytes, so the result may no longer be valid UTF-8; fromUtf8 puts
        // replacement characters in place of broken sequences.
        const QByteArray input = mutate(seed.toUtf8(), random);
        MessageClass message;
        // The return value is ignored on purpose: HasValidShape decides whether the message counts
        // as accepted.
        message.ReadMessage(QString::fromUtf8(input), MessageClass::ChatChannelTags());
        if (message.HasValidShape()) {
            ++accepted;
            // What passes the check reads through every accessor of its type.
            message.SendText_Text();
            // The accessors are called whatever the message's type is, so they must also cope with
            // a message of another type.
            message.Ping_ShouldReply();
            message.GMStatusChange_EffectedParticipant();
            message.RequestFile_ExtraInfo();
            message.RecipientsAsString();
        }
        Prompts::ConsoleMessages().clear();
    }
    EXPECT_GT(accepted, 0); // some mutations leave a valid message
    // The unchanged seeds must pass, or the rejections above could come from bad seeds instead of
    // from the edits.
    for (const QString &seed : seeds) {
        MessageClass message;
        ASSERT_TRUE(message.ReadMessage(seed));
        EXPECT_TRUE(message.HasValidShape());
    }
}

#include "netfixture.h"

class SessionFuzz : public NetTest
{
};

TEST_F(SessionFuzz, AHostSurvivesMutatedPacketsFromAVerifiedPeer)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    RawPeer peer(port);
    // The peer is verified first, so that its packets are handled as those of a participant.
    peer.Verify(QStringLiteral("Fuzzy"));
    ASSERT_TRUE(WaitFor([&] { return peer.Types().contains(NetMessageTypes::kMessageType_ParticipantVerified); }));
    QRandomGenerator random(kSeed + 3);
    const QStringList seeds = seedMessages();
    for (int round = 0; round < 300; ++round) {
        QByteArray xml = mutate(NetLatin1::Encode(seeds.at(round % seeds.size())), random);
        // The seeds were written as Ann, who is a real joiner here, so the name is changed to the
        // peer's own. This has to come before the packet is framed, as it changes the length.
        xml.replace("Ann", "Fuzzy");
        // The frame around the damaged XML is intact, which carries the damage past the frame
        // reader to the code that reads messages.
        peer.SendBytes(ChatFrames::EncodeFrame(0, ChatFrames::EncodePacket(xml)));
    }
    WaitFor([] { return false; }, 300);
    // A chat line from the other joiner shows that the host still works and has not dropped her
    // because of the peer's packets.
    Say(ann, QStringLiteral("still fine"));
    ASSERT_TRUE(WaitFor([&] { return Saw(gm, QStringLiteral("0:Ann:still fine")); }));
    EXPECT_TRUE(gm.session->IsServer());
    EXPECT_TRUE(ann.session->HasConnection());
    // One of the seeds is a GM status change, so this checks that no damaged form of it took the
    // host's own status away.
    EXPECT_FALSE(gm.session->GetParticipant(QStringLiteral("Gm"))->mGMStatus().isEmpty());
}
