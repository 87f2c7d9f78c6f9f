#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

namespace {

QString overridden(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString applicationFolder()
{
    return overridden("VELLOMAR_APP_DIR", QCoreApplication::applicationDirPath());
}

QString preferencesFolder()
{
    return overridden("VELLOMAR_PREFS_DIR", QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString temporaryFolder()
{
    return QDir::tempPath();
}

} // namespace AppPaths
