#pragma once
// The dice roller's button that the desktop tests click to open the modal
// "Please enter the Dice Button Information" prompt.
#include "desktopmouse.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "dice/sets/cache_dicesets.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "tables/tableclass.h"
#include "ui/windows/multiprompter.h"

#include <QTest>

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

// The program on the display with its dice roller mapped and an empty
// button of the current set to click.
class RollerOnDesktop : public ProgramOnDesktop
{
protected:
    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        ASSERT_TRUE(WaitMapped(roller));
        emptyButton = EmptyButtonOf(*roller);
        ASSERT_GE(emptyButton, 0) << "the shipped set has no empty button";
    }

    // The empty button clicked on the display, as the user clicks it; the
    // prompt it opens, once it is mapped.
    MultiPrompter *clickEmptyButton()
    {
        QWidget *button = roller->CustomDiceB[size_t(emptyButton)];
        if (!ClickAt(button, button->rect().center()))
            return nullptr;
        MultiPrompter *prompt = nullptr;
        if (!QTest::qWaitFor([&] { return (prompt = shown<MultiPrompter>()) != nullptr; }, vl::test::kWaitMs))
            return nullptr;
        return WaitMapped(prompt) ? prompt : nullptr;
    }

    DiceRollerW *roller = nullptr;
    int emptyButton = -1;
};

} // namespace Desktop
