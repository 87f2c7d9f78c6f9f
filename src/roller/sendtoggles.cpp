/*
 * Turns a send mode and the connection state into a light colour and a help text, and keeps the
 * modes and the outgoing volume in XMLPreferences. Modes and volume are not cached here, so each
 * getter sees the last stored value. A getter and its setter must keep using the same key.
 */
#include "roller/sendtoggles.h"

#include "core/xmlpreferences.h"

#include <cmath>

namespace SendToggles {

const QStringList &Modes()
{
    static const QStringList modes = {QStringLiteral("Off"), QStringLiteral("Public"), QStringLiteral("Private")};
    return modes;
}

// Case does not matter, so "public" gives green. An unknown mode gives white, the same as no
// connection.
Color LightColor(bool connected, const QString &mode)
{
    if (!connected)
        return Color(255, 255, 255);
    if (mode.compare(QStringLiteral("Off"), Qt::CaseInsensitive) == 0)
        return Color(255, 0, 0);
    if (mode.compare(QStringLiteral("Private"), Qt::CaseInsensitive) == 0)
        return Color(255, 200, 0);
    if (mode.compare(QStringLiteral("Public"), Qt::CaseInsensitive) == 0)
        return Color(0, 200, 0);
    return Color(255, 255, 255);
}

QString HelpTag(bool diceToggle, bool connected)
{
    return (connected ? QStringLiteral("You are Connected:") : QStringLiteral("You are NOT Connected:"))
           + QLatin1Char('\n')
           + (diceToggle ? QStringLiteral("Send Dice Rolls to other VERoze users.")
                         : QStringLiteral("Send Sounds and Sound Files to other VERoze users."));
}

QString DiceMode()
{
    return XMLPreferences::GetPrefString(QStringLiteral("Send_DiceRolls"), QStringLiteral("Public"));
}

QString SoundsMode()
{
    return XMLPreferences::GetPrefString(QStringLiteral("Send_Sounds"), QStringLiteral("Public"));
}

void SetDiceMode(const QString &mode)
{
    XMLPreferences::SetPrefString(QStringLiteral("Send_DiceRolls"), mode, true);
}

void SetSoundsMode(const QString &mode)
{
    XMLPreferences::SetPrefString(QStringLiteral("Send_Sounds"), mode, true);
}

double OutgoingVolume()
{
    return XMLPreferences::GetPrefInteger(QStringLiteral("VolumeOutgoingSounds"), 100);
}

void StoreOutgoingVolume(double volume)
{
    // The fraction is dropped: 74.9 is stored as 74.
    XMLPreferences::SetPrefInteger(QStringLiteral("VolumeOutgoingSounds"), qint32(std::floor(volume)), true);
    // SendResult reads this switch before playing a roll's sounds and takes a missing one as on.
    XMLPreferences::SetPrefBoolean(QStringLiteral("PlayOutgoingDiceSounds"), volume != 0, true);
}

} // namespace SendToggles
