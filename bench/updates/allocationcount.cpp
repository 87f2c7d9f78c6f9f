// The allocator's entry points, defined in the program itself so that every
// allocation of every library comes here first, each passed on to mimalloc
// (which serves the whole program anyway) and counted while counting is on.
// Without mimalloc nothing is replaced and nothing counted.
#include "allocationcount.h"

#ifndef VL_MIMALLOC

namespace AllocationCount {
// With this answer, heapPeakMB in the benchmarks falls back to the resident peak instead of
// calling Start and Stop.
bool Available() { return false; }
void Start() {}
void Stop() {}
long long PeakBytes() { return 0; }
} // namespace AllocationCount

#else

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

#include <mimalloc.h>

namespace {

std::atomic<bool> gCounting{false};
// Usable bytes, not requested ones. It goes below zero when blocks from before Start() are freed:
// freeing 4096 and then taking 1024 leaves -3072, and the peak stays 0.
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

// Null, the result of a failed allocation, is let through uncounted, so callers can pass on
// whatever mimalloc returned.
void added(void *block)
{
    if (!block || !gCounting.load(std::memory_order_relaxed))
        return;
    const auto size = static_cast<long long>(mi_usable_size(block));
    // fetch_add returns the total before the addition, so size is added again to get the total
    // this allocation reached, whatever other threads do meanwhile.
    const long long live = gLive.fetch_add(size, std::memory_order_relaxed) + size;
    long long peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak with the stored value. With live 300 and peak 200, a thread
    // that stores 250 first causes another try, while one that stores 400 ends the loop, so the
    // peak never drops.
    while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

// Must run before the block is released, since the size is read from the block itself.
void removed(void *block)
{
    if (block && gCounting.load(std::memory_order_relaxed))
        gLive.fetch_sub(static_cast<long long>(mi_usable_size(block)), std::memory_order_relaxed);
}

void *counted(void *block)
{
    added(block);
    return block;
}

// An alignment of 0 selects the plain allocation. Failure is handled as operator new requires: the
// installed handler runs and the allocation is tried again, until it succeeds, no handler is left
// or the handler throws.
void *newBlock(std::size_t size, std::size_t alignment = 0)
{
    for (;;) {
        void *block = alignment ? mi_malloc_aligned(size, alignment) : mi_malloc(size);
        if (block)
            return counted(block);
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void freeBlock(void *block)
{
    removed(block);
    mi_free(block);
}

} // namespace

namespace AllocationCount {

bool Available() { return true; }

void Start()
{
    // Both totals are cleared before counting is switched on, so that no allocation counted in the
    // new run is wiped out by the reset.
    gLive = 0;
    gPeak = 0;
    gCounting = true;
}

// The totals stay as they are, so PeakBytes() can be read after counting ends.
void Stop() { gCounting = false; }

long long PeakBytes() { return gPeak.load(); }

} // namespace AllocationCount

extern "C" {

void *malloc(std::size_t size) noexcept { return counted(mi_malloc(size)); }
void *calloc(std::size_t count, std::size_t size) noexcept { return counted(mi_calloc(count, size)); }
void free(void *block) noexcept { freeBlock(block); }
void cfree(void *block) noexcept { freeBlock(block); }
void *realloc(void *block, std::size_t size) noexcept
{
    // Taken off first, because the block may no longer exist after the call. The old and new
    // blocks therefore never count together, even when the contents are moved.
    removed(block);
    void *moved = mi_realloc(block, size);
    // A failed reallocation leaves the block as it was.
    added(moved || size == 0 ? moved : block);
    return moved;
}
void *reallocarray(void *block, std::size_t count, std::size_t size) noexcept
{
    // As in realloc, the old size goes first; if the call fails, for instance because count times
    // size overflows, the untouched block is added back.
    removed(block);
    void *moved = mi_reallocarray(block, count, size);
    added(moved ? moved : block);
    return moved;
}
int posix_memalign(void **block, std::size_t alignment, std::size_t size) noexcept
{
    const int result = mi_posix_memalign(block, alignment, size);
    // Failure is told by the result, not by a null pointer, so *block is read only on success.
    if (result == 0)
        added(*block);
    return result;
}
void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return counted(mi_aligned_alloc(alignment, size)); }
void *memalign(std::size_t alignment, std::size_t size) noexcept { return counted(mi_memalign(alignment, size)); }
void *valloc(std::size_t size) noexcept { return counted(mi_valloc(size)); }
void *pvalloc(std::size_t size) noexcept { return counted(mi_pvalloc(size)); }
// Has to be answered by mimalloc too, since the blocks come from it and another allocator could
// not read their size.
std::size_t malloc_usable_size(void *block) noexcept { return mi_usable_size(block); }

} // extern "C"

void *operator new(std::size_t size) { return newBlock(size); }
void *operator new[](std::size_t size) { return newBlock(size); }
// The nothrow forms bypass newBlock, which can throw; a null result goes straight back to the
// caller.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return counted(mi_malloc(size)); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return counted(mi_malloc(size)); }
void *operator new(std::size_t size, std::align_val_t alignment) { return newBlock(size, std::size_t(alignment)); }
void *operator new[](std::size_t size, std::align_val_t alignment) { return newBlock(size, std::size_t(alignment)); }
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return counted(mi_malloc_aligned(size, std::size_t(alignment)));
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return counted(mi_malloc_aligned(size, std::size_t(alignment)));
}
void operator delete(void *block) noexcept { freeBlock(block); }
void operator delete[](void *block) noexcept { freeBlock(block); }
// The size passed here is the requested one and is ignored: removed() must subtract the same
// usable size that added() counted.
void operator delete(void *block, std::size_t) noexcept { freeBlock(block); }
void operator delete[](void *block, std::size_t) noexcept { freeBlock(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { freeBlock(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { freeBlock(block); }
void operator delete(void *block, std::align_val_t) noexcept { freeBlock(block); }
void operator delete[](void *block, std::align_val_t) noexcept { freeBlock(block); }
void operator delete(void *block, std::size_t, std::align_val_t) noexcept { freeBlock(block); }
void operator delete[](void *block, std::size_t, std::align_val_t) noexcept { freeBlock(block); }
void operator delete(void *block, std::align_val_t, const std::nothrow_t &) noexcept { freeBlock(block); }
void operator delete[](void *block, std::align_val_t, const std::nothrow_t &) noexcept { freeBlock(block); }

#endif // VL_MIMALLOC
