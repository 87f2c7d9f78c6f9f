/*
 * Gives the fuzz process throwaway application and preferences folders and a Qt application object
 * before the first input, and holds the small helpers the targets share.
 */
#include "fuzzsupport.h"

#include "core/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, because a QTemporaryDir deletes its folder when destroyed and the targets use both
    // folders until exit.
    static QTemporaryDir appDir;
    static QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    // The data folder with its two data sets, as the program finds it beside itself.
    QDir(appDir.path()).mkpath(QStringLiteral("VellomarData/Main_Data"));
    QDir(appDir.path()).mkpath(QStringLiteral("VellomarData/User_Data"));
    if (!QCoreApplication::instance())
        static QCoreApplication app(*argc, *argv);
    return 0;
}

namespace Fuzz {

QString Text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(std::min(size, kMaxInput)));
}

void ClearConsole() { Prompts::ConsoleMessages().clear(); }

} // namespace Fuzz
