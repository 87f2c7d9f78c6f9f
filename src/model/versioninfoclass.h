#pragma once
// A version record: the running program's version, or one read back from its
// version string ("Version: 2.1.0 Revision 1140", or for a pre-release
// "Version: 2.1.0 Beta-3", a line end and "Revision: 1140"). Script
// documents record the version they require as such a string; records order
// by major, minor and bug-fix number, revision, stage, pre-release flag and
// pre-release number. The whole state lives in the property bag.
#include "model/basexmlobj.h"

class VersionInfoClass;
using VersionInfoPtr = std::shared_ptr<VersionInfoClass>;

class VersionInfoClass : public BaseXMLObj
{
public:
    // The program's revision number, also the application's build number.
    static constexpr qint32 kRevision = 1140;

    // A record of the running version (AppVersion), without owner.
    VersionInfoClass();

    QString className() const override { return QStringLiteral("VersionInfoClass"); }

    QString ToVersionString() const;
    // Reads a version string key by key; a step that fails is reported and
    // ends the reading, keeping what earlier steps set.
    void FromVersionString(const QString &text);

    // "Alpha", "Beta", "Development" or "Revision", in any letter case.
    static bool IsValidStage(const QString &stage);

protected:
    VariantListPtr DefaultSortOrder() override;
    // Stages order by their code: Development, Alpha, Beta, Revision.
    int CompareValues(const QString &key, const Variant &mine, const Variant &theirs) const override;

private:
    void readStageAndRest(const QString &whole, const QString &third, int blank);
};
