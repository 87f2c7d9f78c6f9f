#include "core/errorlog.h"

#include "platform/date.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace FileNames_PathsModule {

namespace {
QString applicationFolder()
{
    const QString overridden = qEnvironmentVariable("VELLOMAR_APP_DIR");
    return overridden.isEmpty() ? QCoreApplication::applicationDirPath() : overridden;
}
} // namespace

void WriteToErrorLog(const QString &text)
{
    QFile file(QDir(applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt")));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const Date now = Date::now();
    const QString entry = QStringLiteral("***") + now.longDate() + u' ' + now.longTime() + QStringLiteral("***\n")
                          + text + QStringLiteral("\n\n");
    file.write(entry.toUtf8());
}

} // namespace FileNames_PathsModule
