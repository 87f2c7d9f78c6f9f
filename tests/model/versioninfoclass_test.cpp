/*
 * Checks the version record: how it is filled from the running version, written as text, read back
 * and compared. The fixture's running() replaces the shared AppVersion and then builds a record
 * from it, while SetUp and TearDown keep that change inside one test. The state() helper flattens
 * a record to text so that it can be compared as a whole. Reading stores values step by step, so a
 * bad string can leave a record partly changed, and the tests fix how far it gets.
 */
#include "model/consolecheck.h"
#include "model/versioninfoclass.h"
#include "platform/appversion.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

const QString kEol = Text::EndOfLine();

// Runs a test against a chosen running version.
class VersionInfo : public ::testing::Test
{
protected:
    // running() overwrites the version shared by the whole program, so it is saved here and put
    // back in TearDown, which also runs after a failed assertion.
    void SetUp() override { mSaved = AppVersion::current(); }
    void TearDown() override { AppVersion::setCurrent(mSaved); }

    static VersionInfoPtr running(qint32 major, qint32 minor, qint32 bug, qint32 stageCode, qint32 nonRelease = 0)
    {
        // The version has to be set first, because the new record takes its values from it.
        AppVersion::setCurrent({major, minor, bug, stageCode, nonRelease});
        return std::make_shared<VersionInfoClass>();
    }

    // Every key as "key=value", in the order of the sort keys.
    static QStringList state(const VersionInfoClass &v)
    {
        QStringList out;
        // toString() gives 2 for both an Integer and a Double, so tests that care about the stored
        // type ask for type() separately.
        for (const char *key : {"MajorVersion", "MinorVersion", "BugVersion", "Revision", "Stage",
                                "IsNonReleaseVersion", "NonReleaseVersion"})
            out.append(QLatin1String(key) + u'=' + v.properties->value(QLatin1String(key)).toString());
        return out;
    }

private:
    AppVersion::Version mSaved;
};

TEST_F(VersionInfo, NewRecordHoldsTheRunningVersion)
{
    ConsoleCheck console;
    const VersionInfoPtr release = running(2, 1, 0, 3);
    // Revision is not among the values given to running(), so the 1140 has its own source and
    // these expectations depend on it.
    EXPECT_EQ(state(*release), (QStringList{"MajorVersion=2", "MinorVersion=1", "BugVersion=0", "Revision=1140",
                                            "Stage=Revision", "IsNonReleaseVersion=False", "NonReleaseVersion=0"}));
    EXPECT_EQ(release->properties->value(QStringLiteral("MajorVersion")).type(), Variant::TypeInteger);
    EXPECT_EQ(release->ToVersionString(), QStringLiteral("Version: 2.1.0 Revision 1140"));

    EXPECT_EQ(running(1, 0, 0, 0)->Value(QStringLiteral("Stage")).toString(), QStringLiteral("Development"));
    EXPECT_EQ(running(1, 0, 0, 1)->Value(QStringLiteral("Stage")).toString(), QStringLiteral("Alpha"));
    // With a non-release version the revision moves to a second line: stage code 2 and number 3
    // give Beta-3.
    const VersionInfoPtr beta = running(2, 1, 0, 2, 3);
    EXPECT_TRUE(beta->Value(QStringLiteral("IsNonReleaseVersion")).toBoolean());
    EXPECT_EQ(beta->ToVersionString(), QStringLiteral("Version: 2.1.0 Beta-3") + kEol + QStringLiteral("Revision: 1140"));
    EXPECT_TRUE(console.empty());
}

TEST_F(VersionInfo, UnknownStageCodeIsReported)
{
    ConsoleCheck console;
    const VersionInfoPtr odd = running(1, 0, 0, 7);
    // A code without a name leaves the key out altogether instead of storing an empty stage.
    EXPECT_FALSE(odd->HasKey(QStringLiteral("Stage")));
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("VersionInfoClass.Constructor : Unknown stage code 7")});
}

