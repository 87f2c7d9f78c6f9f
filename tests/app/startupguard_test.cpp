// Start-up as the program runs it: from the event loop, inside the guard of
// the program's own application object.
#include "../ui/shell/shelldatafixture.h"

#include "app/appservices.h"
#include "app/installhooks.h"
#include "app/vellomarapplication.h"
#include "storage/caches.h"
#include "support/waitfor.h"
#include "ui/shell/splashw.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

class StartupInTheEventLoop : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        XMLPreferences::Reset();
        AppServices::Reset();
        AppHooks::InstallHooks(application().app());
        application().app().SetQuitRequest([this] { ++quits; });
    }
    void TearDown() override
    {
        if (SplashW *splash = SplashW::existing())
            delete splash;
        application().app().SetQuitRequest({});
        AppServices::Reset();
        Caches::SetCacheHooks({});
        DataFixture::TearDown();
    }
    static VellomarApplication &application() { return *static_cast<VellomarApplication *>(QCoreApplication::instance()); }

    int quits = 0;
};

TEST_F(StartupInTheEventLoop, FailureDuringStartupIsReportedAndTheProgramGoesOn)
{
    AppServices::Get().updater.DoUpdates = [] { throw std::runtime_error("migration failed"); };
    bool laterTurn = false;
    application().StartOnFirstTurn({});
    QTimer::singleShot(0, [&laterTurn] { laterTurn = true; });

    ASSERT_TRUE(QTest::qWaitFor([&laterTurn] { return laterTurn; }, vl::test::kWaitMs));
    EXPECT_EQ(ShellTest::console(),
              QStringList({QStringLiteral("Critical Error!\n\nAn Unknown Exception has occurred: migration failed\n\nStack:")}));
    // The failing step ended start-up there: the splash of a later step never showed.
    EXPECT_FALSE(SplashW::existing() && SplashW::existing()->isVisible());
    EXPECT_EQ(quits, 0);
}

} // namespace
