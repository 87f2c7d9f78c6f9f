/*
 * Surrounds one updater test with recorders, so that what the updater would do to the desktop ends
 * up in members the test can read. SetUp makes the data folder first and then installs the
 * prompts, the test key, the platform hooks and the window factory, all of them state of the whole
 * process. When the updater opens a window, the factory makes a recorder and keeps it in a list,
 * and that recorder's pane gathers what a download reports. TearDown clears the updater's state
 * before it takes the hooks away.
 */
#pragma once
// A private application and data folder for one updater test, the scripted
// prompts, the test key, a recording platform (nothing starts, nothing
// quits) and a window that records what the updater shows.
#include "core/scriptedpromptbackend.h"
#include "support/tempdatafolder.h"
#include "support/testconsole.h"
#include "updates/testsite.h"
#include "updates/updateplatform.h"
#include "updates/updatesite.h"
#include "updates/updatesmodule.h"
#include "updates/updateverify.h"
#include "updates/versiondatabases.h"

#include <QFile>
#include <gtest/gtest.h>

namespace UpdatesTest {

// What the updater showed in its window, newest last.
class RecordingPane : public Updates::UpdatePaneHooks
{
public:
    void Download_Receive(const FolderItemPtr &file) override { received.push_back(file); }
    void Download_Error(int code, const QString &url) override { errors.push_back({code, url}); }
    void Download_Progress(qint64 received_, qint64 total) override { progress.push_back({received_, total}); }
    std::vector<FolderItemPtr> received;
    std::vector<std::pair<int, QString>> errors;
    std::vector<std::pair<qint64, qint64>> progress;
};

class RecordingWindow : public Updates::UpdateWindowHooks
{
public:
    void setTitle(const QString &text) override { title = text; }
    void setExplanation(const QString &text) override { explanationText = text; }
    QString explanation() const override { return explanationText; }
    void setButtonCaption(const QString &caption) override { button = caption; }
    void setButtonVisible(bool visible) override { buttonVisible = visible; }
    void setButtonEnabled(bool enabled) override { buttonEnabled = enabled; }
    void setWheelVisible(bool visible) override { wheel = visible; }
    void setBetaVersion(bool beta_) override { beta = beta_; }
    void setForcedUpdate(bool forced_) override { forced = forced_; }
    void setDownloadedAppVersionData(const AppVersionDataPtr &record) override { appRecord = record; }
    void NewVersionDetected_SetupContainer(const FilesVersionDataPtr &database) override
    {
        filesDatabase = database;
        hasPane = true;
    }
    // Null until a files database has been set up, and null again after a shrink. The recorder
    // itself stays, so a test can still read what arrived earlier.
    Updates::UpdatePaneHooks *pane() override { return hasPane ? &paneRecorder : nullptr; }
    void ShrinkWindow() override { shrunk = true; hasPane = false; }
    void closeWindow() override { closed = true; }

    QString title, explanationText, button;
    bool buttonVisible = false, buttonEnabled = true, wheel = false, beta = false, forced = false;
    bool shrunk = false, closed = false, hasPane = false;
    AppVersionDataPtr appRecord;
    FilesVersionDataPtr filesDatabase;
    RecordingPane paneRecorder;
};

class Fixture : public ::testing::Test, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        // Ends SetUp as well when the folder could not be made, since a fatal assertion returns
        // from the helper alone.
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder(true));
        Updates::RegisterClassTags();
        prompts = ScriptedPromptBackend::install();
        TestConsole::Clear();
        TrustTestKey();
        Updates::setCheckForBeta(false);
        Updates::setStageCode(3);
        Updates::Platform hooks;
        // The hooks and the window factory capture this fixture, so TearDown has to replace them
        // before it is destroyed.
        hooks.quit = [this] { ++quits; };
        hooks.startProgram = [this](const QString &path) {
            started.append(path);
            return true;
        };
        hooks.pause = [](int) {};
        Updates::setPlatform(hooks);
        Updates::setWindowFactory([this](Updates::Opening) {
            windows.push_back(std::make_shared<RecordingWindow>());
            // The list keeps its own reference, so a window can still be examined after the
            // updater has closed it.
            return windows.back();
        });
    }
    void TearDown() override
    {
        Updates::ClearState();
        Updates::setWindowFactory(nullptr);
        Updates::setPlatform({});
        Prompts::setBackend(nullptr);
        TearDownDataFolder();
    }

    // The newest window, or null before the factory has run. Earlier ones stay in the list.
    std::shared_ptr<RecordingWindow> window() const { return windows.empty() ? nullptr : windows.back(); }

    std::shared_ptr<ScriptedPromptBackend> prompts;
    std::vector<std::shared_ptr<RecordingWindow>> windows;
    QStringList started;
    int quits = 0;
};

} // namespace UpdatesTest
