/*
 * Keeps at most one console window behind a guarded pointer and shows the public part of the chat
 * in it. ChatConsoleW_ creates or reuses the window, ReceiveMessage_Overload filters what arrives
 * and hands it on to be appended to MessagesEF, and both ways to clear the text end in
 * clearTranscript. Open and Close load and store the window's setup under the same preference key.
 */
#include "ui/chat/chatconsolew.h"

#include "core/preferencekeys.h"
#include "core/xmlpreferences.h"
#include "net/communications.h"
#include "ui/chat/chattextfield.h"
#include "ui/chat/transcriptrenderer.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/shell/menubar.h"

#include <QPointer>
#include <QResizeEvent>

namespace {
// Closing deletes the window, and QPointer then turns null by itself, so the next request builds a
// new console instead of reaching a dead one.
QPointer<ChatConsoleW> gConsole;
} // namespace

ChatConsoleW *ChatConsoleW::ChatConsoleW_()
{
    if (!gConsole)
        gConsole = new ChatConsoleW();
    gConsole->show();
    return gConsole;
}

ChatConsoleW *ChatConsoleW::IfOpen()
{
    return gConsole;
}

ChatConsoleW::ChatConsoleW(QWidget *parent) : SuperChatWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Chat Console"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mContentTop = InstallMenuBar();
    setMinimumSize(64, 64);
    // The window is still hidden here, so Qt holds the resize event back until it is shown. By
    // then MessagesEF exists, which resizeEvent uses without a check.
    resize(446, 300 + mContentTop);
    MessagesEF = new ChatTextField(this);
    MessagesEF->setObjectName(QStringLiteral("MessagesEF"));
    MessagesEF->setReadOnly(true);
    // With no undo history, a long session does not also store every appended entry as an undo
    // step.
    MessagesEF->setUndoRedoEnabled(false);
    MessagesEF->setFrameStyle(0);
    MessagesEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MessagesEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessagesEF->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
    MessagesEF->setGeometry(0, mContentTop, 446, 285);
    connect(MessagesEF, &SelectAllEditField_Generic::vl_ContextualMenuAction, this,
            [this](const QString &item) { clearTranscript(item); });
}

void ChatConsoleW::Open()
{
    receivesMessages << 0 << 4 << 1 << 5 << 6 << 17 << 20;
    XMLPreferences::GetPrefWindow(PreferenceKeys::ChatConsoleWindowSetup, *this);
}

void ChatConsoleW::Close()
{
    XMLPreferences::SetPrefWindow(PreferenceKeys::ChatConsoleWindowSetup, this, true);
}

void ChatConsoleW::ReceiveMessage_Overload(const MessageClassPtr &message)
{
    // An empty recipient list marks a public message. Recipients() itself must not be null, as
    // only the message is checked.
    if (message && message->Recipients()->IsEmpty())
        Communications::AddTextMessageToEditField(MessagesEF, message, this);
}

void ChatConsoleW::resizeEvent(QResizeEvent *event)
{
    SuperChatWindow::resizeEvent(event);
    // Leaves a 15 pixel strip at the bottom, as the constructor does: a content height of 300
    // gives a field of 285.
    MessagesEF->setGeometry(0, mContentTop, width(), height() - mContentTop - 15);
}

void ChatConsoleW::clearTranscript(const QString &item)
{
    // The context menu reports whichever item was chosen, so other items must pass through here
    // without effect.
    if (item.compare(QStringLiteral("Clear"), Qt::CaseInsensitive) == 0)
        MessagesEF->clear();
}

void ChatConsoleW::MenuEnable()
{
    SuperChatWindow::MenuEnable();
    // The base class sets the menu first; this only adds Clear, and only while the transcript has
    // the focus.
    if (QAction *clear = MenuBarItems::EditClear(); clear && MenuDispatch::FocusedControl(this) == MessagesEF)
        clear->setEnabled(true);
}

bool ChatConsoleW::MenuAction(const QString &itemName)
{
    if (itemName.compare(QStringLiteral("EditClear"), Qt::CaseInsensitive) == 0 && MessagesEF->hasFocus()) {
        clearTranscript(QStringLiteral("Clear"));
        return true;
    }
    return SuperChatWindow::MenuAction(itemName);
}
