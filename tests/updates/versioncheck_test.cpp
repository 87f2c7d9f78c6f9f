// The version check against a local update site: what the window shows for
// each outcome, the transfer slot, signatures and checksums, and the
// failures of the transfer.
#include "updates/sitefixture.h"

#include "support/waitfor.h"
#include "updates/updatehttpsocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <utility>

using namespace UpdatesTest;

namespace {

class VersionCheck : public SiteFixture
{
protected:
    // Runs a check and waits until the slot is free or the file list is shown.
    void check(int caller)
    {
        // The number says who asks: 0 is the menu, 1 the automatic check that opens no window
        // unless something is newer, and 2 the forced check that lists the files in any case.
        Updates::Version_CheckAppVersion_Get(caller);
        // Waiting for a free slot alone would time out when newer files are found, because the
        // slot then stays taken for the downloads. A timeout here is a fatal failure, which is why
        // callers wrap this method.
        VL_TRY_VERIFY(!Updates::myUpdateSocket() || (window() && window()->filesDatabase));
    }
    // A site offering newer files whose files database is some megabytes
    // long (a long comment makes it so), signed; changed after signing when
    // asked.
    void publishLargeFilesDatabase(bool changedAfterSigning = false)
    {
        publish(1140, 3);
        const QString database = sitePath(QStringLiteral("FilesVersionDatabase.xml"));
        QByteArray text = TempDataFolder::readFileAt(database);
        // The padding adds length but no items, so the list that comes out of the database is the
        // same as without it.
        text.replace("<Root>", "<Root><!--" + QByteArray(3 * 1024 * 1024, 'p') + "-->");
        TempDataFolder::writeFileAt(database, text);
        const QByteArray key = UpdateSiteServer::SecretKeyFromHex(QString::fromLatin1(TestKeyHex(QStringLiteral("test_secret.key"))));
        // The signature made by publish() covers the short text, so the lengthened file has to be
        // signed again.
        ASSERT_TRUE(UpdateSiteServer::SignFile(database, key));
        if (changedAfterSigning) {
            // With 3 MB of padding the middle byte lies inside the comment. The text keeps its
            // length and remains well-formed XML, so the signature is what gives the change away.
            text[text.size() / 2] = 'q';
            TempDataFolder::writeFileAt(database, text);
        }
    }
};

// The workers of the global thread pool, where a database's signature is
// checked, held from hold() until letGo(), or until a long wait is over:
// what is handed to them meanwhile waits, and so does its verdict, however
// fast the machine checks.
class HeldWorkers
{
public:
    HeldWorkers() = default;
    ~HeldWorkers()
    {
        // The worker is released before the wait below, which would otherwise last until the
        // worker's own time limit. The wait must also come before the semaphore is destroyed, as
        // the task still uses it.
        letGo();
        mPool->waitForDone();
        mPool->setMaxThreadCount(mThreads);
    }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;
    void hold()
    {
        // Repeated calls do nothing, so a timer may call this on every turn of the event loop.
        if (std::exchange(mHeld, true))
            return;
        // With one thread allowed and that thread kept busy by the next line, later tasks queue up
        // behind it. Lowering the limit does not stop tasks that are already running.
        mPool->setMaxThreadCount(1);
        // The time limit keeps a test that fails to let go from blocking the pool for good.
        mPool->start([this] { mGo.tryAcquire(1, vl::test::kWaitMs); });
    }
    void letGo()
    {
        // A call before hold() leaves no permit behind, so a later hold() still holds. A second
        // call releases nothing more.
        if (mHeld && !std::exchange(mLetGo, true))
            mGo.release();
    }

private:
    QThreadPool *mPool = QThreadPool::globalInstance();
    // Has to be declared after the pool pointer, because members are initialised in the order of
    // declaration and this one reads the pool.
    int mThreads = mPool->maxThreadCount();
    QSemaphore mGo;
    bool mHeld = false;
    bool mLetGo = false;
};

// The check's socket while it fetches the files database (the check of the
// version comes first, signed too).
UpdateHttpSocket *fetchingFilesDatabase()
{
    UpdateHttpSocket *socket = Updates::myUpdateSocket();
    // Caller 4 marks the request for the files database. A free slot and the earlier request for
    // the version both give null.
    return socket && socket->myCaller == 4 ? socket : nullptr;
}

} // namespace

