// The start-up splash closes on its own timer: a prompt asked while it is
// the active window is no window of it, and stays to be answered.
#include "appfixture.h"
#include "programcommands.h"

#include "support/waitfor.h"
#include "ui/chat/connectionw.h"
#include "ui/shell/splashw.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

class ProgramSplash : public AppTest::ProgramFixture
{
protected:
    // The splash the program starts with, made the active window, its
    // timer held until waitForItToClose: on a slow machine (a sanitizer
    // build) its two seconds could run out before the test has opened
    // anything over it. No event has run since the program started it.
    QPointer<SplashW> activeSplash()
    {
        const QPointer<SplashW> splash = SplashW::existing();
        EXPECT_TRUE(splash) << "the program starts with its splash";
        if (splash) {
            EXPECT_TRUE(splash->Timer1->isActive()) << "the splash closes on its timer";
            splash->Timer1->stop();
            splash->activateWindow();
            (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == splash; }, vl::test::kWaitMs);
        }
        return splash;
    }
    // Its time up, until its timer closed it and the deletions it queued ran.
    static void waitForItToClose(const QPointer<SplashW> &splash)
    {
        if (splash)
            splash->Timer1->start(0);
        VL_TRY_VERIFY(!splash);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(ProgramSplash, APromptAskedOverTheSplashStandsWhenTheSplashClosesOnItsTimer)
{
    const QPointer<SplashW> splash = activeSplash();
    ASSERT_TRUE(splash && QApplication::activeWindow() == splash);
    ASSERT_TRUE(ProgramCommands::RunItem("LootAddLoot"));
    const QPointer<MultiPrompter> prompt = ProgramCommands::Shown<MultiPrompter>();
    ASSERT_TRUE(prompt);
    ASSERT_NO_FATAL_FAILURE(waitForItToClose(splash));
    ASSERT_TRUE(prompt) << "the prompt went with the splash";
    EXPECT_TRUE(prompt->isVisible());
    auto *field = qobject_cast<QTextEdit *>(prompt->Fields().value(0));
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("Dragon Hoard"));
    prompt->OkayB->click();
    VL_TRY_VERIFY([] {
        const BaseDocumentWindow *loot = ProgramCommands::Shown<BaseDocumentWindow>();
        return loot && loot->windowTitle().contains(QStringLiteral("Dragon Hoard"));
    }());
}

TEST_F(ProgramSplash, TheConnectionDialogOpenedOverTheSplashStaysWhenTheSplashClosesOnItsTimer)
{
    const QPointer<SplashW> splash = activeSplash();
    ASSERT_TRUE(splash && QApplication::activeWindow() == splash);
    ASSERT_TRUE(ProgramCommands::RunItem("ConnectConnectMenu"));
    const QPointer<ConnectionW> dialog = ConnectionW::IfOpen();
    ASSERT_TRUE(dialog) << "Connect... shows the connection dialog";
    ASSERT_NO_FATAL_FAILURE(waitForItToClose(splash));
    ASSERT_TRUE(dialog) << "the connection dialog went with the splash";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ConnectionW::IfOpen(), dialog.data());
    dialog->EF_Name->setText(QStringLiteral("Ann"));
    EXPECT_EQ(dialog->EF_Name->text(), QStringLiteral("Ann")) << "the dialog still takes what is typed";
    dialog->close();
}
