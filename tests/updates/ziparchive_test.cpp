// Unpacking the application archive: a good archive keeps executable bits
// and times; every archive that would write outside its folder, holds a
// link or unpacks too much is refused before anything is written.
#include "updates/updatesfixture.h"
#include "updates/ziptestarchive.h"

#include "updates/ziparchive.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace UpdatesTest;

namespace {

// Each test builds an archive with MakeZip, or writes a plain file in its place, unpacks it into
// InstallerBackups with UnpackArchive and checks the returned status, the output text and what is
// on disk. The archive and the target sit side by side under the fixture's folder, so a file that
// climbs out of the target can be looked for there.
class UnpackArchives : public Fixture
{
protected:
    QString archive() const { return path(QStringLiteral("Update.zip")); }
    QString into() const { return path(QStringLiteral("InstallerBackups")); }
};

} // namespace

TEST_F(UnpackArchives, GoodArchiveKeepsModesAndTimes)
{
    // Zip's basic time field counts in steps of two seconds, so the even 10 can come back exactly;
    // an odd second could be rounded and fail the comparison below.
    const qint64 when = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)).toSecsSinceEpoch();
    ASSERT_TRUE(MakeZip(archive(), {{QStringLiteral("Update/Vellomar Vado Updater.app/"), {}, S_IFDIR | 0755},
                                    {QStringLiteral("Update/Vellomar Vado Updater.app/vellomar-updater"), "#!/bin/sh\n", S_IFREG | 0755, when},
                                    {QStringLiteral("Update/.vl_Installer"), ""},
                                    {QStringLiteral("Update/data/a.xml"), "<Root/>"}}));
    makeFolder(QStringLiteral("InstallerBackups"));
    const Updates::UnzipResult result = Updates::UnpackArchive(archive(), into(), QStringLiteral("Update"));
    EXPECT_EQ(result.status, 0) << result.output.toStdString();
    const QFileInfo program(path(QStringLiteral("InstallerBackups/Update/Vellomar Vado Updater.app/vellomar-updater")));
    EXPECT_TRUE(program.isExecutable());
    EXPECT_EQ(program.lastModified().toSecsSinceEpoch(), when);
    EXPECT_EQ(readFile(QStringLiteral("InstallerBackups/Update/data/a.xml")), QByteArray("<Root/>"));
    EXPECT_TRUE(exists(QStringLiteral("InstallerBackups/Update/.vl_Installer")));
    EXPECT_TRUE(result.output.contains(QStringLiteral("Update/data/a.xml")));
}

TEST_F(UnpackArchives, RefusedArchivesWriteNothing)
{
    std::vector<ZipEntry> many;
    // Runs from 0 to 10 inclusive, giving 11 entries: one over the limit of 10.
    for (int i = 0; i <= 10; ++i)
        many.push_back({QStringLiteral("Update/f%1").arg(i), "x"});
    // The byte cap stays at its usual value, so only the entry count can trip in the last case.
    const Updates::UnzipLimits limits{10, Updates::kMaxZipBytes};
    // Bad entries come after a harmless ok.txt on purpose: an unpacker that checked names while
    // writing would leave that file behind and fail the empty folder check.
    const struct {
        const char *name;
        std::vector<ZipEntry> entries;
    } cases[] = {
        {"parent step", {{QStringLiteral("Update/ok.txt"), "ok"}, {QStringLiteral("Update/../../evil.txt"), "evil"}}},
        {"absolute", {{QStringLiteral("Update/ok.txt"), "ok"}, {QStringLiteral("/tmp/evil.txt"), "evil"}}},
        {"another top folder", {{QStringLiteral("Update/ok.txt"), "ok"}, {QStringLiteral("Other/evil.txt"), "evil"}}},
        {"backslash", {{QStringLiteral("Update/ok.txt"), "ok"}, {QStringLiteral("Update/..\\evil.txt"), "evil"}}},
        {"link", {{QStringLiteral("Update/ok.txt"), "ok"}, {QStringLiteral("Update/link"), "/etc", S_IFLNK | 0777}}},
        {"too many entries", many},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case may have left, so the emptiness check speaks for this case
        // alone.
        QDir(into()).removeRecursively();
        makeFolder(QStringLiteral("InstallerBackups"));
        ASSERT_TRUE(MakeZip(archive(), c.entries));
        const Updates::UnzipResult result = Updates::UnpackArchive(archive(), into(), QStringLiteral("Update"), limits);
        EXPECT_NE(result.status, 0);
        EXPECT_TRUE(QDir(into()).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
    // From InstallerBackups, Update/../../evil.txt resolves to evil.txt beside that folder, which
    // is where an escape would land.
    EXPECT_FALSE(exists(QStringLiteral("evil.txt")));
}

TEST_F(UnpackArchives, ZipBombStopsAtTheCap)
{
    // Pins the default limits, so changing them means changing this test too.
    EXPECT_EQ(Updates::UnzipLimits().maxBytes, 512LL * 1024 * 1024);
    EXPECT_EQ(Updates::UnzipLimits().maxEntries, 10000);
    // Zeros compress about a thousandfold: a small archive that unpacks past
    // the cap (a small cap here, so the test writes little).
    const Updates::UnzipLimits limits{100, 4 * 1024 * 1024};
    // Three entries of 3 MiB make 9 MiB against a 4 MiB cap. Each fits alone; the second brings
    // the total to 6 MiB, so the cap must count across entries.
    const QByteArray zeros(3 * 1024 * 1024, '\0');
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 3; ++i)
        entries.push_back({QStringLiteral("Update/zeros%1").arg(i), zeros});
    ASSERT_TRUE(MakeZip(archive(), entries));
    EXPECT_LT(QFileInfo(archive()).size(), 100 * 1024);
    makeFolder(QStringLiteral("InstallerBackups"));
    const Updates::UnzipResult result = Updates::UnpackArchive(archive(), into(), QStringLiteral("Update"), limits);
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(result.output.contains(QStringLiteral("more than")));
    qint64 written = 0;
    for (const QFileInfo &info : QDir(path(QStringLiteral("InstallerBackups/Update"))).entryInfoList(QDir::Files))
        written += info.size();
    // Unlike the refusals above, files may remain here, as long as their sizes together stay
    // within the cap.
    EXPECT_LE(written, limits.maxBytes);
}

TEST_F(UnpackArchives, NotAZipIsRefused)
{
    // The name must match archive(), since that is the path unpacked next.
    makeFile(QStringLiteral("Update.zip"), "plain text");
    EXPECT_NE(Updates::UnpackArchive(archive(), into(), QStringLiteral("Update")).status, 0);
}
