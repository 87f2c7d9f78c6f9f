#include "platform/date.h"

#include "platform/clock.h"

#include <QLocale>
#include <cmath>
#include <ctime>
#include <optional>

namespace {

// From 1 January 1904 to 1 January 1970: 24,107 days.
constexpr qint64 kMSecs1904To1970 = 24107LL * 86400 * 1000;

const QDateTime &epoch()
{
    static const QDateTime e(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    return e;
}

} // namespace

Date::Date(int year, int month, int day, int hour, int minute, int second)
{
    // Out-of-range fields roll over, as the framework's Date does.
    QDateTime dt(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    dt = dt.addMonths(month - 1).addDays(day - 1);
    mTotalSeconds = double(epoch().secsTo(dt)) + double(hour) * 3600 + double(minute) * 60 + second;
}

Date Date::fromQDateTime(const QDateTime &dt)
{
    const QDateTime local = dt.toLocalTime();
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    return Date(double(epoch().msecsTo(wall)) / 1000.0);
}

Date Date::fromMSecsSinceEpoch(qint64 msecs)
{
    // The C library's local time, which the date classes use underneath, asked
    // directly: their first use costs a start-up more than the answer. tzset
    // follows a changed time zone, as they do; it reads the zone file each
    // time, so the answer is kept for the rest of that second while TZ stays.
    struct Offset {
        time_t second = 0;
        bool known = false;
        std::optional<QByteArray> zone;
        long gmtoff = 0;
    };
    static Offset last;
    const time_t seconds = time_t(msecs >= 0 ? msecs / 1000 : -((999 - msecs) / 1000));
    const std::optional<QByteArray> zone =
        qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt;
    if (!last.known || last.second != seconds || last.zone != zone) {
        ::tzset();
        tm local{};
        if (!::localtime_r(&seconds, &local))
            return fromQDateTime(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
        last = {seconds, true, zone, local.tm_gmtoff};
    }
    return Date(double(msecs + qint64(last.gmtoff) * 1000 + kMSecs1904To1970) / 1000.0);
}

Date Date::now()
{
    if (Clock::hasDateTimeSource())
        return fromQDateTime(Clock::currentDateTime());
    return fromMSecsSinceEpoch(Clock::currentMSecsSinceEpoch());
}

QDateTime Date::wallClock() const
{
    return epoch().addMSecs(qint64(std::floor(mTotalSeconds * 1000.0 + 0.5)));
}

int Date::year() const { return wallClock().date().year(); }
int Date::month() const { return wallClock().date().month(); }
int Date::day() const { return wallClock().date().day(); }
int Date::hour() const { return wallClock().time().hour(); }
int Date::minute() const { return wallClock().time().minute(); }
int Date::second() const { return wallClock().time().second(); }
int Date::dayOfWeek() const { return wallClock().date().dayOfWeek() % 7 + 1; }

QDateTime Date::toQDateTime() const
{
    const QDateTime w = wallClock();
    return QDateTime(w.date(), w.time());
}

QString Date::shortDate() const { return QLocale::system().toString(wallClock().date(), QLocale::ShortFormat); }
QString Date::longDate() const { return QLocale::system().toString(wallClock().date(), QLocale::LongFormat); }
QString Date::shortTime() const { return QLocale::system().toString(wallClock().time(), QLocale::ShortFormat); }
QString Date::longTime() const { return QLocale::system().toString(wallClock().time(), QLocale::LongFormat); }

QString Date::sqlDateTime() const
{
    return wallClock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
