#include "app/app.h"

#include "app/appservices.h"
#include "app/initializemodule.h"
#include "app/installhooks.h"
#include "app/unhandlederror.h"
#include "core/globalconstants.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "core/timers.h"
#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "platform/apppaths.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "storage/filetypes.h"
#include "tables/tablerolling.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/menumodule.h"
#include "ui/shell/splashw.h"
#include "updates/installitems.h"

#include <QCoreApplication>
#include <QDir>

namespace {
App *gApp = nullptr;

const QString kDataFolderMissing = QStringLiteral(
    "The VellomarData Folder is missing! %1 Vellomar requires the VellomarData Folder to be located in the same "
    "directory as the application. VL will quit now.");
} // namespace

App::App()
{
    gApp = this;
}

App::~App()
{
    if (gApp == this)
        gApp = nullptr;
    // Windows deactivating after the application object is gone (at quit)
    // still ask for menu enabling: they must not reach a deleted handler.
    if (MenuDispatch::ApplicationHandler() == this)
        MenuDispatch::SetApplicationHandler(nullptr);
}

App *App::instance()
{
    return gApp;
}

void App::SetQuitRequest(std::function<void()> quit)
{
    mQuit = std::move(quit);
}

void App::RequestQuit()
{
    if (mQuit) {
        mQuit();
        return;
    }
    // Queued, so that a request made before the event loop runs still ends it.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool App::InstallerMarkerExists()
{
    // The marker lies beside the updater's program folder.
    return QFileInfo::exists(QDir(Updates::RunningAppFolder()).filePath(QStringLiteral(".vl_Installer")));
}

bool App::isInstaller() const
{
    // Without an updater the marker is answered with a message at start-up
    // and the program runs in normal mode.
    return InstallerMarkerExists() && AppServices::Get().updater.Version_Do_Installation;
}

void App::Open()
{
    if (mStarted)
        return;
    mStarted = true;
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"), QString());
    if (isInstaller()) {
        DoInstallerStartup();
        return;
    }
    if (InstallerMarkerExists())
        Prompts::MsgBox_vl(QStringLiteral("Installing an update is not available in this version of Vellomar Vado. "
                                          "The program starts as usual."));
    DoNormalStartup();
}

void App::DoInstallerStartup()
{
    const AppServices::Updater &updater = AppServices::Get().updater;
    if (updater.DoUpdates)
        updater.DoUpdates();
    updater.Version_Do_Installation();
}

bool App::CheckVLDataFolder()
{
    const FolderItemPtr folder = FileNames_PathsModule::VellomarDataFolder();
    const QString heading = QStringLiteral("Error!") + QStringLiteral("\n\n");
    if (!folder) {
        Prompts::MsgBox_vl(heading + kDataFolderMissing.arg(QStringLiteral("(File is NIL!)")));
        return false;
    }
    if (!folder->Directory()) { // a plain file in its place is no folder either
        Prompts::MsgBox_vl(heading + kDataFolderMissing.arg(QStringLiteral("(File does not Exist!)")));
        return false;
    }
    return true;
}

void App::DoNormalStartup()
{
    const AppServices::Services &services = AppServices::Get();
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    if (!CheckVLDataFolder()) {
        mStopped = true;
        RequestQuit();
        return;
    }
    if (services.updater.DoUpdates)
        services.updater.DoUpdates();
    DICE::Init_Dice();
    AppHooks::InstallDiceHooks();
    GlobalConstants::setDecimalCharacter(GlobalConstants::GetDecimalCharacter());

    SplashW *splash = SplashW::instance();
    splash->ShowCredits(false);
    splash->Timer1->setSingleShot(true);
    splash->Timer1->start();
    splash->show();

    BuildStartupMenus();

    if (services.network.Initialize)
        services.network.Initialize();
    TableRolling::Initialize();
    if (services.scripts.Initialize)
        services.scripts.Initialize();
    Timers::Initialize();
    Caches::Initialize();
    MenuModule::BuildFontMenu();

    InitializeModule::Init_Send_Dice_and_Sounds();
    // Start-up itself made folders (generators, dice sets) after the first
    // menus were listed: the menus follow them now, not at the first menu
    // the user opens.
    MenuDispatch::Refresh();
    if (services.windows.ShowDiceRoller)
        services.windows.ShowDiceRoller();
    StartVersionCheckTimer();
}

void App::StartVersionCheckTimer()
{
    mVersionCheckTimer.reset();
    if (!PreferenceKeys::CheckVersionAtStartup.value())
        return;
    mVersionCheckTimer = std::make_unique<QTimer>();
    mVersionCheckTimer->setInterval(5000);
    mVersionCheckTimer->setSingleShot(true);
    QObject::connect(mVersionCheckTimer.get(), &QTimer::timeout, [this] {
        if (const auto &check = AppServices::Get().updater.Version_CheckAppVersion_Get)
            check(1);
        // Deleted later: this runs inside the timer's own signal.
        mVersionCheckTimer.release()->deleteLater();
    });
    mVersionCheckTimer->start();
}

void App::Close()
{
    if (!mStarted || isInstaller() || mStopped)
        return;
    // The others in a session read that it ended, as after Connect > Disconnect.
    if (const auto &disconnect = AppServices::Get().network.DisconnectAtQuit)
        disconnect();
    XMLPreferences::WritePrefFile();
    Caches::Close();
}

void App::OpenDocument(const FolderItemPtr &item)
{
    FileTypeModule::OpenFile(item, Variant());
}

bool App::UnhandledException(const std::exception_ptr &error)
{
    UnhandledError::Handle(error);
    return true;
}
