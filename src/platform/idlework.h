#pragma once
// Work done a slice at a time on the event loop that the next input would
// otherwise finish at once (a long text copied to a block of its own): its
// timers, told here, say whether any of it is under way, so that input kept
// for a while (during another program's paste) can wait for it instead of
// holding the window for the rest when it is given.
class QObject;
class QTimer;

namespace IdleWork {

// Counts timer as such work while it runs, for as long as it exists.
void Watch(QTimer *timer);
// True while a timer told to Watch runs.
bool Running();
// Counts timer as one whose ticks do no such work and read no stored text
// that keys typed elsewhere may still be on their way to (a caret's blink,
// a field measuring its own text, a look whether the work has ended):
// IsWatched, not Running.
void WatchQuiet(QTimer *timer);
// Whether object is a timer told to Watch or WatchQuiet: its ticks only copy
// text that is there already, or read nothing a user changed.
bool IsWatched(const QObject *object);

} // namespace IdleWork
