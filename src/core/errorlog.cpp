#include "core/errorlog.h"

#include "platform/apppaths.h"
#include "platform/date.h"

#include <QDir>
#include <QFile>

namespace FileNames_PathsModule {

void WriteToErrorLog(const QString &text)
{
    QFile file(QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt")));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const Date now = Date::now();
    const QString entry = QStringLiteral("***") + now.longDate() + u' ' + now.longTime() + QStringLiteral("***\n")
                          + text + QStringLiteral("\n\n");
    file.write(entry.toUtf8());
}

} // namespace FileNames_PathsModule
