#include "storage/caches.h"

#include "core/globalmodule.h"
#include "storage/openwindows.h"
#include "storage/steptimer.h"

#include <memory>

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

// The update in slices going on: a step at each turn of the event loop.
struct SlicedUpdate {
    std::function<bool()> step;
    quint64 number = 0; // tells it from one begun by its own step
    std::unique_ptr<StepTimer> timer;
};

std::unique_ptr<SlicedUpdate> &sliced()
{
    static std::unique_ptr<SlicedUpdate> update;
    return update;
}

void dropSlicedUpdate() { sliced().reset(); }

// The steps left of the update in slices, at once.
void finishSlicedUpdate()
{
    if (std::unique_ptr<SlicedUpdate> update = std::move(sliced()))
        while (update->step()) {
        }
}

void stepSlicedUpdate()
{
    if (!sliced())
        return;
    // A copy: the step may drop this update, or begin another.
    const std::function<bool()> step = sliced()->step;
    const quint64 running = sliced()->number;
    if (!step() && sliced() && sliced()->number == running)
        dropSlicedUpdate();
}

} // namespace

void SetCacheHooks(CacheHooks newHooks)
{
    dropSlicedUpdate();
    hooks() = std::move(newHooks);
}

void Initialize()
{
    dropSlicedUpdate();
    call(hooks().diceSetsInitialize);
    call(hooks().directivesInitialize);
}

void UpdateSingleCache(int cacheType)
{
    switch (cacheType) {
    case kDiceSetsCache:
        dropSlicedUpdate();
        call(hooks().diceSetsUpdate);
        break;
    case kDirectivesCache: call(hooks().directivesUpdate); break;
    case kNoCache: break;
    default: GlobalModule::xERROR(QStringLiteral("Invalid cacheType in Caches.UpdateSingleCache()")); break;
    }
}

void UpdateSingleCacheInSlices(int cacheType, const FolderItemPtr &written)
{
    if (cacheType != kDiceSetsCache || !hooks().diceSetsUpdateInSteps) {
        UpdateSingleCache(cacheType);
        return;
    }
    // An update begun before is dropped: this one reads what it would.
    dropSlicedUpdate();
    static quint64 updates = 0;
    auto update = std::make_unique<SlicedUpdate>();
    update->number = ++updates;
    update->step = hooks().diceSetsUpdateInSteps(written);
    update->timer = std::make_unique<StepTimer>([] { stepSlicedUpdate(); });
    sliced() = std::move(update);
}

bool Updating() { return sliced() != nullptr; }

bool AgreeToQuit()
{
    // The sets asked about are the ones the update reads again.
    finishSlicedUpdate();
    return !hooks().diceSetsAgreeToQuit || hooks().diceSetsAgreeToQuit();
}

void ForgetQuitAnswers() { call(hooks().diceSetsForgetQuit); }

void Close()
{
    // Every set is written: never one the update has not read again yet.
    finishSlicedUpdate();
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
