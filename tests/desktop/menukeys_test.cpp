// The keys the menus show, typed through the X server into the dice
// roller's roll field: an item that is on takes its key from the field's
// own binding of it (Ctrl+K deletes to the end of a line), and is on as
// soon as the program's state allows it, with no menu opened since. The
// connection dialog it opens closes with Escape, its Cancel.
#include "desktopmouse.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "net/communications.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "../net/netfixture.h"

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

} // namespace
