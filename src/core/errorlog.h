#pragma once
// The error log "vl_ErrorLog.txt" in the application's folder: every reported
// error and every uncaught failure, one dated entry each, for reading later.
#include <QString>

namespace FileNames_PathsModule {

// Appends "***" long date " " long time "***", a line end, the text and two
// line ends. A log that cannot be opened or created loses the entry silently.
// A text repeated many times within a minute is written 20 times; the
// repeats beyond are counted, and a note of the count comes before the
// next entry written.
void WriteToErrorLog(const QString &text);

} // namespace FileNames_PathsModule
