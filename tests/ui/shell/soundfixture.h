#pragma once
// A data folder whose Main_Data Sounds folder holds the two default dice
// sounds, "Bell.wav" and "Gong.wav", and the silent recorder as the player.
// Each test ends once every sound thread has finished.
#include "support/waitfor.h"
#include "shelldatafixture.h"
#include "soundrecorder.h"

#include "ui/shell/soundthread.h"

#include <QTest>

namespace ShellTest {

class SoundFixture : public DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        recorder = SoundRecorder::install();
        for (const char *name : {"DiceRoll_Single.wav", "DiceRoll_Multiple.wav", "Bell.wav", "Gong.wav"})
            makeDataFile(QStringLiteral("Main_Data/Sounds/") + QLatin1String(name));
    }
    void TearDown() override
    {
        VL_TRY_COMPARE(SoundThread::ActiveCount(), 0);
        SoundOutput::SetPlayer(nullptr);
        DataFixture::TearDown();
    }
    static void waitForSilence() { VL_TRY_COMPARE(SoundThread::ActiveCount(), 0); }

    std::shared_ptr<SoundRecorder> recorder;
};

} // namespace ShellTest
