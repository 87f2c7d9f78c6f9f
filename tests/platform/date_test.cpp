#include "platform/clock.h"
#include "platform/date.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Sets the process's time zone for the life of the object, and puts the old one back.
class TimeZoneFor
{
public:
    explicit TimeZoneFor(const char *zone) : mHad(qEnvironmentVariableIsSet("TZ")), mOld(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZoneFor()
    {
        if (mHad)
            qputenv("TZ", mOld);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    bool mHad;
    QByteArray mOld;
};

// Instants around the changes of summer time in both hemispheres, on whole
// seconds and between them, before 1970 and far after it.
QList<qint64> probeInstants()
{
    QList<qint64> instants = {0, -1, 1, 999, -999, -1000, -1001, 1234567890123LL, -1234567890123LL};
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(2026, 3, 8), QDate(2026, 11, 1),
                            QDate(2026, 4, 5), QDate(2026, 10, 4), QDate(1969, 12, 31), QDate(2099, 7, 1)})
        for (int hour = -2; hour <= 26; ++hour)
            for (const qint64 ms : {0, 1, 500, 999})
                instants.append(QDateTime(day, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() + hour * 1800000LL + ms);
    return instants;
}

TEST(DateTest, AnInstantReadsAsTheDateClassesReadIt)
{
    // UTC, Central Europe, the US East coast, and a half-hour change of summer time in the south.
    const struct {
        const char *zone;
        double offsetAt1970; // seconds east of UTC on 1 January 1970
    } zones[] = {{"UTC0", 0},
                 {"CET-1CEST,M3.5.0,M10.5.0/3", 3600},
                 {"EST5EDT,M3.2.0,M11.1.0", -18000},
                 {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 39600}};
    for (const auto &[zone, offsetAt1970] : zones) {
        SCOPED_TRACE(zone);
        const TimeZoneFor inZone(zone);
        EXPECT_EQ(Date::fromMSecsSinceEpoch(0).totalSeconds(), Date(1970, 1, 1).totalSeconds() + offsetAt1970);
        for (const qint64 ms : probeInstants()) {
            SCOPED_TRACE(ms);
            const double expected = Date::fromQDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)).totalSeconds();
            EXPECT_EQ(Date::fromMSecsSinceEpoch(ms).totalSeconds(), expected);
        }
    }
}

TEST(DateTest, NowIsTheClockInLocalTimeOrTheTestSource)
{
    const double system = Date::fromQDateTime(QDateTime::currentDateTime()).totalSeconds();
    EXPECT_NEAR(Date::now().totalSeconds(), system, 2.0);
    EXPECT_NEAR(double(Clock::currentMSecsSinceEpoch()), double(QDateTime::currentMSecsSinceEpoch()), 2000.0);
    EXPECT_FALSE(Clock::hasDateTimeSource());

    const QDateTime fixed(QDate(2024, 3, 9), QTime(14, 5, 7, 250));
    Clock::setDateTimeSource([fixed] { return fixed; });
    EXPECT_TRUE(Clock::hasDateTimeSource());
    EXPECT_EQ(Clock::currentMSecsSinceEpoch(), fixed.toMSecsSinceEpoch());
    EXPECT_EQ(Date::now(), Date::fromQDateTime(fixed));
    Clock::setDateTimeSource({});
    EXPECT_FALSE(Clock::hasDateTimeSource());
}

} // namespace
