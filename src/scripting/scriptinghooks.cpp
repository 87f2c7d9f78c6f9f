/*
 * Keeps one set of hooks per group in function-local statics, built on first use, so start-up
 * order cannot expose an unconstructed set. Each setter replaces its whole group, and the getters
 * return references to the live set.
 */
#include "scripting/scriptinghooks.h"

namespace ScriptsModule {

namespace {
RollerHooks &rollerHooks()
{
    static RollerHooks hooks;
    return hooks;
}
PromptHooks &promptHooks()
{
    static PromptHooks hooks;
    return hooks;
}
ShellHooks &shellHooks()
{
    static ShellHooks hooks;
    return hooks;
}
} // namespace

void SetRollerHooks(RollerHooks hooks) { rollerHooks() = std::move(hooks); }
const RollerHooks &Roller() { return rollerHooks(); }
void SetPromptHooks(PromptHooks hooks) { promptHooks() = std::move(hooks); }
const PromptHooks &Prompt() { return promptHooks(); }
void SetShellHooks(ShellHooks hooks) { shellHooks() = std::move(hooks); }
const ShellHooks &Shell() { return shellHooks(); }

} // namespace ScriptsModule
