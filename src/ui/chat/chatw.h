#pragma once
// The chat window: the session's transcript, an entry for styled text, the
// participant list with its game-master dots, the Send and Send Private
// Message buttons and the speaker for incoming sounds. One at a time; while
// it is open the rest of the program asks it for private recipients.
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "net/participantclass.h"
#include "ui/windows/superchatwindow.h"

#include <QPointer>
#include <functional>
#include <optional>

class QMenu;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class ChatTextField;
class SmartSplitterWidget;
class SoundVolumeClass;
class VL_ListBox;

class ChatW : public SuperChatWindow
{
    Q_OBJECT
public:
    // The open window, or a new one, shown.
    static ChatW *ChatW_();
    // The same for a line that came to this copy's user: shown over a modal
    // dialog or a question it would take neither clicks nor keys, so a new
    // window waits until that is answered, taking the lines that come
    // meanwhile, and then opens in front with them.
    static ChatW *ChatW_Unasked();
    // The open window or null.
    static ChatW *IfOpen();
    ~ChatW() override;

    // Sends the entry to everyone (False) or to the selected participants.
    void SendTextAsMessageTo(bool privately);
    // Empties the entry and resets its typing style.
    void ClearAndSetEditFieldStyledText();
    void HideParticipants();
    void ShowParticipants();
    // Everyone (an empty list), or the selected participants; nullopt (the
    // user was told why) when a private send has no one else to go to.
    std::optional<VariantListPtr> GetParticipantsList(bool privately);
    void DoPrivateMessagePrompt();

    // The participants of the rows (their cell tags), in row order.
    ParticipantPtr RowParticipant(int row) const;
    QList<ParticipantPtr> RowParticipants() const;
    QList<ParticipantPtr> SelectedParticipants() const;

    ChatTextField *MessageEntryEF = nullptr;
    ChatTextField *MessagesEF = nullptr;
    VL_ListBox *ParticipantsLB = nullptr;
    SmartSplitterWidget *SmartSplitter1 = nullptr;
    QPushButton *SendPvtB = nullptr;
    QPushButton *SendAllB = nullptr;
    SmartSplitterWidget *SmartSplitter2 = nullptr;
    SoundVolumeClass *SoundVolumeClass1 = nullptr;

    // The participant menu's handlers (the list raises them).
    void ParticipantsLB_vl_CellContextualMenuClick(QMenu *base, int row, int column);
    void ParticipantsLB_vl_CellContextualMenuAction(const QString &item, int row, int column);
    void ParticipantsLB_DataAvailable(const DataNotifierPtr &notifier);

    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;

protected:
    explicit ChatW(QWidget *parent = nullptr);
    void Open() override;
    void Close() override;
    void ReceiveMessage_Overload(const MessageClassPtr &message) override;
    void LoadParticipantsList_Overload() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void setUpSplitters();
    bool MessageEntryEF_KeyDown(QKeyEvent *event);
    void MessagesEF_vl_ContextualMenuAction(const QString &item);
    void styleEntry(const std::function<void(QTextCharFormat &, const QTextCharFormat &)> &change);
    void finishOpening();
    static ChatW *makeWindow();

    double mySplitProportion = 0;
    ParticipantPtr clickedParticipant;
    // The open private prompt's token and the names it addresses.
    DataNotifierPtr mPromptToken;
    QStringList mPromptNames;
    // While an answer is sent: its recipients stand in for the selection.
    bool mAnswering = false;
    QList<ParticipantPtr> mAnswerRecipients;
    int mContentTop = 0;
    // Made for a line while a dialog was open, not yet shown.
    bool mWaits = false;
    // Opened for a line, not by the user: it never asks to connect.
    bool mUnasked = false;
};
