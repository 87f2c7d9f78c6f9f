/*
 * Keeps two lists of timers, one for those that count as work under way and one for those that are
 * merely recognised. Both hold QPointers, so a destroyed timer turns null by itself and its entry
 * is dropped at the next registration. Running consults the first list, IsWatched both.
 */
#include "platform/idlework.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace IdleWork {

namespace {

// The window's thread alone makes and asks: the timers run on it.
std::vector<QPointer<QTimer>> &watched()
{
    static std::vector<QPointer<QTimer>> timers;
    return timers;
}

std::vector<QPointer<QTimer>> &quiet()
{
    static std::vector<QPointer<QTimer>> timers;
    return timers;
}

void add(std::vector<QPointer<QTimer>> &timers, QTimer *timer)
{
    std::erase_if(timers, [](const QPointer<QTimer> &t) { return t.isNull(); });
    if (timer && std::find(timers.begin(), timers.end(), timer) == timers.end())
        timers.emplace_back(timer);
}

bool holds(const std::vector<QPointer<QTimer>> &timers, const QObject *object)
{
    return std::any_of(timers.begin(), timers.end(), [object](const QPointer<QTimer> &t) { return t == object; });
}

} // namespace

void Watch(QTimer *timer) { add(watched(), timer); }

void WatchQuiet(QTimer *timer) { add(quiet(), timer); }

bool Running()
{
    const std::vector<QPointer<QTimer>> &timers = watched();
    return std::any_of(timers.begin(), timers.end(), [](const QPointer<QTimer> &t) { return t && t->isActive(); });
}

bool IsWatched(const QObject *object)
{
    // Entries of destroyed timers are null and would compare equal to a null object, hence the
    // test first.
    return object && (holds(watched(), object) || holds(quiet(), object));
}

} // namespace IdleWork
