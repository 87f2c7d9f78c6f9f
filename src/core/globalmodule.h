#pragma once
// The error reporter: the one channel for internal errors. Reporting never
// stops the program and asks nothing; the caller goes on with its neutral
// value. The other helpers of the module are in globalhelpers.h.
#include <QString>

namespace GlobalModule {

// Beep, queue "Error!" + two line ends + message in the message console, then
// log the same text. The console has it before the log file is touched.
void xERROR(const QString &message);
// Log the same text without beep or console.
void xERROR_LogOnly(const QString &message);

} // namespace GlobalModule
