// The update window that the check at start opens when the site offers
// newer files, as the user meets it on a desktop: one that comes while a
// modal dialog is open (a new table's size, as Page Setup is) waits, the
// check going on meanwhile, and opens in front with the keys once the
// dialog is closed, its file list whole and the window resizable, as one
// that came with no dialog open. The user's own File > Check for a New
// Version... opens it at once.
#include "desktopmodal.h"
#include "desktopsupport.h"

#include "app/appservices.h"
#include "roller/dicerollerw.h"
#include "ui/shell/menubar.h"
#include "updates/testsite.h"
#include "updates/updatesmodule.h"
#include "updates/updateverify.h"
#include "updates/widgets/explanationtext.h"
#include "updates/widgets/updateinstallercontainer.h"
#include "updates/widgets/updatesinstallerw.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

constexpr int kDialogTries = 3;

class UpdateOnDesktop : public Desktop::ProgramOnDesktop, protected UpdatesTest::TestSite
{
protected:
    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        UpdatesTest::TrustTestKey();
        ASSERT_NO_FATAL_FAILURE(StartSite());
        siteFile(QStringLiteral("Main_Data/TableData/Extra.xml"), "<Root/>");
        ASSERT_NO_FATAL_FAILURE(publish(1140, 5));
    }
    void TearDown() override
    {
        Updates::ClearState();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSite();
        Updates::setPublicKey(QByteArray());
        ProgramOnDesktop::TearDown();
    }

    static UpdatesInstallerW *window() { return dynamic_cast<UpdatesInstallerW *>(Updates::myUpdateWindow().get()); }
    // The check at start, as its timer runs it.
    static void checkAtStart() { AppServices::Get().updater.Version_CheckAppVersion_Get(1); }
    // The window holds the compared file list.
    static bool listed()
    {
        return window() && window()->myUpdateContainer && !window()->isPreparingList()
               && window()->myUpdateContainer->rowCount() == 1;
    }
    // As the user sees it once shown: grown to its list, resizable, in the
    // middle of the screen, in front and with the keys.
    static void expectShownWhole(UpdatesInstallerW *shown, QWidget *behind)
    {
        ASSERT_TRUE(Desktop::WaitMapped(shown));
        VL_TRY_VERIFY(Desktop::StackedAbove(shown, behind));
        ASSERT_TRUE(Desktop::WaitActive(shown)) << "the update window is the active one";
        VL_TRY_COMPARE(shown->height(), 550); // it grows to it as it is shown
        EXPECT_NE(shown->minimumSize(), shown->maximumSize()) << "it can be resized";
        const QRect screen = shown->screen()->geometry();
        EXPECT_LE(std::abs(shown->geometry().center().x() - screen.center().x()), 2);
        EXPECT_TRUE(screen.contains(shown->frameGeometry()));
        EXPECT_EQ(shown->ExplainationST->text(),
                  QStringLiteral("The following files have been updated.  Please place a checkmark next to files you "
                                 "wish to update."));
    }
};

TEST_F(UpdateOnDesktop, TheWindowOfTheCheckAtStartWaitsForAModalDialogTheMenuCommandDoesNot)
{
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    ASSERT_TRUE(Desktop::WaitMapped(roller));
    Desktop::Shows<UpdatesInstallerW> shows;
    {
        SCOPED_TRACE("the check at start with no dialog open");
        checkAtStart();
        ASSERT_TRUE(WaitFor([] { return listed(); }));
        ASSERT_TRUE(window()->isVisible());
        ASSERT_NO_FATAL_FAILURE(expectShownWhole(window(), roller));
        Updates::ClearState();
    }
    for (int i = 0; i < kDialogTries; ++i) {
        SCOPED_TRACE(i);
        const int shownBefore = shows.shown;
        QPointer<MultiPrompter> dialog = Desktop::OpenModalDialog(roller);
        ASSERT_TRUE(dialog);
        checkAtStart();
        ASSERT_TRUE(WaitFor([] { return listed(); })) << "the check went on, its list compared";
        QTest::qWait(300); // the window manager would have mapped a shown one
        const QPointer<UpdatesInstallerW> waiting = window();
        EXPECT_FALSE(waiting->isVisible()) << "the window stands over the modal dialog it cannot be used over";
        QPointer<QWidget> behind;
        ASSERT_NO_FATAL_FAILURE(Desktop::TypeIntoAndClose(dialog, QStringLiteral("4"), behind));
        ASSERT_TRUE(waiting && waiting == window());
        ASSERT_NO_FATAL_FAILURE(expectShownWhole(waiting, behind));
        EXPECT_TRUE(Desktop::StackedAbove(waiting, roller));
        EXPECT_EQ(shows.shown, shownBefore + 1);
        if (i == 0)
            Desktop::SaveScreen({roller, waiting.data()}, QStringLiteral("update_after_modal_dialog"));
        Updates::ClearState();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramCommands::CloseWindows({roller});
    }
    {
        SCOPED_TRACE("the menu command");
        roller->activateWindow();
        ASSERT_TRUE(Desktop::WaitActive(roller));
        Menu1::instance()->Item(QStringLiteral("FileCheckforaNewVersion"))->trigger();
        ASSERT_TRUE(window());
        EXPECT_TRUE(window()->isVisible()) << "shown as the user asks";
        ASSERT_TRUE(WaitFor([] { return listed(); }));
    }
    EXPECT_EQ(shows.shown, 2 + kDialogTries);
    EXPECT_EQ(shows.overDialog, 0);
}

} // namespace
