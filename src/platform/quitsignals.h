#pragma once
// SIGTERM, SIGHUP and SIGINT (the session logging out, `kill`, Ctrl+C in a
// terminal) end the program as the end of its event loop does: every event
// loop ends (a dialog's too) and what runs at aboutToQuit still writes and
// logs. Nothing is asked and no window is asked to close: a signal is not
// the user's quit.
#include <QString>

#include <memory>

class QSocketNotifier;

namespace QuitSignals {

// While the returned guard lives, each of those signals quits the running
// application once it is back in its event loop. Null, with the reason in
// error, when the signals cannot be caught. One at a time.
class Guard
{
public:
    Guard(int readEnd, int writeEnd);
    ~Guard();
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    int mRead;
    int mWrite;
    std::unique_ptr<QSocketNotifier> mNotifier;
};

std::unique_ptr<Guard> Install(QString *error = nullptr);

} // namespace QuitSignals