TEST_F(VersionCheck, NewerFilesShowTheFileList)
{
    // The file has to be on the site before publish() writes the database, or the list would not
    // contain it.
    siteFile(QStringLiteral("Main_Data/TableData/Weapons.xml"), "<Root/>");
    // The installed copy counts as application version 1140 and files version 0. The application
    // is therefore equal and the files, at 3, are newer.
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
    // Both numbers equal what is installed, so neither the application nor the files are newer.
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
    // The same site as in the up-to-date test, but caller 2 goes on to the list although the
    // version numbers give no reason to.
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
    // One above the installed 1140 is enough to open a window. The silent check before left the
    // slot free, so no state has to be cleared in between.
    publish(1141, 0);
    ASSERT_NO_FATAL_FAILURE(check(1));
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->title, QStringLiteral("A newer version has been found!"));
    EXPECT_EQ(window()->button, QStringLiteral("Cancel"));
}

TEST_F(VersionCheck, LargeFilesDatabaseIsReadWhileTheEventLoopRuns)
{
    // Past 1 MB the database is streamed; a long comment makes it so.
    // Its two items repeated make a database of many items.
    QByteArray text = TempDataFolder::readFileAt(QStringLiteral(VL_TEST_DATA_DIR "/updates/FilesVersionDatabase.xml"));
    // The 11 is the length of the closing tag, so the range runs from the start of the first item
    // to the end of the last.
    const qsizetype first = text.indexOf("<ListData"), end = text.lastIndexOf("</ListData>") + 11;
    text = text.left(first) + text.mid(first, end - first).repeated(2000) + text.mid(end);
    text.replace("<Root>", "<Root><!--" + QByteArray(9 * 1024 * 1024, 'p') + "-->");
    // The test begins at the step after the transfer: the file is handed over directly, and no
    // request or signature takes part.
    makeFile(QStringLiteral("FilesVersionDatabase.xml.vldownload"), text);
    Updates::OpenUpdateWindow();
    int turns = 0;
    QTimer probe;
    // A timer of interval 0 fires once per turn of the event loop. Turns are counted until the
    // database appears, so later ones cannot make the count look better.
    QObject::connect(&probe, &QTimer::timeout, [&] { turns += window()->filesDatabase ? 0 : 1; });
    probe.start(0);
    Updates::Version_CheckFileDatabase_Receive(item(QStringLiteral("FilesVersionDatabase.xml.vldownload")));
    EXPECT_FALSE(window()->filesDatabase) << "it returns at once and reads on from the event loop";
    VL_TRY_VERIFY(window()->filesDatabase);
    probe.stop();
    EXPECT_GT(turns, 1) << "the event loop ran while the database was read";
    // Two items repeated 2000 times make 4000. A smaller count would mean that items were lost
    // while the text was read in pieces.
    EXPECT_EQ(window()->filesDatabase->myFilesList->Count(), 4000);
    EXPECT_EQ(window()->filesDatabase->myFilesVersion, 13);
}

