/*
 * Checks the two stored sending modes in turn and rewrites only one that reads Private.
 */
#include "app/initializemodule.h"

#include "core/preferencesconstants.h"
#include "core/xmlpreferences.h"
#include "platform/text.h"

namespace InitializeModule {

void Init_Send_Dice_and_Sounds()
{
    const QString priv = QStringLiteral("Private");
    const QString pub = QStringLiteral("Public");
    if (Text::Equals(Preferences_Constants::mSendDiceRolls(), priv))
        Preferences_Constants::mSendDiceRolls(pub);
    // The fallback passed is Public, so a missing preference does not match and nothing is
    // written.
    if (Text::Equals(XMLPreferences::GetPrefString(QStringLiteral("Send_Sounds"), pub), priv))
        XMLPreferences::SetPrefString(QStringLiteral("Send_Sounds"), pub, true);
}

} // namespace InitializeModule
