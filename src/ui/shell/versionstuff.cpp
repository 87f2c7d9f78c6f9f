/*
 * Answers version questions through VersionInfoClass, whose default-made object stands for the
 * running program.
 */
#include "ui/shell/versionstuff.h"

#include "core/globalmodule.h"
#include "model/versioninfoclass.h"

namespace VersionStuff {

QString CurrentVersion()
{
    return VersionInfoClass().ToVersionString();
}

bool IsValidStage(const QString &stage)
{
    return VersionInfoClass::IsValidStage(stage);
}

bool CheckRequiredVersion_AsVersionInfo(const std::shared_ptr<VersionInfoClass> &required)
{
    if (!required) {
        GlobalModule::xERROR(QStringLiteral("VersionStuff.CheckRequiredVersion_AsVersionInfo : required version is Nil"));
        return false;
    }
    VersionInfoClass running;
    // The required version makes the comparison, so 0, an equal version, passes as well as a
    // negative result.
    return required->Compare(running) < 1;
}

} // namespace VersionStuff
