#pragma once
// The connection dialog "Chat Connection": the user's name and screen name,
// then hosting (tab "Server") or joining (tab "Client"). A thin window over
// the session's own steps: it checks and stores the settings, makes the own
// participant and either listens or joins, waiting 2.5 seconds for the join.
// It is application-modal, placed over the window that asked for it, and
// never runs an event loop of its own.
#include "ui/windows/modifieddotwindowclass.h"

#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class ConnectionW : public ModifiedDotWindowClass
{
    Q_OBJECT
public:
    // Makes, sets up and shows the dialog (application-modal, over parent when
    // there is one); the open dialog when there is one already.
    static ConnectionW *Open(QWidget *parent);
    static ConnectionW *IfOpen();

    void Setup();
    void LoadSocketInfoFromSockets();
    void BeginListening();
    void ConnectClient();
    void ClientConnected();
    void SocketError(qint32 code);
    void ResetControls(bool disconnect);
    void ClientFailedVerify(qint32 code, const QString &text);
    bool JoinPending() const { return T_Timeout.isActive(); }
    // No connection within 2.5 s: reset, disconnect and say so.
    void T_Timeout_Action();

    QLineEdit *EF_Name = nullptr;
    QLineEdit *EF_ScreenName = nullptr;
    QTabWidget *TabPanel1 = nullptr;
    QLineEdit *EF_Client_ServerIP = nullptr;
    QLineEdit *EF_Client_Port = nullptr;
    QLabel *FileClientPortST = nullptr;
    QPushButton *PB_Client_Cancel = nullptr;
    QPushButton *PB_Connect = nullptr;
    QLineEdit *EF_Server_Port = nullptr;
    QLabel *FileServerPortST = nullptr;
    QLineEdit *EF_Server_NumClients = nullptr;
    QLabel *ST_Server_IP = nullptr;
    QCheckBox *DedicatedCB = nullptr;
    QPushButton *PB_Server_Cancel = nullptr;
    QPushButton *PB_Listen = nullptr;
    QTimer T_Timeout;

protected:
    explicit ConnectionW(QWidget *parent);
    void Close() override;

private:
    // The first placement: centred on the window that asked, on the screen.
    void centreOn(const QWidget *opener);
    void createControls();
    QWidget *clientPage();
    QWidget *serverPage();
    // The names and the fields a step needs: False (the user was told) when one is wrong.
    bool namesAreGiven();
    bool fieldsAreValid(const QStringList &problems);
    void storeNames();
};
