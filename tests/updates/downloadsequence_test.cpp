// The download sequence over a local update site: checked rows download one
// after another, install and record; failures offer retry, skip and
// cancel; nothing that fails its checksum is installed.
#include "updates/sitefixture.h"

#include "support/waitfor.h"
#include "updates/downloadsequence.h"
#include "updates/updatehttpsocket.h"
#include "updates/updatescan.h"
#include "updates/ziptestarchive.h"

#include <QTimer>

using namespace UpdatesTest;

namespace {

// The file list as the sequence sees it.
class FakeRows : public Updates::DownloadView
{
public:
    // The states the tests meet are 0 for a row not yet reached, 1 for the row being worked on, 2
    // for one installed and 3 for one skipped or failed.
    struct Row {
        Variant record;
        bool checked = true;
        int state = 0;
    };
    int rowCount() const override { return int(rows.size()); }
    // A negative row turns into a huge size_t, so at() throws for it just as for a row past the
    // end, instead of reading outside the vector.
    bool rowChecked(int row) const override { return rows.at(size_t(row)).checked; }
    Variant rowRecord(int row) const override { return rows.at(size_t(row)).record; }
    void setRowState(int row, int state) override { rows.at(size_t(row)).state = state; }
    void scrollToRow(int) override {}
    void refreshProgress(int) override { ++refreshes; }
    void setControlsEnabled(bool enabled) override { controlsEnabled = enabled; }
    void setCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    void hideCancelAndUpdate() override { hidden = true; }
    void setClipboardText(const QString &text) override { clipboard = text; }
    void setInstalling(bool on) override { installing = on; }
    // Null unless a SequenceWindow has put itself here; the progress test runs a sequence over
    // rows without a window.
    Updates::UpdateWindowHooks *window() override { return owner; }

    std::vector<Row> rows;
    int refreshes = 0;
    // cancelEnabled, hidden and installing start false and controlsEnabled starts true, so a test
    // that finds one of them changed knows the sequence did it.
    bool controlsEnabled = true, cancelEnabled = false, hidden = false, installing = false;
    QString clipboard;
    Updates::UpdateWindowHooks *owner = nullptr;
};

// A window whose pane runs a real sequence over FakeRows.
class SequenceWindow : public RecordingWindow
{
public:
    SequenceWindow() { rows.owner = this; }
    Updates::UpdatePaneHooks *pane() override { return hasPane ? &sequence : nullptr; }
    // Declared before the sequence, which is built with a reference to it. Members are destroyed
    // in reverse order, so the rows also outlive the sequence.
    FakeRows rows;
    Updates::DownloadSequence sequence{rows};
};

class DownloadSequence : public SiteFixture
{
protected:
    void SetUp() override
    {
        SiteFixture::SetUp();
        // The factory keeps the window it returns in seqWindow, which is how the tests reach the
        // rows and the sequence. A further opening would replace it with a fresh one.
        Updates::setWindowFactory([this](Updates::Opening) {
            seqWindow = std::make_shared<SequenceWindow>();
            return seqWindow;
        });
    }
    // Checks the site and fills the rows from the database it lists.
    void listFiles()
    {
        // The database arrives later, through the event loop, so the window and its database are
        // waited for. The tests call this inside ASSERT_NO_FATAL_FAILURE because a fatal failure
        // in a helper ends just the helper, not the test.
        Updates::Version_CheckAppVersion_Get(0);
        VL_TRY_VERIFY(seqWindow && seqWindow->filesDatabase);
        const FilesVersionDataPtr database = seqWindow->filesDatabase;
        Updates::Version_DoFilesComparison(database);
        seqWindow->sequence.myFilesVersionDatabase = database;
        // An application record above 1140 gets a checked row ahead of the files: publishing 1141
        // adds one, publishing 1140 does not.
        if (seqWindow->appRecord && seqWindow->appRecord->myAppVersion > 1140)
            seqWindow->rows.rows.push_back({Variant(seqWindow->appRecord), true, 0});
        // Each row copies Checked once, so the comparison has to run before this loop, and a test
        // that changes its mind afterwards must set the row, not the item.
        for (int i = 0; i < database->myFilesList->Count(); ++i)
            seqWindow->rows.rows.push_back({Variant(database->itemAt(i)), database->itemAt(i)->Checked, 0});
    }
    void runToEnd()
    {
        // Put at the front because the question comes before any error, while tests queue their
        // answers to errors at the back beforehand.
        prompts->alertAnswers.push_front(PromptBackend::Button::Action); // "Update Now?"
        seqWindow->sequence.Download_START();
        // A negative index means no row is under way. A cancelled sequence stops on its row, so
        // the test for cancelling does its own waiting.
        VL_TRY_VERIFY(seqWindow->sequence.myCurrentDownloadIndex < 0);
    }
    std::vector<int> states() const
    {
        std::vector<int> out;
        for (const auto &row : seqWindow->rows.rows)
            out.push_back(row.state);
        return out;
    }

