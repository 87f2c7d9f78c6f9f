// A window that is open already, chosen again from a menu as the user
// chooses it (a click on the menu's title in the bar of the window in front,
// then on the item), comes to the front with the keys: the window manager
// shows it active, so Close (Ctrl+W) closes it and not the window the user
// was in before.
#include "desktopmouse.h"
#include "desktopnotes.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "core/prompts.h"
#include "notes/widgets/notew.h"
#include "platform/folderitem.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesw.h"
#include "ui/chat/chatconsolew.h"
#include "ui/shell/menubar.h"
#include "ui/shell/splashw.h"
#include "ui/shell/windowmenuitemclass.h"
#include "ui/windows/msgconsolew.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <functional>

namespace {

constexpr int kTries = 4;

class BringToFrontOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    // The item chosen through the window's own menu bar with the mouse.
    static bool chooseInBar(ModifiedDotWindowClass *window, const QString &menuName, QAction *item)
    {
        QMenuBar *bar = window ? window->WindowMenuBar() : nullptr;
        QMenu *menu = Menu1::instance()->Menu(menuName);
        if (!bar || !menu || !item)
            return false;
        const qsizetype index = bar->actions().indexOf(menu->menuAction());
        if (index < 0 || !Desktop::ClickAt(bar, Desktop::TitleOf(bar, int(index)))
            || !QTest::qWaitFor([&] { return menu->isVisible() && item->isEnabled(); }, vl::test::kWaitMs))
            return false;
        return Desktop::ClickAt(menu, menu->actionGeometry(item).center())
            && QTest::qWaitFor([&] { return !menu->isVisible(); }, vl::test::kWaitMs);
    }
    static QAction *menuItem(const char *name) { return Menu1::instance()->Item(QString::fromLatin1(name)); }

    // The window the user clicks into: its roll field for the roller, the
    // note list for a note window; true once the window has the keys.
    static bool clickInto(QWidget *window)
    {
        QWidget *target = window;
        if (auto *roller = qobject_cast<DiceRollerW *>(window))
            target = roller->RollCB;
        else if (auto *note = qobject_cast<NoteW *>(window))
            target = note->myContainer->NoteListLB;
        return Desktop::ClickAt(target, QPoint(10, target->height() / 2)) && Desktop::WaitActive(window);
    }

    // Active as the window manager shows it, and for the program.
    static bool shownActive(QWidget *window)
    {
        return Desktop::WaitActive(window)
            && QTest::qWaitFor([&] { return Desktop::ActiveOnDisplay() == window->winId(); }, vl::test::kWaitMs);
    }

    struct Case {
        const char *name;
        const char *menu;
        // The item that opens the window, and the window once it is open.
        std::function<QAction *()> item;
        std::function<QWidget *()> window;
        // False for the window whose Close would end what the test holds.
        bool closesWithCtrlW;
    };

    // Chosen from the bar of the window behind (the roller, or a note for
    // the roller itself), the window comes in front; the user clicks back
    // into the window behind, chooses the item again: the window is in
    // front with the keys, and Ctrl+W closes it.
    void expectInFrontWithTheKeys(const Case &c, ModifiedDotWindowClass *behind)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(behind && Desktop::WaitMapped(behind));
        for (int i = 0; i < kTries; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(clickInto(behind));
            ASSERT_TRUE(chooseInBar(behind, QString::fromLatin1(c.menu), c.item()));
            QPointer<QWidget> window;
            VL_TRY_VERIFY((window = c.window()) != nullptr && window->isVisible());
            ASSERT_TRUE(Desktop::WaitMapped(window));
            ASSERT_TRUE(shownActive(window)) << "opened, but not active";
            // The user goes back to the window behind, then chooses it again.
            ASSERT_TRUE(clickInto(behind));
            ASSERT_TRUE(chooseInBar(behind, QString::fromLatin1(c.menu), c.item()));
            EXPECT_TRUE(shownActive(window)) << "chosen again, but " << behind->windowTitle().toStdString()
                                             << " kept the keys";
            EXPECT_TRUE(QTest::qWaitFor([&] { return Desktop::StackedAbove(window, behind); }, vl::test::kWaitMs));
            if (i == 0)
                Desktop::SaveScreen({behind, window}, QStringLiteral("desktop_in_front_again_") + c.name);
            if (!c.closesWithCtrlW)
                continue;
            ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+w")}));
            VL_TRY_VERIFY(!window || !window->isVisible());
            EXPECT_TRUE(behind->isVisible()) << "Ctrl+W closed " << behind->windowTitle().toStdString();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

TEST_F(BringToFrontOnDesktop, AWindowChosenAgainFromTheMenusComesInFrontWithTheKeys)
{
    // The start-up splash gone, whose timer would close an About shown in it.
    VL_TRY_VERIFY(SplashW::existing() == nullptr);
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    const Case cases[] = {
        {"about", "FileMenu", [] { return menuItem("FileAboutVellomar"); }, [] { return SplashW::existing(); }, true},
        {"preferences", "FileMenu", [] { return menuItem("FilePreferences"); }, [] { return PreferencesW::IfOpen(); },
         false},
        {"chat_console", "ConnectMenu", [] { return menuItem("ConnectOpenChatConsole"); },
         [] { return ChatConsoleW::IfOpen(); }, true},
    };
    for (const Case &c : cases)
        ASSERT_NO_FATAL_FAILURE(expectInFrontWithTheKeys(c, roller));
}

TEST_F(BringToFrontOnDesktop, TheRollerChosenFromTheDiceMenuComesInFrontOfANoteWithTheKeys)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    const Case roller{"dice_roller", "DiceMenu", [] { return menuItem("DiceDiceRoller"); },
                      [] { return DiceRollerW::IfOpen(); }, false};
    ASSERT_NO_FATAL_FAILURE(expectInFrontWithTheKeys(roller, note));
}

TEST_F(BringToFrontOnDesktop, AnOpenNoteOpenedAgainAndTheConsoleFromTheWindowMenuComeInFrontWithTheKeys)
{
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    // A note saved to a file, then that file chosen with File > Open.
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    const FolderItemPtr file = item(QStringLiteral("Goblins.xml"));
    note->myFile = file;
    ASSERT_TRUE(note->WriteFile());
    ASSERT_TRUE(file->Exists());
    // The file dialog answered from the test: the program's own would wait for the user.
    prompts = ScriptedPromptBackend::install();
    QPointer<NoteW> opened = note;
    const Case reopened{"note_opened_again", "FileMenu",
                        [this, file] {
                            prompts->fileAnswers.push_back(file);
                            return menuItem("FileOpen");
                        },
                        [opened] { return opened.data(); }, false};
    ASSERT_NO_FATAL_FAILURE(expectInFrontWithTheKeys(reopened, roller));
    EXPECT_EQ(shown<NoteW>(), note) << "the file opened a second window";

    // The message console, from its entry in the Window menu.
    Prompts::MsgBox_vl(QStringLiteral("The relay is out of order."));
    QPointer<MsgConsoleW> console = MsgConsoleW::OpenConsole();
    ASSERT_TRUE(console && Desktop::WaitMapped(console));
    const Case fromWindowMenu{"console_from_window_menu", "WindowMenu",
                              [console]() -> QAction * { return console ? console->myWindowMenuItem.data() : nullptr; },
                              [console] { return console.data(); }, false};
    ASSERT_NO_FATAL_FAILURE(expectInFrontWithTheKeys(fromWindowMenu, roller));
}

} // namespace
