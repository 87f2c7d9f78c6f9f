#pragma once
// Start-up of the script runtime: registers the script document's class tag
// "ScriptFileClass" (so dice-set files keep their scripts) and the route of
// replies to script documents, starts the scripts module and fills the dice
// terms' script hooks.

namespace Scripting {

// Safe to call more than once.
void installHooks();

} // namespace Scripting