    // A small data file whose header holds the version; two versions differ in their bytes, so
    // comparing contents tells the old file from the new.
    static QByteArray versioned(int version)
    {
        return "<Root><Info Type=\"GeneralInfo\"><Version Type=\"Integer\">" + QByteArray::number(version)
            + "</Version></Info></Root>";
    }

    std::shared_ptr<SequenceWindow> seqWindow;
};

} // namespace

TEST_F(DownloadSequence, CheckedFilesInstallAndTheFilesVersionIsRecorded)
{
    // Site files are put in place before publish, which lists and signs what the site then holds.
    // The installed copy below has version 1, so it is both replaced and backed up.
    siteFile(QStringLiteral("Main_Data/TableData/Weapons.xml"), versioned(2));
    siteFile(QStringLiteral("Main_Data/Sounds/Roll Me.wav"), "RIFF");
    makeFile(QStringLiteral("VellomarData/Main_Data/TableData/Weapons.xml"), versioned(1));
    publish(1140, 4);
    ASSERT_NO_FATAL_FAILURE(listFiles());
    ASSERT_NO_FATAL_FAILURE(runToEnd());
    EXPECT_EQ(states(), (std::vector<int>{2, 2}));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/TableData/Weapons.xml")), versioned(2));
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/Sounds/Roll Me.wav")), QByteArray("RIFF"));
    // The backup lies directly in the backup folder under its bare file name and holds the bytes
    // of version 1.
    EXPECT_EQ(readFile(QStringLiteral("InstallerBackups/Weapons.xml")), versioned(1));
    // The new files version must show in two places: the current value and the database opened
    // again.
    EXPECT_EQ(Updates::myFilesVersion(), 4);
    EXPECT_EQ(Updates::OpenCurrentVersionDatabase(false)->myFilesVersion, 4);
    EXPECT_EQ(seqWindow->title, QStringLiteral("Update Complete..."));
    EXPECT_EQ(seqWindow->button, QStringLiteral("OK"));
    EXPECT_TRUE(seqWindow->rows.hidden);
    EXPECT_FALSE(seqWindow->rows.installing);
    EXPECT_GT(seqWindow->rows.refreshes, 0);
}

