/*
 * Keeps one set of hooks for each side in a function-local static, built at first use, so
 * installing does not depend on the order of static initialisation. Installing replaces the whole
 * struct, including members the new one leaves empty.
 */
#include "dice/sets/dicesethooks.h"

namespace DiceSetHooks {

namespace {
RollHooks &rollHooks()
{
    static RollHooks hooks;
    return hooks;
}

RollerHooks &rollerHooks()
{
    static RollerHooks hooks;
    return hooks;
}

MessageRedelivery &redelivery()
{
    static MessageRedelivery redeliver;
    return redeliver;
}
SetGoneNotice &setGone()
{
    static SetGoneNotice notice;
    return notice;
}
} // namespace

void SetSetGoneNotice(SetGoneNotice notice) { setGone() = std::move(notice); }
// Empty until installed; calling an empty std::function throws, so test it first.
const SetGoneNotice &SetGone() { return setGone(); }

void SetRollHooks(RollHooks hooks) { rollHooks() = std::move(hooks); }
const RollHooks &Roll() { return rollHooks(); }

void SetRollerHooks(RollerHooks hooks) { rollerHooks() = std::move(hooks); }
const RollerHooks &Roller() { return rollerHooks(); }

void SetMessageRedelivery(MessageRedelivery redeliver) { redelivery() = std::move(redeliver); }
const MessageRedelivery &Redelivery() { return redelivery(); }

} // namespace DiceSetHooks
