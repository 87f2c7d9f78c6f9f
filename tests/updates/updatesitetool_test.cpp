// The update site program as the README starts it by hand: a site folder
// named relative to the working folder, published with the test key, then
// checked and downloaded from by the updater.
#include "updates/updatesfixture.h"

#include "support/waitfor.h"
#include "updates/updateitemclass.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace UpdatesTest;

namespace {

class UpdateSiteTool : public Fixture
{
protected:
    void TearDown() override
    {
        // The site program goes on serving until it is stopped, also when an assertion has ended
        // the test early. Waiting lets the process finish before its QProcess is destroyed.
        if (site.state() != QProcess::NotRunning) {
            site.kill();
            site.waitForFinished();
        }
        // The variable belongs to the whole test process and would send later tests to a server
        // that is gone.
        qunsetenv("VELLOMAR_UPDATE_URL");
        Fixture::TearDown();
    }

    QProcess site;
};

} // namespace

TEST_F(UpdateSiteTool, ARelativeRootPublishesEachFileByItsPathBelowTheSite)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QByteArray table = "<Root><Row Type=\"String\">A wise saying.</Row></Root>";
    TempDataFolder::writeFileAt(
        work.filePath(QStringLiteral("SITE/apps/veroze/versions/data_files/VellomarData/Main_Data/TableData/New_Wise.xml")),
        table);
    TempDataFolder::writeFileAt(work.filePath(QStringLiteral("test_secret.key")), TestKeyHex(QStringLiteral("test_secret.key")));
    // Both relative names on the command line, SITE and the key file, are resolved against this
    // folder.
    site.setWorkingDirectory(work.path());
    site.start(QStringLiteral(VL_UPDATESITE_PATH),
               {QStringLiteral("--root"), QStringLiteral("SITE"), QStringLiteral("--publish"), QStringLiteral("--key"),
                QStringLiteral("test_secret.key"), QStringLiteral("--files-version"), QStringLiteral("2")});
    ASSERT_TRUE(site.waitForReadyRead(10000)) << site.readAllStandardError().toStdString();
    // The first line the program prints carries its address after an equals sign. Section 1
    // onwards keeps everything behind the first such sign, so "a=b=c" would give "b=c".
    const QString base = QString::fromLatin1(site.readLine()).trimmed().section(QLatin1Char('='), 1);
    qputenv("VELLOMAR_UPDATE_URL", base.toUtf8());

    Updates::Version_CheckAppVersion_Get(0);
    VL_TRY_VERIFY(window() && window()->filesDatabase);
    ASSERT_EQ(window()->filesDatabase->myFilesList->Count(), 1);
    const UpdateItemPtr item = window()->filesDatabase->myFilesList->ListData.first().as<UpdateItemClass>();
    ASSERT_TRUE(item);
    // The path starts at VellomarData: neither SITE nor the folders above data_files may show up
    // in it, and colons take the place of slashes.
    EXPECT_EQ(item->Path_From(), QStringLiteral("VellomarData:Main_Data:TableData:New_Wise.xml"));
    EXPECT_EQ(item->Path_Target(), QStringLiteral("VellomarData:Main_Data:TableData:New_Wise.xml"));
    EXPECT_EQ(item->FileSize, table.size());

    // Its address on the site serves it.
    Updates::Version_DownloadFile_Get(item->FileName, item->Path_Target_URL(), item->FileSize, item->SHA256);
    const RecordingPane &pane = window()->paneRecorder;
    // Waiting for either outcome lets a failed download end the wait at once, and the next line
    // then reports it.
    VL_TRY_VERIFY(!pane.received.empty() || !pane.errors.empty());
    ASSERT_EQ(pane.received.size(), 1u);
    EXPECT_EQ(TempDataFolder::readFileAt(pane.received.front()->AbsolutePath()), table);
}
