// The cloud connect dialog drawn offscreen with the rooms of a relay.
#include "../netfixture.h"

#include "core/preferencekeys.h"
#include "core/xmlpreferences.h"
#include "net/cloudmodule.h"
#include "net/tools/relayserver.h"
#include "net/widgets/cloudconnectdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// Drives the cloud connect dialog against a relay server that runs in the test process on
// loopback. StartRelay writes the relay's address to the preferences and has to come before the
// dialog's Start, which fetches the rooms and enables OK once they are there. Picking or typing a
// room then connects the session's cloud, and the tests read the outcome from its room id, the
// relay's room list and the lines the user saw. The layout test needs neither relay nor Start.
class CloudDialogTest : public NetTest
{
protected:
    // A relay with one room, the preferences pointing at it.
    bool StartRelay()
    {
        XMLPreferences::InitPrefFile(QStringLiteral("clouddialog.xml"));
        // A port of 0 means the relay could not listen; the caller asserts on the false result.
        const quint16 port = relay.Listen();
        if (port == 0)
            return false;
        PreferenceKeys::CloudServer.set(QStringLiteral("http://127.0.0.1:%1/cloud/server.php").arg(port), false);
        // The first room of each test that starts a relay, and so the one at index 0 of the
        // dialog's list.
        relay.AddRoom(QStringLiteral("Tavern"));
        return true;
    }

    RelayServer relay;
};

TEST_F(CloudDialogTest, ShowsTheRoomsAndJoinsTheChosenOne)
{
    ASSERT_TRUE(StartRelay());
    // Added before Start, so that the dialog's one fetch finds both rooms.
    const qint32 dungeon = relay.AddRoom(QStringLiteral("Dungeon"));
    Copy &gm = Host(QStringLiteral("Gm"));

    CloudConnectDialog dialog(gm.session.get());
    dialog.Start();
    dialog.show();
    // Checked before any events are waited for, while the answer from the relay is still to come.
    EXPECT_FALSE(dialog.PB_OK->isEnabled());
    EXPECT_TRUE(dialog.PW_Verify->isVisible());
    ASSERT_TRUE(WaitFor([&] { return dialog.PB_OK->isEnabled(); }));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Connect To Cloud"));
    ASSERT_EQ(dialog.PM_Rooms->count(), 2);
    EXPECT_EQ(dialog.PM_Rooms->itemText(0), QStringLiteral("Tavern"));
    EXPECT_FALSE(dialog.PW_Verify->isVisible());
    // Chooses the second room, so that joining the default one would fail the test.
    dialog.PM_Rooms->setCurrentIndex(1);
    // Saving a picture does not create missing folders.
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(VL_SCREENS_DIR "/cloud_connect_dialog.png")));

    QTest::mouseClick(dialog.PB_OK, Qt::LeftButton);
    // No wait is needed: joining an existing room sets the id within the click. Creating one, in
    // the last test, has to wait.
    EXPECT_EQ(gm.session->cloud->mRoomId, dungeon);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Saw(gm, QStringLiteral("5:Gm:Connected to Cloud Chat (Room: Dungeon)")));
}

TEST_F(CloudDialogTest, IsAFixedWindowWithItsTextInTheSystemFontAtTen)
{
    XMLPreferences::InitPrefFile(QStringLiteral("clouddialog.xml"));
    Copy &gm = Host(QStringLiteral("Gm"));
    CloudConnectDialog dialog(gm.session.get());
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(377, 201));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(dialog.minimumSize(), QSize(377, 201)); // not resizable
    EXPECT_EQ(dialog.maximumSize(), QSize(377, 201));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    struct Case {
        QWidget *control;
        QRect place;
        bool textAtTen; // else the default size
    } cases[] = {
        {dialog.StaticText5, QRect(20, 14, 337, 90), true},
        {dialog.StaticText3, QRect(73, 108, 70, 18), true},
        {dialog.PM_Rooms, QRect(149, 105, 155, 20), false},
        {dialog.EF_RoomName, QRect(149, 131, 155, 20), true},
        {dialog.StaticText4, QRect(73, 133, 70, 18), true},
        {dialog.PB_OK, QRect(285, 163, 72, 18), true},
        {dialog.PB_Cancel, QRect(202, 163, 72, 18), true},
        {dialog.PW_Verify, QRect(310, 110, 16, 16), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control->metaObject()->className());
        EXPECT_EQ(c.control->geometry(), c.place);
        // Qt gives a pixel size of -1 for a font set in points, so rows marked false compare with
        // whatever the application font gives, not with a fixed number.
        EXPECT_EQ(c.control->font().pixelSize(), c.textAtTen ? 10 : QApplication::font().pixelSize());
        EXPECT_EQ(c.control->font().family(), QApplication::font().family());
    }
    EXPECT_EQ(dialog.StaticText3->text(), QStringLiteral("Join Room:"));
    EXPECT_EQ(dialog.StaticText4->text(), QStringLiteral("Create Room:"));
    EXPECT_TRUE(dialog.StaticText3->alignment() & Qt::AlignRight);
    // The whole introduction and both labels fit their places.
    const QRect needed = dialog.StaticText5->fontMetrics().boundingRect(
        QRect(0, 0, 337, 1000), Qt::TextWordWrap | Qt::AlignLeft, dialog.StaticText5->text());
    // The text is wrapped at its label's width of 337 in a rectangle 1000 high, so the height
    // needed is measured in full before it is held against the label's 90.
    EXPECT_LE(needed.height(), 90);
    for (const QLabel *label : {dialog.StaticText3, dialog.StaticText4})
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), 70) << label->text().toStdString();
}

// Uses two dialogs on one session: the first must leave the cloud unconnected, so that the
// connection seen later can only come from the second.
TEST_F(CloudDialogTest, EscapeCancelsAndReturnCreatesTheTypedRoom)
{
    ASSERT_TRUE(StartRelay());
    Copy &gm = Host(QStringLiteral("Gm"));

    CloudConnectDialog cancelled(gm.session.get());
    cancelled.Start();
    cancelled.show();
    // Waits for the rooms, so that Escape is tried while OK could already join one.
    ASSERT_TRUE(WaitFor([&] { return cancelled.PB_OK->isEnabled(); }));
    QTest::keyClick(cancelled.EF_RoomName, Qt::Key_Escape);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_FALSE(gm.session->cloud->Connected());

    CloudConnectDialog created(gm.session.get());
    created.Start();
    created.show();
    ASSERT_TRUE(WaitFor([&] { return created.PB_OK->isEnabled(); }));
    QTest::keyClicks(created.EF_RoomName, QStringLiteral("Crypt"));
    QTest::keyClick(created.EF_RoomName, Qt::Key_Return);
    // The dialog closes only after the relay has answered, so this waits where joining did not.
    ASSERT_TRUE(WaitFor([&] { return !created.isVisible(); }));
    // Tavern from StartRelay and the new Crypt make two; the assert also guards the calls to last
    // below.
    ASSERT_EQ(relay.rooms.size(), 2);
    EXPECT_EQ(relay.rooms.last().name, QStringLiteral("Crypt"));
    EXPECT_EQ(gm.session->cloud->mRoomId, relay.rooms.last().id);
    // Tavern was still the room picked in the list, so this shows that the typed name took
    // precedence.
    EXPECT_FALSE(Saw(gm, QStringLiteral("5:Gm:Connected to Cloud Chat (Room: Tavern)")));
    EXPECT_TRUE(Saw(gm, QStringLiteral("5:Gm:Connected to Cloud Chat (Room: Crypt)")));
}
