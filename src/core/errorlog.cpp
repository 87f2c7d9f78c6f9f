#include "core/errorlog.h"

#include "platform/apppaths.h"
#include "platform/date.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>

namespace FileNames_PathsModule {

void WriteToErrorLog(const QString &text)
{
    // Entries are appended, never rewritten: an interrupted write can only
    // cut short the new entry, and every earlier entry stays whole.
    QFile file(QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString eol = Text::EndOfLine();
    const Date now = Date::now();
    const QString entry = QStringLiteral("***") + now.longDate() + u' ' + now.longTime() + QStringLiteral("***")
                          + eol + text + eol + eol;
    file.write(entry.toUtf8());
}

} // namespace FileNames_PathsModule
