#include "dice/sets/variablewrites.h"

#include "dice/sets/cache_dicesets.h"

#include <QList>
#include <utility>

namespace Cache_DiceSets {

namespace {

struct HeldState {
    int holders = 0;
    QList<DiceSetPtr> sets; // in the order of their first change
};

HeldState &held()
{
    static HeldState s;
    return s;
}

} // namespace

void HoldVariableWrites() { ++held().holders; }

void EndHoldingVariableWrites()
{
    HeldState &s = held();
    if (s.holders > 0 && --s.holders == 0)
        WriteHeldSets();
}

void WriteAfterVariableChange(const DiceSetPtr &set)
{
    if (!set)
        return;
    HeldState &s = held();
    if (s.holders == 0) {
        DiceSets_WriteSingleDiceSet(set);
        return;
    }
    if (!s.sets.contains(set))
        s.sets.append(set);
}

void WriteHeldSets()
{
    // Mostly the roll changed no variable.
    if (held().sets.isEmpty())
        return;
    // Each write drops its set from the list: walk a copy.
    const QList<DiceSetPtr> sets = std::exchange(held().sets, {});
    for (const DiceSetPtr &set : sets)
        DiceSets_WriteSingleDiceSet(set);
}

void DropHeldWrite(const DiceSetPtr &set) { held().sets.removeAll(set); }

void DropAllHeldWrites() { held().sets.clear(); }

} // namespace Cache_DiceSets
