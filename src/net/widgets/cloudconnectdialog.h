#pragma once
// The "Connect To Cloud" dialog on plain Qt widgets: it shows the state of
// a CloudConnectController and hands it the user's choices. (It moves onto
// the program's window base when that lands.)
#include "net/cloudconnectcontroller.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CloudConnectDialog : public QDialog
{
public:
    CloudConnectDialog(Communications::Session *session, QWidget *parent = nullptr);
    ~CloudConnectDialog() override;

    // Leaves the room joined before and asks for the rooms; show() or
    // exec() follows.
    void Start();
    CloudConnectController &Controller() { return *mController; }

    QComboBox *PM_Rooms = nullptr;
    QLineEdit *EF_RoomName = nullptr;
    QPushButton *PB_OK = nullptr;
    QPushButton *PB_Cancel = nullptr;
    QProgressBar *PW_Verify = nullptr;

private:
    void refresh();

    CloudConnectControllerPtr mController;
};
