// The version check against a local update site: what the window shows for
// each outcome, the transfer slot, signatures and checksums, and the
// failures of the transfer.
#include "updates/sitefixture.h"

#include "support/waitfor.h"
#include "updates/updatehttpsocket.h"

#include <QFile>

using namespace UpdatesTest;

namespace {

class VersionCheck : public SiteFixture
{
protected:
    // Runs a check and waits until the slot is free or the file list is shown.
    void check(int caller)
    {
        Updates::Version_CheckAppVersion_Get(caller);
        VL_TRY_VERIFY(!Updates::myUpdateSocket() || (window() && window()->filesDatabase));
    }
};

} // namespace

TEST_F(VersionCheck, NewerFilesShowTheFileList)
{
    siteFile(QStringLiteral("Main_Data/TableData/Weapons.xml"), "<Root/>");
    publish(1140, 3);
    ASSERT_NO_FATAL_FAILURE(check(0));
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->title, QStringLiteral("A newer version has been found!"));
    ASSERT_TRUE(window()->filesDatabase);
    EXPECT_EQ(window()->filesDatabase->myFilesList->Count(), 1);
    EXPECT_EQ(window()->appRecord->myFilesVersion, 3);
    EXPECT_FALSE(window()->forced);
    EXPECT_TRUE(Updates::myUpdateSocket()) << "the slot stays taken for the downloads";
}

TEST_F(VersionCheck, NothingNewerSaysUpToDateAndFreesTheSlot)
{
    publish(1140, 0);
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_EQ(window()->title, QStringLiteral("Your copy of Vellomar Vado is currently up-to-date!"));
    EXPECT_EQ(window()->button, QStringLiteral("OK"));
    EXPECT_FALSE(window()->wheel);
    EXPECT_FALSE(Updates::myUpdateSocket());
}

TEST_F(VersionCheck, ForcedCheckListsFilesEvenWhenNothingIsNewer)
{
    publish(1140, 0);
    ASSERT_NO_FATAL_FAILURE(check(2));
    EXPECT_TRUE(window()->forced);
    EXPECT_TRUE(window()->filesDatabase);
}

TEST_F(VersionCheck, AutomaticCheckShowsNothingUnlessNewer)
{
    publish(1140, 0);
    ASSERT_NO_FATAL_FAILURE(check(1));
    EXPECT_TRUE(windows.empty());
    EXPECT_FALSE(Updates::myUpdateSocket());
    publish(1141, 0);
    ASSERT_NO_FATAL_FAILURE(check(1));
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->title, QStringLiteral("A newer version has been found!"));
    EXPECT_EQ(window()->button, QStringLiteral("Cancel"));
}

TEST_F(VersionCheck, BetaNamesAfterTheOracleAsked)
{
    publish(1140, 0);
    QFile::rename(sitePath(QStringLiteral("AppVersionDatabase.xml")), sitePath(QStringLiteral("AppVersionDatabase_beta.xml")));
    QFile::rename(sitePath(QStringLiteral("AppVersionDatabase.xml.sig")), sitePath(QStringLiteral("AppVersionDatabase_beta.xml.sig")));
    Updates::setCheckForBeta(true);
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_TRUE(window()->beta);
    EXPECT_TRUE(site->requests.contains(QStringLiteral("/apps/veroze/versions/AppVersionDatabase_beta.xml")));
    EXPECT_EQ(window()->title, QStringLiteral("Your copy of Vellomar Vado is currently up-to-date!"));
}

