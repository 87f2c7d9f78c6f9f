#pragma once
// The error reporter: the one channel for internal errors. Reporting never
// stops the program; the caller goes on with its neutral value.
#include <QString>

namespace GlobalModule {

// Beep, queue "Error!" + two line ends + message for the console, log it.
void xERROR(const QString &message);
// Log the same text without beep or console.
void xERROR_LogOnly(const QString &message);

} // namespace GlobalModule
