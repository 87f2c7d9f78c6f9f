#pragma once
// The dice roller's button that the desktop tests click to open the modal
// "Please enter the Dice Button Information" prompt.
#include "dice/sets/cache_dicesets.h"
#include "roller/dicerollerw.h"
#include "tables/tableclass.h"

namespace Desktop {

// The last button of the current set that rolls nothing yet (a click asks
// what it should roll); -1 when every button rolls something.
inline int EmptyButtonOf(const DiceRollerW &roller)
{
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    for (int i = roller.LastButtonIndex(); i >= 0; --i)
        if (!buttons || i >= buttons->NumRows()
            || buttons->ValueForKey_ByKeyPos(i, QStringLiteral("Dice Roll")).toString().isEmpty())
            return i;
    return -1;
}

} // namespace Desktop
