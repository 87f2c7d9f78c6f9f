/*
 * Connects the network session, dice engine, dice sets, scripts and shell to the roller window by
 * filling their hook tables with small functions. No hook keeps a window pointer; the window is
 * looked up at each call, so it may be closed and replaced between calls. Hooks built on IfOpen do
 * nothing, or return null or false, when no roller is open, while those built on DiceRollerW_()
 * bring the window up first.
 */
#include "roller/rollerinstall.h"

#include "dice/eval/dicemodule.h"
#include "dice/sets/dicesethooks.h"
#include "net/communications.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "roller/rollsending.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"
#include "ui/shell/shellhooks.h"

#include <QCursor>

namespace RollerInstall {

namespace {
bool isOpen()
{
    return DiceRollerW::IfOpen() != nullptr;
}

// Shared by the dice, dice-set and script tables, so a caption refresh asked for by any of them
// never opens a roller.
void refreshOpen()
{
    if (DiceRollerW *w = DiceRollerW::IfOpen())
        w->UpdateButtonCaptions();
}
} // namespace

void InstallHooks()
{
    RollerSending::InstallNetworkHooks();
    // The lights follow the connection without a mouse event.
    Communications::Current().ui.updateInterfaceElements = [] {
        if (DiceRollerW *w = DiceRollerW::IfOpen())
            w->UpdateInterfaceElements();
    };

    DICE::RollerHooks dice;
    dice.isDiceRollerOpen = isOpen;
    dice.updateButtonCaptions = refreshOpen;
    // QCursor::pos gives screen coordinates, not positions within the roller window.
    dice.mousePosition = [](int &x, int &y) {
        const QPoint p = QCursor::pos();
        x = p.x();
        y = p.y();
    };
    DICE::SetRollerHooks(dice);

    DiceSetHooks::RollerHooks sets;
    sets.isDiceRollerOpen = isOpen;
    sets.updateButtonCaptions = refreshOpen;
    sets.buttonsEventsClose = [] { DiceRollerW::DiceRollerW_()->ButtonsEventsClose(); };
    sets.buttonsEventsOpen = [] { DiceRollerW::DiceRollerW_()->ButtonsEventsOpen(); };
    // The caller gets null while no roller is open and has to allow for it.
    sets.window = []() -> QObject * { return DiceRollerW::IfOpen(); };
    DiceSetHooks::SetRollerHooks(sets);

    ScriptsModule::RollerHooks scripts;
    scripts.ensureOpen = [] { DiceRollerW::DiceRollerW_(); };
    scripts.isDiceRollerOpen = isOpen;
    scripts.updateButtonCaptions = refreshOpen;
    scripts.updateButtonCaptionSingle = [](int index) {
        if (DiceRollerW *w = DiceRollerW::IfOpen())
            w->UpdateButtonCaptionSingle(index);
    };
    scripts.counterPushArrow = [](bool up, int index) { DiceRollerW::DiceRollerW_()->CounterPushArrow(up, index); };
    scripts.resetCounter = [](int index) { DiceRollerW::DiceRollerW_()->Reset_Counter(index); };
    // The value comes from CounterLogic by index, so reading a counter neither needs nor opens the
    // window.
    scripts.counterButtonVariableGetDouble = [](int index) { return CounterLogic::VariableGetDouble(index); };
    scripts.drawButtonCaption = [](QPainter &painter) {
        DiceRollerW *w = DiceRollerW::IfOpen();
        const int index = ScriptsModule::CurrentButton_Get_Index();
        // The current button index comes from the script module, so it is checked against this
        // window's buttons. A negative one would turn into a huge subscript in the size_t cast;
        // outside the range nothing is painted.
        if (w && index >= 0 && index <= w->LastButtonIndex())
            w->CustomDiceB[size_t(index)]->Paint_Caption(painter);
    };
    scripts.diceTargetFields = [] { return DiceRollerW::DiceRollerW_()->DiceTargetFields(0); };
    ScriptsModule::SetRollerHooks(scripts);

    // The Number of Dice Rows menu regrids an open roller only.
    ShellHooks::Get().diceRoller.IsOpen = [] { return DiceRollerW::IfOpen() != nullptr; };
    ShellHooks::Get().diceRoller.ResizeWindow = [] {
        if (DiceRollerW *w = DiceRollerW::IfOpen())
            w->ResizeWindow();
    };
    // The Button Library items of a button's menu.
    ShellHooks::Get().diceRoller.ImportButtonFromFile = [](int index, const FolderItemPtr &file) {
        if (DiceRollerW *w = DiceRollerW::IfOpen())
            w->ImportButtonFromFile(index, file);
    };
}

} // namespace RollerInstall
