#pragma once
// What the program asked of the operating system beyond Qt's own services:
// the user's name, and the double-click interval and menu-bar height that the
// original read from the Mac. The beep is Prompts::Beep, installed by the
// application with QApplication::beep.
#include <QString>

namespace System {

// The logged-in user's full name (the account's GECOS name on Unix), or the
// short account name when shortName is true or no full name is recorded.
// At most 255 characters, as the original's buffer held.
QString LoginUserName(bool shortName = false);
// The same choice from an account name and its GECOS field.
QString NameFromAccount(const QString &account, const QString &gecos, bool shortName);

// The system's double-click interval in ticks of 1/60 s (half a second when
// no GUI application is running).
int DoubleClickTicks();

// The height of a menu bar in pixels, which the windows also take as the
// height of a title bar when placing documents.
int MenuBarHeight();

} // namespace System