TEST_F(DownloadSequence, LargeFileInstallsWhileTheEventLoopRuns)
{
    QByteArray big(8 * 1024 * 1024, 'b');
    // One byte unlike the rest keeps the content from being uniform, so the first piece written at
    // the wrong place would show in the comparison.
    big[100] = 'c';
    siteFile(QStringLiteral("Main_Data/Big.bin"), big);
    makeFile(QStringLiteral("VellomarData/Main_Data/Big.bin"), QByteArray(8 * 1024 * 1024, 'a'));
    publish(1140, 2);
    ASSERT_NO_FATAL_FAILURE(listFiles());
    ASSERT_EQ(seqWindow->rows.rows.size(), 1u);
    // Checked by hand, so the test does not depend on what the comparison chose for a file without
    // a version header.
    seqWindow->rows.rows[0].checked = true;
    int turnsWhileInstalling = 0;
    bool controlsOffWhileInstalling = true;
    QTimer probe;
    // A timer of interval 0 fires once per turn of the event loop. An install done in a single
    // blocking call would never be seen under way here, and the count would stay 0. One turn with
    // the controls enabled makes the flag false for good.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (seqWindow->sequence.installing()) {
            ++turnsWhileInstalling;
            controlsOffWhileInstalling = controlsOffWhileInstalling && !seqWindow->rows.controlsEnabled;
        }
    });
    probe.start(0);
    ASSERT_NO_FATAL_FAILURE(runToEnd());
    probe.stop();
    EXPECT_GT(turnsWhileInstalling, 1) << "the event loop ran between the pieces";
    EXPECT_TRUE(controlsOffWhileInstalling);
    EXPECT_EQ(states(), std::vector<int>{2});
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/Big.bin")), big);
    EXPECT_EQ(readFile(QStringLiteral("InstallerBackups/Big.bin")), QByteArray(8 * 1024 * 1024, 'a'));
}

TEST_F(DownloadSequence, CorruptedFileShowsErrorAndInstallsNothing)
{
    siteFile(QStringLiteral("Main_Data/a.xml"), "<Root>good</Root>");
    publish(1140, 2);
    // Set after publish, so the list carries the checksum of the good content while the site
    // serves something else.
    site->SetFault(QStringLiteral("a.xml"), UpdateSiteServer::Fault::Corrupt);
    ASSERT_NO_FATAL_FAILURE(listFiles());
    prompts->alertAnswers.push_back(PromptBackend::Button::Alternate); // Continue (Skip)
    ASSERT_NO_FATAL_FAILURE(runToEnd());
    EXPECT_EQ(states(), std::vector<int>{3});
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/Main_Data/a.xml")));
    EXPECT_EQ(Updates::myFilesVersion(), 0) << "a skipped file leaves the files version";
    // The first alert is the question whether to update, the second the error for this file.
    ASSERT_EQ(prompts->alerts.size(), 2u);
    EXPECT_EQ(prompts->alerts[1].message, QStringLiteral("Error Downloading this file!"));
    EXPECT_TRUE(prompts->alerts[1].explanation.startsWith(QStringLiteral("The downloaded file failed verification and was not used!")));
    // Compared by its end, since the start of the address depends on the local server.
    EXPECT_TRUE(seqWindow->rows.clipboard.endsWith(QStringLiteral("data_files/VellomarData/Main_Data/a.xml")));
    // The pattern covers the finished download as well as a partial one with a further suffix.
    EXPECT_TRUE(QDir(UpdateHttpSocket::DownloadFolder()).entryList({QStringLiteral("a.xml*")}, QDir::Files).isEmpty());
}

TEST_F(DownloadSequence, RetryFetchesTheSameRowAgain)
{
    siteFile(QStringLiteral("Main_Data/a.xml"), "<Root>good</Root>");
    publish(1140, 2);
    // The fault stays set, so the retry fails as well and leads to a second error prompt, which is
    // answered with Cancel.
    site->SetFault(QStringLiteral("a.xml"), UpdateSiteServer::Fault::NotFound);
    ASSERT_NO_FATAL_FAILURE(listFiles());
    prompts->alertAnswers.push_back(PromptBackend::Button::Action); // Retry
    prompts->alertAnswers.push_back(PromptBackend::Button::Cancel);
    // The answers are then used in the order start, retry, cancel.
    prompts->alertAnswers.push_front(PromptBackend::Button::Action);
    seqWindow->sequence.Download_START();
    // Three alerts are the question and one error for each of the two attempts, which matches the
    // two requests counted below.
    VL_TRY_VERIFY(prompts->alerts.size() == 3u);
    EXPECT_EQ(site->requests.filter(QStringLiteral("a.xml")).size(), 2);
    EXPECT_EQ(states(), std::vector<int>{1}) << "a cancelled sequence stops on its row";
    EXPECT_TRUE(seqWindow->rows.cancelEnabled);
    EXPECT_FALSE(Updates::myUpdateSocket()) << "cancelling frees the transfer slot";
}

