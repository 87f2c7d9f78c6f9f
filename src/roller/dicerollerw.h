#pragma once
// The dice roller: the application's main window, a strip across the top of
// the screen with the standard dice, the typed roll field and its history,
// the result field, the grid of custom dice buttons of the current dice set,
// the send toggles and the dice-set buttons. One window at a time; the
// accessor opens one when none is.
#include "net/netwindows.h"
#include "roller/counterlogic.h"
#include "roller/refreshguard.h"
#include "roller/rollergrid.h"
#include "platform/folderitem.h"
#include "roller/rollhistory.h"
#include "ui/windows/superchatwindow.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <vector>

class Button_vl;
class ColorLightButton;
class Counter_EditField;
class GradientButton;
class DiceButtonClass;
class QAction;
class QComboBox;
class QMenu;
class QMimeData;
class vl_DataNotifier;
class ScriptDataClass;
class QLabel;
class QTextEdit;
class QToolButton;
class SoundVolumeClass;

class DiceRollerW : public SuperChatWindow
{
    Q_OBJECT
public:
    // The open window, or a new one, opened.
    static DiceRollerW *DiceRollerW_();
    // The open window or nil.
    static DiceRollerW *IfOpen();
    ~DiceRollerW() override;

    // Where the window lays out its grid (the available screen area by default).
    static QRect AvailableScreenArea();

    // --- Layout (controls, grid, captions) -----------------------------------
    void SetupDiceWindow();
    void ResizeWindow();
    int LastButtonIndex() const { return int(CustomDiceB.size()) - 1; }
    void SizeTable(int row);
    void UpdateButtonCaptions();
    void UpdateButtonCaptionSingle(int index);
    void UpdateDiceIcon(int index);
    void UpdateDiceSetNameButton();
    const RollerGrid::Geometry &Grid() const { return mGrid; }

    // --- Send toggles ------------------------------------------------------------
    // Pops up the mode menu of a toggle and stores the choice; returns the chosen mode.
    void SendToggle_MouseDown(bool diceToggle);
    // Stores a chosen mode; a sending mode without a connection opens the connection dialog.
    void SendToggle_Choose(bool diceToggle, const QString &mode);
    void UpdateInterfaceElements();

    // --- Rolls -----------------------------------------------------------------
    void DoPictureRoll(int sides);
    QList<DICE::RollTargetPtr> DiceTargetFields(int kind);
    void RollDiceFromRollCB();
    void AddToList();
    void RollCB_Pick(int row);

    // --- Custom buttons ----------------------------------------------------------
    // Shift held at the press opens the button's editor instead of rolling.
    void CustomDiceB_ButtonPressed(int index, Qt::KeyboardModifiers modifiers);
    void CustomDiceB_DisplayButtonValueRefresh(Button_vl &button);
    bool SetCurrentButton(const Button_vl *button);
    void ButtonsEventsClose();
    void ButtonsEventsOpen();
    // Opens the button editor for the button (nothing while no editor is installed).
    void EditButton(int index);
    // The picture a picture style names, from User_Data's button pictures; null when missing.
    static QImage CustomPicture(const QString &style);
    // User_Data's folder of button pictures, made when missing; nil when it cannot be.
    static FolderItemPtr PictureFolder();
    std::function<void(DiceRollerW &window, int index)> editButtonHook;
    // Runs an event script of a button; empty: the script runtime.
    static std::function<void(const std::shared_ptr<ScriptDataClass> &script, const QString &event)> &ScriptRunner();

    // --- Contextual menu and whole-button changes ------------------------------
    void CustomDiceB_vl_ContextualMenuClick(Button_vl &button, QMenu &menu);
    // tag: the chosen item's tag ("Dice Set Script" for the scripts a roll uses).
    void CustomDiceB_vl_ContextualMenuAction(Button_vl &button, const QString &text, const QVariant &tag = {});
    void CheckScriptEvent(QAction *item, int row, const QString &column);
    // The eight event columns of the Buttons table, in the menu's order.
    static const QStringList &EventColumns();
    void SetButtonStyle(int index, const QString &style);
    void SetButtonColor(int index, const QColor &color);
    // The picture style of a file of the picture folder; false, reported, for
    // anything but a plain file name.
    bool SetPictureStyle(int index, const QString &fileName);
    // Lets the user pick a picture file, copies it into the picture folder
    // and gives the button its picture.
    void ChoosePicture(int index);
    void MakeCounter(int index);
    void CopyButton(int index);
    std::shared_ptr<DiceButtonClass> buttonToDiceButton(int index);
    void ImportButtonFromButton(int index, const std::shared_ptr<DiceButtonClass> &source);
    void ClearButton(int index);
    void ExportButton(int index);
    void ImportButton(int index);
    // False, after a message, for a file that holds no dice button.
    bool ImportButtonFromFile(int index, const FolderItemPtr &file);

