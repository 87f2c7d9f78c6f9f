// The program with its real hooks checks for a new version: the menu
// command opens the update window, which follows the check against a local
// update site.
#include "appfixture.h"

#include "support/waitfor.h"
#include "app/app.h"
#include "app/appservices.h"
#include "app/installhooks.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesw.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/shellhooks.h"
#include "updates/tools/updatesiteserver.h"
#include "updates/updatesmodule.h"
#include "updates/updateverify.h"
#include "updates/versiondatabases.h"
#include "updates/widgets/updateinstallercontainer.h"
#include "ui/controls/vl_listbox.h"
#include "updates/widgets/updatesinstallerw.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

QByteArray testKey(const char *name)
{
    QFile file(QStringLiteral(VL_TEST_DATA_DIR "/updates/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

class ProgramUpdates : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        FileTypes::InitFileTypes();
        XMLPreferences::Reset();
        AppServices::Reset();
        app = std::make_unique<App>();
        AppHooks::InstallHooks(*app);
        AppHooks::InstallWindows();
        app->SetQuitRequest([] {});
        Updates::setPublicKey(Updates::PublicKeyFromHex(QString::fromLatin1(testKey("test_public.key"))));
        site = std::make_unique<UpdateSiteServer>(siteRoot.path());
        ASSERT_NE(site->Listen(), 0);
        qputenv("VELLOMAR_UPDATE_URL", site->BaseUrl().toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("VELLOMAR_UPDATE_URL");
        Updates::ClearState();
        QTest::qWait(1);
        if (DiceRollerW *roller = DiceRollerW::IfOpen())
            roller->close();
        delete PreferencesW::IfOpen();
        AppTest::ReleaseApp(app);
        ShellHooks::Reset();
        DataFixture::TearDown();
    }
    void publish(int appVersion, int filesVersion)
    {
        UpdateSiteServer::Publication publication;
        publication.secretKey = UpdateSiteServer::SecretKeyFromHex(QString::fromLatin1(testKey("test_secret.key")));
        publication.appVersion = appVersion;
        publication.filesVersion = filesVersion;
        ASSERT_TRUE(site->Publish(publication));
    }
    UpdatesInstallerW *window() const { return dynamic_cast<UpdatesInstallerW *>(Updates::myUpdateWindow().get()); }

    std::unique_ptr<App> app;
    QTemporaryDir siteRoot;
    std::unique_ptr<UpdateSiteServer> site;
};

} // namespace

TEST_F(ProgramUpdates, CheckForANewVersionShowsTheOutcome)
{
    app->Open();
    publish(1140, 0);
    QAction *check = Menu1::instance()->Item(QStringLiteral("FileCheckforaNewVersion"));
    ASSERT_TRUE(check->isEnabled());
    check->trigger();
    ASSERT_TRUE(window());
    VL_TRY_COMPARE(window()->TitleST->text(), QStringLiteral("Your copy of Vellomar Vado is currently up-to-date!"));
    window()->AlternateB->click();
    EXPECT_FALSE(Updates::myUpdateWindow());
}

TEST_F(ProgramUpdates, NewerFilesAreListedAndInstalled)
{
    app->Open();
    {
        const QString file = QDir(site->VersionsFolder()).filePath(QStringLiteral("data_files/VellomarData/Main_Data/TableData/Extra.xml"));
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<Root/>");
    }
    publish(1140, 5);
    Menu1::instance()->Item(QStringLiteral("FileCheckforaNewVersion"))->trigger();
    VL_TRY_VERIFY(window() && window()->myUpdateContainer);
    UpdateInstaller_Container *pane = window()->myUpdateContainer;
    ASSERT_EQ(pane->rowCount(), 1);
    prompts->alertAnswers.push_back(PromptBackend::Button::Action); // "Update Now?"
    pane->UpdateB()->click();
    VL_TRY_COMPARE(window()->TitleST->text(), QStringLiteral("Update Complete..."));
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("Main_Data/TableData/Extra.xml"))));
    EXPECT_EQ(Updates::myFilesVersion(), 5);
    EXPECT_EQ(pane->FileListLB()->CellTag(0, 4).toInteger(), 2) << "the row shows Done";

    // The next check finds the copy up to date.
    window()->AlternateB->click();
    ASSERT_FALSE(Updates::myUpdateWindow());
    Menu1::instance()->Item(QStringLiteral("FileCheckforaNewVersion"))->trigger();
    ASSERT_TRUE(window());
    VL_TRY_COMPARE(window()->TitleST->text(), QStringLiteral("Your copy of Vellomar Vado is currently up-to-date!"));
}
