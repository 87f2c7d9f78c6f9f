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
    std::function<void()> directivesInitialize; // Cache_Directives.Initialize
    std::function<void()> directivesUpdate;     // Cache_Directives.UpdateSingleCache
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
// Writes every dice set; the directives are written whenever they change.
void Close();
// Tells every open window of the common window base, back-most first, that
// the file changed.
void CacheChanged(const FolderItemPtr &file);

} // namespace Caches
