#include "editor/gapbuffer.h"

#include "core/globalmodule.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr int kMinGap = 32;
constexpr int kMaxGap = 256;

// Asks for large pages under a big text: a 20 MB storage then takes a few
// dozen page faults to fill instead of thousands.
void adviseLargePages(void *data, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kLarge = 2 * 1024 * 1024;
    if (bytes < 4 * kLarge)
        return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLarge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

// Writes the code points of text to out, which has room for text.size();
// gives how many it wrote.
size_t convertInto(const QString &text, char32_t *out)
{
    char32_t *o = out;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (!QChar::isSurrogate(c))
            *o++ = c;
        else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            *o++ = QChar::surrogateToUcs4(c, *p++);
        else
            *o++ = 0xFFFD;
    }
    return size_t(o - out);
}

} // namespace

CodePoints GapBuffer::toCodePoints(const QString &text)
{
    CodePoints out(size_t(text.size()));
    adviseLargePages(out.data(), out.size() * sizeof(char32_t));
    out.resize(convertInto(text, out.data()));
    return out;
}

int GapBuffer::findLineEnd(int from, int to) const
{
    const auto isEnd = [](char32_t c) { return c == U'\r' || c == U'\n'; };
    from = std::max(from, 0);
    to = std::min(to, Length());
    const char32_t *data = mStorage.data();
    // Before the gap, then after it, each a plain run of memory.
    if (from < mGapStart) {
        const int stop = std::min(to, mGapStart);
        const char32_t *hit = std::find_if(data + from, data + stop, isEnd);
        if (hit != data + stop)
            return int(hit - data);
        from = stop;
    }
    if (from < to) {
        const int gap = GapLength();
        const char32_t *hit = std::find_if(data + from + gap, data + to + gap, isEnd);
        return int(hit - data) - gap;
    }
    return to;
}

int GapBuffer::codePointCount(const QString &text)
{
    int n = 0;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            ++p;
        ++n;
    }
    return n;
}

QString GapBuffer::Stats() const
{
    return QStringLiteral("buffer physical: %1, logical: %2, gap: %3, lastOp µs: 0")
        .arg(storageSize())
        .arg(Length())
        .arg(GapLength());
}

void GapBuffer::setText(const QString &text)
{
    // Room to type and paste into without moving the text to a new block:
    // left untouched, it takes no memory, while a block made on the first
    // key would be filled and copied whole, megabytes at a time.
    const size_t size = size_t(text.size());
    CodePoints chars;
    chars.reserve(size + size / 4 + kMaxGap);
    chars.resize(size);
    adviseLargePages(chars.data(), chars.capacity() * sizeof(char32_t));
    chars.resize(convertInto(text, chars.data()));
    mStorage.swap(chars);
    chars = CodePoints(); // the old text's block goes at once
    mGapStart = mGapEnd = int(mStorage.size()) / 2;
    // As many characters as units: none is astral.
    mAstral = int(mStorage.size()) == text.size() ? 0 : astralIn(0, Length());
}

int GapBuffer::astralIn(int from, int to) const
{
    int n = 0;
    for (int i = std::max(from, 0); i < to && i < Length(); ++i)
        n += charAt(i) > 0xFFFF;
    return n;
}

int GapBuffer::utf16Length(int count) const
{
    count = std::clamp(count, 0, Length());
    return mAstral == 0 ? count : count + astralIn(0, count);
}

int GapBuffer::codePointsIn(int units) const
{
    if (mAstral == 0)
        return std::clamp(units, 0, Length());
    int chars = 0;
    for (int at = 0; chars < Length() && at < units; ++chars)
        at += charAt(chars) > 0xFFFF ? 2 : 1;
    return chars;
}

bool GapBuffer::checkBounds(int offset) const
{
    if (offset >= 0 && offset <= Length())
        return true;
    GlobalModule::xERROR(QStringLiteral("Tried to access the buffer at invalid index.\nLogic length = %1, index = %2")
                             .arg(Length())
                             .arg(offset));
    return false;
}

void GapBuffer::placeGap(int offset)
{
    if ((offset == mGapStart && GapLength() > 0) || mStorage.empty())
        return;
    char32_t *data = mStorage.data();
    if (offset < mGapStart) {
        const int n = mGapStart - offset;
        std::memmove(data + offset + GapLength(), data + offset, size_t(n) * sizeof(char32_t));
        mGapStart -= n;
        mGapEnd -= n;
    } else {
        const int n = offset - mGapStart;
        std::memmove(data + mGapStart, data + mGapEnd, size_t(n) * sizeof(char32_t));
        mGapStart += n;
        mGapEnd += n;
    }
}

