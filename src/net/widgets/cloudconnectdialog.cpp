#include "net/widgets/cloudconnectdialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

QLabel *label(QWidget *parent, const QString &text, const QRect &place, Qt::Alignment alignment, int size = 10)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(alignment | Qt::AlignVCenter);
    QFont font = l->font();
    font.setPointSize(size);
    l->setFont(font);
    return l;
}

} // namespace

CloudConnectDialog::CloudConnectDialog(Communications::Session *session, QWidget *parent)
    : QDialog(parent), mController(std::make_shared<CloudConnectController>(session))
{
    setWindowTitle(QStringLiteral("Connect To Cloud"));
    setFixedSize(377, 201);
    setModal(true);
    auto *intro = label(this,
                        QStringLiteral("Connecting to The Cloud allows your network chats and rolls to be sent to players "
                                       "also connected to The Cloud who are not connected to your local network. Make "
                                       "sure you are connected to the internet in order for The Cloud to be accessable. "
                                       "You can either wait for the list of rooms to load and choose one of the "
                                       "existing rooms to send and recieve rolls to or you can create a new room by "
                                       "typing in the new room name and clicking OK."),
                        QRect(20, 8, 340, 96), Qt::AlignLeft, 7);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(this, QStringLiteral("Join Room:"), QRect(23, 106, 120, 20), Qt::AlignRight);
    PM_Rooms = new QComboBox(this);
    PM_Rooms->setGeometry(149, 105, 155, 20);
    EF_RoomName = new QLineEdit(this);
    EF_RoomName->setGeometry(149, 131, 155, 20);
    label(this, QStringLiteral("Create Room:"), QRect(23, 131, 120, 20), Qt::AlignRight);
    PB_OK = new QPushButton(QStringLiteral("OK"), this);
    PB_OK->setGeometry(285, 163, 72, 24);
    PB_OK->setDefault(true);
    PB_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    PB_Cancel->setGeometry(202, 163, 72, 24);
    PW_Verify = new QProgressBar(this);
    PW_Verify->setGeometry(310, 110, 16, 16);
    PW_Verify->setRange(0, 0);
    PW_Verify->setTextVisible(false);

    connect(PM_Rooms, &QComboBox::currentIndexChanged, this, [this](int index) { mController->chosen = index; });
    connect(PB_OK, &QPushButton::clicked, this, [this] { mController->Ok(EF_RoomName->text()); });
    connect(PB_Cancel, &QPushButton::clicked, this, [this] { mController->Cancel(); });
    mController->changed = [this] { refresh(); };
    refresh();
}

CloudConnectDialog::~CloudConnectDialog()
{
    mController->changed = nullptr;
    mController->Close(); // the close box: the room was left on opening
}

void CloudConnectDialog::Start()
{
    mController->Open();
}

void CloudConnectDialog::refresh()
{
    const QSignalBlocker block(PM_Rooms);
    PM_Rooms->clear();
    for (const CloudConnectController::Room &room : mController->rooms)
        PM_Rooms->addItem(room.name, room.id);
    PM_Rooms->setCurrentIndex(mController->chosen);
    PM_Rooms->setEnabled(mController->roomsEnabled);
    PB_OK->setEnabled(mController->roomsEnabled);
    PW_Verify->setVisible(mController->busy);
    if (mController->closed && isVisible())
        accept();
}
