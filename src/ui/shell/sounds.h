#pragma once
// Plays named sound files and asks other users for the sounds missing here.
// Every play request starts a SoundThread of its own and returns at once.
// The network lies above this library: what Sounds needs of it (this user's
// name, whether this copy hosts as a dedicated server, sending a request for
// a file) comes through hooks, which the application installs.
#include "model/variantlistclass.h"

#include <QString>
#include <functional>

namespace Sounds {

// What a dice-roll (type 1) or forced-roll result (type 17) message says
// about its sounds.
struct SoundMessage {
    qint32 MessageType = -1;
    QString Sender;
    VariantListPtr DiceRoll_Sounds;
    VariantListPtr ForceRollReturned_Sounds;
};

struct NetworkHooks {
    std::function<QString()> ownSender;            // Communications.Sender
    std::function<bool()> serverIsDedicated;       // Communications.ServerIsDedicated
    // Sends a "SoundFile" request for name to sender; the network checks the sender.
    std::function<void(const QString &sender, const QString &name)> requestSound;
    // Puts the question whether to fetch name from sender in its turn among
    // the questions others cause (ask asks it and acts on the answer); none
    // installed: asked at once.
    std::function<void(const QString &sender, const QString &name, const std::function<void()> &ask)> askInTurn;
};
void SetNetworkHooks(NetworkHooks hooks);

void PlaySounds(const VariantListPtr &names, double volume);
void PlaySounds(const QString &name, double volume);
// Plays the message's sounds found here, each on a thread of its own, and
// requests the missing ones from the sender when allowed.
void PlaySounds(const SoundMessage &message, double volume);

// The preferences VolumeIncomingSounds and VolumeOutgoingSounds (default 100).
qint32 Volume_Incoming();
qint32 Volume_Outgoing();

// Lets the user pick a sound file and copies it into User_Data's Sounds
// folder unless it lies there already; the name to play it by, or "".
QString ChooseSoundFile();

} // namespace Sounds