TEST_F(VersionCheck, ALargeDatabaseIsCheckedWhileTheWindowKeepsAnswering)
{
    // A files database of some megabytes (a long comment makes it so),
    // signed as it is, or signed and then changed.
    struct Case {
        const char *name;
        bool spoiled;
    };
    for (const Case &c : {Case{"signed", false}, Case{"changed after signing", true}}) {
        SCOPED_TRACE(c.name);
        // The first case ends with the slot still taken for downloads, and a check started while
        // it is taken sends nothing.
        Updates::ClearState();
        siteFile(QStringLiteral("Main_Data/TableData/Weapons.xml"), "<Root/>");
        ASSERT_NO_FATAL_FAILURE(publishLargeFilesDatabase(c.spoiled));
        int turnsWhileChecking = 0;
        // The large database is checked once the event loop has turned
        // during its check.
        HeldWorkers workers;
        // Declared after the workers and so destroyed before them, which means the timer cannot
        // call into workers that no longer exist.
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            UpdateHttpSocket *socket = fetchingFilesDatabase();
            if (!socket)
                return;
            // The workers are held from the moment the files database is being fetched. Holding
            // them earlier would also delay the signature check of the version database, which has
            // to finish first.
            workers.hold();
            // Seeing this state from a timer shows that the event loop turns while the check is
            // pending. The worker is let go at the first such turn, so the outcome does not depend
            // on the speed of the machine.
            if (socket->Verifying()) {
                ++turnsWhileChecking;
                workers.letGo();
            }
        });
        probe.start(0);
        ASSERT_NO_FATAL_FAILURE(check(0));
        probe.stop();
        EXPECT_GT(turnsWhileChecking, 0) << "the event loop ran while the signature was checked";
        if (c.spoiled) {
            // The version database was genuine, so the failure belongs to the second step and
            // carries that step's title.
            EXPECT_EQ(window()->title, QStringLiteral("While attempting to download the Files Database: Server Error!"));
            EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("failed verification")));
            EXPECT_FALSE(window()->filesDatabase);
            EXPECT_FALSE(Updates::myUpdateSocket());
        } else {
            ASSERT_TRUE(window()->filesDatabase);
            EXPECT_EQ(window()->filesDatabase->myFilesList->Count(), 1);
            EXPECT_TRUE(Updates::myUpdateSocket());
        }
    }
}

TEST_F(VersionCheck, ACheckClosedWhileItsDatabaseIsCheckedHearsNoMore)
{
    ASSERT_NO_FATAL_FAILURE(publishLargeFilesDatabase());
    // Started directly, because check() would run on until the check has ended, and this test has
    // to step in before that.
    Updates::Version_CheckAppVersion_Get(0);
    VL_TRY_VERIFY(fetchingFilesDatabase());
    HeldWorkers workers; // the database is checked only once the check has gone
    workers.hold();
    VL_TRY_VERIFY(fetchingFilesDatabase() && fetchingFilesDatabase()->Verifying());
    // The window's button lets the check go before the worker has read it.
    Updates::ReleaseSocket();
    workers.letGo();
    // First the worker finishes its verdict, then the event loop gets the chance to deliver it.
    // Without both steps the expectations below would pass before a late answer could arrive.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window()->filesDatabase);
    // The title from the version step is still there, so the abandoned check has neither shown a
    // list nor reported an error.
    EXPECT_EQ(window()->title, QStringLiteral("A newer version has been found!"));
    EXPECT_TRUE(TestConsole::All().isEmpty());
}

TEST_F(VersionCheck, ACheckAgainReplacesTheDownloadedDatabaseAndLeavesNoCopy)
{
    siteFile(QStringLiteral("Main_Data/TableData/Weapons.xml"), "<Root/>");
    publish(1140, 3);
    ASSERT_NO_FATAL_FAILURE(check(0));
    siteFile(QStringLiteral("Main_Data/TableData/Armour.xml"), "<Root/>");
    publish(1140, 4);
    // Frees the slot that the first check left taken. Otherwise the second check would send
    // nothing and the old database would stay.
    Updates::ClearState();
    ASSERT_NO_FATAL_FAILURE(check(0));
    ASSERT_TRUE(window()->filesDatabase);
    // Two files show that the second database was read, since the first listed one.
    EXPECT_EQ(window()->filesDatabase->myFilesList->Count(), 2);
    QThreadPool::globalInstance()->waitForDone(); // the earlier copy is removed there
    // The pattern used below ends in a star, so a copy left under a longer name would be found as
    // well.
    const QDir downloads(UpdateHttpSocket::DownloadFolder());
    EXPECT_EQ(downloads.entryList({QStringLiteral("FilesVersionDatabase.xml*")}, QDir::Files),
              QStringList{QStringLiteral("FilesVersionDatabase.xml.vldownload")});
    // Compared with the site's present file, which shows that the copy left behind is the new one
    // and not the old.
    EXPECT_EQ(TempDataFolder::readFileAt(downloads.filePath(QStringLiteral("FilesVersionDatabase.xml.vldownload"))),
              TempDataFolder::readFileAt(sitePath(QStringLiteral("FilesVersionDatabase.xml"))));
}

