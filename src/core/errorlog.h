#pragma once
// The error log "vl_ErrorLog.txt" in the application's folder.
#include <QString>

namespace FileNames_PathsModule {

// Appends one dated entry; a log that cannot be written loses the entry silently.
void WriteToErrorLog(const QString &text);

} // namespace FileNames_PathsModule
