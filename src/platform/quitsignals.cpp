#include "platform/quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QuitSignals {

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// The write end the handler writes to; -1 while no guard lives.
std::atomic<int> gWriteEnd{-1};

// Only what is safe in a signal handler: one byte down the pipe. A full
// pipe already holds a byte that quits.
extern "C" void onSignal(int)
{
    const int saved = errno;
    const int fd = gWriteEnd.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

// What each signal did before the guard, given back after it.
std::array<struct sigaction, kSignals.size()> gBefore{};

void catchSignals()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &gBefore[i]);
}

void releaseSignals()
{
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &gBefore[i], nullptr);
}

} // namespace

Guard::Guard(int readEnd, int writeEnd)
    : mRead(readEnd), mWrite(writeEnd),
      mNotifier(std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read))
{
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated, mNotifier.get(), [this] {
        std::array<char, 64> bytes;
        while (::read(mRead, bytes.data(), bytes.size()) > 0) {
        }
        // exit, not quit: a QGuiApplication's quit first closes each
        // window, whose close may ask the user (or be refused).
        QCoreApplication::exit(0);
    });
    gWriteEnd.store(mWrite);
    catchSignals();
}

Guard::~Guard()
{
    releaseSignals();
    gWriteEnd.store(-1);
    mNotifier.reset();
    ::close(mRead);
    ::close(mWrite);
}

std::unique_ptr<Guard> Install(QString *error)
{
    if (gWriteEnd.load() >= 0) {
        if (error)
            *error = QStringLiteral("The quit signals are caught already.");
        return nullptr;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        if (error)
            *error = QStringLiteral("The quit signals cannot be caught: ") + QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<Guard>(ends[0], ends[1]);
}

} // namespace QuitSignals
