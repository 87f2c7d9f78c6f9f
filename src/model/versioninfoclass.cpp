/*
 * Keeps a version as entries of a property bag and converts it to and from text. Construction
 * fills the bag from the running program, ToVersionString writes it out, and FromVersionString
 * overwrites it piece by piece, splitting at the dots and leaving the stage and what follows to
 * readStageAndRest. The stage names sit in a table whose index is the stage code, and both
 * validation and ordering go through that index.
 */
#include "model/versioninfoclass.h"

#include "core/globalmodule.h"
#include "platform/appversion.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <algorithm>

namespace {

const QString kMajor = QStringLiteral("MajorVersion");
const QString kMinor = QStringLiteral("MinorVersion");
const QString kBug = QStringLiteral("BugVersion");
const QString kStage = QStringLiteral("Stage");
const QString kIsNonRelease = QStringLiteral("IsNonReleaseVersion");
const QString kNonRelease = QStringLiteral("NonReleaseVersion");
const QString kRevisionKey = QStringLiteral("Revision");

void report(const QString &message)
{
    GlobalModule::xERROR(QStringLiteral("VersionInfoClass.FromVersionString : ") + message);
}

// The stages by their code.
const char *const kStages[] = {"Development", "Alpha", "Beta", "Revision"};

// The code of a stage name (letter case ignored), -1 for an unknown name.
int stageCode(const QString &stage)
{
    // The bound matches the four entries of kStages; a stage added there needs it raised, and its
    // place in the table also fixes how it sorts.
    for (int code = 0; code < 4; ++code)
        if (Text::Equals(stage, QLatin1String(kStages[code])))
            return code;
    return -1;
}

// The number a text begins with, 0 when it begins with none.
Variant leadingNumber(const QString &text)
{
    return Numbers::val(text);
}

} // namespace

VersionInfoClass::VersionInfoClass()
    : BaseXMLObj(Variant())
{
    const AppVersion::Version version = AppVersion::current();
    SetValue(kMajor, version.major);
    SetValue(kMinor, version.minor);
    SetValue(kBug, version.bug);
    // An unknown code leaves Stage unset, but the entries below are still filled, with the
    // pre-release flag true because the code is not 3.
    if (version.stageCode >= 0 && version.stageCode <= 3)
        SetValue(kStage, QString::fromLatin1(kStages[version.stageCode]));
    else
        GlobalModule::xERROR(QStringLiteral("VersionInfoClass.Constructor : Unknown stage code ")
                             + QString::number(version.stageCode));
    SetValue(kIsNonRelease, version.stageCode != 3);
    SetValue(kNonRelease, version.nonRelease);
    SetValue(kRevisionKey, kRevision);
}

QString VersionInfoClass::ToVersionString() const
{
    const QString stage = Value(kStage).toString();
    const QString numbers = QStringLiteral("Version: ") + Value(kMajor).toString() + u'.' + Value(kMinor).toString()
                            + u'.' + Value(kBug).toString() + u' ' + stage;
    // kRevisionKey serves twice here: its text is both the name of the release stage and the key
    // of the revision number.
    if (Text::Equals(stage, kRevisionKey))
        return numbers + u' ' + Value(kRevisionKey).toString();
    return numbers + u'-' + Value(kNonRelease).toString() + Text::EndOfLine() + QStringLiteral("Revision: ")
           + Value(kRevisionKey).toString();
}

