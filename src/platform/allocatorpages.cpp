// Compiled into every program that links mimalloc (see vl_allocator).
//
// Some buffers here grow by megabytes at a time: the rows of a table of
// 790,000 lines, the document of 100,000 generated results. Faulted in 4 KiB
// at a time, on machines where a page fault is dear, one such growth held the
// window for most of 100 ms. mimalloc asks for 2 MiB pages where the system
// grants them on request, which ends most of those faults; the cost is a few
// megabytes more at rest. MIMALLOC_LARGE_OS_PAGES in the environment still
// decides when it is set.
#include <mimalloc.h>

#include <cstdlib>

namespace {
const bool gAllocatorAsksForLargePages = [] {
    if (!std::getenv("MIMALLOC_LARGE_OS_PAGES"))
        mi_option_enable(mi_option_large_os_pages);
    return true;
}();
} // namespace
