#pragma once
// The dice roller's side of the hooks of the libraries below it: the script
// runtime, the dice sets, the dice engine and the network session reach the
// window through these. The application calls InstallHooks once at start-up.
namespace RollerInstall {

void InstallHooks();

} // namespace RollerInstall
