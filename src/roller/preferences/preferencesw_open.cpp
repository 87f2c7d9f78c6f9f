// Opening the preferences window: every control shows the value stored under
// its key, or the key's default when nothing of the right type is stored.
#include "roller/preferences/preferencesw.h"

#include "core/preferencekeys.h"
#include "core/preferencesconstants.h"
#include "model/numberformatting.h"
#include "net/communications.h"
#include "roller/button_vl.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/selectcolorbutton.h"
#include "ui/windows/editfieldhelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// These texts are what OK writes under the style key, so changing one makes a stored value that
// used it fall back to the default row.
const QStringList kStyles = {QStringLiteral("Style 1"), QStringLiteral("Style 2"), QStringLiteral("Style 3"),
                             QStringLiteral("Style 4")};
// Shown when the stored style is none of the rows.
constexpr int kDefaultStyleRow = 1;

} // namespace

// Control texts go in through here while loading, so that filling a field is not taken for typing
// the user could undo.
void PreferencesW::ShowText(SelectAllEditField *field, const QString &text)
{
    GlobalModule::SetText_NoUndo(field, text);
    // The shown text is the base of the field's next undo step.
    field->StyledTextChanged_Internal();
}

// Fills the controls that OkayB_Action later reads back. It has to run before ApplyRules, which
// works from the check boxes and fields set here. One call per window: addItems appends, so a
// second call would list the four styles twice.
void PreferencesW::LoadValues()
{
    using namespace PreferenceKeys;
    // General
    VersionCheckCB->setChecked(CheckVersionAtStartup.value());
    ShowText(DefaultNoteFontSizeEF, QString::number(DefaultNoteFontSize.value()));
    // The key is qualified because the check box member has the same name and would hide it, even
    // with the using directive above.
    AutoUseMasterScriptLibrary->setChecked(PreferenceKeys::AutoUseMasterScriptLibrary.value());

    // Dice Rolling
    AppendDiceRollsCB->setChecked(Preferences_Constants::mAppendDiceRolls());
    ShowChatMessagesCB->setChecked(Preferences_Constants::mShowChatMessages());
    SeperateDiceRollCB->setChecked(DiceRollSeparate.value());
    ShowText(DiceRollMultiDividerEF, MultipleDivider.value());
    ShowText(ResultDecimalPlacesEF, QString::number(ResultDecimalPlaces.value()));
    SmartDecimalFormatting->setChecked(SmartDecimalFormatter.value());
    UseDefaultDiceSoundsCB->setChecked(UseDefaultDiceSounds.value());
    ShowText(DiceButtonSizeEF, QString::number(DiceButtonSize.value()));
    ButtonStylePM->addItems(kStyles);
    const QString style = DiceButtonStyle.value();
    // The search ignores letter case, so a stored "style 3" selects row 2. An empty or unknown
    // value matches nothing and leaves row 1, "Style 2", which OK likewise takes as the unchanged
    // choice when nothing is stored.
    int row = kDefaultStyleRow;
    for (int i = 0; i < kStyles.size(); ++i) {
        if (kStyles.at(i).compare(style, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    ButtonStylePM->setCurrentIndex(row);
    // One read serves both the colour button and the sample button. OK compares theColor with the
    // stored value to decide whether the roller is redrawn.
    const Color buttonColor = DiceButtonColor.value();
    ButtonColorB->theColor = buttonColor;
    ButtonColorB->RefreshIt();
    ShowText(DiceButtonCaptionSizeEF,
                                 StringManipulation::FormatInteger(DiceButtonCaptionSize.value()));
    Button_vl1->setTitle(QStringLiteral("My Button"));
    Button_vl1->setMyColor(buttonColor.toQColor());

    // Chatting
    ShowText(ChatUserNameEF, Preferences_Constants::mChatName());
    ShowText(ChatScreenNameEF, Preferences_Constants::mChatScreenName());
    ShowText(ChatPortEF, QString::number(PreferenceKeys::ChatPort.value()));
    ShowText(ChatTextSizeEF, QString::number(ChatTextSize.value()));
    // OK stores this member, not the button's theColor, so code that changes the chat colour has
    // to update both. The key needs its qualifier, as the member hides it.
    ChatColor = PreferenceKeys::ChatColor.value();
    ChatColorB->theColor = ChatColor;
    ReformatChatCB->setChecked(ChatReformat.value());
    // Both limits are shown even with reformatting off, but OK stores them only while the box is
    // ticked; the sound names below follow the same rule with their own boxes.
    ShowText(ChatReformatMinEF, QString::number(ChatReformatMin.value()));
    ShowText(ChatRefomatMaxEF, QString::number(ChatReformatMax.value()));
    ReceiveMsgSoundCB->setChecked(ReceiveMessageSound.value());
    ReceiveMsgSoundST->setText(ReceiveMessageSoundFile.value());
    ReceivePvtMsgSoungCB->setChecked(ReceivePvtMessageSound.value());
    ReceivePvtMsgSoundST->setText(ReceivePvtMessageSoundFile.value());
    PlayIncomingDiceSoundsCB->setChecked(PlayIncomingDiceSounds.value());
    AllowNewSoundsDownloadCB->setChecked(AllowNewSoundsDownload.value());
    ShowText(CloudServerEF, CloudServer.value());

    // The session is looked at once: one that starts or ends meanwhile changes nothing here.
    const bool connected = Communications::HasConnection();
    ChatUserNameEF->setEnabled(!connected);
    CloudServerEF->setEnabled(!connected);
    // A fresh undo stack: nothing of the loading is undoable.
    myUndoManager = std::make_shared<UndoStackClass>(AsVariant());
}

// Brings the dependent controls in line with the loaded values by calling the rule and change
// methods directly, without waiting for the user to touch a control.
void PreferencesW::ApplyRules()
{
    EnableMIN_MAX(ReformatChatCB->isChecked());
    SoundRule(ReceiveMsgSoundCB, ReceiveMsgSoundST, ReceiveMsgSoundB);
    SoundRule(ReceivePvtMsgSoungCB, ReceivePvtMsgSoundST, ReceivePvtMsgSoundB);
    ButtonStylePM_Change();
    DiceButtonCaptionSizeEF_TextChange();
    ResultDecimalPlacesEF_TextChange();
}
