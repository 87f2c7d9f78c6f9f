#pragma once
// The application's own logic: start-up in normal or installer mode,
// quitting, opening the documents the system hands over and reporting the
// failures that no handler caught. VellomarApplication (the QApplication)
// forwards its events here; tests drive an App without one.
#include "platform/folderitem.h"
#include "ui/shell/menubardispatch.h"

#include <QPointer>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class App : public MenuHandler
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

    // --- Menus ---------------------------------------------------------------
    // The application's menu enabling: the commands by mode, connection and
    // the hooks present, then the menus of data files rebuilt from the disk.
    void EnableMenuItems();
    void MenuEnable() override { EnableMenuItems(); }
    // Runs the application's handler of the item, if it has one.
    bool MenuAction(const QString &itemName) override;

    bool _FileAboutVellomar_Action();
    bool _DiceDiceRoller_Action();
    bool _FileNewNote_Action();
    bool _FilePreferences_Action();
    bool _FileOpen_Action();
    bool _FileCheckforaNewVersion_Action();
    bool _FilePageSetup_Action();
    bool _ConnectConnectMenu_Action();
    bool _ConnectDisconnect_Action();
    bool _ConnectOpenVLChat_Action();
    bool _ConnectOpenChatConsole_Action();
    bool _ConnectSendFile_Action();
    bool _HelpVERozeMessageboards_Action();
    bool _HelpVERozeWebsite_Action();
    bool _ConnectConnectToCloud_Action();
    bool _LootAddLoot_Action();
    // Asks every window with changes, then closes every window and quits;
    // Cancel at any question keeps every window open.
    bool _FileQuit_Action();

    // The page-setup dialog: given the stored setup, the confirmed one, or
    // nothing when the user cancels. Tests replace it.
    using PageSetupDialog = std::function<std::optional<QByteArray>(const QByteArray &stored)>;
    void SetPageSetupDialog(PageSetupDialog dialog);
    // Opening a web address in the default browser; tests record it.
    void SetUrlOpener(std::function<void(const QString &url)> open);

    // Asks the event loop to end; tests record the request instead.
    void RequestQuit();
    void SetQuitRequest(std::function<void()> quit);

private:
    void DoNormalStartup();
    void DoInstallerStartup();
    bool CheckVLDataFolder();
    void StartVersionCheckTimer();

    void BuildStartupMenus();
    void openUrl(const QString &url);

    std::unique_ptr<QTimer> mVersionCheckTimer;
    PageSetupDialog mPageSetupDialog;
    std::function<void(const QString &)> mUrlOpener;
    std::function<void()> mQuit;
    bool mStopped = false;
    bool mStarted = false;
};
