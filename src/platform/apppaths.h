#pragma once
// Where the program finds its own data, keeps its preferences and puts
// temporary files. Environment variables override the first two so that tests
// and portable installs never touch the user's real folders.
#include <QString>

namespace AppPaths {

// The folder of the executable, or VELLOMAR_APP_DIR when it is set.
QString applicationFolder();

// The folder the program is installed in: the application folder, or the
// folder holding it when that is a program folder named "*.app" (the
// executable with its Resources). A program folder is replaced as one unit
// by an update, so what the user keeps lies beside it, not in it.
QString installFolder();

// The system's configuration folder, or VELLOMAR_PREFS_DIR when it is set.
QString preferencesFolder();

// The system's folder for temporary files.
QString temporaryFolder();

} // namespace AppPaths
