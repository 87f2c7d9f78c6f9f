/*
 * Drives the Timers module by hand under a false clock, so no test waits for real time. The
 * fixture feeds the clock from a field and initializes the module; tick() moves that field on by a
 * quarter second and calls Blip with the module's own driver object. Test timers write their names
 * into a shared log, which shows who ran and in what order. Problems the module reports turn up in
 * queue(), newest first. Since waiting starts when a timer is constructed, the moment at which a
 * test builds a timer matters as much as the moment it registers it.
 */
#include "coretestsupport.h"

#include "core/timers.h"
#include "platform/clock.h"

#include <stdexcept>

namespace {

// A timer whose interval and removal wish the test sets, and which records
// every execution in a shared log.
class RecordingTimer : public TimerBaseClass
{
public:
    // The log is only pointed to, not owned, so it has to outlive each call of Execute.
    RecordingTimer(QString name, QStringList *log, double interval, bool paused = false)
        : TimerBaseClass(paused), mName(std::move(name)), mLog(log), mInterval(interval) {}

    double interval() const { return mInterval; }
    // Returned as the answer when the module asks whether the timer wants to leave; a test may
    // change it between ticks.
    bool removeNow = false;
    std::function<void()> onExecute;

protected:
    double TimeBetweenExecutions_InSeconds() override { return mInterval; }
    // The name is logged before the hook runs, so a hook that throws still leaves a trace of its
    // timer.
    void Execute() override
    {
        mLog->append(mName);
        if (onExecute)
            onExecute();
    }
    bool RemoveAfterNextExecution() override { return removeNow; }

private:
    QString mName;
    QStringList *mLog;
    double mInterval;
};

// Leaves every hook alone.
class PlainTimer : public TimerBaseClass
{
public:
    // Execute is the only override here, so interval and removal come from the base class
    // defaults.
    int executions = 0;

protected:
    void Execute() override { ++executions; }
};

class TimersTest : public CoreTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        // Goes in before any timer is built, because a wait is counted from the clock reading at
        // construction. The function reads the field through this, which is why TearDown has to
        // take it out again.
        Clock::setMicrosecondsSource([this] { return now; });
        Timers::Initialize();
    }
    void TearDown() override
    {
        Clock::setMicrosecondsSource({});
        QueueFixture::TearDown();
    }

    // The interval is in seconds, whereas the clock field counts microseconds: 0.25 here matches
    // 250000 there.
    std::shared_ptr<RecordingTimer> make(const QString &name, double interval)
    {
        return std::make_shared<RecordingTimer>(name, &log, interval);
    }
    // One driver tick, a quarter second after the last.
    void tick()
    {
        now += 250000;
        Timers::Blip(Timers::gTimer());
    }

    double now = 1000000;
    QStringList log;
};

