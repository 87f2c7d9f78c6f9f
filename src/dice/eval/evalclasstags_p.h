#pragma once
// The class tags of the expression engine's nodes in the XML format.

namespace EvalClassTags {

// Registers "Roll" (RollClass), "Airthmetic" (ArithClass) and "Calculator";
// while no term factory is installed also "DiceValue" and "RollResult" for
// the stand-in term nodes. Safe to call more than once.
void Register();

// The rows' places in the order class tags are tested ("DiceValue" is tested
// after "Airthmetic" and before "Calculator").
constexpr int kRollOrder = 8;
constexpr int kArithOrder = 9;
constexpr int kDiceValueOrder = 10;
constexpr int kCalculatorOrder = 11;
constexpr int kRollConditionOrder = 12;
constexpr int kRollResultOrder = 13;

} // namespace EvalClassTags
