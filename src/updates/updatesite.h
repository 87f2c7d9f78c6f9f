#pragma once
// Where the update site lies and which names it publishes. The base address
// is a build setting (VL_UPDATE_URL) that the environment variable
// VELLOMAR_UPDATE_URL overrides; it ends in "/apps/veroze/versions/".
#include <QString>

namespace Updates {

// The running application's build number.
constexpr qint32 kAppBuild = 1140;

QString kWebURL_AppVersion();

// The beta names are used for a beta build or once the user asked for them.
bool UseBetaNames();
bool myCheckForBeta();
void setCheckForBeta(bool on);
// The build's stage code (2 for a beta build); tests may change it.
int StageCode();
void setStageCode(int code);

// "AppVersionDatabase.xml" or "AppVersionDatabase_beta.xml" by the beta rule.
QString DatabaseFileName(const QString &stem, bool beta);

} // namespace Updates
