/*
 * Connects the script runtime to the resource system, the class tags, the notifier routes and the
 * dice terms, which reach scripts through the two function objects filled here.
 */
#include "scripting/scriptinginstall.h"

#include "dice/terms/termhooks.h"
#include "model/datanotifierroutes.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptsmodule.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function, so it must be expanded outside every namespace; hence a
// global helper rather than a line in installHooks.
static void initMasterLibraryResource() { Q_INIT_RESOURCE(master_library); }

namespace Scripting {

void installHooks()
{
    initMasterLibraryResource();
    ScriptDataClass::RegisterClassTag();
    // A reply to a script (its editor's OK or Apply) reaches that script.
    DataNotifierRoutes::SetDataObjectRoute<ScriptDataClass>(DataNotifierRoutes::Order::ScriptDataClass,
                                                            &ScriptDataClass::Call_DataAvailable);
    ScriptsModule::Initialize();
    DiceTerms::ScriptHooks hooks;
    hooks.getScript = [](const QString &name, const QString &diceSet) -> ObjectPtr {
        return ScriptsModule::GetScript_FromDiceSet(name, diceSet);
    };
    hooks.runScriptForRoll = [](const ObjectPtr &script, const QString &diceSet, const TablePtr &directives,
                                const DictionaryPtr &parameters) -> RollPtr {
        // An object of another class casts to null, so the runner gets no script instead of a
        // wrongly typed one.
        return ScriptsModule::RunScript_ForRoll(std::dynamic_pointer_cast<ScriptDataClass>(script), diceSet,
                                                directives, parameters);
    };
    DiceTerms::SetScriptHooks(std::move(hooks));
}

} // namespace Scripting