TEST_F(VersionCheck, BetaNamesAfterTheOracleAsked)
{
    publish(1140, 0);
    // After the renaming the site has the beta names alone, so a request for the usual name would
    // fail. The signature moves along because it is looked up under the database's name plus
    // ".sig", and it still fits because it covers the content.
    QFile::rename(sitePath(QStringLiteral("AppVersionDatabase.xml")), sitePath(QStringLiteral("AppVersionDatabase_beta.xml")));
    QFile::rename(sitePath(QStringLiteral("AppVersionDatabase.xml.sig")), sitePath(QStringLiteral("AppVersionDatabase_beta.xml.sig")));
    // A setting of the whole process. The fixture's SetUp turns it off again before the next test.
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
             // A trailing comment leaves the XML valid, so the signature is the one thing wrong.
             // The file is closed and written out when the lambda ends, before the check begins.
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
        // Faults stay set on the server until they are cleared, so one case would otherwise spoil
        // the next.
        site->ClearFaults();
        // Publishing again restores the files that the previous case changed or removed. It has to
        // come before the spoiling, which it would undo.
        publish(1141, 1);
        c.spoil();
        Updates::ClearState();
        ASSERT_NO_FATAL_FAILURE(check(0));
        ASSERT_TRUE(window());
        EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
        EXPECT_EQ(window()->button, QStringLiteral("OK"));
        // Application 1141 and files version 1 are both newer than the installed copy, so a
        // database accepted in spite of its damage would have led on to the file list.
        EXPECT_FALSE(window()->filesDatabase);
        EXPECT_FALSE(Updates::myUpdateSocket());
    }
}

TEST_F(VersionCheck, NoKeyMenuCheckSaysSoInTheWindow)
{
    publish(1141, 1);
    // Without a key nothing that is downloaded could be verified, so the check has to end before
    // it sends a request. SetUp trusts the test key again for the next test.
    Updates::setPublicKey(QByteArray());
    for (int caller : {0, 2}) {
        SCOPED_TRACE(caller);
        Updates::ClearState();
        // Called without waiting: the message is expected as soon as the call returns, with no
        // turn of the event loop in between.
        Updates::Version_CheckAppVersion_Get(caller);
        ASSERT_TRUE(window());
        EXPECT_EQ(window()->title, QStringLiteral("Unable to check for a new version"));
        EXPECT_EQ(window()->explanationText, QStringLiteral("This copy of Vellomar Vado carries no key to check updates "
                                                           "with, so nothing was downloaded."));
        EXPECT_EQ(window()->button, QStringLiteral("OK"));
        EXPECT_TRUE(window()->buttonVisible);
        EXPECT_FALSE(window()->wheel);
    }
    EXPECT_FALSE(Updates::myUpdateSocket());
    EXPECT_TRUE(site->requests.isEmpty());
    EXPECT_TRUE(TestConsole::All().isEmpty()) << "told in the window, not in the console";
}

