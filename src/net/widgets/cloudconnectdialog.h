#pragma once
// The "Connect To Cloud" window: it shows the state of a
// CloudConnectController and hands it the user's choices. A fixed-size
// window of the program's window base, shown modally.
#include "net/cloudconnectcontroller.h"
#include "ui/windows/modifieddotwindowclass.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CloudConnectDialog : public ModifiedDotWindowClass
{
    Q_OBJECT
public:
    explicit CloudConnectDialog(Communications::Session *session, QWidget *parent = nullptr);
    ~CloudConnectDialog() override;

    // Leaves the room joined before and asks for the rooms; show() or
    // ShowModal() follows.
    void Start();
    CloudConnectController &Controller() { return *mController; }

    QLabel *StaticText5 = nullptr; // the introduction
    QLabel *StaticText3 = nullptr; // "Join Room:"
    QComboBox *PM_Rooms = nullptr;
    QLineEdit *EF_RoomName = nullptr;
    QLabel *StaticText4 = nullptr; // "Create Room:"
    QPushButton *PB_OK = nullptr;
    QPushButton *PB_Cancel = nullptr;
    QProgressBar *PW_Verify = nullptr;

protected:
    // Return is OK's, Escape is Cancel's, wherever the focus is.
    void keyPressEvent(QKeyEvent *event) override;
    void Close() override;

private:
    void refresh();

    CloudConnectControllerPtr mController;
};
