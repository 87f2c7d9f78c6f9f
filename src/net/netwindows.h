#pragma once
// What the session asks of the windows above it (chat window, connection
// dialog, file-transfer windows, sounds, the multi-value prompt). The
// windows come from a later library, which fills these in; an empty entry
// does the neutral thing: no window is open, nothing is shown or played,
// a prompt counts as cancelled.
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "net/messageclass.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class FileClientSocketClass;

// A window that shows network messages, as the session's registry sees it.
// The window fills receivesMessages when it opens and registers itself.
class SuperChatReceiver
{
public:
    virtual ~SuperChatReceiver() = default;
    // Whether the message's type is among receivesMessages.
    bool AcceptsMessage(const MessageClass &message) const;
    virtual void ReceiveMessage(const MessageClassPtr &message) = 0;
    virtual void LoadParticipantsList() = 0;

    QList<qint32> receivesMessages;
};

struct SessionWindows {
    // ChatW is open (Communications.gChatWindow).
    std::function<bool()> chatWindowOpen;
    // A window that shows the user the session's end is open (the chat
    // window or the chat console).
    std::function<bool()> endingShown;
    // Opens the chat window, which registers itself.
    std::function<void()> openChatWindow;
    // ChatW.GetParticipantsList(True): nullopt when it refused the selection.
    std::function<std::optional<VariantListPtr>()> selectedParticipants;
    // Repaints the dice roller's two send toggles.
    std::function<void()> updateInterfaceElements;
    // The connection dialog: open, opened, told of a refused join and of a socket error.
    std::function<bool()> connectionDialogOpen;
    std::function<void()> openConnectionDialog;
    std::function<void(qint32 code, const QString &text)> clientFailedVerify;
    std::function<void(qint32 code)> connectionDialogSocketError;
    // The chat connection of a join completed (the dialog stops waiting).
    std::function<void()> clientConnected;
    // The transfer windows of one file socket: a file queued for sending or
    // an accepted offer queued for receiving, progress, and one finished.
    std::function<void(FileClientSocketClass *socket, const MessageClassPtr &message)> fileSendQueued;
    std::function<void(FileClientSocketClass *socket, const MessageClassPtr &offer)> fileReceiveQueued;
    std::function<void(FileClientSocketClass *socket, qint64 done, qint64 total, bool receiving)> fileProgress;
    std::function<void(FileClientSocketClass *socket, bool receiving)> fileDone;
    // An accepted offer whose file came, or whose request ended without it
    // (the user was told why): that offer leaves the receiving window,
    // whichever of its files came first.
    std::function<void(FileClientSocketClass *socket, const MessageClassPtr &offer)> fileReceiveEnded;
    // A file queued for sending was stopped alone: it leaves the sending
    // window, and the others go on.
    std::function<void(FileClientSocketClass *socket, const MessageClassPtr &file)> fileSendEnded;
    // The files queued for sending wait for the socket's next connection.
    std::function<void(FileClientSocketClass *socket)> fileSendWaiting;
    // A joined copy's connection ended with files still to send: its sending
    // window stays, now the window of the connection numbered next, so that
    // files waiting through many attempts keep one window.
    std::function<void(FileClientSocketClass *socket, quint64 next)> fileSendCarried;
    // The socket's connection ended (stopped, closed or lost): its windows
    // forget every queued file and close.
    std::function<void(FileClientSocketClass *socket)> fileTransfersCancelled;
    // Sounds.PlaySounds at the incoming volume.
    std::function<void(const QString &soundName)> playSound;
    // MultiPrompter.Show for a missing variable of a forced roll: one text
    // field labelled prompt under message. It returns at once; OK returns the
    // token with the typed value as its answer, Cancel returns nothing. It
    // gives back what changes the field's label while the prompt is open
    // (empty when nothing shows it).
    std::function<std::function<void(const QString &prompt)>(const QString &message, const QString &prompt,
                                                             const DataNotifierPtr &token)>
        askVariable;
};