TEST_F(VersionCheck, NoKeyAutomaticCheckStaysSilent)
{
    publish(1141, 1);
    Updates::setPublicKey(QByteArray());
    int beeps = 0;
    // The hook refers to a local counter, so it is taken out again before the test returns.
    Prompts::setBeepHook([&beeps] { ++beeps; });
    Updates::Version_CheckAppVersion_Get(1);
    // Gives a late message, beep or request the time to turn up before its absence is checked.
    QTest::qWait(20);
    Prompts::setBeepHook({});
    EXPECT_TRUE(windows.empty());
    EXPECT_TRUE(TestConsole::All().isEmpty());
    EXPECT_EQ(beeps, 0);
    // No error file may appear in the data folder either, so the silence covers the log as well as
    // the screen.
    EXPECT_FALSE(exists(QStringLiteral("vl_ErrorLog.txt")));
    EXPECT_FALSE(Updates::myUpdateSocket());
    EXPECT_TRUE(site->requests.isEmpty());
}

TEST_F(VersionCheck, MissingSignatureNamesTheSignaturesAddress)
{
    publish(1141, 1);
    struct Case {
        const char *name;
        QString database;
        QString title;
    };
    const std::vector<Case> cases = {
        {"application database", QStringLiteral("AppVersionDatabase.xml"), QStringLiteral("Server Error!")},
        {"files database", QStringLiteral("FilesVersionDatabase.xml"),
         QStringLiteral("While attempting to download the Files Database: Server Error!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the signature that the previous case removed, so that one signature is
        // missing at a time.
        publish(1141, 1);
        QFile::remove(sitePath(c.database + QStringLiteral(".sig")));
        Updates::ClearState();
        ASSERT_NO_FATAL_FAILURE(check(0));
        ASSERT_TRUE(window());
        EXPECT_EQ(window()->title, c.title);
        // The address shown ends in ".sig". Naming the database instead would point the developer
        // at a file that is present on the server.
        EXPECT_EQ(window()->explanationText,
                  QStringLiteral("There was an error when attempting to contact the server to check for a new version.  "
                                 "Error Code: URL Not found!  The file is missing on the server. Please relay this "
                                 "information to the developer! (URL= ")
                      + site->BaseUrl() + c.database + QStringLiteral(".sig )"));
    }
}

TEST_F(VersionCheck, HttpFailuresShowTheirCodes)
{
    struct Case {
        const char *name;
        UpdateSiteServer::Fault fault;
        QString text;
    };
    // A 404 has a sentence of its own, while other codes appear as numbers. The redirect is
    // expected as a failure with code 302, which means it is not followed.
    const std::vector<Case> cases = {
        {"404", UpdateSiteServer::Fault::NotFound,
         QStringLiteral("URL Not found!  The file is missing on the server. Please relay this information to the developer!")},
        {"302", UpdateSiteServer::Fault::Redirect, QStringLiteral("Unknown network error! (Code: 302)")},
        {"500", UpdateSiteServer::Fault::ServerError, QStringLiteral("Unknown network error! (Code: 500)")},
    };
    // Once is enough here, because the faults change the server's answers and leave the published
    // files as they are.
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
    // The version database is served as usual, so the check gets as far as the second request
    // before it fails.
    site->SetFault(QStringLiteral("FilesVersionDatabase.xml"), UpdateSiteServer::Fault::NotFound);
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_EQ(window()->title, QStringLiteral("While attempting to download the Files Database: Server Error!"));
    EXPECT_FALSE(Updates::myUpdateSocket());
}

TEST_F(VersionCheck, UnreachableHostIsATransportFailure)
{
    // Port 1 on the local machine normally has no listener, so the connection is refused without
    // any outside network. With no HTTP status to show, the message carries 102, the code these
    // tests expect for a failed transfer.
    qputenv("VELLOMAR_UPDATE_URL", "http://127.0.0.1:1/apps/veroze/versions/");
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
    EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("(Code: 102)")));
}

