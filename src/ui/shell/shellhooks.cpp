/*
 * Holds the program's one table of hooks, empty until filled.
 */
#include "ui/shell/shellhooks.h"

namespace ShellHooks {

Hooks &Get()
{
    static Hooks hooks;
    return hooks;
}

void Reset()
{
    Get() = Hooks();
}

} // namespace ShellHooks
