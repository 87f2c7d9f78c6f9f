/*
 * Finishes a roll by handing it to replaceable callbacks and then deciding whether its sounds
 * play. One process-wide set of callbacks sits behind hooks(); SetHooks swaps the whole set, and
 * SendResult reads it anew on each call. Sending and sounds are decided separately, so a roll
 * whose message was refused can still be heard.
 */
#include "roller/rollsending.h"

#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "net/communications.h"
#include "net/messageclass.h"
#include "ui/shell/sounds.h"

namespace RollerSending {

namespace {
Hooks &hooks()
{
    static Hooks h;
    return h;
}
} // namespace

void SetHooks(Hooks h)
{
    hooks() = std::move(h);
}

const Hooks &Current()
{
    return hooks();
}

void InstallNetworkHooks()
{
    Hooks h;
    h.hasConnection = [] { return Communications::HasConnection(); };
    h.sendDiceRoll = [](const RollPtr &roll) {
        auto message = std::make_shared<MessageClass>();
        if (!message->CreateAs_DiceRoll(roll, QString(), 0, QString()))
            return false;
        if (Communications::HasConnection())
            Communications::SendMessage(message, true, nullptr, true);
        else
            Communications::ReceiveMessage(message, nullptr);
        return true;
    };
    h.isMe = [](const QString &sender) { return Communications::Current().IsMe(sender); };
    // SetHooks replaces the whole set, so a showMessage installed earlier has to be carried over.
    // playOutgoing stays empty, which makes SendResult fall back to Sounds.
    h.showMessage = Current().showMessage;
    h.setupConnection = [](QWidget *) { Communications::Current().SetupConnection(); };
    SetHooks(std::move(h));
}

bool HasConnection()
{
    return hooks().hasConnection && hooks().hasConnection();
}

Outcome SendResult(const RollPtr &roll)
{
    Outcome out;
    if (!roll || DICE::gDoNotSend().IsUpdating())
        return out;
    if (hooks().sendDiceRoll)
        out.sent = hooks().sendDiceRoll(roll);
    if (roll->Empty() || !XMLPreferences::GetPrefBoolean(QStringLiteral("PlayOutgoingDiceSounds"), true))
        return out;
    // Roll scripts silence only the sounds: the message has already been handed on at this point.
    const VariantListPtr scripts = roll->RollScripts(false);
    if (scripts && !scripts->IsEmpty())
        return out;
    const VariantListPtr sounds = roll->RollSounds();
    if (hooks().playOutgoing)
        hooks().playOutgoing(sounds);
    else
        Sounds::PlaySounds(sounds ? sounds : std::make_shared<VariantListClass>(), Sounds::Volume_Outgoing());
    // Also set when the roll has no sound list and an empty one was passed on.
    out.soundsPlayed = true;
    return out;
}

bool TypedRollIsSent(const QString &text)
{
    // No symbol list: the scan skips every reserved symbol's sections.
    return DICE::FindStr(text, QStringLiteral("?"), VariantListPtr(), 1) == 0;
}

QString StandardDieText(int sides)
{
    return QStringLiteral("d") + QString::number(sides) + DICE::ConstructSidedDiceSound(sides);
}

} // namespace RollerSending
