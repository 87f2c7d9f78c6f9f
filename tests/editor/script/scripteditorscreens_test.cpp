// Screenshots of the script editor for people to look at: a failed check,
// the dialog, and the Options and Libraries pop-ups over the pane.
#include "scripteditortestsupport.h"

#include "editor/widgets/editfieldcontrols.h"
#include "ui/controls/vl_listbox.h"

#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {

using namespace ScriptEditorTest;

// Puts the script editor into states worth looking at and writes each as a PNG into the screens
// folder. Each test opens a pane or dialog through the fixture, lets highlighting and queued
// messages finish, then grabs the window. Pop-up menus are windows of their own and missing from
// such a grab, so they are grabbed separately and painted onto the picture. The expectations only
// make sure that there is something to see and that the image was written.
class ScriptEditorScreens : public Fixture
{
protected:
    static void save(const QImage &image, const QString &name)
    {
        // Saving an image does not create folders, so the path is made first; mkpath also succeeds
        // when it already exists.
        QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
        EXPECT_TRUE(image.save(QStringLiteral(VL_SCREENS_DIR "/") + name + QStringLiteral(".png")));
    }
    // The window with the pop-up of the toolbar item drawn below its button.
    void saveWithMenu(ScriptEditor_Container *pane, const QString &item, const QString &name)
    {
        QWidget *window = pane->window();
        QImage image = window->grab().toImage();
        // Any item name other than OptionsMenu gets the libraries menu. The name must also be that
        // of a toolbar action, as the button is looked up by it below.
        std::unique_ptr<QMenu> menu = Text::Equals(item, QStringLiteral("OptionsMenu")) ? pane->BuildOptionsMenu()
                                                                                          : pane->BuildLibrariesMenu();
        QAction *action = pane->ToolBar1->findChild<QAction *>(item);
        ASSERT_TRUE(action);
        QWidget *button = pane->ToolBar1->widgetForAction(action);
        // The button's lower left corner in window coordinates, which are also those of the
        // grabbed picture.
        const QPoint at = button->mapTo(window, QPoint(0, button->height()));
        // Where the menu really opens does not matter, since only its grabbed image is placed
        // under the button.
        menu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        // The first submenu open, as the user would see it.
        QImage sub;
        int subTop = 0;
        for (QAction *entry : menu->actions())
            if (entry->menu()) {
                // The height of the entry's row inside the menu, used later to draw the submenu
                // level with it.
                subTop = menu->actionGeometry(entry).top();
                entry->menu()->popup(QPoint(0, 0));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(entry->menu()));
                sub = entry->menu()->grab().toImage();
                entry->menu()->hide();
                break;
            }
        const QImage shown = menu->grab().toImage();
        menu->hide();
        // Moves the menu left when it and its submenu would run past the right edge. In a picture
        // 820 wide, a menu of 200 and a submenu of 150 start at 470 at most; with no submenu the
        // null image adds 0.
        int x = std::min(at.x(), image.width() - shown.width() - sub.width());
        QPainter g(&image);
        g.drawImage(x, at.y(), shown);
        if (!sub.isNull())
            g.drawImage(x + shown.width(), at.y() + subTop, sub);
        g.end();
        save(image, name);
    }
};

TEST_F(ScriptEditorScreens, CheckFailedShowsRowsTheMarkerAndASymbol)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral(
        "Sub Greet(name As String)\r  Print \"Hello, \" + name\rEnd Sub\r\rSub Count()\r  Dim n As Integer = \"many\"\r"
        "  Dim total As Double = RollDice(\"3d6\")\r  Print Str(total) + n\rEnd Sub\r\rGreet \"traveller\"\rCount"));
    pane->window()->resize(820, 560);
    settle(pane);
    pane->CheckForErrors();
    // Puts the caret inside Sub Count, so the strip has a symbol to show.
    pane->ScriptEF->setSelStart(pane->ScriptEF->CharPosAtLineNum(6) + 2);
    pane->ErrorListLB->SetListIndex(0);
    settle(pane);
    EXPECT_GE(pane->ErrorListLB->ListCount(), 1);
    EXPECT_NE(pane->EditFieldControls1->currentSymbol(), nullptr);
    save(pane->window()->grab().toImage(), QStringLiteral("script_editor_check_failed"));
}

TEST_F(ScriptEditorScreens, DialogForADiceSetScript)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    script->setMScriptText(QStringLiteral("// Before the roll\rDim bonus As Integer = 2\rReturnValue bonus, \"Bonus\""));
    auto *dialog = dynamic_cast<BaseDialogWindow *>(ScriptEditorInstall::OpenDialog(
        script, std::make_shared<vl_DataNotifier>(Variant(), Variant(script), QString(), 0, 0)));
    ASSERT_TRUE(dialog);
    // From here on TearDown deletes the dialog.
    windows.append(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    settle(qobject_cast<ScriptEditor_Container *>(dialog->mContainer()));
    save(dialog->grab().toImage(), QStringLiteral("script_editor_dialog"));
}

TEST_F(ScriptEditorScreens, OptionsAndLibrariesMenus)
{
    // One library in each data set, both present before the pane opens. The script lists only Dice
    // Helpers, so the menu has one library in use and one not.
    makeFile(QStringLiteral("VellomarData/User_Data/Scripts/Libraries/Spells.xml"), "<Root/>");
    makeFile(QStringLiteral("VellomarData/Main_Data/Scripts/Libraries/Dice Helpers.xml"), "<Root/>");
    ScriptEditor_Container *pane = openScript(QStringLiteral("Print \"hello\""));
    pane->mScriptData->setMLibraries({QStringLiteral("Dice Helpers")});
    pane->window()->resize(820, 560);
    settle(pane);
    saveWithMenu(pane, QStringLiteral("OptionsMenu"), QStringLiteral("script_editor_options_menu"));
    saveWithMenu(pane, QStringLiteral("ScriptLibraries"), QStringLiteral("script_editor_libraries_menu"));
}

} // namespace
