#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memory {

void KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Trim the heap only when a quarter of a gigabyte lies free at its top,
    // and grow it in steps of 16 MB. (Where the build links mimalloc, it
    // serves the allocations and this leaves the unused C heap alone.)
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

} // namespace Memory