TEST_F(VersionCheck, AutomaticCheckFailureIsSilentAndFreesTheSlot)
{
    site->SetFault(QString(), UpdateSiteServer::Fault::ServerError);
    ASSERT_NO_FATAL_FAILURE(check(1));
    // The menu check shows an error window for such an answer. The automatic one keeps quiet, as
    // the user did not ask for it.
    EXPECT_TRUE(windows.empty());
    EXPECT_FALSE(Updates::myUpdateSocket());
}

TEST_F(VersionCheck, ACheckWhileTheSlotIsTakenSendsNothing)
{
    publish(1141, 1);
    site->SetFault(QString(), UpdateSiteServer::Fault::Stall);
    Updates::Version_CheckAppVersion_Get(1);
    // Once the request has reached the server, the first check is certain to hold the slot.
    VL_TRY_VERIFY(site->requests.size() == 1);
    Updates::Version_CheckAppVersion_Get(0);
    // Leaves time for a second request to arrive, if one had been sent by mistake.
    QTest::qWait(50);
    EXPECT_EQ(site->requests.size(), 1);
    ASSERT_TRUE(window());
    // The menu check still opens its window, although the transfer under way belongs to the
    // automatic check.
    EXPECT_EQ(window()->title, QStringLiteral("Checking for a new version"));
}

TEST_F(VersionCheck, StalledTransferEndsAsATransportFailure)
{
    publish(1141, 1);
    site->SetFault(QStringLiteral("AppVersionDatabase.xml"), UpdateSiteServer::Fault::Stall);
    // The limits are shared by all sockets of the process, so the usual ones are kept here and put
    // back after the check.
    const UpdateHttpSocket::Limits usual = UpdateHttpSocket::limits();
    UpdateHttpSocket::Limits quick = usual;
    quick.silenceMs = 300;
    UpdateHttpSocket::setLimits(quick);
    // Not wrapped in an assertion that returns: after a failed wait the next line must still
    // restore the limits, or later tests would run with 300 ms.
    check(0);
    UpdateHttpSocket::setLimits(usual);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
    EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("(Code: 102)")));
    EXPECT_FALSE(Updates::myUpdateSocket());
}

TEST_F(VersionCheck, FailureBodyIsCutOffAndTheConnectionClosed)
{
    publish(1141, 1);
    // 256 shifted left by 20 is 268435456 bytes, far more than a client should take in for an
    // error page.
    site->streamLimit = qint64(256) << 20;
    site->SetFault(QStringLiteral("AppVersionDatabase.xml"), UpdateSiteServer::Fault::EndlessFailure);
    ASSERT_NO_FATAL_FAILURE(check(0));
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
    EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("(Code: 500)")));
    // The program hung up long before the server ran out of body to send.
    VL_TRY_VERIFY(site->hungUpStreams == 1);
    // A quarter of the limit is 64 MB. The wide margin leaves room for data already sent into
    // buffers when the connection closes.
    EXPECT_LT(site->streamedBytes, site->streamLimit / 4);
}

// A server that sends a byte now and then never falls silent long enough;
// the overall deadline ends the check.
class TricklingSite : public VersionCheck
{
protected:
    void SetUp() override
    {
        // The base comes first, since it makes the site that is configured below.
        VersionCheck::SetUp();
        usual = UpdateHttpSocket::limits();
        UpdateHttpSocket::Limits quick = usual;
        quick.deadlineMs = 400;
        // The size of a download adds to its deadline at this rate. For the 4096 bytes used below
        // that is about 4 ms, against 125 ms at 32 KB/s.
        quick.bytesPerSecond = 1024 * 1024;
        UpdateHttpSocket::setLimits(quick);
        // Roughly eight bytes arrive before the 400 ms are over, so the transfer is neither silent
        // nor anywhere near complete.
        site->trickleIntervalMs = 50;
    }
    void TearDown() override
    {
        // The limits outlive the fixture and would otherwise make later tests give up after 400
        // ms.
        UpdateHttpSocket::setLimits(usual);
        VersionCheck::TearDown();
    }
    UpdateHttpSocket::Limits usual;
};

