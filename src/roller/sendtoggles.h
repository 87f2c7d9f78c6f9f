#pragma once
// What the send toggles and the outgoing volume control show and store: the
// light colour of a send mode, the help tag, the checked menu item, and the
// volume preferences.
#include "platform/color.h"

#include <QString>
#include <QStringList>

namespace SendToggles {

// "Off", "Public", "Private", in the menu's order.
const QStringList &Modes();
// White without a connection; red, amber or green by the mode with one.
Color LightColor(bool connected, const QString &mode);
QString HelpTag(bool diceToggle, bool connected);
// The current modes: dice rolls and sounds (both "Public" by default).
QString DiceMode();
QString SoundsMode();
// Stores a chosen mode, written at once.
void SetDiceMode(const QString &mode);
void SetSoundsMode(const QString &mode);

// The stored outgoing volume (default 100).
double OutgoingVolume();
// Stores the whole part of the volume and whether the user's own dice sound
// at all (a volume of 0 switches them off).
void StoreOutgoingVolume(double volume);

} // namespace SendToggles
