#include "platform/memory.h"

#include <QString>
#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__GLIBC__)
#include <cstdlib>
#include <malloc.h>

// mimalloc's functions are looked up weakly: they are there only when the
// build links mimalloc, which then serves every allocation.
#if __has_include(<mimalloc.h>)
#include <mimalloc.h>
#pragma weak mi_version
#pragma weak mi_option_enable
#define VL_MIMALLOC_OPTIONS 1
#else
extern "C" int mi_version() __attribute__((weak));
#endif
#endif

namespace Memory {

void SetUpAllocator()
{
#if defined(__GLIBC__)
    if (mi_version) {
#ifdef VL_MIMALLOC_OPTIONS
        // MIMALLOC_LARGE_OS_PAGES in the environment still decides when it is set.
        if (mi_option_enable && !std::getenv("MIMALLOC_LARGE_OS_PAGES"))
            mi_option_enable(mi_option_large_os_pages);
#endif
        // The C library's heap stays unused: tuning it would only wake it up.
        return;
    }
    // Trim the heap only when a quarter of a gigabyte lies free at its top,
    // and grow it in steps of 16 MB.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

void AdviseLargePages(void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = 2 * 1024 * 1024;
    if (bytes < 4 * kLarge)
        return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

QString WithRoom(const QString &text, long long size)
{
    const qsizetype room = qsizetype(std::max<long long>(size, text.size()));
    QString grown;
    grown.reserve(room + room / 4 + 256);
    AdviseLargePages(grown.data(), std::size_t(grown.capacity()) * sizeof(QChar));
    grown.append(text);
    return grown;
}

} // namespace Memory
