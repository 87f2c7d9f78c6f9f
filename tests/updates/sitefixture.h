#pragma once
// An update site on the loopback address, published with the test key, for
// the tests that download.
#include "updates/tools/updatesiteserver.h"
#include "updates/updatesfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace UpdatesTest {

class SiteFixture : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        site = std::make_unique<UpdateSiteServer>(siteRoot.path());
        ASSERT_NE(site->Listen(), 0);
        qputenv("VELLOMAR_UPDATE_URL", site->BaseUrl().toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("VELLOMAR_UPDATE_URL");
        Fixture::TearDown();
        site.reset();
    }

    // A data file on the site, below data_files/VellomarData.
    void siteFile(const QString &relative, const QByteArray &bytes) const
    {
        writeFileAt(QDir(site->VersionsFolder()).filePath(QStringLiteral("data_files/VellomarData/") + relative), bytes);
    }
    void publish(int appVersion, int filesVersion, const QString &archive = QString())
    {
        UpdateSiteServer::Publication publication;
        publication.secretKey = UpdateSiteServer::SecretKeyFromHex(QString::fromLatin1(TestKeyHex(QStringLiteral("test_secret.key"))));
        publication.appVersion = appVersion;
        publication.filesVersion = filesVersion;
        publication.archiveName = archive;
        ASSERT_TRUE(site->Publish(publication));
    }

    QTemporaryDir siteRoot;
    std::unique_ptr<UpdateSiteServer> site;
};

} // namespace UpdatesTest
