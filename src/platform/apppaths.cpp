#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

QString installFolder()
{
    const QString app = applicationFolder();
    const QFileInfo info(app);
    return info.fileName().endsWith(QLatin1String(".app"), Qt::CaseInsensitive) ? info.absolutePath() : app;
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
