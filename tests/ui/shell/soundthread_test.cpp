#include "soundfixture.h"

#include "core/preferencekeys.h"

namespace {

class SoundThreadTest : public ShellTest::SoundFixture
{
protected:
    static void play(const QStringList &names, double volume = 100)
    {
        auto list = std::make_shared<VariantListClass>();
        list->AppendArray(names);
        auto thread = std::make_shared<SoundThread>();
        thread->Setup(list, volume);
        thread->Start();
    }
    void playAndWait(const QStringList &names, double volume = 100)
    {
        play(names, volume);
        waitForSilence();
    }
};

TEST_F(SoundThreadTest, SoundsOfOneListPlayOneAfterAnother)
{
    recorder->autoFinish = false;
    play({QStringLiteral("Bell.wav"), QStringLiteral("Gong.wav")}, 60.6);
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"}));
    QTest::qWait(20);
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"})) << "the second waits for the first to end";
    recorder->finishNext();
    QTRY_COMPARE_WITH_TIMEOUT(recorder->names(), QStringList({"Bell.wav", "Gong.wav"}), 2000);
    EXPECT_EQ(recorder->played[1].volume, 61);
    recorder->finishNext();
}

TEST_F(SoundThreadTest, EmptyListPlaysTheMultipleDiceDefaultOnlyWhenDefaultsAreOn)
{
    playAndWait({}, 40);
    ASSERT_EQ(recorder->names(), QStringList({"DiceRoll_Multiple.wav"}));
    EXPECT_EQ(recorder->played[0].volume, 40);

    PreferenceKeys::UseDefaultDiceSounds.set(false, false);
    playAndWait({});
    EXPECT_EQ(recorder->names().size(), 1);
}

TEST_F(SoundThreadTest, MissingSoundsAreReplacedByTheirDefault)
{
    const struct {
        const char *missing;
        const char *played;
    } cases[] = {{"DiceRoll_d6.wav", "DiceRoll_Single.wav"},
                 {"DiceRoll_d100", "DiceRoll_Single.wav"},
                 {"DiceRoll_d7.wav", "DiceRoll_Multiple.wav"},
                 {"Thunder.wav", "DiceRoll_Multiple.wav"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.missing);
        recorder->played.clear();
        playAndWait({QString::fromLatin1(c.missing), QStringLiteral("Bell.wav")});
        EXPECT_EQ(recorder->names(), QStringList({QString::fromLatin1(c.played), "Bell.wav"}));
    }
    PreferenceKeys::UseDefaultDiceSounds.set(false, false);
    recorder->played.clear();
    playAndWait({QStringLiteral("Thunder.wav"), QStringLiteral("Bell.wav")});
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"}));
    EXPECT_TRUE(ShellTest::errors().isEmpty());
}

TEST_F(SoundThreadTest, MissingMessageSoundsAreSkippedSilently)
{
    PreferenceKeys::ReceivePvtMessageSoundFile.set(QStringLiteral("Whisper.mp3"), false);
    playAndWait({QStringLiteral("receivemessage.mp3"), QStringLiteral("Whisper.mp3"), QStringLiteral("Bell.wav")});
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"}));
    EXPECT_TRUE(ShellTest::errors().isEmpty());
}

TEST_F(SoundThreadTest, MissingDefaultsAreReportedOnceAndPlayingGoesOn)
{
    QFile::remove(dataPath(QStringLiteral("Main_Data/Sounds/DiceRoll_Multiple.wav")));
    playAndWait({QStringLiteral("Thunder.wav"), QStringLiteral("Bell.wav")});
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"}));
    ASSERT_EQ(ShellTest::errors().size(), 1);
    EXPECT_TRUE(ShellTest::errors()[0].startsWith(QStringLiteral("No default sounds found for dice sounds.  Please")));
}

TEST_F(SoundThreadTest, UnplayableFileFallsBackToTheDefault)
{
    recorder->unplayable = QStringList({"Gong.wav"});
    playAndWait({QStringLiteral("Gong.wav")});
    EXPECT_EQ(recorder->names(), QStringList({"Gong.wav", "DiceRoll_Multiple.wav"}));
}

TEST_F(SoundThreadTest, MainDataWinsOverUserData)
{
    makeDataFile(QStringLiteral("User_Data/Sounds/Bell.wav"));
    makeDataFile(QStringLiteral("User_Data/Sounds/Mine/Horn.wav"));
    playAndWait({QStringLiteral("Bell.wav"), QStringLiteral("Horn.wav")});
    ASSERT_EQ(recorder->names(), QStringList({"Bell.wav", "Horn.wav"}));
    EXPECT_EQ(recorder->played[0].folder, QStringLiteral("Main_Data"));
}

} // namespace
