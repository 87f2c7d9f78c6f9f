/*
 * Checks when sounds can be played and that the real player reports back. Decide is handed the
 * device, the back end's name, the default and an element lookup, so its answers don't depend on
 * this machine. The second test uses the actual player and has to wait for its answer.
 */
#include "support/waitfor.h"
#include "ui/shell/soundbackend.h"
#include "ui/shell/soundplayer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const auto everyElement = [](const char *) { return true; };
const auto noAutoSink = [](const char *name) { return qstrcmp(name, "autoaudiosink") != 0; };

TEST(SoundBackend, PlaysOnlyWhereTheBackEndCanBuildAPlayer)
{
    struct Case {
        bool device;
        const char *backend;
        bool gstreamerDefault;
        std::function<bool(const char *)> elements;
        const char *expected; // empty: sounds play
    };
    // The elements matter where GStreamer is named, or is the default and no name is given;
    // "ffmpeg" plays without them. A missing device is reported first, and the missing elements
    // are listed together in one message.
    const Case cases[] = {
        {true, "", true, everyElement, ""},
        {true, "ffmpeg", true, noAutoSink, ""},
        {true, "", false, noAutoSink, ""},
        {false, "ffmpeg", true, everyElement, "this machine has no sound output"},
        {true, "", true, noAutoSink,
         "GStreamer lacks the elements autoaudiosink (install its base and good plug-ins)"},
        {true, "GStreamer", false, [](const char *) { return false; },
         "GStreamer lacks the elements uridecodebin, decodebin, audioconvert, audioresample, volume, "
         "autoaudiosink (install its base and good plug-ins)"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SoundBackend::Decide(c.device, QString::fromLatin1(c.backend), c.gstreamerDefault, c.elements),
                  QString::fromLatin1(c.expected))
            << c.backend << " device " << c.device;
    }
}

// The real player on this machine: it plays the shipped sound or, where the
// machine cannot play, stays silent; either way it reports once and the
// program goes on.
TEST(SoundBackend, RealPlayerReportsTheEndOfAShippedSoundOnce)
{
    // Drops a player that another test may have installed.
    SoundOutput::SetPlayer(nullptr);
    int calls = 0;
    bool played = false;
    SoundOutput::Player().play(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/Sounds/DiceRoll_d20.wav"), 0,
                               {[&](bool ok) {
                                   ++calls;
                                   played = ok;
                               }});
    VL_TRY_COMPARE(calls, 1);
    EXPECT_TRUE(played);
    // Leaves time for a second report, which would raise the count.
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
}

} // namespace
