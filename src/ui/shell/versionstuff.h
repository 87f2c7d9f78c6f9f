#pragma once
// The running program's version as text, the test of a version a script or
// data file requires against it, and the valid names of version stages.
#include <QString>
#include <memory>

class VersionInfoClass;

namespace VersionStuff {

// The running version as display text ("Version: 1.0.0 Revision 1140").
QString CurrentVersion();
// "Alpha", "Beta", "Development" or "Revision", in any letter case.
bool IsValidStage(const QString &stage);
// True when the running program is at least the required version. A missing
// requirement is reported and answers False.
bool CheckRequiredVersion_AsVersionInfo(const std::shared_ptr<VersionInfoClass> &required);

} // namespace VersionStuff
