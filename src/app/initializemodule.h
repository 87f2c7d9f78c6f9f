#pragma once
// One step of start-up: a run never starts in private sending mode.

namespace InitializeModule {

// "Send_DiceRolls" and "Send_Sounds" holding "Private" (any letter case)
// become "Public", written at once; every other value stays.
void Init_Send_Dice_and_Sounds();

} // namespace InitializeModule
