#pragma once
// Typed accessors for five chat and dice-roll settings. Reading one calls the
// store's getter with its default; assigning one stores it and writes the
// preferences file at once.
#include <QString>

namespace Preferences_Constants {

// "ChatScreenName"; unset, it follows the login user's name.
QString mChatScreenName();
void mChatScreenName(const QString &value);

// "ChatName"; unset, it follows mChatScreenName().
QString mChatName();
void mChatName(const QString &value);

// "Append_Dice_Rolls", default False.
bool mAppendDiceRolls();
void mAppendDiceRolls(bool value);

// "ShowChatMessages", default False.
bool mShowChatMessages();
void mShowChatMessages(bool value);

// "Send_DiceRolls": "Off", "Private" or "Public" (the default).
QString mSendDiceRolls();
void mSendDiceRolls(const QString &value);

} // namespace Preferences_Constants
