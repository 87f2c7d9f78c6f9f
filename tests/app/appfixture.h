#pragma once
// An App started in process on temporary folders: a data folder with both
// data sets, recording hooks for the subsystems above the shell, and a quit
// request that is only counted.
#include "../ui/shell/shelldatafixture.h"

#include "app/app.h"
#include "app/appservices.h"
#include "app/installhooks.h"
#include "core/timers.h"
#include "storage/caches.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/shellhooks.h"
#include "ui/shell/splashw.h"

#include "ui/windows/modifieddotwindowclass.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace AppTest {

// Deletes the document and dialog windows a test left on show, unmodified
// first so none asks to be saved: a later test that looks for "the" window
// of a kind on show would otherwise find one of them.
inline void CloseShownWindows()
{
    QList<QPointer<ModifiedDotWindowClass>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *own = qobject_cast<ModifiedDotWindowClass *>(window); own && own->isVisible())
            windows.append(own);
    for (const QPointer<ModifiedDotWindowClass> &window : windows)
        if (window) {
            window->setModified(false);
            delete window.data();
        }
}

// Ends a test's App, its splash and the hooks start-up installed.
inline void ReleaseApp(std::unique_ptr<App> &app)
{
    if (SplashW *splash = SplashW::existing())
        delete splash;
    app.reset();
    // The windows this test showed and closed left their activation
    // changes queued; delivered inside a later test they make the
    // application inactive, which closes that test's open menu.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppServices::Reset();
    Caches::SetCacheHooks({});
}

// The program started as main starts it: a fresh App with its real hooks,
// opened, its quit request ignored.
inline std::unique_ptr<App> StartProgram()
{
    XMLPreferences::Reset();
    AppServices::Reset();
    auto app = std::make_unique<App>();
    AppHooks::InstallProgram(*app);
    app->SetQuitRequest([] {});
    app->Open();
    return app;
}

// The program as a user meets it, started with its real hooks for each test
// and released, with the shell's hooks, after it.
class ProgramFixture : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        FileTypes::InitFileTypes();
        app = StartProgram();
    }
    void TearDown() override
    {
        CloseShownWindows();
        ReleaseApp(app);
        ShellHooks::Reset();
        DataFixture::TearDown();
    }

    std::unique_ptr<App> app;
};

class AppFixture : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        XMLPreferences::Reset(); // App::Open loads the store itself
        AppServices::Reset();
        app = std::make_unique<App>();
        AppHooks::InstallHooks(*app);
        app->SetQuitRequest([this] { ++quits; });
    }
    void TearDown() override
    {
        ReleaseApp(app);
        DataFixture::TearDown();
    }

    // Records the calls of every hook into the layers above, in order.
    void recordServices()
    {
        AppServices::Services &s = AppServices::Get();
        s.updater.DoUpdates = [this] { calls.append("DoUpdates"); };
        s.updater.Version_CheckAppVersion_Get = [this](int code) { calls.append(QStringLiteral("VersionCheck %1").arg(code)); };
        s.network.Initialize = [this] { calls.append("Communications.Initialize"); };
        s.scripts.Initialize = [this] { calls.append("ScriptsModule.Initialize"); };
        s.windows.ShowDiceRoller = [this] { calls.append("DiceRollerW.Show"); };
    }
    // Replaces the caches by recorders once start-up installed the real ones.
    void recordCaches()
    {
        Caches::CacheHooks hooks;
        hooks.diceSetsInitialize = [this] { calls.append("Caches.Initialize"); };
        hooks.diceSetsClose = [this] { calls.append("Caches.Close"); };
        Caches::SetCacheHooks(hooks);
    }
    QString prefsPath() const { return QDir(mPrefsDir.path()).filePath(QStringLiteral("Vellomar_Vado_Prefs.xml")); }
    QString prefsText() const
    {
        QFile f(prefsPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Preferences as a previous run left them.
    static void presetPrefs(const std::function<void()> &set)
    {
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        set();
        XMLPreferences::WritePrefFile();
        XMLPreferences::Reset();
    }

    std::unique_ptr<App> app;
    QStringList calls;
    int quits = 0;
};

} // namespace AppTest