TEST_F(DownloadSequence, FailedInstallCountsAsSkipped)
{
    siteFile(QStringLiteral("Main_Data/a.xml"), "<Root>good</Root>");
    publish(1140, 2);
    makeFile(QStringLiteral("VellomarData/Main_Data/a.xml"), "old");
    // A plain file where the backup folder belongs keeps the old file from being backed up, so the
    // install has to fail and leave "old" in place. No answer is queued for an error, as the row
    // is simply marked 3.
    makeFile(QStringLiteral("InstallerBackups"), "not a folder");
    ASSERT_NO_FATAL_FAILURE(listFiles());
    seqWindow->rows.rows[0].checked = true;
    ASSERT_NO_FATAL_FAILURE(runToEnd());
    EXPECT_EQ(states(), std::vector<int>{3});
    EXPECT_EQ(readFile(QStringLiteral("VellomarData/Main_Data/a.xml")), QByteArray("old"));
    EXPECT_EQ(Updates::myFilesVersion(), 0);
}

TEST_F(DownloadSequence, ItemWithoutChecksumIsRefused)
{
    siteFile(QStringLiteral("Main_Data/a.xml"), "<Root>good</Root>");
    publish(1140, 2);
    ASSERT_NO_FATAL_FAILURE(listFiles());
    // The row's record and the item in the list are one shared object, so this clears the checksum
    // the sequence will read.
    seqWindow->rows.rows[0].record.as<UpdateItemClass>()->SHA256.clear();
    prompts->alertAnswers.push_back(PromptBackend::Button::Alternate);
    ASSERT_NO_FATAL_FAILURE(runToEnd());
    EXPECT_EQ(states(), std::vector<int>{3});
    // The refusal comes before any transfer: the site never saw a request for the file.
    EXPECT_FALSE(site->requests.join(QLatin1Char(' ')).contains(QStringLiteral("a.xml")));
}

TEST_F(DownloadSequence, NothingCheckedAsksAgain)
{
    siteFile(QStringLiteral("Main_Data/a.xml"), "<Root>good</Root>");
    publish(1140, 2);
    ASSERT_NO_FATAL_FAILURE(listFiles());
    seqWindow->rows.rows[0].checked = false;
    prompts->alertAnswers.push_back(PromptBackend::Button::Action); // Update Now?
    prompts->alertAnswers.push_back(PromptBackend::Button::Action); // the message
    // Called directly, not through runToEnd, because the sequence never starts and the results can
    // be checked as soon as the call returns.
    seqWindow->sequence.Download_START();
    EXPECT_TRUE(prompts->alerts.back().message.startsWith(QStringLiteral("Please check items you wish to download!")));
    EXPECT_TRUE(seqWindow->rows.controlsEnabled);
    EXPECT_FALSE(seqWindow->rows.installing);
    EXPECT_EQ(seqWindow->sequence.myCurrentDownloadIndex, -1);
}