void VersionInfoClass::FromVersionString(const QString &text)
{
    // The whole text may hold just two dots: "Version: 2.1.0 Beta-3" splits into "Version: 2", "1"
    // and "0 Beta-3", while a further dot, even in the revision line, makes four parts and is
    // refused.
    const QStringList fields = text.split(u'.');
    if (fields.size() != 3) {
        report(QStringLiteral("Unknown required version format.  Expected three parts. ") + text);
        return;
    }
    const QString prefix = QStringLiteral("Version: ");
    if (!fields.at(0).startsWith(prefix, Qt::CaseSensitive)) {
        report(QStringLiteral("First field did not start with 'Version: ' ") + fields.at(0).left(prefix.size()));
        return;
    }
    SetValue(kMajor, leadingNumber(fields.at(0).mid(prefix.size())));
    SetValue(kMinor, leadingNumber(fields.at(1)));

    const QString third = fields.at(2);
    // Positions count from 1 and 0 means not found. In "0 Revision 1140" the blank is at 2, so the
    // bug number is the first 1 character and the stage begins at 3.
    const int blank = Text::InStr(third, QStringLiteral(" "));
    if (blank == 0) {
        report(QStringLiteral("space for stage not found in 3rd part of version string - ") + third);
        return;
    }
    SetValue(kBug, leadingNumber(Text::Left(third, blank - 1)));
    readStageAndRest(text, third, blank);
}

// Steps after the bug-fix number: the stage up to the next blank or "-",
// then the pre-release number and revision, or the revision alone.
void VersionInfoClass::readStageAndRest(const QString &whole, const QString &third, int blank)
{
    const QString afterBlank = Text::Mid(third, blank + 1);
    // "Revision 1140" stops at index 8 and "Beta-3" at 4; the character found there is skipped
    // when the rest is taken.
    const auto stop = std::find_if(afterBlank.cbegin(), afterBlank.cend(), [](QChar c) { return c == u' ' || c == u'-'; });
    if (stop == afterBlank.cend()) {
        GlobalModule::xERROR(QStringLiteral("VersionInfoClass. FromVersionString: space after stage not found - ") + third);
        return;
    }
    const qsizetype end = stop - afterBlank.cbegin();
    const QString stage = Text::Trim(afterBlank.left(end));
    // The name is stored before it is checked, so a refused stage stays in the record.
    SetValue(kStage, stage);
    if (!IsValidStage(stage)) {
        report(QStringLiteral("version not a valid stage - ") + whole + QStringLiteral(" (") + stage + u')');
        return;
    }
    const QString rest = afterBlank.mid(end + 1);
    // The line end, not the stage name, decides between the two forms, and it must be the same
    // Text::EndOfLine that ToVersionString writes.
    const qsizetype lineEnd = rest.indexOf(Text::EndOfLine());
    if (lineEnd < 0) {
        SetValue(kIsNonRelease, false);
        SetValue(kRevisionKey, leadingNumber(rest));
        return;
    }
    SetValue(kIsNonRelease, true);
    SetValue(kNonRelease, leadingNumber(rest.left(lineEnd)));
    const QString revisionLine = rest.mid(lineEnd + Text::EndOfLine().size());
    const QString revisionPrefix = QStringLiteral("Revision: ");
    if (!revisionLine.startsWith(revisionPrefix, Qt::CaseSensitive)) {
        report(QStringLiteral("non release version missing Revision - ") + revisionLine);
        return;
    }
    SetValue(kRevisionKey, leadingNumber(revisionLine.mid(revisionPrefix.size())));
}

bool VersionInfoClass::IsValidStage(const QString &stage)
{
    return stageCode(stage) >= 0;
}

int VersionInfoClass::CompareValues(const QString &key, const Variant &mine, const Variant &theirs) const
{
    if (!Text::Equals(key, kStage))
        return BaseXMLObj::CompareValues(key, mine, theirs);
    // A name outside the table has code -1 and sorts before Development. Comparing the names as
    // texts would put Alpha ahead of Development; by code, Development (0) comes before Alpha (1).
    const int a = stageCode(mine.toString());
    const int b = stageCode(theirs.toString());
    return a < b ? -1 : a > b ? 1 : 0;
}

VariantListPtr VersionInfoClass::DefaultSortOrder()
{
    auto keys = std::make_shared<VariantListClass>();
    // Revision stands before Stage, so two records of 2.1.0 with revisions 1139 and 1140 are told
    // apart before their stages are looked at.
    keys->AppendArray(QStringList{kMajor, kMinor, kBug, kRevisionKey, kStage, kIsNonRelease, kNonRelease});
    return keys;
}
