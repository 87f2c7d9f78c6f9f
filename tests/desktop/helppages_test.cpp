// The script editor's Scripts Help pages on a desktop with a window
// manager: each opens in the program's own page window, mapped and in front
// of the script editor, and the desktop's browser is never asked.
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "core/prompts.h"
#include "editor/script/scripteditor_container.h"
#include "ui/controls/controlhooks.h"
#include "ui/shell/pagelauncher.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/htmlviewerw.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>

namespace {

class HelpPagesOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        // The pages as shipped, and a desktop without a browser that notes
        // each page it is asked to open.
        for (const char *page : {"ScriptsFAQ.html", "ZaziziRudideduFAQ.html"})
            writeFileAt(dataPath(QStringLiteral("Main_Data/Documentation/") + QLatin1String(page)),
                        readFileAt(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/Documentation/")
                                   + QLatin1String(page)));
        PageLauncher::SetLauncher([this](const QUrl &url) {
            askedDesktop.append(url.toString());
            return false;
        });
        // The toolbar's pop-up menu answers with the item the test names.
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) -> QAction * {
            for (QAction *item : menu.actions())
                if (item->text() == menuChoice)
                    return item;
            return nullptr;
        });
    }
    void TearDown() override
    {
        ControlHooks::SetMenuPopup({});
        PageLauncher::SetLauncher({});
        ProgramOnDesktop::TearDown();
    }

    QString menuChoice;
    QStringList askedDesktop;
};

TEST_F(HelpPagesOnDesktop, ScriptsHelpPagesOpenInThePageWindowInFrontOfTheScriptEditor)
{
    ASSERT_TRUE(chooseItem(QStringLiteral("New General Script")));
    BaseDocumentWindow *script = nullptr;
    VL_TRY_VERIFY((script = shown<BaseDocumentWindow>()) != nullptr);
    auto *pane = qobject_cast<ScriptEditor_Container *>(script->mContainer());
    ASSERT_TRUE(pane);
    Prompts::ConsoleMessages().clear(); // the editor's own, of its word lists
    const struct {
        const char *item;
        const char *page;
    } pages[] = {{"ScriptsFAQ", "ScriptsFAQ.html"}, {"Zazizi Rudidedu", "ZaziziRudideduFAQ.html"}};
    for (int i = 0; i < 10; ++i) {
        const auto &page = pages[i % 2];
        SCOPED_TRACE(std::to_string(i) + " " + page.item);
        QApplication::setActiveWindow(script);
        script->activateWindow();
        ASSERT_TRUE(Desktop::WaitMapped(script));
        ASSERT_TRUE(Desktop::WaitActive(script));
        menuChoice = QString::fromLatin1(page.item);
        pane->ToolBar1_Action(QStringLiteral("ScriptHelp"));
        HtmlViewerW *viewer = HtmlViewerW::ShowingFile(
            FolderItem::fromPath(dataPath(QStringLiteral("Main_Data/Documentation/") + QLatin1String(page.page))));
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(Desktop::WaitMapped(viewer));
        EXPECT_TRUE(Desktop::WaitActive(viewer));
        EXPECT_EQ(viewer->Title(), QString::fromLatin1(page.page));
        EXPECT_FALSE(viewer->HTMLViewer1->toPlainText().trimmed().isEmpty());
        if (i == 0) {
            QTest::qWait(300); // drawn
            Desktop::SaveScreen({script, viewer}, QStringLiteral("desktop_scripts_help_page"));
        }
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(askedDesktop.isEmpty()) << askedDesktop.join(u'|').toStdString();
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty()) << Prompts::ConsoleMessages().join(u'|').toStdString();
}

} // namespace
