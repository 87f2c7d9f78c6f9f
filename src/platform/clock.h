#pragma once
// The program's clocks: ticks of 1/60 s, microseconds since start and the
// current date. Tests replace them with fixed or stepped sources.
#include <QDateTime>
#include <functional>

namespace Clock {

qint64 ticks();
double microseconds();
QDateTime currentDateTime();
// The current instant in milliseconds since 1970 UTC, the test source's when one is set.
qint64 currentMSecsSinceEpoch();
bool hasDateTimeSource();

// Test seams: an empty function restores the real clock.
void setTicksSource(std::function<qint64()> source);
void setMicrosecondsSource(std::function<double()> source);
void setDateTimeSource(std::function<QDateTime()> source);

} // namespace Clock
