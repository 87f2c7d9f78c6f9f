/*
 * Gives the storage library callbacks for starting, reloading and closing the dice-set and
 * directive caches, after the button class tag is registered.
 */
#include "dice/sets/dicesetsetup.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/dicebuttonclass.h"
#include "dice/sets/dicesetcache_p.h"
#include "storage/caches.h"

namespace DiceSetSetup {

void Install()
{
    DiceButtonClass::RegisterClassTag();
    Caches::CacheHooks hooks;
    hooks.diceSetsInitialize = [] { Cache_DiceSets::Initialize(); };
    hooks.diceSetsUpdate = [] { Cache_DiceSets::UpdateSingleCache(); };
    // Only builds the stepped reload: the caller runs the returned function until it gives false,
    // and that function keeps the reload's state alive between steps.
    hooks.diceSetsUpdateInSteps = [](const FolderItemPtr &written) { return Cache_DiceSets::ReloadInSteps(written); };
    hooks.diceSetsClose = [] { Cache_DiceSets::Close(); };
    hooks.diceSetsAgreeToQuit = [] { return Cache_DiceSets::AgreeToQuit(); };
    hooks.diceSetsForgetQuit = [] { Cache_DiceSets::ForgetQuitAnswers(); };
    hooks.directivesInitialize = [] { Cache_Directives::Initialize(); };
    hooks.directivesUpdate = [] { Cache_Directives::UpdateSingleCache(); };
    Caches::SetCacheHooks(std::move(hooks));
}

} // namespace DiceSetSetup
