#pragma once
// The error log "vl_ErrorLog.txt" in the application's folder: every reported
// error and every uncaught failure, one dated entry each, for reading later.
#include <QString>

namespace FileNames_PathsModule {

// Appends "***" long date " " long time "***", a line end, the text and two
// line ends. A log that cannot be opened or created loses the entry silently.
// A text repeated many times within a minute is written 20 times; the
// repeats beyond are counted, and a note of the count comes before the
// next entry written. Beyond 300 entries of all texts in a minute, the rest
// are counted together, and the note names the last of them.
void WriteToErrorLog(const QString &text);

} // namespace FileNames_PathsModule
