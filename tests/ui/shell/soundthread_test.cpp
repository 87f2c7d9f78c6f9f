/*
 * Checks how one SoundThread works through its list: the order, the defaults for missing or
 * unplayable files, which data set wins, and when a stalled sound is given up. play() hands the
 * list over with Setup() and then calls Start(), which plays a first sound that is found before it
 * returns. Later sounds need turns of the event loop, so the tests poll or wait for silence. With
 * autoFinish off, a sound stays pending until the test calls finishNext().
 */
#include "support/waitfor.h"
#include "soundfixture.h"

#include "core/preferencekeys.h"

namespace {

class SoundThreadTest : public ShellTest::SoundFixture
{
protected:
    void TearDown() override
    {
        // The limits are static and outlast the test, so they go back to their initial values
        // here; short ones left behind would cut off sounds in later tests.
        SoundThread::Limits() = {};
        ShellTest::SoundFixture::TearDown();
    }
    // A caller may drop the returned pointer at once: the queue plays on without it.
    static std::shared_ptr<SoundThread> play(const QStringList &names, double volume = 100)
    {
        auto list = std::make_shared<VariantListClass>();
        list->AppendArray(names);
        auto thread = std::make_shared<SoundThread>();
        thread->Setup(list, volume);
        thread->Start();
        return thread;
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
    // The wait gives the event loop time to start the second sound too early, if it were going to.
    QTest::qWait(20);
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"})) << "the second waits for the first to end";
    recorder->finishNext();
    VL_TRY_COMPARE(recorder->names(), QStringList({"Bell.wav", "Gong.wav"}));
    // The volume 60.6 reaches the player as 61: it is rounded, not cut off.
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
    // The count covers both calls: the one name is from the first, and the second added nothing.
    EXPECT_EQ(recorder->names().size(), 1);
}

TEST_F(SoundThreadTest, MissingSoundsAreReplacedByTheirDefault)
{
    // A missing sound of a known die, with or without its extension, becomes the single-die
    // default. A d7 is no such die, so it gets the multiple-dice default like any other name.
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
    // With defaults off a missing sound is passed over, and the queue still reaches Bell.wav.
    PreferenceKeys::UseDefaultDiceSounds.set(false, false);
    recorder->played.clear();
    playAndWait({QStringLiteral("Thunder.wav"), QStringLiteral("Bell.wav")});
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"}));
    EXPECT_TRUE(ShellTest::errors().isEmpty());
}

TEST_F(SoundThreadTest, MissingMessageSoundsAreSkippedSilently)
{
    // Whisper.mp3 counts as a message sound only because this preference names it; otherwise it
    // would be replaced by the dice default. The lower-case "receivemessage.mp3" shows that case
    // does not matter.
    PreferenceKeys::ReceivePvtMessageSoundFile.set(QStringLiteral("Whisper.mp3"), false);
    playAndWait({QStringLiteral("receivemessage.mp3"), QStringLiteral("Whisper.mp3"), QStringLiteral("Bell.wav")});
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"}));
    EXPECT_TRUE(ShellTest::errors().isEmpty());
}

TEST_F(SoundThreadTest, MissingDefaultsAreReportedOnceAndPlayingGoesOn)
{
    // Thunder.wav is missing, and now its replacement is too, which leaves the thread nothing to
    // play for it but an error to report.
    QFile::remove(dataPath(QStringLiteral("Main_Data/Sounds/DiceRoll_Multiple.wav")));
    playAndWait({QStringLiteral("Thunder.wav"), QStringLiteral("Bell.wav")});
    EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"}));
    ASSERT_EQ(ShellTest::errors().size(), 1);
    EXPECT_TRUE(ShellTest::errors()[0].startsWith(QStringLiteral("No default sounds found for dice sounds.  Please")));
}

TEST_F(SoundThreadTest, UnplayableFileFallsBackToTheDefault)
{
    // Gong.wav exists, so the recorder notes it before reporting failure; the default then follows
    // as a second entry.
    recorder->unplayable = QStringList({"Gong.wav"});
    playAndWait({QStringLiteral("Gong.wav")});
    EXPECT_EQ(recorder->names(), QStringList({"Gong.wav", "DiceRoll_Multiple.wav"}));
}

TEST_F(SoundThreadTest, MainDataWinsOverUserData)
{
    // Bell.wav now lies in both data sets, while Horn.wav lies only in a subfolder of the user's,
    // which the search must reach.
    makeDataFile(QStringLiteral("User_Data/Sounds/Bell.wav"));
    makeDataFile(QStringLiteral("User_Data/Sounds/Mine/Horn.wav"));
    playAndWait({QStringLiteral("Bell.wav"), QStringLiteral("Horn.wav")});
    ASSERT_EQ(recorder->names(), QStringList({"Bell.wav", "Horn.wav"}));
    EXPECT_EQ(recorder->played[0].folder, QStringLiteral("Main_Data"));
}

// A player that neither ends nor fails a sound holds the queue only for the
// sound's length and a grace, or for the whole limit while its length is
// unknown; its late end changes nothing.
TEST_F(SoundThreadTest, AStalledSoundIsGivenUpAndTheQueueMovesOn)
{
    recorder->autoFinish = false;
    // The limits are, in order, the wait while the length is unknown and the grace after a told
    // length, in milliseconds. Bell.wav is thus given up after 100 in the first case and after 30
    // + 50 = 80 in the second. Gong.wav has at least 60000 in both.
    struct Case {
        const char *what;
        SoundThread::StallLimits limits;
        QMap<QString, qint64> lengths; // the lengths the player tells
    };
    // The second sound is long enough to outlast the test.
    const Case cases[] = {
        {"length unknown", {100, 60000}, {{QStringLiteral("Gong.wav"), 60000}}},
        {"length told", {60000, 50}, {{QStringLiteral("Bell.wav"), 30}}},
    };
    const QStringList queue = {QStringLiteral("Bell.wav"), QStringLiteral("Gong.wav"), QStringLiteral("Bell.wav")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        recorder->played.clear();
        recorder->pending.clear();
        recorder->lengths = c.lengths;
        SoundThread::Limits() = c.limits;
        play(queue);
        ASSERT_EQ(recorder->names(), queue.mid(0, 1));
        VL_TRY_COMPARE(recorder->names(), queue.mid(0, 2));
        // The first sound ends after all: the second goes on playing alone.
        recorder->finishNext();
        QTest::qWait(10);
        EXPECT_EQ(recorder->names(), queue.mid(0, 2));
        // The late first sound has left the pending list, so this call ends Gong.wav and lets the
        // third sound start.
        recorder->finishNext();
        VL_TRY_COMPARE(recorder->names(), queue);
        recorder->finishNext();
        waitForSilence();
    }
    EXPECT_TRUE(ShellTest::errors().isEmpty());
}

TEST_F(SoundThreadTest, ASoundStillWithinItsTimeIsNotGivenUp)
{
    recorder->autoFinish = false;
    SoundThread::Limits() = {60000, 60000};
    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "length told" : "length unknown");
        recorder->played.clear();
        // The recorder keeps told lengths between rounds, so they are cleared for the round that
        // tells none.
        recorder->lengths.clear();
        if (told)
            recorder->lengths.insert(QStringLiteral("Bell.wav"), 10);
        play({QStringLiteral("Bell.wav"), QStringLiteral("Gong.wav")});
        // The wait outlasts the told length of 10 but not 10 plus the grace of 60000, so the sound
        // must still hold the queue.
        QTest::qWait(50);
        EXPECT_EQ(recorder->names(), QStringList({"Bell.wav"}));
        recorder->finishNext();
        VL_TRY_COMPARE(recorder->names(), QStringList({"Bell.wav", "Gong.wav"}));
        recorder->finishNext();
        waitForSilence();
    }
}

TEST_F(SoundThreadTest, MissingNamesOfALongQueueAreLookedUpOnePerTurnOfTheEventLoop)
{
    // With defaults on, each missing name would play a sound instead of being skipped.
    PreferenceKeys::UseDefaultDiceSounds.set(false, false);
    QStringList names;
    // Each look-up searches every data set's Sounds folder on disk: a few
    // hundred names show the turns without making the test slow.
    for (int i = 0; i < 300; ++i)
        names.append(QStringLiteral("Missing%1.wav").arg(i));
    names.append(QStringLiteral("Bell.wav"));
    const auto thread = play(names);
    // Start() has taken one of the 301 names, which leaves 300.
    EXPECT_EQ(thread->Queue().size(), names.size() - 1);
    QCoreApplication::processEvents();
    // One call may run more than one turn, so the test asks only for fewer than 300 names, not for
    // an exact count.
    EXPECT_LT(thread->Queue().size(), names.size() - 1);
    VL_TRY_COMPARE(recorder->names(), QStringList({"Bell.wav"}));
    waitForSilence();
}

} // namespace
