/*
 * Checks how sound messages turn into played sounds, requests to the sender and prompts, how a
 * chosen file enters the user's sounds, and that the default sounds are shipped. The fixture
 * replaces the network with three hooks: a fixed own name, a server flag the test can switch, and
 * a list that records requests. A test builds a message with roll(), plays it and compares the
 * recorder's names with the recorded requests and alerts. These records last for a whole test, so
 * a loop empties the ones it compares in each round. The last test uses no fixture and reads the
 * shipped folder itself.
 */
#include "soundfixture.h"

#include "core/preferencekeys.h"
#include "ui/shell/sounds.h"

#include <QDir>

namespace {

using Sounds::SoundMessage;

class SoundsTest : public ShellTest::SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        Sounds::NetworkHooks hooks;
        // A later case sends as "ann" and is still treated as the user's own, so names are
        // compared without regard to case.
        hooks.ownSender = [] { return QStringLiteral("Ann"); };
        hooks.serverIsDedicated = [this] { return dedicated; };
        hooks.requestSound = [this](const QString &sender, const QString &name) {
            requests.append(sender + u':' + name);
        };
        Sounds::SetNetworkHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks hold this fixture's address. Empty ones take their place before it is
        // destroyed, or a later call would reach a dead object.
        Sounds::SetNetworkHooks({});
        SoundFixture::TearDown();
    }

    // Type 17 carries its names in ForceRollReturned_Sounds; any other type given here fills
    // DiceRoll_Sounds, even type 9, which the test below expects to be refused.
    static SoundMessage roll(const QString &sender, const QStringList &names, qint32 type = 1)
    {
        SoundMessage m;
        m.MessageType = type;
        m.Sender = sender;
        auto list = std::make_shared<VariantListClass>();
        list->AppendArray(names);
        (type == 17 ? m.ForceRollReturned_Sounds : m.DiceRoll_Sounds) = list;
        return m;
    }
    void playAndWait(const SoundMessage &m)
    {
        Sounds::PlaySounds(m, 80);
        waitForSilence();
    }

    QStringList requests;
    bool dedicated = false;
};

