// The keys the menus show, typed through the X server into the dice
// roller's roll field: an item that is on takes its key from the field's
// own binding of it (Ctrl+K deletes to the end of a line), and is on as
// soon as the program's state allows it, with no menu opened since. The
// connection dialog it opens closes with Escape, its Cancel. Typed in the
// About window the user clicked, which has no menu bar, they act for the
// window behind it, but Ctrl+W closes the About window itself.
#include "desktopmouse.h"
#include "desktopnotes.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "net/communications.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/shell/splashw.h"
#include "../net/netfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

namespace {

constexpr int kMenuKeyTries = 10;
const QString kRollFieldText = QStringLiteral("1d20 + 4");

class MenuKeysOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    // The roller in front, its roll field holding kRollFieldText and the keys, the
    // caret after its first figure.
    static QComboBox *rollField()
    {
        DiceRollerW *roller = DiceRollerW::IfOpen();
        if (!roller || !Desktop::WaitMapped(roller))
            return nullptr;
        roller->activateWindow();
        if (!Desktop::WaitActive(roller))
            return nullptr;
        QComboBox *field = roller->RollCB;
        field->setEditText(kRollFieldText);
        if (!Desktop::ClickAt(field, QPoint(10, field->height() / 2)))
            return nullptr;
        if (!QTest::qWaitFor([field] { return field->hasFocus(); }, vl::test::kWaitMs))
            return nullptr;
        if (!Desktop::TypeKeys({QStringLiteral("Home"), QStringLiteral("Right")}))
            return nullptr;
        return field;
    }

    // Ctrl+K opens the connection dialog and leaves the field's text; Escape
    // closes the dialog.
    static void connectWithCtrlK(QComboBox *field)
    {
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+k")}));
        QPointer<ConnectionW> dialog;
        VL_TRY_VERIFY((dialog = ConnectionW::IfOpen()) && dialog->isVisible());
        EXPECT_EQ(field->currentText(), kRollFieldText);
        ASSERT_TRUE(Desktop::WaitMapped(dialog) && Desktop::WaitActive(dialog));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Escape")}));
        VL_TRY_VERIFY(!dialog || !dialog->isVisible());
    }

    static int shownNotes()
    {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += qobject_cast<NoteW *>(w) && w->isVisible() ? 1 : 0;
        return count;
    }

    static void host()
    {
        ASSERT_TRUE(runMenuItem("ConnectConnectMenu"));
        ConnectionW *dialog = ConnectionW::IfOpen();
        ASSERT_TRUE(dialog);
        dialog->EF_Name->setText(QStringLiteral("Ann"));
        dialog->EF_ScreenName->setText(QStringLiteral("Ann"));
        dialog->EF_Server_Port->setText(QString::number(FreePortPair()));
        dialog->PB_Listen->click();
        VL_TRY_VERIFY(Communications::HasConnection());
    }
};

TEST_F(MenuKeysOnDesktop, CtrlKInTheRollFieldOpensTheConnectionDialog)
{
    for (int i = 0; i < kMenuKeyTries; ++i) {
        SCOPED_TRACE(i);
        QComboBox *field = rollField();
        ASSERT_TRUE(field);
        ASSERT_NO_FATAL_FAILURE(connectWithCtrlK(field));
    }
}

TEST_F(MenuKeysOnDesktop, AfterDisconnectCtrlKWorksWithNoMenuOpened)
{
    for (int i = 0; i < kMenuKeyTries; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(host());
        // The roller in front while connected: Connect... is off.
        QComboBox *field = rollField();
        ASSERT_TRUE(field);
        // Disconnected from the menu, as the user would, the roller still in front.
        ASSERT_TRUE(runMenuItem("ConnectDisconnect"));
        VL_TRY_VERIFY(!Communications::HasConnection());
        ASSERT_TRUE(DiceRollerW::IfOpen()->isActiveWindow());
        ASSERT_NO_FATAL_FAILURE(connectWithCtrlK(field));
    }
}

// A window with no menu bar of its own (the About window, a transfer
// window) clicked by the user: the menu keys typed there act as typed in the
// window behind it.
TEST_F(MenuKeysOnDesktop, MenuKeysTypedInTheClickedAboutWindowActForTheWindowBehind)
{
    // The start-up splash gone, whose timer would close an About shown in it.
    VL_TRY_VERIFY(SplashW::existing() == nullptr);
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    VL_ListBox *items = note->myContainer->NoteListLB;
    const int before = items->ListCount();
    // The About window in front, clicked on its logo.
    const auto clickAbout = [this]() -> SplashW * {
        if (!runMenuItem("FileAboutVellomar"))
            return nullptr;
        SplashW *about = SplashW::existing();
        if (!about || !Desktop::WaitMapped(about))
            return nullptr;
        return Desktop::ClickAt(about, QPoint(60, 60)) && Desktop::WaitActive(about) ? about : nullptr;
    };
    for (int i = 0; i < kMenuKeyTries; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(clickAbout());
        // File > New Note Item, of the note window behind.
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+shift+n")}));
        VL_TRY_COMPARE(items->ListCount(), before + i + 1);
        // The new item's name left as it is, as a user clicking away leaves it.
        if (QLineEdit *cell = items->ActiveCell())
            QTest::keyClick(cell, Qt::Key_Escape);
    }
    // File > New Note, of the program.
    ASSERT_TRUE(clickAbout());
    ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+n")}));
    VL_TRY_VERIFY(shownNotes() == 2);
}

// Close typed in the About window closes it, never the window behind it,
// which then has the keys again.
TEST_F(MenuKeysOnDesktop, CtrlWTypedInTheAboutWindowClosesItAndLeavesTheWindowBehind)
{
    VL_TRY_VERIFY(SplashW::existing() == nullptr);
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    for (int i = 0; i < kMenuKeyTries; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(runMenuItem("FileAboutVellomar"));
        QPointer<SplashW> about = SplashW::existing();
        ASSERT_TRUE(about && Desktop::WaitMapped(about));
        // Clicked, or in front as it opened.
        if (i % 2 == 0)
            ASSERT_TRUE(Desktop::ClickAt(about, QPoint(60, 60)));
        ASSERT_TRUE(Desktop::WaitActive(about));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+w")}));
        VL_TRY_VERIFY(!about || !about->isVisible());
        ASSERT_EQ(DiceRollerW::IfOpen(), roller) << "Ctrl+W closed the dice roller behind About";
        EXPECT_TRUE(roller->isVisible());
        EXPECT_TRUE(Desktop::WaitActive(roller));
    }
}

} // namespace