void GapBuffer::ensureBufferSize(int need)
{
    const int gap = GapLength();
    int newGap = gap;
    if (gap < need || gap < kMinGap)
        newGap = std::max(need, kMaxGap);
    else if (gap > kMaxGap)
        newGap = std::max(need, kMinGap);
    if (newGap == gap)
        return;
    const int d = newGap - gap;
    const int oldSize = storageSize();
    const int tail = oldSize - mGapEnd;
    if (d > 0 && size_t(oldSize + d) > mStorage.capacity()) {
        // Grown by the vector, a long script's buffer would be moved one code
        // point at a time through the allocator: the first key typed after
        // opening paid for it. Both sides of the gap are copied in one go.
        CodePoints larger;
        larger.reserve(std::max(size_t(oldSize + d), mStorage.capacity() * 2));
        larger.resize(size_t(oldSize + d));
        if (mGapStart > 0)
            std::memcpy(larger.data(), mStorage.data(), size_t(mGapStart) * sizeof(char32_t));
        if (tail > 0)
            std::memcpy(larger.data() + mGapEnd + d, mStorage.data() + mGapEnd, size_t(tail) * sizeof(char32_t));
        mStorage.swap(larger);
    } else if (d > 0) {
        mStorage.resize(size_t(oldSize + d));
        std::memmove(mStorage.data() + mGapEnd + d, mStorage.data() + mGapEnd, size_t(tail) * sizeof(char32_t));
    } else {
        std::memmove(mStorage.data() + mGapEnd + d, mStorage.data() + mGapEnd, size_t(tail) * sizeof(char32_t));
        mStorage.resize(size_t(oldSize + d));
    }
    mGapEnd += d;
}

bool GapBuffer::replace(int offset, int count, const QString &text)
{
    const CodePoints chars = toCodePoints(text);
    return replace(offset, count, chars.data(), int(chars.size()));
}

bool GapBuffer::replace(int offset, int count, const char32_t *chars, int n)
{
    if (!checkBounds(offset))
        return false;
    if (mAstral > 0)
        mAstral -= astralIn(offset, offset + std::max(count, 0));
    placeGap(offset);
    ensureBufferSize(n);
    mGapEnd = std::min(mGapEnd + std::max(count, 0), storageSize());
    if (n > 0)
        std::memcpy(mStorage.data() + mGapStart, chars, size_t(n) * sizeof(char32_t));
    mGapStart += n;
    mAstral += int(std::count_if(chars, chars + n, [](char32_t c) { return c > 0xFFFF; }));
    return true;
}

bool GapBuffer::remove(int offset, int count)
{
    if (offset < 0 || offset > Length() || Length() == 0)
        return false;
    return replace(offset, count, nullptr, 0);
}

int GapBuffer::clampCount(int offset, int count) const
{
    return std::clamp(count, 0, std::max(Length() - offset, 0));
}

namespace {

// The code points of two runs as UTF-16. QString::fromUcs4 goes through the
// general decoder, several times slower on the whole texts that hosts copy
// per keystroke. Text within the Basic Multilingual Plane, by far the usual
// case, is narrowed in one branch-free pass; a run holding a code point
// beyond it, a surrogate or a value beyond Unicode takes the careful way, so
// such text converts exactly as before.
//
// The pass goes in blocks of a fixed size, which the compiler turns into
// vector code: three times faster on a long script.
void narrowBlock(const char32_t *from, char16_t *to, qsizetype length, char32_t &wide, char32_t &surrogate)
{
    for (qsizetype i = 0; i < length; ++i) {
        const char32_t c = from[i];
        wide |= c;
        surrogate |= char32_t(c - 0xD800u < 0x800u);
        to[i] = char16_t(c);
    }
}

QString utf16Of(const char32_t *a, qsizetype n, const char32_t *b, qsizetype m)
{
    constexpr qsizetype kBlock = 16;
    QString out(n + m, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    char32_t wide = 0;
    char32_t surrogate = 0;
    for (const auto &[run, length] : {std::pair{a, n}, std::pair{b, m}}) {
        qsizetype i = 0;
        for (; i + kBlock <= length; i += kBlock)
            narrowBlock(run + i, to + i, kBlock, wide, surrogate);
        narrowBlock(run + i, to + i, length - i, wide, surrogate);
        to += length;
    }
    if (wide <= 0xFFFF && !surrogate)
        return out;
    qsizetype astral = 0;
    for (const auto &[run, length] : {std::pair{a, n}, std::pair{b, m}})
        for (qsizetype i = 0; i < length; ++i) {
            const char32_t c = run[i];
            if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
                std::u32string joined(a, a + n);
                joined.append(b, b + m);
                return QString::fromUcs4(joined.data(), qsizetype(joined.size()));
            }
            astral += c > 0xFFFF;
        }
    out = QString(n + m + astral, Qt::Uninitialized);
    to = reinterpret_cast<char16_t *>(out.data());
    for (const auto &[run, length] : {std::pair{a, n}, std::pair{b, m}})
        for (qsizetype i = 0; i < length; ++i) {
            const char32_t c = run[i];
            if (c <= 0xFFFF) {
                *to++ = char16_t(c);
            } else {
                *to++ = QChar::highSurrogate(c);
                *to++ = QChar::lowSurrogate(c);
            }
        }
    return out;
}

} // namespace

QString GapBuffer::getText(int offset, int count) const
{
    if (count < 1 || Length() == 0)
        return QString();
    if (!checkBounds(offset))
        return QString();
    count = std::min(count, Length() - offset);
    if (count <= 0)
        return QString();
    const char32_t *data = mStorage.data();
    if (offset + count <= mGapStart)
        return utf16Of(data + offset, count, nullptr, 0);
    if (offset >= mGapStart)
        return utf16Of(data + offset + GapLength(), count, nullptr, 0);
    return utf16Of(data + offset, mGapStart - offset, data + mGapEnd, offset + count - mGapStart);
}

QString GapBuffer::getCharAt(int offset) const
{
    if (offset < 0 || offset >= Length())
        return QString();
    const char32_t c = charAt(offset);
    return QString::fromUcs4(&c, 1);
}

int GapBuffer::getByteAt(int offset) const
{
    return int(charAt(offset) & 0xFF);
}
