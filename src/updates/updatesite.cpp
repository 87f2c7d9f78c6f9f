/*
 * Builds the addresses and file names the updater asks for, from a base address and two
 * process-wide settings, the stage code and the beta choice, which can change while the program
 * runs.
 */
#include "updates/updatesite.h"

#include <QtGlobal>

#ifndef VL_UPDATE_URL
#define VL_UPDATE_URL "https://updates.vellomar.invalid/apps/veroze/versions/"
#endif

namespace Updates {

namespace {
bool gCheckForBeta = false;
int gStageCode = 3; // a final build
} // namespace

QString kWebURL_AppVersion()
{
    QString url = qEnvironmentVariable("VELLOMAR_UPDATE_URL");
    if (url.isEmpty())
        url = QStringLiteral(VL_UPDATE_URL);
    // Callers append a name directly, so a base ending in "versions" must become "versions/".
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

bool UseBetaNames()
{
    return gStageCode == 2 || gCheckForBeta;
}

bool myCheckForBeta()
{
    return gCheckForBeta;
}

void setCheckForBeta(bool on)
{
    gCheckForBeta = on;
}

int StageCode()
{
    return gStageCode;
}

void setStageCode(int code)
{
    gStageCode = code;
}

QString DatabaseFileName(const QString &stem, bool beta)
{
    return stem + (beta ? QStringLiteral("_beta") : QString()) + QStringLiteral(".xml");
}

} // namespace Updates
