/*
 * Shows the state of a cloud connection controller and passes the user's choices to it. Clicks and
 * the chosen room go to the controller; it calls changed, and refresh then redraws the controls
 * from its state, so the dialog keeps no state of its own. Start must be called after construction
 * to begin the connection. The window closes when refresh finds the controller closed.
 */
#include "net/widgets/cloudconnectdialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The dialog's text size in the system font, in pixels like the places of
// its controls, which were made for text of that height (a size in points
// grows with the screen's resolution and no longer fits). The pop-up menu
// keeps the default size.
constexpr int kTextSize = 10;

// A template so that the caller gets back its own control type and can create, place and store a
// control in one expression.
template <typename Control>
Control *placed(Control *control, const QRect &place)
{
    control->setGeometry(place);
    QFont font = control->font();
    font.setPixelSize(kTextSize);
    control->setFont(font);
    return control;
}

// Right alignment puts the text next to its field: a label at 73 with width 70 ends at 143, 6
// pixels before the field at 149.
QLabel *rightLabel(QWidget *parent, const QString &text, const QRect &place)
{
    auto *label = placed(new QLabel(text, parent), place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CloudConnectDialog::CloudConnectDialog(Communications::Session *session, QWidget *parent)
    : ModifiedDotWindowClass(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowCloseButtonHint),
      mController(std::make_shared<CloudConnectController>(session))
{
    setWindowTitle(QStringLiteral("Connect To Cloud"));
    // The controls have fixed places and no layout, so the size must not change. OK ends at 285 +
    // 72 = 357, leaving the same margin of 20 as on the left.
    setFixedSize(377, 201);
    StaticText5 = placed(new QLabel(QStringLiteral("Connecting to The Cloud allows your network chats and rolls to be "
                                                   "sent to players also connected to The Cloud who are not connected "
                                                   "to your local network. Make sure you are connected to the internet "
                                                   "in order for The Cloud to be accessable. You can either wait for "
                                                   "the list of rooms to load and choose one of the existing rooms to "
                                                   "send and recieve rolls to or you can create a new room by typing in "
                                                   "the new room name and clicking OK."),
                                    this),
                         QRect(20, 14, 337, 90));
    StaticText5->setWordWrap(true);
    StaticText5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText3 = rightLabel(this, QStringLiteral("Join Room:"), QRect(73, 108, 70, 18));
    PM_Rooms = new QComboBox(this);
    PM_Rooms->setGeometry(149, 105, 155, 20);
    EF_RoomName = placed(new QLineEdit(this), QRect(149, 131, 155, 20));
    StaticText4 = rightLabel(this, QStringLiteral("Create Room:"), QRect(73, 133, 70, 18));
    PB_OK = placed(new QPushButton(QStringLiteral("OK"), this), QRect(285, 163, 72, 18));
    PB_Cancel = placed(new QPushButton(QStringLiteral("Cancel"), this), QRect(202, 163, 72, 18));
    PW_Verify = new QProgressBar(this);
    PW_Verify->setGeometry(310, 110, 16, 16);
    // A range of 0 to 0 makes the bar a busy indicator, as the waiting time is unknown.
    PW_Verify->setRange(0, 0);
    PW_Verify->setTextVisible(false);
    // Tab order as the controls are listed: rooms, name, OK, Cancel.
    setTabOrder(PM_Rooms, EF_RoomName);
    setTabOrder(EF_RoomName, PB_OK);
    setTabOrder(PB_OK, PB_Cancel);

    connect(PM_Rooms, &QComboBox::currentIndexChanged, this, [this](int index) { mController->chosen = index; });
    connect(PB_OK, &QPushButton::clicked, this, [this] { mController->Ok(EF_RoomName->text()); });
    connect(PB_Cancel, &QPushButton::clicked, this, [this] { mController->Cancel(); });
    mController->changed = [this] { refresh(); };
    // The controller has reported no change yet, so the first state is drawn by hand.
    refresh();
}

CloudConnectDialog::~CloudConnectDialog()
{
    // Cleared before Close, which could otherwise call refresh on a dialog being destroyed. The
    // controller is shared and may also outlive the dialog.
    mController->changed = nullptr;
    mController->Close(); // never shown, or destroyed open: the room was left on opening
}

void CloudConnectDialog::Start()
{
    mController->Open();
}

// Return and Escape act as clicks on OK and Cancel, so they take the same path. While OK is
// disabled, Return goes to the base class and sends nothing.
void CloudConnectDialog::keyPressEvent(QKeyEvent *event)
{
    QPushButton *button = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        button = PB_OK;
    else if (event->key() == Qt::Key_Escape)
        button = PB_Cancel;
    if (button && button->isEnabled()) {
        button->click();
        return;
    }
    ModifiedDotWindowClass::keyPressEvent(event);
}

// Only tells the controller; the window itself goes when refresh sees the closed state.
void CloudConnectDialog::Close()
{
    // The close box too: the room was left on opening, so nothing more is asked.
    mController->Close();
}

void CloudConnectDialog::refresh()
{
    // Without the block, clear would set the index to -1 and the first addItem to 0, and the
    // handler would write both into chosen. A choice of room 2 would be lost before it is restored
    // below.
    const QSignalBlocker block(PM_Rooms);
    PM_Rooms->clear();
    // Items are added in the controller's order, so an index in the menu is also an index into its
    // rooms.
    for (const CloudConnectController::Room &room : mController->rooms)
        PM_Rooms->addItem(room.name, room.id);
    PM_Rooms->setCurrentIndex(mController->chosen);
    PM_Rooms->setEnabled(mController->roomsEnabled);
    // OK follows the same flag as the list, so a new room cannot be created either until the list
    // is enabled.
    PB_OK->setEnabled(mController->roomsEnabled);
    PW_Verify->setVisible(mController->busy);
    // The visibility test keeps a dialog that was never shown, or is already hidden, from being
    // closed again.
    if (mController->closed && isVisible())
        close();
}
