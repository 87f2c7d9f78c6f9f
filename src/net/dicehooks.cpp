// The session's side of the dice engine's hooks.
#include "net/communications.h"

#include "dice/sets/dicesethooks.h"
#include "dice/terms/termhooks.h"

namespace Communications {

// Each hook captures nothing and asks Current() again when it is called, so an installed hook uses
// whatever session is current at that moment, not the one present at installation.
void InstallDiceHooks()
{
    DiceTerms::NetworkHooks hooks;
    hooks.isGM = [] { return Current().IsGM(); };
    hooks.hasConnection = [] { return Current().HasConnection(); };
    hooks.everyoneElse = [] {
        QStringList names;
        const VariantListPtr everyone = Current().Everyone(true, false); // a new list
        for (const Variant &name : everyone->ListData)
            names << name.toString();
        return names;
    };
    hooks.hasChatWindow = [] {
        const SessionWindows &ui = Current().ui;
        // The callback may be unset, and calling an empty std::function throws, so it is tested
        // first; unset counts as no chat window.
        return ui.chatWindowOpen && ui.chatWindowOpen();
    };
    // The return type is spelled out because std::nullopt and a QStringList would deduce to
    // different types. No value means that no selection could be had, while an empty list means
    // that the selection held no one.
    hooks.selectedParticipants = []() -> std::optional<QStringList> {
        const SessionWindows &ui = Current().ui;
        if (!ui.selectedParticipants)
            return std::nullopt;
        const std::optional<VariantListPtr> chosen = ui.selectedParticipants();
        // Two cases are caught here: an optional without a value, and one that holds a null
        // pointer, which the loop below would dereference.
        if (!chosen || !*chosen)
            return std::nullopt;
        QStringList names;
        for (const Variant &entry : (*chosen)->ListData)
            names << ParticipantClass::EntryName(entry);
        return names;
    };
    hooks.sendForceRoll = [](const QString &rollText, const QStringList &recipients, bool returnPublic) {
        auto to = std::make_shared<VariantListClass>();
        to->AppendArray(recipients);
        auto message = std::make_shared<MessageClass>();
        message->CreateAs_ForceRoll(rollText, to, returnPublic);
        Current().SendMessage(message, false, nullptr, true);
    };
    DiceTerms::SetNetworkHooks(std::move(hooks));
    // An item that does not hold a MessageClass is silently ignored.
    DiceSetHooks::SetMessageRedelivery([](const Variant &item) {
        if (auto message = item.as<MessageClass>())
            Current().RedeliverForcedRoll(message);
    });
    DiceSetHooks::SetSetGoneNotice([](const Variant &item, const QString &setName) {
        if (auto message = item.as<MessageClass>())
            Current().ForcedRollSetGone(message, setName);
    });
}

} // namespace Communications
