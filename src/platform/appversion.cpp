/*
 * Keeps one version for the whole process; current() returns a copy of it.
 */
#include "platform/appversion.h"

namespace AppVersion {

namespace {
Version &stored()
{
    static Version version;
    return version;
}
} // namespace

Version current()
{
    return stored();
}

void setCurrent(const Version &version)
{
    stored() = version;
}

} // namespace AppVersion
