/*
 * Gives five settings a getter and a setter of the same name, told apart by the argument, on top
 * of the PreferenceKeys objects.
 */
#include "core/preferencesconstants.h"

#include "core/globalhelpers.h"
#include "core/preferencekeys.h"

namespace Preferences_Constants {

using namespace PreferenceKeys;

QString mChatScreenName() { return ChatScreenName.value(GlobalModule::GetUserName()); }
void mChatScreenName(const QString &value) { ChatScreenName.set(value, true); }

// The defaults form a chain: ChatName, then ChatScreenName, then the login name. The screen name
// is read on every call, even when ChatName is set.
QString mChatName() { return ChatName.value(mChatScreenName()); }
void mChatName(const QString &value) { ChatName.set(value, true); }

bool mAppendDiceRolls() { return AppendDiceRolls.value(); }
void mAppendDiceRolls(bool value) { AppendDiceRolls.set(value, true); }

bool mShowChatMessages() { return ShowChatMessages.value(); }
void mShowChatMessages(bool value) { ShowChatMessages.set(value, true); }

QString mSendDiceRolls() { return SendDiceRolls.value(); }
void mSendDiceRolls(const QString &value) { SendDiceRolls.set(value, true); }

} // namespace Preferences_Constants