    // --- Replies to the buttons' requests -----------------------------------------
    void CustomDiceB_DataAvailable(Button_vl &button, const vl_DataNotifier &token);
    // The button editor's answers: roll, name and, for a counter, the two arrow rolls.
    void ApplyButtonEditorAnswers(int index, const QStringList &answers);
    void AddNewDiceSetScript(int index, const QString &name, const std::shared_ptr<ScriptDataClass> &script);
    void StoreDiceSetScript(const QString &name, const std::shared_ptr<ScriptDataClass> &script);
    void StoreEventScript(int index, const QString &column, const std::shared_ptr<ScriptDataClass> &script);
    // Shows the prompt window with the labels and values; its answer comes
    // back to the button with the command.
    void AskForButton(Button_vl &button, const QString &command, const QStringList &prompts,
                      const QStringList &values, const QString &message);

    // --- Dice-set menus -------------------------------------------------------------
    void BuildEditDiceSetMenu(QMenu &menu);
    void VariablesB_MouseDown();
    // Opens the chosen sub-table ("Edit Scripts..." and the like) of the current set.
    void EditDiceSetTable(const QString &item);
    void DiceSetMenuB_MouseDown();
    void BuildDiceSetScriptsMenu(int index, QMenu &menu);
    // Asks for the name of a new script of the dice set; the answer comes
    // back to the button as "New Dice Set Script".
    void CreateDiceSetScript(Button_vl &button);
    // Checks the name answered and opens an empty script of that name in the
    // script editor, whose answer comes back as "EditNewScriptFromButton".
    void HandleDiceSetScriptsMenu(Button_vl &button, const vl_DataNotifier &answer);
    // Opens the named script of the set (or of the user's Scripts folder) in the script editor.
    void EditDiceSetScript(Button_vl &button, const QString &name);
    // Opens the button's event script of that column, an empty one when it has none.
    void EditEventScript(Button_vl &button, const QString &column);
    // Opens the table editor on a file and a sub-table; empty until the editor is installed.
    static std::function<void(const FolderItemPtr &file, const QString &tableName)> &TableEditorOpener();

    // --- Dragging buttons ---------------------------------------------------------
    void CustomDiceB_StartDrag(Button_vl &button);
    void CustomDiceB_DropObject(Button_vl &button, const QMimeData &data, Qt::KeyboardModifiers modifiers);

    // --- Counters ----------------------------------------------------------------
    QString CounterButtonVariable_Get(int index) { return CounterLogic::VariableGet(index); }
    double CounterButtonVariable_GetDouble(int index) { return CounterLogic::VariableGetDouble(index); }
    void CounterButtonVariable_Set(int index, const QString &text, bool show);
    void CounterPushArrow(bool up, int index);
    void Reset_Counter(int index);
    Counter_EditField *FindNextEditField();

    // Controls, public for the application's hooks and the tests.
    QTextEdit *RollResultEF = nullptr;
    QLabel *DiceResultST = nullptr;
    QComboBox *RollCB = nullptr;
    QToolButton *RollB = nullptr;
    QList<QToolButton *> StandardDice;
    ColorLightButton *SendDiceC = nullptr;
    ColorLightButton *SendSoundsC = nullptr;
    GradientButton *DiceSetMenuB = nullptr;
    GradientButton *VariablesB = nullptr;
    SoundVolumeClass *SoundVolumeClass1 = nullptr;
    std::vector<Button_vl *> CustomDiceB;
    std::vector<Counter_EditField *> Counter_EditField1;
    QTimer UpdateButtonsTimer;
    RollHistory History;
    QImage SoundIcon;
    // The oracle window opened from the small picture, while it is open.
    QPointer<QWidget> myVellomarW;
    QWidget *VL_button = nullptr;
    void VL_button_MouseDown();

    // File > Close: closes the window (and with it an open oracle).
    bool _FileClose_Action() override;

protected:
    explicit DiceRollerW(QWidget *parent = nullptr);
    void ReceiveMessage_Overload(const MessageClassPtr &message) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void EnableMenuItems() override;

private:
    void buildControls();
    Button_vl *newButton();
    void wireButton(Button_vl *button);
    void hoverScript(Button_vl &button, const QString &column, const QString &event,
                     const std::function<void()> &beforeRun);
    void placeButton(int index);
    CounterLogic::Display resultDisplay();
    void afterCounterChange(int index);

    RollerGrid::Geometry mGrid;
    int CurrentNumRows = 0;
    bool Opening = false;
    RefreshGuard mCaptionRefresh;
    QWidget *Canvas1 = nullptr;
};
