#pragma once
// The end of every roll made in the dice roller: the dice-roll message to the
// other users and the roll's outgoing dice sounds. The network lies beside
// this library's callers, so the message goes through hooks that the
// application installs (InstallNetworkHooks); while they are empty there is no
// connection and nothing is sent, yet the sounds still play.
#include "model/variantlistclass.h"

#include <QString>
#include <functional>
#include <memory>

class MessageClass;
class QTextEdit;
class QWidget;
class RollClass;
using MessageClassPtr = std::shared_ptr<MessageClass>;
using RollPtr = std::shared_ptr<RollClass>;

namespace RollerSending {

struct Hooks {
    // Communications.HasConnection.
    std::function<bool()> hasConnection;
    // Builds the dice-roll message for the roll under the current send mode
    // and sends it, or delivers it here without a connection. False when the
    // builder refused it (mode "Off", no private recipients, nothing to show).
    std::function<bool(const RollPtr &roll)> sendDiceRoll;
    // Sounds.PlaySounds at the outgoing volume; empty: the shell's Sounds.
    std::function<void(const VariantListPtr &names)> playOutgoing;
    // Communications.IsMe of a sender's name.
    std::function<bool(const QString &sender)> isMe;
    // Communications.AddTextMessageToEditField: renders a message into the field.
    std::function<void(QTextEdit *field, const MessageClassPtr &message, QWidget *window)> showMessage;
    // Communications.SetupConnection: the connection dialog as a sheet of the window.
    std::function<void(QWidget *window)> setupConnection;
};
void SetHooks(Hooks hooks);
const Hooks &Current();

// Wires the hooks to the network session and the shell's sounds.
void InstallNetworkHooks();

bool HasConnection();

struct Outcome {
    bool sent = false;          // a message was built and handed on
    bool soundsPlayed = false;  // the outgoing sounds were asked for
};
// Nothing at all while a roll asked not to be sent; otherwise the message as
// the send mode says, and the sounds when the roll is not empty, outgoing
// sounds are on and the roll runs no roll scripts.
Outcome SendResult(const RollPtr &roll);

// A typed roll is sent unless it holds a "?" outside the language's paired
// sections (the question asks the roller, not the table).
bool TypedRollIsSent(const QString &text);

// The roll text of a standard die: "d" + sides and the die's sound token.
QString StandardDieText(int sides);

} // namespace RollerSending
