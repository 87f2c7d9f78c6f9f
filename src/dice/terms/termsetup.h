#pragma once
// Start-up of the term nodes: their class tags in the XML format, the
// factories through which the expression engine makes terms and die
// records, and the condition test the roll templates use.

namespace DiceTerms {

// Registers "DiceValue", "RollCondition" and "RollResult", installs
// DiceValueClass and RollResult as the engine's term and die record, and the
// condition test of the dice sets' templates. Safe to call more than once;
// call it after DICE::Init_Dice.
void Install();

} // namespace DiceTerms