TEST_F(SoundsTest, RollWithoutSoundsPlaysTheDefaultAndRequestsNothing)
{
    playAndWait(roll(QStringLiteral("Bob"), {}));
    EXPECT_EQ(recorder->names(), QStringList({"DiceRoll_Multiple.wav"}));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(SoundsTest, EachSoundOfAMessagePlaysOnAThreadOfItsOwn)
{
    // With autoFinish off neither sound ends by itself, so seeing both names at once shows that
    // the second did not wait for the first.
    recorder->autoFinish = false;
    Sounds::PlaySounds(roll(QStringLiteral("Bob"), {"Bell.wav", "Gong.wav"}, 17), 80);
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav", "Gong.wav"})) << "both start together";
    EXPECT_EQ(SoundThread::ActiveCount(), 2);
    recorder->finishNext();
    recorder->finishNext();
}

TEST_F(SoundsTest, OtherMessageTypesAreReportedAndPlayNothing)
{
    Sounds::PlaySounds(roll(QStringLiteral("Bob"), {"Bell.wav"}, 9), 80);
    EXPECT_TRUE(recorder->names().isEmpty());
    EXPECT_EQ(ShellTest::errors(), QStringList({"Unknown messagetype in Sounds.PlaySounds()"}));
}

TEST_F(SoundsTest, MissingSoundsOfOthersAreRequestedAsAllowed)
{
    const struct {
        const char *name;
        bool dedicatedServer;
        bool allowDownload;
        std::deque<PromptBackend::Button> answers;
        bool asked;
        bool requested;
    } cases[] = {
        {"dedicated server asks no one", true, true, {}, false, true},
        {"player says yes", false, true, {PromptBackend::Button::Action}, true, true},
        {"player says no", false, true, {PromptBackend::Button::Cancel}, true, false},
        {"downloads not allowed", false, false, {}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        prompts->alerts.clear();
        // The answers are queued before the message is played, since the prompt takes them while
        // the sound is handled. Rounds that expect no alert queue none.
        prompts->alertAnswers = c.answers;
        dedicated = c.dedicatedServer;
        PreferenceKeys::AllowNewSoundsDownload.set(c.allowDownload, false);
        playAndWait(roll(QStringLiteral("Bob"), {"Harp.wav"}));
        // Not even a default is played for a sound missing here, whether it is requested or not;
        // only own or marked sounds fall back, as the next test shows.
        EXPECT_TRUE(recorder->names().isEmpty()) << "nothing is played now";
        EXPECT_EQ(requests, c.requested ? QStringList({"Bob:Harp.wav"}) : QStringList());
        // This must stop the test on a wrong count, because the next check reads alerts[0].
        ASSERT_EQ(prompts->alerts.size(), c.asked ? 1u : 0u);
        if (c.asked)
            EXPECT_TRUE(prompts->alerts[0].message.startsWith(QStringLiteral("A sound file entitled 'Harp.wav'")));
    }
}

// The mark "*SoundDoesn'tExist*" is stripped before the look-up: with it, Gong.wav is still found
// and played here, while Harp.wav is replaced by the default instead of being requested.
TEST_F(SoundsTest, SoundsFoundHereOrOwnOrMarkedAreNeverRequested)
{
    const struct {
        const char *name;
        const char *sender;
        const char *sound;
        const char *played;
    } cases[] = {
        {"another user's sound found in Main_Data", "Bob", "Gong.wav", "Gong.wav"},
        {"own missing sound falls back", "ann", "DiceRoll_d6.wav", "DiceRoll_Single.wav"},
        {"marked as missing at the sender too", "Bob", "*SoundDoesn'tExist*Gong.wav", "Gong.wav"},
        {"marked and missing here", "Bob", "*SoundDoesn'tExist*Harp.wav", "DiceRoll_Multiple.wav"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        recorder->played.clear();
        playAndWait(roll(QString::fromLatin1(c.sender), {QString::fromUtf8(c.sound)}));
        EXPECT_EQ(recorder->names(), QStringList({QString::fromLatin1(c.played)}));
    }
    // The loop does not empty these two records, so one check after it covers all four rounds.
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(prompts->alerts.empty());
}

// Only the last part of a peer's name counts: "../../Secret.wav" is requested as Secret.wav, and
// "../Main_Data/Sounds/Gong.wav" plays as Gong.wav from Main_Data.
TEST_F(SoundsTest, PeerSoundNamesStayInsideTheSoundsFolders)
{
    makeFile(QStringLiteral("Secret.wav"));
    // A dedicated server requests without a prompt, so the missing name shows up in the requests
    // with no answer queued.
    dedicated = true;
    playAndWait(roll(QStringLiteral("Bob"), {"../../Secret.wav", "../Main_Data/Sounds/Gong.wav"}));
    EXPECT_EQ(recorder->names(), QStringList({"Gong.wav"}));
    EXPECT_EQ(recorder->played[0].folder, QStringLiteral("Main_Data"));
    EXPECT_EQ(requests, QStringList({"Bob:Secret.wav"}));
}

TEST_F(SoundsTest, VolumesComeFromThePreferences)
{
    // Both volumes are 100 until a preference is set, so these checks must come before the set()
    // calls.
    EXPECT_EQ(Sounds::Volume_Incoming(), 100);
    EXPECT_EQ(Sounds::Volume_Outgoing(), 100);
    PreferenceKeys::VolumeIncomingSounds.set(35, false);
    PreferenceKeys::VolumeOutgoingSounds.set(70, false);
    EXPECT_EQ(Sounds::Volume_Incoming(), 35);
    EXPECT_EQ(Sounds::Volume_Outgoing(), 70);
}

TEST_F(SoundsTest, ChosenSoundFileIsCopiedIntoUserSoundsUnlessThere)
{
    makeDataFile(QStringLiteral("User_Data/Sounds/Mine/Horn.wav"));
    makeFile(QStringLiteral("elsewhere/Drum.wav"), "drum");
    makeFile(QStringLiteral("elsewhere/Horn.wav"), "other horn");
    makeFile(QStringLiteral("elsewhere/Bell.wav"), "other bell");
    makeDataFile(QStringLiteral("User_Data/Sounds/Bell.wav"), "bell");
    const struct {
        const char *name;
        QString chosen;
        const char *result;
    } cases[] = {
        {"inside the Sounds folder", dataPath(QStringLiteral("User_Data/Sounds/Mine/Horn.wav")), "Horn.wav"},
        {"new name from elsewhere", path(QStringLiteral("elsewhere/Drum.wav")), "Drum.wav"},
        {"name taken by another file", path(QStringLiteral("elsewhere/Bell.wav")), ""},
        {"cancelled", QString(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null item plays the part of a cancelled dialog, which must give an empty name.
        prompts->fileAnswers.push_back(c.chosen.isEmpty() ? nullptr : FolderItem::fromPath(c.chosen));
        EXPECT_EQ(Sounds::ChooseSoundFile(), QString::fromLatin1(c.result));
    }
    EXPECT_EQ(prompts->fileDialogs[0].title, QStringLiteral("Select Sound File"));
    EXPECT_EQ(prompts->fileDialogs[0].filter, QStringLiteral("MP3 File;WAVE File;AIFF File;"));
    EXPECT_EQ(prompts->fileDialogs[0].initialFolder->AbsolutePath(), dataPath(QStringLiteral("User_Data/Sounds")));
    QFile drum(dataPath(QStringLiteral("User_Data/Sounds/Drum.wav")));
    ASSERT_TRUE(drum.open(QIODevice::ReadOnly));
    EXPECT_EQ(drum.readAll(), QByteArray("drum"));
    QFile bell(dataPath(QStringLiteral("User_Data/Sounds/Bell.wav")));
    ASSERT_TRUE(bell.open(QIODevice::ReadOnly));
    // The file already there keeps its content "bell": a chosen file of the same name from
    // elsewhere is refused, not written over it.
    EXPECT_EQ(bell.readAll(), QByteArray("bell"));
    // Horn.wav was chosen from a subfolder of Sounds, so it is used where it lies and no second
    // copy appears at the top.
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/User_Data/Sounds/Horn.wav")));
}

} // namespace

namespace {

// Every sound the program names by default is shipped, and each is a sound
// file a player can open: WAVE with PCM data, or MP3 frames.
TEST(ShippedSounds, DefaultAndDiceSoundsAreShippedAsPlayableFiles)
{
    const QDir folder(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/Sounds"));
    QStringList expected = {"DiceRoll_Single.wav", "DiceRoll_Multiple.wav", "ReceiveMessage.mp3", "ReceivePvtMessage.mp3"};
    // Seven dice join the four names above, which makes eleven files to check.
    for (int sides : {4, 6, 8, 10, 12, 20, 100})
        expected.append(QStringLiteral("DiceRoll_d%1.wav").arg(sides));
    for (const QString &name : expected) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The size check also keeps the byte reads below within the array.
        ASSERT_GT(bytes.size(), 1000);
        if (name.endsWith(QStringLiteral(".wav"))) {
            EXPECT_TRUE(bytes.startsWith("RIFF"));
            EXPECT_EQ(bytes.mid(8, 4), QByteArray("WAVE"));
            // In a WAVE file the RIFF header takes 12 bytes and the smallest format chunk 24, so
            // "data" cannot start before 36. A missing chunk gives -1 and fails as well.
            EXPECT_GE(bytes.indexOf("data"), 36);
        } else {
            const bool id3 = bytes.startsWith("ID3");
            // An MP3 frame starts with eleven set bits: 0xFF, then the top three bits of the next
            // byte, as in 0xFB & 0xE0 == 0xE0. The casts matter because char may be signed, and
            // 0xFF would then read as -1.
            const bool frame = quint8(bytes[0]) == 0xFF && (quint8(bytes[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(id3 || frame);
        }
    }
}

} // namespace
