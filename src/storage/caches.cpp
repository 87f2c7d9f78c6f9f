#include "storage/caches.h"

#include "core/globalmodule.h"
#include "storage/openwindows.h"

namespace Caches {

namespace {

CacheHooks &hooks()
{
    static CacheHooks installed;
    return installed;
}

void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace

void SetCacheHooks(CacheHooks newHooks)
{
    hooks() = std::move(newHooks);
}

void Initialize()
{
    call(hooks().diceSetsInitialize);
    call(hooks().directivesInitialize);
}

void UpdateSingleCache(int cacheType)
{
    switch (cacheType) {
    case kDiceSetsCache: call(hooks().diceSetsUpdate); break;
    case kDirectivesCache: call(hooks().directivesUpdate); break;
    case kNoCache: break;
    default: GlobalModule::xERROR(QStringLiteral("Invalid cacheType in Caches.UpdateSingleCache()")); break;
    }
}

void Close()
{
    call(hooks().diceSetsClose);
}

void CacheChanged(const FolderItemPtr &file)
{
    const QList<OpenWindows::WindowRef> windows = OpenWindows::instance().references();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        OpenWindow *window = OpenWindows::live(*it);
        if (window && window->isModifiedDotWindow())
            window->cacheChanged(file);
    }
}

} // namespace Caches
