#pragma once
// The registry of named software timers and the one framework timer, the
// driver, that ticks them every 250 ms on the main event loop.
#include "core/timerbaseclass.h"

#include <QTimer>

// The driver: a repeating 250 ms timer whose every firing is one tick.
class GlobalTimerClass : public QTimer
{
public:
    GlobalTimerClass();
};

namespace Timers {

// Creates the empty registry, restarts generated names at "1" and starts the
// driver. Start-up calls it before any timer is added.
void Initialize();

// Registers newTimer under name (a generated name when name is empty),
// replacing a timer already registered under that name in any letter case.
void AddTimer(const QString &name, const TimerBasePtr &newTimer);
// Removes the registration of that name; an unknown name does nothing.
void RemoveTimer_ByName(const QString &name);
// Removes every registration of that very object.
void RemoveTimer_ByTimer(const TimerBaseClass *theTimer);
inline void RemoveTimer_ByTimer(const TimerBasePtr &theTimer) { RemoveTimer_ByTimer(theTimer.get()); }

// Hands out the next generated name: "1", "2", ... after Initialize.
QString NextTimerId();

// One tick: every timer registered at its start gets its Blip, in order.
// Only the driver may call it.
void Blip(const GlobalTimerClass *caller);

// The driver, null before Initialize.
GlobalTimerClass *gTimer();
// The timer registered under name, null when there is none.
TimerBasePtr TimerNamed(const QString &name);
// The registered names, in registration order.
QStringList TimerNames();

} // namespace Timers
