#pragma once
// The base of every window that shows network messages: it registers with
// the session while open and hands it the types it accepts.
#include "net/netwindows.h"
#include "ui/windows/modifieddotwindowclass.h"

class SuperChatWindow : public ModifiedDotWindowClass, public SuperChatReceiver
{
    Q_OBJECT
public:
    explicit SuperChatWindow(QWidget *parent = nullptr);
    ~SuperChatWindow() override;

    void ReceiveMessage(const MessageClassPtr &message) override { ReceiveMessage_Overload(message); }
    void LoadParticipantsList() override { LoadParticipantsList_Overload(); }

protected:
    virtual void ReceiveMessage_Overload(const MessageClassPtr &) {}
    virtual void LoadParticipantsList_Overload() {}
    // Registers once shown (the accepted types are filled by then) and
    // unregisters before the window tears down.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Registers now, before it shows: a window that waits to be shown takes
    // the messages that come meanwhile.
    void Register();
    void Unregister();

private:
    bool mRegistered = false;
};
