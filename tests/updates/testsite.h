#pragma once
// An update site on the loopback address, published with the test key, and
// the program set to trust that key: for the tests that download, in the
// library and in the program.
#include "support/tempdatafolder.h"
#include "updates/tools/updatesiteserver.h"
#include "updates/updateverify.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace UpdatesTest {

inline QByteArray TestKeyHex(const QString &name)
{
    QFile file(QStringLiteral(VL_TEST_DATA_DIR "/updates/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

inline void TrustTestKey()
{
    Updates::setPublicKey(Updates::PublicKeyFromHex(QString::fromLatin1(TestKeyHex(QStringLiteral("test_public.key")))));
}

class TestSite
{
protected:
    // Serves the site and points the program at it; wrap in ASSERT_NO_FATAL_FAILURE.
    void StartSite()
    {
        site = std::make_unique<UpdateSiteServer>(siteRoot.path());
        ASSERT_NE(site->Listen(), 0);
        qputenv("VELLOMAR_UPDATE_URL", site->BaseUrl().toUtf8());
    }
    void StopSite()
    {
        qunsetenv("VELLOMAR_UPDATE_URL");
        site.reset();
    }

    // A file in the site's versions folder.
    QString sitePath(const QString &relative) const { return QDir(site->VersionsFolder()).filePath(relative); }
    // A data file on the site, below data_files/VellomarData.
    void siteFile(const QString &relative, const QByteArray &bytes) const
    {
        TempDataFolder::writeFileAt(sitePath(QStringLiteral("data_files/VellomarData/") + relative), bytes);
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
