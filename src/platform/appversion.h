#pragma once
// The version the application is built with: major, minor and bug-fix
// numbers, the stage code (0 development, 1 alpha, 2 beta, 3 release) and the
// build number within a pre-release stage. The application states it at
// start-up; tests replace it.
#include <QtGlobal>

namespace AppVersion {

struct Version {
    qint32 major = 1;
    qint32 minor = 0;
    qint32 bug = 0;
    qint32 stageCode = 3;
    qint32 nonRelease = 0;
};

Version current();
void setCurrent(const Version &version);

} // namespace AppVersion
