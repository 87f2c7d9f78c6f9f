// The cloud connect dialog drawn offscreen with the rooms of a relay.
#include "../netfixture.h"

#include "core/preferencekeys.h"
#include "core/xmlpreferences.h"
#include "net/cloudmodule.h"
#include "net/tools/relayserver.h"
#include "net/widgets/cloudconnectdialog.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

class CloudDialogTest : public NetTest
{
};

TEST_F(CloudDialogTest, ShowsTheRoomsAndJoinsTheChosenOne)
{
    XMLPreferences::InitPrefFile(QStringLiteral("clouddialog.xml"));
    RelayServer relay;
    const quint16 relayPort = relay.Listen();
    ASSERT_NE(relayPort, 0);
    PreferenceKeys::CloudServer.set(QStringLiteral("http://127.0.0.1:%1/cloud/server.php").arg(relayPort), false);
    relay.AddRoom(QStringLiteral("Tavern"));
    const qint32 dungeon = relay.AddRoom(QStringLiteral("Dungeon"));
    Copy &gm = Host(QStringLiteral("Gm"));

    CloudConnectDialog dialog(gm.session.get());
    dialog.Start();
    dialog.show();
    EXPECT_FALSE(dialog.PB_OK->isEnabled());
    EXPECT_TRUE(dialog.PW_Verify->isVisible());
    ASSERT_TRUE(WaitFor([&] { return dialog.PB_OK->isEnabled(); }));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Connect To Cloud"));
    ASSERT_EQ(dialog.PM_Rooms->count(), 2);
    EXPECT_EQ(dialog.PM_Rooms->itemText(0), QStringLiteral("Tavern"));
    EXPECT_FALSE(dialog.PW_Verify->isVisible());
    dialog.PM_Rooms->setCurrentIndex(1);
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(VL_SCREENS_DIR "/cloud_connect_dialog.png")));

    QTest::mouseClick(dialog.PB_OK, Qt::LeftButton);
    EXPECT_EQ(gm.session->cloud->mRoomId, dungeon);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Saw(gm, QStringLiteral("5:Gm:Connected to Cloud Chat (Room: Dungeon)")));
}
