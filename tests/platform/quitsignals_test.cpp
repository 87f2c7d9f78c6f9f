// SIGTERM, SIGHUP and SIGINT end the application's event loop, the loops
// inside it too, so that aboutToQuit runs once; without the guard the
// signals are left as they were.
#include "platform/quitsignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <signal.h>

namespace {

// The application's event loop run until it ends, with signal raised from
// inside it (nested: from inside a loop within it, as a dialog runs); -1
// when it had to be ended from here.
struct LoopEnd {
    int exitCode = 0;
    int aboutToQuit = 0;
    bool nestedEnded = false;
};

LoopEnd runRaising(int signal, int times, bool nested)
{
    LoopEnd run;
    QObject scope;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &scope,
                     [&run] { ++run.aboutToQuit; });
    QTimer::singleShot(0, &scope, [&] {
        auto raiseAll = [signal, times] {
            for (int i = 0; i < times; ++i)
                ::raise(signal);
        };
        if (!nested) {
            raiseAll();
            return;
        }
        QEventLoop inner;
        QTimer::singleShot(0, &inner, raiseAll);
        inner.exec();
        run.nestedEnded = true;
    });
    // Only for a fault: the signal never ended the loop.
    QTimer::singleShot(60000, &scope, [] { QCoreApplication::exit(-1); });
    run.exitCode = QCoreApplication::exec();
    return run;
}

TEST(QuitSignalsTest, EachSignalEndsTheEventLoopOnceAndAboutToQuitRunsOnce)
{
    struct Case {
        const char *name;
        int signal;
        int times;
        bool nested;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, 1, false}, {"SIGHUP", SIGHUP, 1, false},
                          {"SIGINT", SIGINT, 1, false},   {"SIGTERM thrice", SIGTERM, 3, false},
                          {"SIGTERM in a dialog's loop", SIGTERM, 1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto guard = QuitSignals::Install();
        ASSERT_TRUE(guard);
        const LoopEnd run = runRaising(c.signal, c.times, c.nested);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.aboutToQuit, 1);
        EXPECT_EQ(run.nestedEnded, c.nested);
    }
}

TEST(QuitSignalsTest, OneGuardAtATimeAndWithoutItTheSignalsAreLeftAsTheyWere)
{
    {
        const auto guard = QuitSignals::Install();
        ASSERT_TRUE(guard);
        QString error;
        EXPECT_FALSE(QuitSignals::Install(&error));
        EXPECT_FALSE(error.isEmpty());
    }
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
    }
    EXPECT_TRUE(QuitSignals::Install()) << "free again";
}

} // namespace
