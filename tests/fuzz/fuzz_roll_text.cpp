// A roll text typed into the dice roller: parsed, rolled in the default set
// (with its variables, buttons and table references) and shown.
#include "fuzzsupport.h"

#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "platform/styledtext.h"
#include "tables/tablesclasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        Tables::RegisterClasses();
        DICE::Init_Dice();
        Cache_DiceSets::Initialize();
        return true;
    }();
    Q_UNUSED(ready);
    DICE::GetRandomizer().SetSeed(7);
    Fuzz::ClearConsole();
    const RollPtr roll = RollClass::New(TablePtr());
    roll->Calculate(QStringLiteral("Default Set"), Fuzz::Text(data, size), true);
    StyledTextPtr shown;
    roll->Show(shown, true, false);
    return 0;
}
