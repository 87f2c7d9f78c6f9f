#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

namespace {

// The folder the variable names, else the fallback's, asked for only then:
// finding the program's own path or the configuration folder costs system
// calls and a first use of their code.
template<typename Fallback>
QString overridden(const char *variable, Fallback fallback)
{
    QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback() : value;
}

} // namespace

QString applicationFolder()
{
    return overridden("VELLOMAR_APP_DIR", [] { return QCoreApplication::applicationDirPath(); });
}

QString installFolder()
{
    const QString app = applicationFolder();
    // Only a bundle's folder needs the file information class.
    if (!app.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
        return app;
    const QFileInfo info(app);
    return info.fileName().endsWith(QLatin1String(".app"), Qt::CaseInsensitive) ? info.absolutePath() : app;
}

QString preferencesFolder()
{
    return overridden("VELLOMAR_PREFS_DIR",
                      [] { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); });
}

QString temporaryFolder()
{
    return QDir::tempPath();
}

} // namespace AppPaths
