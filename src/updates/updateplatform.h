#pragma once
// What the updater asks of the application and the system, replaceable so
// that tests record instead of acting: installer mode, quitting, starting a
// program, the system's version, the cancel keys and the modal message box.
#include <QString>
#include <functional>

namespace Updates {

struct Platform {
    std::function<bool()> isInstaller;
    std::function<void()> quit;
    // Starts the program at path (a folder holding its executable, or the
    // executable); true when it started.
    std::function<bool(const QString &path)> startProgram;
    // The system version in the old "sysv" form; 0 when the query failed.
    std::function<int()> osVersion;
    std::function<bool()> cancelKeyDown;
    std::function<void(int milliseconds)> pause;
};

// The hooks in force; each empty one does the neutral thing: normal mode, no
// quit, nothing started, a newer system, no cancel, no pause.
const Platform &platform();
void setPlatform(Platform hooks);

// The program's modal message box (through the prompt back end).
void ModalMessage(const QString &text);

// The names of the program on this platform.
QString InstalledAppName();  // "Vellomar Vado.app"
QString UpdaterAppName();    // "Vellomar Vado Updater.app"
QString UpdaterCopyName();   // "Vellomar Vado Updater COPY.app"
QString ExecutableName();    // "vellomar"
QString UpdaterExecutableName(); // "vellomar-updater"

} // namespace Updates
