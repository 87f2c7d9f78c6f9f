// The seed of the one random source at start-up: the clock, the tick count
// and the mouse position, read through their replaceable sources.
#include "evaltestsupport.h"

#include "platform/clock.h"
#include "platform/date.h"

namespace {

class DiceSeedTest : public EvalTest
{
protected:
    // The base set-up already seeds once from the sources in force at that time. The fixed ones
    // come afterwards, so a test must call Init_Dice itself to see them used.
    void SetUp() override
    {
        EvalTest::SetUp();
        Clock::setDateTimeSource([] { return kNow; });
        Clock::setTicksSource([this] { return ticks; });
    }
    // The tick source holds this fixture's pointer and would dangle after the test. Empty
    // functions put the default sources back.
    void TearDown() override
    {
        DICE::SetRollerHooks({});
        Clock::setDateTimeSource({});
        Clock::setTicksSource({});
        EvalTest::TearDown();
    }

    // The position is captured by value, since the hook is called after this function has
    // returned.
    void mouseAt(int x, int y)
    {
        DICE::SetRollerHooks({{}, {}, [x, y](int &mx, int &my) {
                                  mx = x;
                                  my = y;
                              }});
    }

    // Ten dice drawn from the source as Init_Dice leaves it.
    static QString diceAfterInit()
    {
        DICE::Init_Dice();
        QStringList faces;
        for (int i = 0; i < 10; ++i)
            faces.append(QString::number(DICE::GetRandomDiceValue(1000)));
        return faces.join(u',');
    }

    inline static const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const double seconds = Date::fromQDateTime(kNow).totalSeconds();
    // Read through the source at each call, so a test can change it and the next Init_Dice sees
    // the new count.
    qint64 ticks = 6000;
};

TEST_F(DiceSeedTest, InitDiceSeedsFromClockTicksAndMouse)
{
    ASSERT_GT(seconds, 3.0e9); // seconds since 1904
    struct Case {
        int x, y;
        qint64 ticks;
    };
    // The last case has a negative sum: -20 + 5 + 0.1 makes a divisor of -14.9 and so a negative
    // seed.
    for (const Case &c : {Case{0, 0, 6000}, Case{30, 70, 6000}, Case{-20, 5, 123456789}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " ticks " << c.ticks);
        mouseAt(c.x, c.y);
        ticks = c.ticks;
        DICE::Init_Dice();
        EXPECT_DOUBLE_EQ(DICE::GetRandomizer().Seed(), (seconds + double(c.ticks) + 0.1) / (c.x + c.y + 0.1));
    }
}

TEST_F(DiceSeedTest, WithoutAMouseTheSeedTakesTheOrigin)
{
    // With no mouse hook both coordinates count as 0, leaving 0.1 as the divisor.
    DICE::Init_Dice();
    EXPECT_DOUBLE_EQ(DICE::GetRandomizer().Seed(), (seconds + 6000 + 0.1) / 0.1);
}

TEST_F(DiceSeedTest, TheSeedDecidesTheDice)
{
    mouseAt(100, 200);
    const QString first = diceAfterInit();
    EXPECT_EQ(diceAfterInit(), first);
    // One step of the mouse, or one tick below, must be enough to change the dice. Ten draws of
    // 1000 sides make a chance match very unlikely.
    mouseAt(101, 200);
    EXPECT_NE(diceAfterInit(), first);
    mouseAt(100, 200);
    ticks = 6001;
    EXPECT_NE(diceAfterInit(), first);
}

} // namespace