TEST_F(VersionInfo, ReadsWhatItWrites)
{
    ConsoleCheck console;
    // Starts from other values, so each 2, 1 and 0 must come from the text. A release text holds
    // no non-release number, which is why the last 9 survives.
    const VersionInfoPtr release = running(9, 9, 9, 0, 9);
    release->FromVersionString(QStringLiteral("Version: 2.1.0 Revision 1140"));
    EXPECT_EQ(state(*release), (QStringList{"MajorVersion=2", "MinorVersion=1", "BugVersion=0", "Revision=1140",
                                            "Stage=Revision", "IsNonReleaseVersion=False", "NonReleaseVersion=9"}));
    EXPECT_EQ(release->ToVersionString(), QStringLiteral("Version: 2.1.0 Revision 1140"));
    // Numbers read from text are stored as Double, whereas the constructor stores Integer.
    EXPECT_EQ(release->properties->value(QStringLiteral("MajorVersion")).type(), Variant::TypeDouble);

    const QString betaText = QStringLiteral("Version: 2.1.0 Beta-3") + kEol + QStringLiteral("Revision: 1140");
    const VersionInfoPtr beta = running(1, 0, 0, 3);
    beta->FromVersionString(betaText);
    EXPECT_EQ(state(*beta), (QStringList{"MajorVersion=2", "MinorVersion=1", "BugVersion=0", "Revision=1140",
                                         "Stage=Beta", "IsNonReleaseVersion=True", "NonReleaseVersion=3"}));
    EXPECT_EQ(beta->ToVersionString(), betaText);

    const VersionInfoPtr lower = running(1, 0, 0, 3);
    // With a space in place of the dash, the 7 is taken as the revision, the record does not count
    // as non-release, and the stage keeps its lower-case spelling.
    lower->FromVersionString(QStringLiteral("Version: 2.1.0 beta 7"));
    EXPECT_EQ(lower->Value(QStringLiteral("Stage")).toString(), QStringLiteral("beta"));
    EXPECT_FALSE(lower->Value(QStringLiteral("IsNonReleaseVersion")).toBoolean());
    EXPECT_EQ(lower->Value(QStringLiteral("Revision")).toInteger(), 7);
    EXPECT_TRUE(console.empty());
}

