#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>

// Defined when the build links mimalloc, which then serves every allocation.
extern "C" int mi_version() __attribute__((weak));
#endif

namespace Memory {

void KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Where mimalloc serves the allocations the C library's heap stays unused:
    // tuning it would only wake it up.
    if (mi_version)
        return;
    // Trim the heap only when a quarter of a gigabyte lies free at its top,
    // and grow it in steps of 16 MB.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

} // namespace Memory
