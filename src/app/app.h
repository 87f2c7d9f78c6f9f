#pragma once
// The application's own logic: start-up in normal or installer mode,
// quitting, opening the documents the system hands over and reporting the
// failures that no handler caught. VellomarApplication (the QApplication)
// forwards its events here; tests drive an App without one.
#include "platform/folderitem.h"

#include <QPointer>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

class App
{
public:
    App();
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    // The one App of the process, or null.
    static App *instance();

    // Loads the preferences, then runs the start-up of the mode.
    void Open();
    // Writes the preferences and closes the caches, unless this run is the
    // installer or never got past the data-folder check.
    void Close();
    // Opens a data file in its window, or every data file of a folder.
    void OpenDocument(const FolderItemPtr &item);
    // Reports the failure and lets the program run on.
    bool UnhandledException(const std::exception_ptr &error);

    // True while ".vl_Installer" (file or folder) lies beside the
    // application and an updater is there to install.
    bool isInstaller() const;
    // The marker alone, looked up afresh at every call.
    static bool InstallerMarkerExists();

    // The pending one-shot version check, or null.
    QTimer *myVersionCheckTimer() const { return mVersionCheckTimer.get(); }
    // True once start-up stopped at the data-folder check.
    bool StoppedAtDataFolderCheck() const { return mStopped; }

    // Asks the event loop to end; tests record the request instead.
    void RequestQuit();
    void SetQuitRequest(std::function<void()> quit);

private:
    void DoNormalStartup();
    void DoInstallerStartup();
    bool CheckVLDataFolder();
    void StartVersionCheckTimer();

    std::unique_ptr<QTimer> mVersionCheckTimer;
    std::function<void()> mQuit;
    bool mStopped = false;
    bool mStarted = false;
};
