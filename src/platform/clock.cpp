/*
 * Answers each query from a replacement source when one is set, and from the system otherwise.
 * Both date functions share one source, so they follow the same replaced clock.
 */
#include "platform/clock.h"

#include <QElapsedTimer>

#include <ctime>

namespace {

QElapsedTimer &startTimer()
{
    // Starts on first use, so ticks() and microseconds() count from the same zero.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer;
}

// Statics inside functions are built on first call, so the sources can be used even during other
// files' static initialisation.
std::function<qint64()> &ticksSource() { static std::function<qint64()> f; return f; }
std::function<double()> &microsSource() { static std::function<double()> f; return f; }
std::function<QDateTime()> &dateSource() { static std::function<QDateTime()> f; return f; }

} // namespace

namespace Clock {

qint64 ticks()
{
    if (ticksSource())
        return ticksSource()();
    // Multiplied first to keep the fraction: 50,000,000 ns gives 3 ticks, where dividing first
    // would give 0.
    return startTimer().nsecsElapsed() * 60 / 1000000000;
}

double microseconds()
{
    if (microsSource())
        return microsSource()();
    return double(startTimer().nsecsElapsed()) / 1000.0;
}

QDateTime currentDateTime()
{
    if (dateSource())
        return dateSource()();
    return QDateTime::currentDateTime();
}

qint64 currentMSecsSinceEpoch()
{
    if (dateSource())
        return dateSource()().toMSecsSinceEpoch();
    // Straight from the system: a date class's first use costs more than the answer.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool hasDateTimeSource() { return bool(dateSource()); }

void setTicksSource(std::function<qint64()> source) { ticksSource() = std::move(source); }
void setMicrosecondsSource(std::function<double()> source) { microsSource() = std::move(source); }
void setDateTimeSource(std::function<QDateTime()> source) { dateSource() = std::move(source); }

} // namespace Clock