TEST_F(VersionInfo, UnreadableStringsAreReportedStepByStep)
{
    // This is what running(5, 6, 7, 1, 8) produces, so it must be kept in step with that call in
    // the loop below.
    const QStringList untouched{"MajorVersion=5", "MinorVersion=6", "BugVersion=7", "Revision=1140",
                                "Stage=Alpha", "IsNonReleaseVersion=True", "NonReleaseVersion=8"};
    struct Case {
        const char *name;
        QString text;
        QString message;
        QStringList after;
    };
    const QString prefix = QStringLiteral("VersionInfoClass.FromVersionString : ");
    // The first three rows fail before anything is stored. "no stage" has stored 2 and 1 but keeps
    // bug version 7, and an unknown stage is stored as Gamma before it is rejected. In the last
    // row the 1140 is the one the record started with, since the "Rev 1140" line is refused.
    const std::vector<Case> cases = {
        {"two parts", "Version: 2.1",
         prefix + "Unknown required version format.  Expected three parts. Version: 2.1", untouched},
        {"four parts", "Version: 2.1.0.4 Revision 1140",
         prefix + "Unknown required version format.  Expected three parts. Version: 2.1.0.4 Revision 1140", untouched},
        {"lower-case heading", "version: 2.1.0 Beta 3",
         prefix + "First field did not start with 'Version: ' version: ", untouched},
        {"no stage", "Version: 2.1.0",
         prefix + "space for stage not found in 3rd part of version string - 0",
         {"MajorVersion=2", "MinorVersion=1", "BugVersion=7", "Revision=1140", "Stage=Alpha",
          "IsNonReleaseVersion=True", "NonReleaseVersion=8"}},
        {"nothing after the stage", "Version: 2.1.0 Beta",
         "VersionInfoClass. FromVersionString: space after stage not found - 0 Beta",
         {"MajorVersion=2", "MinorVersion=1", "BugVersion=0", "Revision=1140", "Stage=Alpha",
          "IsNonReleaseVersion=True", "NonReleaseVersion=8"}},
        {"unknown stage", "Version: 2.1.0 Gamma 5",
         prefix + "version not a valid stage - Version: 2.1.0 Gamma 5 (Gamma)",
         {"MajorVersion=2", "MinorVersion=1", "BugVersion=0", "Revision=1140", "Stage=Gamma",
          "IsNonReleaseVersion=True", "NonReleaseVersion=8"}},
        {"revision line missing", QStringLiteral("Version: 2.1.0 Beta-3") + kEol + QStringLiteral("Rev 1140"),
         prefix + "non release version missing Revision - Rev 1140",
         {"MajorVersion=2", "MinorVersion=1", "BugVersion=0", "Revision=1140", "Stage=Beta",
          "IsNonReleaseVersion=True", "NonReleaseVersion=3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new check and a new record for each row keep messages and half-read values from
        // carrying over.
        ConsoleCheck console;
        const VersionInfoPtr v = running(5, 6, 7, 1, 8);
        v->FromVersionString(c.text);
        EXPECT_EQ(console.errors(), QStringList{c.message});
        EXPECT_EQ(state(*v), c.after);
    }
}

TEST_F(VersionInfo, OrdersByNumbersRevisionThenStageByItsCode)
{
    ConsoleCheck console;
    const auto read = [this](const QString &text) {
        // Each call also sets the running version to 0.0.0, so the comparison with the current
        // version further down has to call running() again.
        const VersionInfoPtr v = running(0, 0, 0, 3);
        v->FromVersionString(text);
        return v;
    };
    const QString rev = kEol + QStringLiteral("Revision: 1140");
    const VersionInfoPtr beta = read(QStringLiteral("Version: 2.1.0 Beta-1") + rev);
    const VersionInfoPtr development = read(QStringLiteral("Version: 2.1.0 Development-1") + rev);
    const VersionInfoPtr release = read(QStringLiteral("Version: 2.1.0 Revision 1140"));
    const VersionInfoPtr alpha = read(QStringLiteral("Version: 2.1.0 alpha-1") + rev);
    // Development, Alpha, Beta, Revision: the order of the stage codes.
    EXPECT_EQ(development->Compare(*alpha), -1);
    EXPECT_EQ(alpha->Compare(*beta), -1);
    EXPECT_EQ(beta->Compare(*development), 1);
    EXPECT_EQ(development->Compare(*release), -1);
    EXPECT_EQ(release->Compare(*beta), 1);
    EXPECT_EQ(release->Compare(*release), 0);

    // The revision outranks the stage: 1139 comes before 1140 although Revision is a later stage
    // than Alpha. The minor version outranks the stage as well, so 2.2.0 Alpha comes after 2.1.0
    // Revision.
    const VersionInfoPtr older = read(QStringLiteral("Version: 2.1.0 Revision 1139"));
    const VersionInfoPtr newerBeta = read(QStringLiteral("Version: 2.1.0 Alpha-1") + rev);
    EXPECT_EQ(older->Compare(*newerBeta), -1);
    EXPECT_EQ(read(QStringLiteral("Version: 2.2.0 Alpha-1") + rev)->Compare(*release), 1);

    // A record read from text (Doubles) against the running one (Integers).
    const VersionInfoPtr current = running(2, 1, 0, 3);
    // Equal numbers must compare as equal whether they are held as Double or Integer.
    EXPECT_EQ(release->Compare(*current), 0);
    EXPECT_TRUE(console.empty());
}

TEST_F(VersionInfo, StageNames)
{
    for (const char *stage : {"Alpha", "beta", "DEVELOPMENT", "Revision"})
        EXPECT_TRUE(VersionInfoClass::IsValidStage(QLatin1String(stage))) << stage;
    // Names are not trimmed, so a leading space is enough to reject a known stage.
    for (const char *stage : {"Gamma", "", " Beta", "Release"})
        EXPECT_FALSE(VersionInfoClass::IsValidStage(QLatin1String(stage))) << stage;
}

} // namespace
