#pragma once
// The preferences window: the user-facing settings on three tabs, "General",
// "Dice Rolling" and "Chatting". Each control shows its stored value (or the
// key's default) when the window opens; nothing is stored while the user
// edits. OK stores everything, refreshes the dice roller, the chat window and
// this user's participant where the new values call for it, writes the
// preferences file and closes; Cancel (or a close by the window manager)
// stores nothing. One window at a time, through PreferencesW_().
#include "platform/color.h"
#include "ui/windows/undowindowclass.h"

#include <QRect>
#include <functional>
#include <vector>

class Button_vl;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class SA_NumEditField;
class SelectAllEditField;
class SelectColorButton;

class PreferencesW : public UndoWindowClass
{
    Q_OBJECT
public:
    // The open preferences window, or a new one, shown.
    static PreferencesW *PreferencesW_();
    // The open window or nil.
    static PreferencesW *IfOpen();

    // What OK needs of the chat window, which lies above this library. An
    // empty isOpen (or one that answers False) means the window is closed.
    struct ChatWindowHooks {
        std::function<bool()> isOpen;
        // Empties its message entry field and gives it the chat text size.
        std::function<void()> clearEntryField;
        // Shows the volume on its indicator, without a sound or an event.
        std::function<void(double volume)> showVolume;
    };
    static ChatWindowHooks &ChatWindow();

    ~PreferencesW() override;

    // --- Controls ---------------------------------------------------------------
    QTabWidget *TabPanel1 = nullptr;
    // General
    QLabel *StaticText8 = nullptr;
    QCheckBox *VersionCheckCB = nullptr;
    QLabel *StaticText7 = nullptr;
    QLabel *StaticText1 = nullptr;
    SA_NumEditField *DefaultNoteFontSizeEF = nullptr;
    QLabel *StaticText13 = nullptr;
    QCheckBox *AutoUseMasterScriptLibrary = nullptr;
    // Dice Rolling
    QCheckBox *AppendDiceRollsCB = nullptr;
    QCheckBox *ShowChatMessagesCB = nullptr;
    QCheckBox *SeperateDiceRollCB = nullptr;
    QLabel *StaticText9 = nullptr;
    SelectAllEditField *DiceRollMultiDividerEF = nullptr;
    QLabel *StaticText12 = nullptr;
    SA_NumEditField *ResultDecimalPlacesEF = nullptr;
    QCheckBox *SmartDecimalFormatting = nullptr;
    QCheckBox *UseDefaultDiceSoundsCB = nullptr;
    QLabel *StaticText6 = nullptr;
    SA_NumEditField *DiceButtonSizeEF = nullptr;
    QLabel *StaticText10 = nullptr;
    QComboBox *ButtonStylePM = nullptr;
    QLabel *StaticText11 = nullptr;
    SelectColorButton *ButtonColorB = nullptr;
    QLabel *StaticText14 = nullptr;
    SA_NumEditField *DiceButtonCaptionSizeEF = nullptr;
    Button_vl *Button_vl1 = nullptr;
    // Chatting
    QLabel *StaticText15 = nullptr;
    SelectAllEditField *ChatUserNameEF = nullptr;
    QLabel *StaticText2 = nullptr;
    SelectAllEditField *ChatScreenNameEF = nullptr;
    QLabel *StaticText5 = nullptr;
    SA_NumEditField *ChatPortEF = nullptr;
    QLabel *StaticText4 = nullptr;
    SA_NumEditField *ChatTextSizeEF = nullptr;
    QLabel *StaticText3 = nullptr;
    SelectColorButton *ChatColorB = nullptr;
    QCheckBox *ReformatChatCB = nullptr;
    QLabel *MinChatST = nullptr;
    SA_NumEditField *ChatReformatMinEF = nullptr;
    QLabel *MaxChatST = nullptr;
    SA_NumEditField *ChatRefomatMaxEF = nullptr;
    QCheckBox *ReceiveMsgSoundCB = nullptr;
    QLabel *ReceiveMsgSoundST = nullptr;
    QPushButton *ReceiveMsgSoundB = nullptr;
    QCheckBox *ReceivePvtMsgSoungCB = nullptr;
    QLabel *ReceivePvtMsgSoundST = nullptr;
    QPushButton *ReceivePvtMsgSoundB = nullptr;
    QCheckBox *PlayIncomingDiceSoundsCB = nullptr;
    QCheckBox *AllowNewSoundsDownloadCB = nullptr;
    QLabel *StaticText16 = nullptr;
    SelectAllEditField *CloudServerEF = nullptr;
    // The window's own buttons
    QPushButton *OkayB = nullptr;
    QPushButton *CancelB = nullptr;

    // The chat text colour being edited (the swatch's colour after each click).
    Color ChatColor;

    // --- Handlers -----------------------------------------------------------------
    void OkayB_Action();
    void CancelB_Action();
    void EnableMIN_MAX(bool enable);
    void ReceiveMsgSoundB_Action();
    void ReceivePvtMsgSoundB_Action();
    void ButtonStylePM_Change();
    void ButtonColorB_ColorChanged();
    void ChatColorB_MouseUp();
    void ResultDecimalPlacesEF_TextChange();
    void DiceButtonCaptionSizeEF_TextChange();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PreferencesW();

    // Building (preferencesw_layout.cpp).
    void CreateControls();
    void CreateGeneralTab(QWidget *page);
    void CreateDiceRollingTab(QWidget *page);
    void CreateChattingTab(QWidget *page);
    QLabel *label(QWidget *page, const char *name, const QString &text, const QRect &r, const QString &tip = {});
    QLabel *heading(QWidget *page, const char *name, const QString &text, const QRect &r);
    QCheckBox *checkBox(QWidget *page, const char *name, const QString &text, const QRect &r, int tab,
                        const QString &tip = {});
    SelectAllEditField *textField(QWidget *page, const char *name, const QRect &r, int tab);
    SA_NumEditField *numberField(QWidget *page, const char *name, const QRect &r, int tab);
    void setUpField(SelectAllEditField *field, const char *name, const QRect &r, int tab);
    QPushButton *chooseButton(QWidget *page, const char *name, const QRect &r, int tab);
    void place(QWidget *control, const QRect &windowRect, int tab);
    // Puts every page control at its window position less its page's offset.
    void PlaceOnPages();
    void SetTabOrder();
    // Gives the keys to the first field of the page shown, in the tab order.
    void FocusFirstField();

    // Loading and the rules that follow the loaded values (preferencesw_open.cpp).
    void LoadValues();
    // Shows text set by the window itself: no undo step, and Undo after
    // typing goes back to it.
    static void ShowText(SelectAllEditField *field, const QString &text);
    void ApplyRules();
    void ConnectHandlers();
    void SoundRule(QCheckBox *box, QLabel *name, QPushButton *choose);
    void ChooseSound(QLabel *name);
    // The sound names shown whole in their places, smaller where they must be.
    void FitSoundNames();
    void PlaySoundOf(const QLabel *name);

    // OK's refresh of the dice roller (preferencesw_ok.cpp).
    void StoreDiceRolling(bool &redraw, bool &rebuild);
    void StoreChatting();
    static void RefreshDiceRoller(bool redraw, bool rebuild);
    void RefreshChat();

    struct Placed {
        QWidget *control;
        QRect windowRect;
        int tab; // -1: takes no focus
    };
    std::vector<Placed> mPlaced;
    // OK runs with the event loop turning (the dice roller yields while it
    // redraws): a second press of OK or Cancel meanwhile is ignored.
    bool mFinishing = false;
};
