// The start-up splash closes on its own timer: a prompt asked while it is
// the active window is no window of it, and stays to be answered.
#include "appfixture.h"
#include "programcommands.h"

#include "support/waitfor.h"
#include "ui/shell/splashw.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

class ProgramSplash : public AppTest::ProgramFixture
{
};

} // namespace

TEST_F(ProgramSplash, APromptAskedOverTheSplashStandsWhenTheSplashClosesOnItsTimer)
{
    const QPointer<SplashW> splash = SplashW::existing();
    ASSERT_TRUE(splash) << "the program starts with its splash";
    splash->activateWindow();
    VL_TRY_VERIFY(QApplication::activeWindow() == splash);
    ASSERT_TRUE(ProgramCommands::RunItem("LootAddLoot"));
    const QPointer<MultiPrompter> prompt = ProgramCommands::Shown<MultiPrompter>();
    ASSERT_TRUE(prompt);
    VL_TRY_VERIFY_WITH_TIMEOUT(!splash, vl::test::kWaitMs); // its timer closed it
    QTest::qWait(50);                             // the deletions it queued ran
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