TEST_F(DownloadSequence, ApplicationArchiveIsVerifiedThenHandedToTheSelfUpdate)
{
    const QString archive = sitePath(QStringLiteral("Update.zip"));
    ASSERT_TRUE(QDir().mkpath(site->VersionsFolder()));
    // The mode marks a regular file with execute permission, as the program inside an application
    // bundle needs.
    ASSERT_TRUE(MakeZip(archive, {{QStringLiteral("Update/Vellomar Vado Updater.app/vellomar-updater"), "new", S_IFREG | 0755}}));
    // The files version is 0 and no data file is on the site, so the application row is the only
    // one.
    publish(1141, 0, QStringLiteral("Update.zip"));
    ASSERT_NO_FATAL_FAILURE(listFiles());
    ASSERT_EQ(seqWindow->rows.rows.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(runToEnd());
    // The new application is started after the sequence has ended, so this needs a wait of its
    // own.
    VL_TRY_VERIFY(!started.isEmpty());
    EXPECT_EQ(started, QStringList{path(QStringLiteral("InstallerBackups/Update/Vellomar Vado Updater.app"))});
    EXPECT_EQ(quits, 1);
}

TEST_F(DownloadSequence, TamperedArchiveIsRefusedBeforeUnpacking)
{
    const QString archive = sitePath(QStringLiteral("Update.zip"));
    ASSERT_TRUE(QDir().mkpath(site->VersionsFolder()));
    ASSERT_TRUE(MakeZip(archive, {{QStringLiteral("Update/Vellomar Vado Updater.app/vellomar-updater"), "new", S_IFREG | 0755}}));
    // The list now carries the checksum of the first archive; the one written next has other
    // content and cannot match it.
    publish(1141, 0, QStringLiteral("Update.zip"));
    // Replaced on the site after it was signed.
    ASSERT_TRUE(MakeZip(archive, {{QStringLiteral("Update/Vellomar Vado Updater.app/vellomar-updater"), "evil", S_IFREG | 0755}}));
    ASSERT_NO_FATAL_FAILURE(listFiles());
    prompts->alertAnswers.push_back(PromptBackend::Button::Alternate);
    ASSERT_NO_FATAL_FAILURE(runToEnd());
    EXPECT_EQ(states(), std::vector<int>{3});
    EXPECT_FALSE(exists(QStringLiteral("InstallerBackups/Update")));
    EXPECT_TRUE(started.isEmpty());
    // The run still ends as complete although its single row was skipped.
    EXPECT_EQ(seqWindow->title, QStringLiteral("Update Complete..."));
}

TEST_F(DownloadSequence, ProgressWithoutATotalUsesTheRecordSize)
{
    FakeRows rows;
    Updates::DownloadSequence sequence(rows);
    auto item = std::make_shared<UpdateItemClass>();
    item->FileSize = 200;
    rows.rows.push_back({Variant(item), true, 1});
    // Set by hand because no download is started: progress is worked out for the current row,
    // whose record gives the size.
    sequence.myCurrentDownloadIndex = 0;
    // A total of 0 counts as unknown, so the record's 200 bytes are used: 50 / 200 = 0.25.
    sequence.Download_Progress(50, 0);
    EXPECT_DOUBLE_EQ(sequence.myCurrentDownloadPercent, 0.25);
    // A total of -1 is unknown too. 500 / 200 would be 2.5, which is held at 1.0.
    sequence.Download_Progress(500, -1);
    EXPECT_DOUBLE_EQ(sequence.myCurrentDownloadPercent, 1.0);
}

TEST_F(DownloadSequence, DownloadFileThatCannotBeMadeIsReportedAndSkipped)
{
    siteFile(QStringLiteral("Main_Data/a.xml"), "<Root>good</Root>");
    publish(1140, 2);
    ASSERT_NO_FATAL_FAILURE(listFiles());
    // A folder where the download file goes: it cannot be opened for writing.
    const QString blocker = QDir(UpdateHttpSocket::DownloadFolder()).filePath(QStringLiteral("a.xml.vldownload"));
    // A file of this name would make mkpath fail, because a folder cannot take its place.
    QFile::remove(blocker); // what an earlier download left
    ASSERT_TRUE(QDir().mkpath(blocker));
    prompts->alertAnswers.push_back(PromptBackend::Button::Alternate); // Continue (Skip)
    ASSERT_NO_FATAL_FAILURE(runToEnd());
    // Removed before the checks below, so a failed one does not leave the folder in the way of
    // later downloads of the same name.
    QDir().rmdir(blocker);
    EXPECT_EQ(states(), std::vector<int>{3});
    ASSERT_EQ(prompts->alerts.size(), 2u);
    EXPECT_EQ(prompts->alerts[1].message, QStringLiteral("Error Downloading this file!"));
    EXPECT_TRUE(prompts->alerts[1].explanation.startsWith(QStringLiteral("Unable to create temporary download file!")));
    EXPECT_FALSE(site->requests.join(QLatin1Char(' ')).contains(QStringLiteral("a.xml"))) << "nothing was requested";
    EXPECT_FALSE(exists(QStringLiteral("VellomarData/Main_Data/a.xml")));
}
