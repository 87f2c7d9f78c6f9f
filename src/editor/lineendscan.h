#pragma once
// The line ends of a range of a code-editor text, found where the text
// lies in its buffer: a paste of a million short lines is crossed in a few
// milliseconds, a block of units at a time, instead of a look-up and a call
// a line.
#include "editor/gapbuffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace LineEndScan {

namespace Detail {

// The units of a block of 32 that are CR or LF, one bit each.
inline std::uint32_t lineEndBits(const char16_t *p)
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const auto sixteen = [&](const char16_t *q) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + 8));
        const __m128i hitsA = _mm_or_si128(_mm_cmpeq_epi16(a, cr), _mm_cmpeq_epi16(a, lf));
        const __m128i hitsB = _mm_or_si128(_mm_cmpeq_epi16(b, cr), _mm_cmpeq_epi16(b, lf));
        // Each unit's 0 or -1 narrowed to a byte, one bit a unit.
        return std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(hitsA, hitsB)));
    };
    return sixteen(p) | sixteen(p + 16) << 16;
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < 32; ++i)
        bits |= std::uint32_t(p[i] == u'\r' || p[i] == u'\n') << i;
    return bits;
#endif
}

// Calls hit(offset) for each CR or LF of units, which hold the text from
// offset at on.
template<class Hit>
void forEachEndIn(const char16_t *units, int count, int at, Hit &&hit)
{
    int i = 0;
    for (; i + 32 <= count; i += 32)
        for (std::uint32_t bits = lineEndBits(units + i); bits != 0; bits &= bits - 1)
            hit(at + i + std::countr_zero(bits));
    for (; i < count; ++i)
        if (units[i] == u'\r' || units[i] == u'\n')
            hit(at + i);
}

} // namespace Detail

// Calls found(offset, length) for each line end in [from, to), in order: a
// CR followed by a LF is one end of 2, any other CR or LF one of 1. A pair
// that to cuts counts as its CR alone.
template<class Found>
void forEach(const GapBuffer &buffer, int from, int to, Found &&found)
{
    from = std::max(from, 0);
    to = std::min(to, buffer.Length());
    int next = from; // the LF of a pair already told lies before it
    const auto tell = [&](int p, char32_t c, char32_t after) {
        if (p < next)
            return;
        const int length = c == U'\r' && after == U'\n' && p + 1 < to ? 2 : 1;
        found(p, length);
        next = p + length;
    };
    // The two runs of memory on either side of the gap; a text held as
    // 32-bit characters is searched through the buffer.
    const int split = std::clamp(buffer.gapStart(), from, to);
    for (const auto &[start, end] : {std::pair{from, split}, std::pair{split, to}}) {
        if (start >= end)
            continue;
        if (const char16_t *units = buffer.unitsRun(start, end - start)) {
            Detail::forEachEndIn(units, end - start, start, [&, start = start, end = end](int p) {
                const int i = p - start;
                tell(p, units[i], p + 1 < end ? char32_t(units[i + 1]) : buffer.charAt(p + 1));
            });
        } else {
            for (int p = buffer.findLineEnd(start, end); p < end; p = buffer.findLineEnd(p + 1, end))
                tell(p, buffer.charAt(p), buffer.charAt(p + 1));
        }
    }
}

} // namespace LineEndScan