// Registers "b" before "a" so that registration order and alphabetical order give different logs.
// An interval of 0.25 s is just reached by each tick, so both timers are due both times.
TEST_F(TimersTest, TimersRunInRegistrationOrderOncePerTick)
{
    Timers::AddTimer(QStringLiteral("b"), make(QStringLiteral("b"), 0.25));
    Timers::AddTimer(QStringLiteral("a"), make(QStringLiteral("a"), 0.25));
    tick();
    tick();
    EXPECT_EQ(log, QStringList({"b", "a", "b", "a"}));
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(TimersTest, EmptyNamesAreNumberedFromOne)
{
    for (int i = 0; i < 3; ++i)
        Timers::AddTimer(QString(), make(QStringLiteral("t"), 1));
    EXPECT_EQ(Timers::TimerNames(), QStringList({"1", "2", "3"}));
    // Asks for the number an unnamed timer would get next, after 1, 2 and 3 are taken.
    EXPECT_EQ(Timers::NextTimerId(), QStringLiteral("4"));
}

TEST_F(TimersTest, SameNameInAnyCaseReplacesTheEarlierTimer)
{
    Timers::AddTimer(QStringLiteral("ServerPing"), make(QStringLiteral("old"), 0.25));
    Timers::AddTimer(QStringLiteral("serverping"), make(QStringLiteral("new"), 0.25));
    // A generated name that equals a chosen one replaces it the same way.
    Timers::AddTimer(QStringLiteral("1"), make(QStringLiteral("chosen"), 0.25));
    // The first generated name is "1", which the test has already given away. The chosen timer is
    // dropped, not the new one renumbered.
    Timers::AddTimer(QString(), make(QStringLiteral("generated"), 0.25));
    tick();
    EXPECT_EQ(log, QStringList({"new", "generated"}));
}

// Built at 1,000,000 us, the timer has waited only 0.75 s after three ticks and becomes due at the
// fourth, at 2,000,000 us.
TEST_F(TimersTest, IntervalIsWaitedFromConstructionAndLastExecution)
{
    Timers::AddTimer(QStringLiteral("slow"), make(QStringLiteral("slow"), 1.0));
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_TRUE(log.isEmpty());
    tick(); // 1,000,000 us after construction
    EXPECT_EQ(log.size(), 1);
    now += 100000; // a late tick: the next wait is measured from it
    // The timer last ran at 2,000,000 us, so this call at 2,100,000 runs nothing. Three more ticks
    // reach 2,850,000, a wait of 0.85 s and still too short; the tick after them reaches
    // 3,100,000, a wait of 1.1 s, and runs it.
    Timers::Blip(Timers::gTimer());
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(log.size(), 1);
    tick();
    EXPECT_EQ(log.size(), 2);
}

// An interval of 0.2 s is below the driver's 0.25 s, which earns a report but no refusal: the
// timer runs once per tick.
TEST_F(TimersTest, ShortIntervalIsReportedButStillRegistered)
{
    Timers::AddTimer(QStringLiteral("fast"), make(QStringLiteral("fast"), 0.2));
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(queue().at(0), QStringLiteral("Error!\n\nTimers.AddTimer() : new timer's execution wait time is less "
                                             "than the global timer's period, so this timer won't fire as quickly "
                                             "as it wants to."));
    tick();
    tick();
    EXPECT_EQ(log.size(), 2);

    // An interval equal to the period is not too short, so the queue keeps its single report.
    Timers::AddTimer(QStringLiteral("exact"), make(QStringLiteral("exact"), 0.25));
    EXPECT_EQ(queue().size(), 1);
}

TEST_F(TimersTest, TimerWithoutHooksRunsAtEveryTick)
{
    const auto plain = std::make_shared<PlainTimer>();
    Timers::AddTimer(QStringLiteral("plain"), plain);
    tick();
    tick();
    EXPECT_EQ(plain->executions, 2);
}

// The interval of 10 s is far from over, but the clock reads 5 us earlier than at construction,
// and that alone makes the timer run. Otherwise a clock set far back could hold a timer up for a
// long time.
TEST_F(TimersTest, ClockGoingBackRunsTheTimerAtOnce)
{
    Timers::AddTimer(QStringLiteral("t"), make(QStringLiteral("t"), 10));
    now -= 5;
    Timers::Blip(Timers::gTimer());
    EXPECT_EQ(log.size(), 1);
    tick(); // the wait restarts from the earlier reading
    EXPECT_EQ(log.size(), 1);
}

// The timer wishes to leave, yet it is still registered after the tick: a paused timer is passed
// over before that wish is looked at.
TEST_F(TimersTest, PausedTimerIsNeitherRunNorAskedToLeave)
{
    const auto timer = make(QStringLiteral("t"), 0.25);
    timer->removeNow = true;
    timer->Pause();
    Timers::AddTimer(QStringLiteral("t"), timer);
    tick();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(Timers::TimerNamed(QStringLiteral("t")), timer);

    // Withdrawn before Run(), since the next tick would otherwise remove the timer instead of
    // executing it.
    timer->removeNow = false;
    timer->Run();
    tick();
    EXPECT_EQ(log.size(), 1);
}

// With an interval of 5 s the timer is not due after one tick, and still it goes without having
// run.
TEST_F(TimersTest, RemovalWishIsHonouredEvenBeforeTheFirstExecution)
{
    const auto timer = make(QStringLiteral("t"), 5);
    timer->removeNow = true;
    Timers::AddTimer(QStringLiteral("t"), timer);
    tick();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(Timers::TimerNames().isEmpty());
}

// One timer object may be registered under several names, and removal by object drops both of them
// here.
TEST_F(TimersTest, RemovingByTimerClearsEveryName)
{
    const auto timer = make(QStringLiteral("t"), 1);
    Timers::AddTimer(QStringLiteral("one"), timer);
    Timers::AddTimer(QStringLiteral("two"), timer);
    Timers::AddTimer(QStringLiteral("other"), make(QStringLiteral("o"), 1));
    Timers::RemoveTimer_ByTimer(timer);
    EXPECT_EQ(Timers::TimerNames(), QStringList({"other"}));

    // Removing something that is not registered is no error, by name or by object; the empty queue
    // below proves it.
    Timers::RemoveTimer_ByName(QStringLiteral("not there"));
    Timers::RemoveTimer_ByTimer(timer); // no longer registered
    EXPECT_TRUE(queue().isEmpty());
}

// A tick works through the timers as they stood when it began. So "second" still runs after
// "first" has removed it, and "third" has to wait for the next tick, by which time its own 0.25 s
// have passed.
TEST_F(TimersTest, ChangesDuringATickWaitForTheNextTick)
{
    const auto first = make(QStringLiteral("first"), 0.25);
    const auto second = make(QStringLiteral("second"), 0.25);
    first->onExecute = [&] {
        Timers::RemoveTimer_ByName(QStringLiteral("second"));
        Timers::AddTimer(QStringLiteral("third"), make(QStringLiteral("third"), 0.25));
    };
    Timers::AddTimer(QStringLiteral("first"), first);
    Timers::AddTimer(QStringLiteral("second"), second);
    tick();
    EXPECT_EQ(log, QStringList({"first", "second"}));
    log.clear();
    // Without the hook the second tick changes nothing itself and shows only what the first one
    // left behind.
    first->onExecute = nullptr;
    tick();
    EXPECT_EQ(log, QStringList({"first", "third"}));
}

// Blip compares the caller with the module's own driver object, so another object of the same
// class is turned away just like null. The clock is moved on first, which makes the timer due and
// the empty log meaningful.
TEST_F(TimersTest, OnlyTheDriverMayTick)
{
    Timers::AddTimer(QStringLiteral("t"), make(QStringLiteral("t"), 0.25));
    GlobalTimerClass stranger;
    now += 250000;
    Timers::Blip(&stranger);
    Timers::Blip(nullptr);
    EXPECT_TRUE(log.isEmpty());
    ASSERT_EQ(queue().size(), 2);
    EXPECT_EQ(queue().at(0), QStringLiteral("Error!\n\nTimers.Blip() Timers.Blip() can only be called by the Timers "
                                             "module's own GlobalTimerClass object"));
}

TEST_F(TimersTest, NilTimersAreReported)
{
    Timers::AddTimer(QStringLiteral("x"), nullptr);
    Timers::RemoveTimer_ByTimer(static_cast<const TimerBaseClass *>(nullptr));
    // The report of the second call stands first, because the newest report goes to the front.
    EXPECT_EQ(queue(), QStringList({QStringLiteral("Error!\n\nTimers.RemoveTimer_ByTimer : theTimer = Nil"),
                                    QStringLiteral("Error!\n\nTimers.AddTimer() : newTimer must not be NIL in Timers.AddTimer()")}));
    EXPECT_TRUE(Timers::TimerNames().isEmpty());
}

// The exception is caught inside Blip and ends the whole tick: "after" was due as well but does
// not run. The report carries the exception's own text.
TEST_F(TimersTest, FailingTimerEndsTheTickWithAReportNotACrash)
{
    const auto failing = make(QStringLiteral("failing"), 0.25);
    failing->onExecute = [] { throw std::runtime_error("out of range"); };
    Timers::AddTimer(QStringLiteral("failing"), failing);
    Timers::AddTimer(QStringLiteral("after"), make(QStringLiteral("after"), 0.25));
    tick();
    EXPECT_EQ(log, QStringList({"failing"}));
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(queue().at(0), QStringLiteral("Error!\n\nTimers.Blip() : a timer failed - out of range"));
}

// The driver is already running after Initialize in SetUp. Its 250 ms are the quarter second that
// tick() imitates, so a change here has to be made there too.
TEST_F(TimersTest, DriverTicksEveryQuarterSecond)
{
    ASSERT_NE(Timers::gTimer(), nullptr);
    EXPECT_EQ(Timers::gTimer()->interval(), 250);
    EXPECT_FALSE(Timers::gTimer()->isSingleShot());
    EXPECT_TRUE(Timers::gTimer()->isActive());
}

} // namespace
