// OK: the values are stored in a fixed order, the dice roller, the chat
// window and this user's participant follow them, the preferences file is
// written and the window closes.
#include "roller/preferences/preferencesw.h"

#include "core/preferencekeys.h"
#include "core/preferencesconstants.h"
#include "core/xmlpreferences.h"
#include "net/communications.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesnumbers.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/selectcolorbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

using PreferencesNumbers::FieldInteger;
using PreferencesNumbers::FieldNumber;

namespace {

// The style row shown when no style is stored.
constexpr int kDefaultStyleRow = 1;
// The chat port is stored only where a listening socket can use it and its
// file port (one above) too; 0 would listen on any port.
constexpr qint32 kLowestPort = 1;
constexpr qint32 kHighestPort = 65534;

QString text(const SelectAllEditField *field)
{
    return field->toPlainText();
}

} // namespace

void PreferencesW::OkayB_Action()
{
    if (mFinishing)
        return;
    mFinishing = true;
    using namespace PreferenceKeys;
    CheckVersionAtStartup.set(VersionCheckCB->isChecked(), false);
    DefaultNoteFontSize.set(FieldInteger(text(DefaultNoteFontSizeEF)), false);
    PreferenceKeys::AutoUseMasterScriptLibrary.set(AutoUseMasterScriptLibrary->isChecked(), false);
    Preferences_Constants::mAppendDiceRolls(AppendDiceRollsCB->isChecked());
    Preferences_Constants::mShowChatMessages(ShowChatMessagesCB->isChecked());
    UseDefaultDiceSounds.set(UseDefaultDiceSoundsCB->isChecked(), false);
    bool redraw = false;
    bool rebuild = false;
    StoreDiceRolling(redraw, rebuild);
    RefreshDiceRoller(redraw, rebuild);
    StoreChatting();
    RefreshChat();
    XMLPreferences::WritePrefFile();
    mFinishing = false;
    close();
}

void PreferencesW::StoreDiceRolling(bool &redraw, bool &rebuild)
{
    using namespace PreferenceKeys;
    DiceRollSeparate.set(SeperateDiceRollCB->isChecked(), false);

    const double places = FieldNumber(text(ResultDecimalPlacesEF));
    if (places != ResultDecimalPlaces.value())
        redraw = true;
    ResultDecimalPlaces.set(PreferencesNumbers::WholeNumber(places), false);
    MultipleDivider.set(text(DiceRollMultiDividerEF), false);
    SmartDecimalFormatter.set(SmartDecimalFormatting->isChecked(), false);

    // A typed fraction counts as a change, though the whole number stored stays.
    const double captionSize = FieldNumber(text(DiceButtonCaptionSizeEF));
    if (captionSize != DiceButtonCaptionSize.value()) {
        DiceButtonCaptionSize.set(PreferencesNumbers::WholeNumber(captionSize), false);
        redraw = true;
    }
    const double buttonSize = FieldNumber(text(DiceButtonSizeEF));
    if (buttonSize != DiceButtonSize.value()) {
        DiceButtonSize.set(PreferencesNumbers::WholeNumber(buttonSize), false);
        rebuild = true;
    }
    if (ButtonColorB->theColor != DiceButtonColor.value()) {
        DiceButtonColor.set(ButtonColorB->theColor, true);
        redraw = true;
    }
    // With no style stored the roller draws "Style 2", so choosing it changes nothing.
    const QString stored = DiceButtonStyle.value();
    const QString chosen = ButtonStylePM->currentText();
    const bool styleChanged = stored.isEmpty() ? ButtonStylePM->currentIndex() != kDefaultStyleRow
                                               : chosen.compare(stored, Qt::CaseInsensitive) != 0;
    if (styleChanged) {
        DiceButtonStyle.set(chosen, false);
        redraw = true;
    }
}

void PreferencesW::RefreshDiceRoller(bool redraw, bool rebuild)
{
    if (rebuild) {
        // The new window lays out its grid with the new button size.
        if (QPointer<DiceRollerW> old = DiceRollerW::IfOpen()) {
            if (!old->close()) {
                old->UpdateButtonCaptions();
                return;
            }
            delete old.data();
        }
        DiceRollerW::DiceRollerW_();
    } else if (redraw) {
        if (DiceRollerW *roller = DiceRollerW::IfOpen())
            roller->UpdateButtonCaptions();
    }
}

void PreferencesW::StoreChatting()
{
    using namespace PreferenceKeys;
    Preferences_Constants::mChatScreenName(text(ChatScreenNameEF));
    // A disabled field (a session is on) is stored all the same.
    Preferences_Constants::mChatName(text(ChatUserNameEF));
    ChatTextSize.set(FieldInteger(text(ChatTextSizeEF)), false);
    const qint32 port = FieldInteger(text(ChatPortEF));
    if (port >= kLowestPort && port <= kHighestPort)
        ChatPort.set(port, false);
    PreferenceKeys::ChatColor.set(ChatColor, false);
    CloudServer.set(text(CloudServerEF), false);
    ChatReformat.set(ReformatChatCB->isChecked(), false);
    if (ReformatChatCB->isChecked()) {
        ChatReformatMax.set(FieldInteger(text(ChatRefomatMaxEF)), false);
        ChatReformatMin.set(FieldInteger(text(ChatReformatMinEF)), false);
    }
    ReceiveMessageSound.set(ReceiveMsgSoundCB->isChecked(), false);
    if (ReceiveMsgSoundCB->isChecked())
        ReceiveMessageSoundFile.set(ReceiveMsgSoundST->text(), false);
    ReceivePvtMessageSound.set(ReceivePvtMsgSoungCB->isChecked(), false);
    if (ReceivePvtMsgSoungCB->isChecked())
        ReceivePvtMessageSoundFile.set(ReceivePvtMsgSoundST->text(), false);
    PlayIncomingDiceSounds.set(PlayIncomingDiceSoundsCB->isChecked(), false);
    AllowNewSoundsDownload.set(AllowNewSoundsDownloadCB->isChecked(), false);
}

void PreferencesW::RefreshChat()
{
    const ChatWindowHooks &chat = ChatWindow();
    if (chat.isOpen && chat.isOpen()) {
        if (chat.clearEntryField)
            chat.clearEntryField();
        if (chat.showVolume)
            chat.showVolume(PlayIncomingDiceSoundsCB->isChecked() ? PreferenceKeys::VolumeIncomingSounds.value() : 0);
    }
    Communications::Session &session = Communications::Current();
    if (session.participantMe)
        session.UpdateCurrentParticipant();
}
