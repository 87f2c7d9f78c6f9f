/*
 * Keeps one process-wide set of hooks through which the updater reaches the application and the
 * system. The set is filled with defaults on first use, and setPlatform replaces it as a whole,
 * hook by hook falling back to a default. Every std::function in force can therefore be called
 * without testing it for emptiness.
 */
#include "updates/updateplatform.h"

#include "core/promptbackend.h"
#include "core/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace Updates {

namespace {

Platform &hooks()
{
    static Platform p;
    return p;
}

Platform defaults()
{
    Platform p;
    p.isInstaller = [] { return false; };
    p.quit = [] {};
    p.startProgram = [](const QString &path) {
        // In a folder that holds both executables the updater is started, not the application. The
        // program runs detached, with its own folder as working directory.
        const QFileInfo info(path);
        QString program = path;
        if (info.isDir()) {
            const QString updater = QDir(path).filePath(UpdaterExecutableName());
            program = QFileInfo::exists(updater) ? updater : QDir(path).filePath(ExecutableName());
        }
        return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
    };
    p.osVersion = [] { return 0x1100; };
    p.cancelKeyDown = [] { return false; };
    p.pause = [](int ms) { QThread::msleep(ulong(ms)); };
    return p;
}

} // namespace

const Platform &platform()
{
    static bool filled = false;
    if (!filled) {
        filled = true;
        hooks() = defaults();
    }
    return hooks();
}

void setPlatform(Platform given)
{
    // Marks the defaults as filled in before the assignment below; otherwise the first later call
    // of platform() would overwrite the given hooks.
    platform();
    const Platform fallback = defaults();
    // The initialisers are positional and must follow the member order of Platform: isInstaller
    // and cancelKeyDown have the same type, so swapping them would still compile.
    hooks() = Platform{given.isInstaller ? given.isInstaller : fallback.isInstaller,
                       given.quit ? given.quit : fallback.quit,
                       given.startProgram ? given.startProgram : fallback.startProgram,
                       given.osVersion ? given.osVersion : fallback.osVersion,
                       given.cancelKeyDown ? given.cancelKeyDown : fallback.cancelKeyDown,
                       given.pause ? given.pause : fallback.pause};
}

void ModalMessage(const QString &text)
{
    PromptBackend::Alert alert;
    alert.message = text;
    alert.actionCaption = QStringLiteral("OK");
    Prompts::backend().showAlert(alert);
}

QString InstalledAppName()
{
    return QStringLiteral("Vellomar Vado.app");
}

QString UpdaterAppName()
{
    return QStringLiteral("Vellomar Vado Updater.app");
}

QString UpdaterCopyName()
{
    return QStringLiteral("Vellomar Vado Updater COPY.app");
}

QString ExecutableName()
{
    return QStringLiteral("vellomar");
}

QString UpdaterExecutableName()
{
    return QStringLiteral("vellomar-updater");
}

} // namespace Updates
