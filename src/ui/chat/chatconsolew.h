#pragma once
// The chat console: the session's public traffic as a read-only transcript,
// without entry or participants. One at a time, independent of the chat
// window; private messages never appear in it.
#include "ui/windows/superchatwindow.h"

class ChatTextField;

class ChatConsoleW : public SuperChatWindow
{
    Q_OBJECT
public:
    // The open console, or a new one, shown.
    static ChatConsoleW *ChatConsoleW_();
    static ChatConsoleW *IfOpen();

    ChatTextField *MessagesEF = nullptr;

    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;

protected:
    explicit ChatConsoleW(QWidget *parent = nullptr);
    void Open() override;
    void Close() override;
    void ReceiveMessage_Overload(const MessageClassPtr &message) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearTranscript(const QString &item);
    int mContentTop = 0;
};