TEST_F(VersionCheck, UnverifiedDatabaseShowsServerErrorAndFreesTheSlot)
{
    struct Case {
        const char *name;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases = {
        {"signature of other bytes", [&] {
             QFile f(sitePath(QStringLiteral("AppVersionDatabase.xml")));
             f.open(QIODevice::Append);
             f.write("<!-- changed -->");
         }},
        {"no signature", [&] { QFile::remove(sitePath(QStringLiteral("AppVersionDatabase.xml.sig"))); }},
        {"signature too long", [&] {
             QFile f(sitePath(QStringLiteral("AppVersionDatabase.xml.sig")));
             f.open(QIODevice::Append);
             f.write(QByteArray(2048, 'x'));
         }},
        {"corrupted in transfer", [&] { site->SetFault(QStringLiteral("AppVersionDatabase.xml"), UpdateSiteServer::Fault::Corrupt); }},
        {"truncated", [&] { site->SetFault(QStringLiteral("AppVersionDatabase.xml"), UpdateSiteServer::Fault::Truncate); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        site->ClearFaults();
        publish(1141, 1);
        c.spoil();
        Updates::ClearState();
        ASSERT_NO_FATAL_FAILURE(check(0));
        ASSERT_TRUE(window());
        EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
        EXPECT_EQ(window()->button, QStringLiteral("OK"));
        EXPECT_FALSE(window()->filesDatabase);
        EXPECT_FALSE(Updates::myUpdateSocket());
    }
}

TEST_F(VersionCheck, NoKeyDownloadsNothing)
{
    publish(1141, 1);
    Updates::setPublicKey(QByteArray());
    Updates::Version_CheckAppVersion_Get(0);
    EXPECT_FALSE(Updates::myUpdateSocket());
    EXPECT_TRUE(site->requests.isEmpty());
    EXPECT_EQ(TestConsole::Errors().size(), 1);
}

TEST_F(VersionCheck, HttpFailuresShowTheirCodes)
{
    struct Case {
        const char *name;
        UpdateSiteServer::Fault fault;
        QString text;
    };
    const std::vector<Case> cases = {
        {"404", UpdateSiteServer::Fault::NotFound,
         QStringLiteral("URL Not found!  The file is missing on the server. Please relay this information to the developer!")},
        {"302", UpdateSiteServer::Fault::Redirect, QStringLiteral("Unknown network error! (Code: 302)")},
        {"500", UpdateSiteServer::Fault::ServerError, QStringLiteral("Unknown network error! (Code: 500)")},
    };
    publish(1141, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        site->ClearFaults();
        site->SetFault(QStringLiteral("AppVersionDatabase.xml"), c.fault);
        Updates::ClearState();
        ASSERT_NO_FATAL_FAILURE(check(0));
        EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
        EXPECT_EQ(window()->explanationText,
                  QStringLiteral("There was an error when attempting to contact the server to check for a new version.  "
                                 "Error Code: ")
                      + c.text + QStringLiteral(" (URL= ") + site->BaseUrl() + QStringLiteral("AppVersionDatabase.xml )"));
    }
}

TEST_F(VersionCheck, FilesDatabaseFailureHasItsOwnTitle)
{
    publish(1141, 1);
    site->SetFault(QStringLiteral("FilesVersionDatabase.xml"), UpdateSiteServer::Fault::NotFound);
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_EQ(window()->title, QStringLiteral("While attempting to download the Files Database: Server Error!"));
    EXPECT_FALSE(Updates::myUpdateSocket());
}

TEST_F(VersionCheck, UnreachableHostIsATransportFailure)
{
    qputenv("VELLOMAR_UPDATE_URL", "http://127.0.0.1:1/apps/veroze/versions/");
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
    EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("(Code: 102)")));
}

TEST_F(VersionCheck, AutomaticCheckFailureIsSilentAndFreesTheSlot)
{
    site->SetFault(QString(), UpdateSiteServer::Fault::ServerError);
    ASSERT_NO_FATAL_FAILURE(check(1));
    EXPECT_TRUE(windows.empty());
    EXPECT_FALSE(Updates::myUpdateSocket());
}

TEST_F(VersionCheck, ACheckWhileTheSlotIsTakenSendsNothing)
{
    publish(1141, 1);
    site->SetFault(QString(), UpdateSiteServer::Fault::Stall);
    Updates::Version_CheckAppVersion_Get(1);
    VL_TRY_VERIFY(site->requests.size() == 1);
    Updates::Version_CheckAppVersion_Get(0);
    QTest::qWait(50);
    EXPECT_EQ(site->requests.size(), 1);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->title, QStringLiteral("Checking for a new version"));
}

TEST_F(VersionCheck, StalledTransferEndsAsATransportFailure)
{
    publish(1141, 1);
    site->SetFault(QStringLiteral("AppVersionDatabase.xml"), UpdateSiteServer::Fault::Stall);
    UpdateHttpSocket::setTransferTimeout(300);
    check(0);
    UpdateHttpSocket::setTransferTimeout(30000);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
    EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("(Code: 102)")));
    EXPECT_FALSE(Updates::myUpdateSocket());
}

TEST_F(VersionCheck, OversizedDatabaseIsCutOff)
{
    publish(1141, 1);
    // Past the cap of a signature: the body is cut off and not used.
    QFile sig(sitePath(QStringLiteral("AppVersionDatabase.xml.sig")));
    ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
    sig.write(QByteArray(64 * 1024, 's'));
    sig.close();
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("failed verification")));
}