TEST_F(TricklingSite, MenuCheckPastItsDeadlineShowsATransferFailure)
{
    publish(1141, 1);
    site->SetFault(QStringLiteral("AppVersionDatabase.xml"), UpdateSiteServer::Fault::Trickle);
    ASSERT_NO_FATAL_FAILURE(check(0));
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->title, QStringLiteral("Server Error!"));
    EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("(Code: 102)")));
    // The address is that of the database itself and not of its signature, because the database
    // was the transfer that ran out of time.
    EXPECT_TRUE(window()->explanationText.endsWith(QStringLiteral("AppVersionDatabase.xml )")));
    EXPECT_FALSE(Updates::myUpdateSocket());
}

TEST_F(TricklingSite, AutomaticCheckPastItsDeadlineFreesTheSlotUnseen)
{
    publish(1141, 1);
    site->SetFault(QStringLiteral("AppVersionDatabase.xml"), UpdateSiteServer::Fault::Trickle);
    ASSERT_NO_FATAL_FAILURE(check(1));
    EXPECT_TRUE(windows.empty());
    EXPECT_FALSE(Updates::myUpdateSocket());
    EXPECT_TRUE(TestConsole::All().isEmpty());
}

TEST_F(TricklingSite, DownloadPastItsDeadlineIsATransferFailure)
{
    siteFile(QStringLiteral("Main_Data/Slow.xml"), QByteArray(4096, 's'));
    publish(1140, 2);
    Updates::OpenUpdateWindow();
    // No check has run that would have set up the pane, and without it the recording window
    // returns null and the error would not be recorded.
    window()->hasPane = true;
    site->SetFault(QStringLiteral("Slow.xml"), UpdateSiteServer::Fault::Trickle);
    // Size and checksum match the file on the site, so the deadline is what makes this download
    // fail.
    Updates::Version_DownloadFile_Get(QStringLiteral("Slow.xml"), QStringLiteral("VellomarData/Main_Data/Slow.xml"), 4096,
                                      Updates::Sha256Hex(QByteArray(4096, 's')));
    VL_TRY_VERIFY(!window()->paneRecorder.errors.empty());
    EXPECT_EQ(window()->paneRecorder.errors.front().first, 102);
    EXPECT_TRUE(window()->paneRecorder.received.empty());
}

// Needs no site or window, but it does rely on the usual limits, so tests that shorten them have
// to put them back.
TEST(UpdateTransferDeadline, GrowsWithTheAnnouncedSize)
{
    struct Case {
        qint64 size;
        qint64 deadline;
    };
    // A database gets a minute; a download a minute plus its size at 32 KB/s.
    const Case cases[] = {{-1, 60000}, {0, 60000}, {32768, 61000}, {qint64(50) << 20, 60000 + 1600000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // An unknown size (-1) and an empty file both get the basic 60000 ms. 32768 bytes at 32768
        // a second add 1000 ms, and 50 MB are 52428800 bytes, which add 1600 seconds.
        EXPECT_EQ(UpdateHttpSocket::DeadlineMs(c.size), c.deadline);
    }
}

TEST_F(VersionCheck, OversizedDatabaseIsCutOff)
{
    publish(1141, 1);
    // Past the cap of a signature: the body is cut off and not used.
    QFile sig(sitePath(QStringLiteral("AppVersionDatabase.xml.sig")));
    ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
    // Opening for writing alone empties the file first, so these 65536 bytes replace the real
    // signature.
    sig.write(QByteArray(64 * 1024, 's'));
    // Closed before the check begins, because some of the bytes might otherwise still be in the
    // file's buffer when the server reads it.
    sig.close();
    ASSERT_NO_FATAL_FAILURE(check(0));
    EXPECT_TRUE(window()->explanationText.contains(QStringLiteral("failed verification")));
}
