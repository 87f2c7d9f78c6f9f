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

} // namespace

void Watch(QTimer *timer)
{
    std::vector<QPointer<QTimer>> &timers = watched();
    std::erase_if(timers, [](const QPointer<QTimer> &t) { return t.isNull(); });
    if (timer && std::find(timers.begin(), timers.end(), timer) == timers.end())
        timers.emplace_back(timer);
}

bool Running()
{
    const std::vector<QPointer<QTimer>> &timers = watched();
    return std::any_of(timers.begin(), timers.end(), [](const QPointer<QTimer> &t) { return t && t->isActive(); });
}

bool IsWatched(const QObject *object)
{
    const std::vector<QPointer<QTimer>> &timers = watched();
    return object && std::any_of(timers.begin(), timers.end(), [object](const QPointer<QTimer> &t) { return t == object; });
}

} // namespace IdleWork
