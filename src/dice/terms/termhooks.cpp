/*
 * Holds one set of network callbacks and one of script callbacks for the whole program; installing
 * a set replaces the earlier one whole, empty callbacks included.
 */
#include "dice/terms/termhooks.h"

namespace DiceTerms {

namespace {
NetworkHooks &networkHooks()
{
    static NetworkHooks hooks;
    return hooks;
}
ScriptHooks &scriptHooks()
{
    static ScriptHooks hooks;
    return hooks;
}
} // namespace

void SetNetworkHooks(NetworkHooks hooks) { networkHooks() = std::move(hooks); }
const NetworkHooks &Network() { return networkHooks(); }

void SetScriptHooks(ScriptHooks hooks) { scriptHooks() = std::move(hooks); }
const ScriptHooks &Scripts() { return scriptHooks(); }

} // namespace DiceTerms
