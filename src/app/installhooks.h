#pragma once
// Fills the hooks that the libraries below the application declare, so that
// each reaches the layer above it. Called once, before start-up.
class App;

namespace AppHooks {

// Class tags, data-file services, caches, the quit request, the beep, the
// file manager and the shell's hooks into the network and the updater.
void InstallHooks(App &app);
// The main window: the dice roller, opened at the end of start-up and
// reachable from the libraries below it.
void InstallWindows();
// The hooks that need the random source: after DICE::Init_Dice.
void InstallDiceHooks();
// The running program's dialogs: Qt's, with the open dialogs' filters of
// file-type names turned into the patterns Qt filters by.
void InstallUserPrompts();
// What the running program installs before start-up: all of the above but
// the dice hooks, which start-up installs itself.
void InstallProgram(App &app);

} // namespace AppHooks
