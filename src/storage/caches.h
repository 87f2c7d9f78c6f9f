#pragma once
// The one front through which the program starts, refreshes and closes the
// in-memory caches of data files (the dice sets and the default directives),
// and through which a cache tells the open windows that one of its files
// changed on disk.
//
// The caches themselves belong to the dice library, which is built on this
// one: it installs their operations here at start-up. Until then each call
// does nothing.
#include "platform/folderitem.h"

#include <functional>

namespace Caches {

// The cache operations the dice library installs.
struct CacheHooks {
    std::function<void()> diceSetsInitialize;   // Cache_DiceSets.Initialize
    std::function<void()> diceSetsUpdate;       // Cache_DiceSets.UpdateSingleCache
    std::function<void()> diceSetsClose;        // Cache_DiceSets.Close
    std::function<bool()> diceSetsAgreeToQuit;  // Cache_DiceSets.AgreeToQuit
    std::function<void()> diceSetsForgetQuit;   // Cache_DiceSets.ForgetQuitAnswers
    std::function<void()> directivesInitialize; // Cache_Directives.Initialize
    std::function<void()> directivesUpdate;     // Cache_Directives.UpdateSingleCache
    // The dice sets read again a step at a time, after the file written
    // changed: each call of the function given does a step, and gives false
    // once the cache is read again. Dropped before its end, it leaves the
    // cache as it was.
    std::function<std::function<bool()>(const FolderItemPtr &written)> diceSetsUpdateInSteps;
};
void SetCacheHooks(CacheHooks hooks);

// The cache types that data-file headers carry.
constexpr int kNoCache = -1;
constexpr int kDirectivesCache = 1;
constexpr int kDiceSetsCache = 2;

// Builds both caches: the dice sets first, then the default directives.
void Initialize();
// Rebuilds the cache of that type (2 dice sets, 1 directives, -1 none);
// any other type is reported.
void UpdateSingleCache(int cacheType);
// UpdateSingleCache after the file written (a large one) changed, done a
// step at a time from the event loop where the cache can be (the dice sets),
// and at once otherwise. Until its end the cache holds what it held. An
// update at once, or Initialize, drops it; Close finishes it first.
void UpdateSingleCacheInSlices(int cacheType, const FolderItemPtr &written);
// Whether an update begun by UpdateSingleCacheInSlices is still going on.
bool Updating();
// Before the quit closes anything: the questions about dice sets changed
// here whose files were written elsewhere. False: the quit stops.
bool AgreeToQuit();
// The quit was given up after AgreeToQuit: nothing stays chosen.
void ForgetQuitAnswers();
// Writes every dice set changed since it was read or written (never over
// another's write unless agreed at AgreeToQuit); the directives are written
// whenever they change.
void Close();
// Tells every open window of the common window base, back-most first, that
// the file changed.
void CacheChanged(const FolderItemPtr &file);

} // namespace Caches
