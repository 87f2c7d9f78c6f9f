#include "editor/gapbuffer.h"

#include "core/globalmodule.h"
#include "platform/memory.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr int kMinGap = 32;
constexpr int kMaxGap = 256;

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
    Memory::AdviseLargePages(out.data(), out.size() * sizeof(char32_t));
    out.resize(convertInto(text, out.data()));
    return out;
}

namespace {

// The first of [p, end) holding CR or LF, or end. Whole blocks are looked
// through without a branch a character, which the compiler turns into vector
// code: a line of megabytes is crossed in a few milliseconds.
template<class Unit>
const Unit *findLineEndIn(const Unit *p, const Unit *end)
{
    constexpr qsizetype kBlock = 32;
    for (; end - p >= kBlock; p += kBlock) {
        unsigned hit = 0;
        for (qsizetype i = 0; i < kBlock; ++i)
            hit |= unsigned(p[i] == Unit('\r')) | unsigned(p[i] == Unit('\n'));
        if (hit)
            break;
    }
    return std::find_if(p, end, [](Unit c) { return c == Unit('\r') || c == Unit('\n'); });
}

template<class Unit>
int findLineEndOf(const Unit *data, int gapStart, int gap, int from, int to)
{
    // Before the gap, then after it, each a plain run of memory.
    if (from < gapStart) {
        const int stop = std::min(to, gapStart);
        const Unit *hit = findLineEndIn(data + from, data + stop);
        if (hit != data + stop)
            return int(hit - data);
        from = stop;
    }
    if (from < to)
        return int(findLineEndIn(data + from + gap, data + to + gap) - data) - gap;
    return to;
}

const char16_t *unitsOf(const QString &text) { return reinterpret_cast<const char16_t *>(text.constData()); }

} // namespace

int GapBuffer::findLineEnd(int from, int to) const
{
    from = std::max(from, 0);
    to = std::min(to, Length());
    if (mWide)
        return findLineEndOf(mStorage.data(), mGapStart, GapLength(), from, to);
    return findLineEndOf(unitsOf(mUnits), mGapStart, GapLength(), from, to);
}

int GapBuffer::copyChars(int offset, int count, char32_t *out) const
{
    if (offset < 0 || offset >= Length() || count <= 0)
        return 0;
    count = std::min(count, Length() - offset);
    // Before the gap, then after it.
    const int before = std::clamp(mGapStart - offset, 0, count);
    const auto copy = [this, out](int from, int n, int to) {
        if (mWide)
            std::copy_n(mStorage.data() + from, n, out + to);
        else
            std::copy_n(unitsOf(mUnits) + from, n, out + to);
    };
    copy(offset, before, 0);
    copy(offset + before + GapLength(), count - before, before);
    return count;
}

int GapBuffer::codePointCount(const QString &text)
{
    // Without surrogates, the usual case, each unit is a character: a paste
    // of megabytes is counted in one vector pass instead of a branch a unit.
    if (!Text::HasSurrogates(unitsOf(text), text.size()))
        return int(text.size());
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
    setText(text, Text::HasSurrogates(unitsOf(text), text.size()));
}

void GapBuffer::setText(const QString &text, bool surrogates)
{
    mSpare.keep(std::exchange(mOwnBlock, QString())); // a copy of the old text begun
    if (!surrogates) {
        mWide = false;
        mStorage = CodePoints(); // an old text's block goes at once
        mSpare.keep(std::exchange(mUnits, text));
        mSpare.release(mUnits);
        mGapStart = mGapEnd = int(mUnits.size()) / 2;
        mAstral = 0;
        return;
    }
    setText(wideTextOf(text));
}

GapBuffer::WideText GapBuffer::wideTextOf(const QString &text)
{
    // Room to type and paste into without moving the text to a new block:
    // left untouched, it takes no memory, while a block made on the first
    // key would be filled and copied whole, megabytes at a time.
    const size_t size = size_t(text.size());
    WideText wide;
    wide.chars.reserve(size + size / 4 + kMaxGap);
    wide.chars.resize(size);
    Memory::AdviseLargePages(wide.chars.data(), wide.chars.capacity() * sizeof(char32_t));
    wide.chars.resize(convertInto(text, wide.chars.data()));
    // Each pair of surrogates became one character, each lone one a
    // replacement character: as many astral characters as units fewer.
    wide.astral = int(size - wide.chars.size());
    return wide;
}

void GapBuffer::setText(WideText wide)
{
    mSpare.keep(std::exchange(mOwnBlock, QString())); // a copy of the old text begun
    mWide = true;
    mSpare.keep(std::exchange(mUnits, QString()));
    mStorage.swap(wide.chars);
    wide.chars = CodePoints();
    mGapStart = mGapEnd = int(mStorage.size()) / 2;
    mAstral = wide.astral;
}

bool GapBuffer::takeOwnBlock(int units)
{
    const qsizetype size = mUnits.size();
    // Edited since it was loaded, and not shared out since, the text has a
    // block of its own already.
    if (mWide || (mUnits.isDetached() && (GapLength() > 0 || mUnits.capacity() >= size + kMaxGap))) {
        mSpare.keep(std::exchange(mOwnBlock, QString()));
        return true;
    }
    if (mOwnBlock.capacity() < size + kMaxGap) {
        QString block = mSpare.take(size + kMaxGap);
        if (block.isNull()) {
            block.reserve(size + size / 4 + kMaxGap);
            Memory::AdviseLargePages(block.data(), size_t(block.capacity()) * sizeof(QChar));
        }
        mSpare.keep(std::exchange(mOwnBlock, std::move(block)));
    }
    const qsizetype done = mOwnBlock.size();
    mOwnBlock.append(mUnits.constData() + done, std::min<qsizetype>(std::max(units, 1), size - done));
    if (mOwnBlock.size() < size)
        return false;
    // The text loaded stays with whoever shares it; its block is kept for
    // when they let go of it.
    mSpare.keep(std::exchange(mUnits, std::exchange(mOwnBlock, QString())));
    return true;
}

int GapBuffer::astralIn(int from, int to) const
{
    if (!mWide)
        return 0;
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

const char *GapBuffer::bytes() const
{
    return mWide ? reinterpret_cast<const char *>(mStorage.data()) : reinterpret_cast<const char *>(mUnits.constData());
}

char *GapBuffer::writableBytes()
{
    // The units are the store's own by now (ensureBufferSize made them so).
    return mWide ? reinterpret_cast<char *>(mStorage.data()) : reinterpret_cast<char *>(mUnits.data());
}

void GapBuffer::placeGap(int offset)
{
    if (offset == mGapStart || storageSize() == 0)
        return;
    if (GapLength() == 0) {
        // Nothing to move: a loaded text is not even read.
        mGapStart = mGapEnd = offset;
        return;
    }
    const size_t unit = unitBytes();
    char *data = writableBytes();
    if (offset < mGapStart) {
        const int n = mGapStart - offset;
        std::memmove(data + size_t(offset + GapLength()) * unit, data + size_t(offset) * unit, size_t(n) * unit);
        mGapStart -= n;
        mGapEnd -= n;
    } else {
        const int n = offset - mGapStart;
        std::memmove(data + size_t(mGapStart) * unit, data + size_t(mGapEnd) * unit, size_t(n) * unit);
        mGapStart += n;
        mGapEnd += n;
    }
}

namespace {

// A block of size places with room for at least capacity, holding the places
// before gapStart and the tail (the places from tailFrom on) moved by shift:
// both sides of the gap copied in one go each. (Grown by the container, a
// long script's buffer would be moved one place at a time: the first key
// typed after opening paid for it.) A spare block given as larger serves
// when it holds size places.
template<class Store>
Store regrown(Store larger, const char *old, size_t unit, size_t size, size_t capacity, int gapStart, int tailFrom,
              int tail, int shift)
{
    if (size_t(larger.capacity()) < size) {
        larger = Store();
        larger.reserve(qsizetype(capacity));
    }
    larger.resize(qsizetype(size));
    char *to = reinterpret_cast<char *>(larger.data());
    Memory::AdviseLargePages(to, size_t(larger.capacity()) * unit);
    if (gapStart > 0)
        std::memcpy(to, old, size_t(gapStart) * unit);
    if (tail > 0)
        std::memcpy(to + size_t(tailFrom + shift) * unit, old + size_t(tailFrom) * unit, size_t(tail) * unit);
    return larger;
}

} // namespace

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
    // A copy of the loaded text begun is finished: only the rest is copied.
    if (newGap > gap && !mOwnBlock.isNull())
        takeOwnBlock(std::numeric_limits<int>::max());
    const int d = newGap - gap;
    const int oldSize = storageSize();
    const int tail = oldSize - mGapEnd;
    const size_t unit = unitBytes();
    const size_t capacity = mWide ? mStorage.capacity() : size_t(mUnits.capacity());
    // Units still shared with the text loaded get a block of their own, with
    // room to type and paste into without moving them again.
    const bool shared = !mWide && !mUnits.isDetached();
    if (d > 0 && (shared || size_t(oldSize + d) > capacity)) {
        // The room is a quarter more than the text grown: a paste of
        // megabytes that filled the block exactly made the next key, or the
        // Undo of the paste, copy the whole text to a block twice as large.
        const size_t size = size_t(oldSize + d);
        const size_t room = std::max(size + size / 4 + kMaxGap, shared ? size_t(0) : capacity * 2);
        if (mWide)
            mStorage = regrown(CodePoints(), bytes(), unit, size, room, mGapStart, mGapEnd, tail, d);
        else
            mSpare.keep(std::exchange(mUnits, regrown(mSpare.take(qsizetype(size)), bytes(), unit, size, room,
                                                       mGapStart, mGapEnd, tail, d)));
    } else if (d > 0) {
        mWide ? mStorage.resize(size_t(oldSize + d)) : mUnits.resize(oldSize + d);
        char *data = writableBytes();
        std::memmove(data + size_t(mGapEnd + d) * unit, data + size_t(mGapEnd) * unit, size_t(tail) * unit);
    } else {
        char *data = writableBytes();
        std::memmove(data + size_t(mGapEnd + d) * unit, data + size_t(mGapEnd) * unit, size_t(tail) * unit);
        mWide ? mStorage.resize(size_t(oldSize + d)) : mUnits.resize(oldSize + d);
    }
    mGapEnd += d;
}

void GapBuffer::widen()
{
    if (mWide)
        return;
    const int size = storageSize();
    CodePoints chars;
    chars.reserve(size_t(size) + size_t(size) / 4 + kMaxGap);
    chars.resize(size_t(size));
    Memory::AdviseLargePages(chars.data(), chars.capacity() * sizeof(char32_t));
    const char16_t *units = unitsOf(mUnits);
    // The gap's places are copied too: they are never read.
    std::copy(units, units + size, chars.data());
    mStorage.swap(chars);
    mUnits = QString();
    mWide = true;
}

bool GapBuffer::replace(int offset, int count, const QString &text)
{
    // Growing a block still shared with the loaded text only to empty it
    // copied megabytes into fresh memory: the first key over a selected long
    // cell held the window for a third of a second. (A short text typed into
    // an empty buffer gets its gap as any edit.)
    if (replacesAll(offset, count, int(text.size()))) {
        setText(text);
        return true;
    }
    if (!mWide && !Text::HasSurrogates(unitsOf(text), text.size()))
        return replaceUnits(offset, count, unitsOf(text), int(text.size()));
    const CodePoints chars = toCodePoints(text);
    return replace(offset, count, chars.data(), int(chars.size()));
}

bool GapBuffer::replaceUnits(int offset, int count, const char16_t *units, int n)
{
    if (!checkBounds(offset))
        return false;
    // Shared out by wholeText since the last edit: moving the gap writes.
    if (GapLength() > 0 && !mUnits.isDetached())
        takeOwnBlock(std::numeric_limits<int>::max());
    placeGap(offset);
    ensureBufferSize(n);
    mGapEnd = std::min(mGapEnd + std::max(count, 0), storageSize());
    if (n > 0)
        std::memcpy(writableBytes() + size_t(mGapStart) * sizeof(char16_t), units, size_t(n) * sizeof(char16_t));
    mGapStart += n;
    return true;
}

bool GapBuffer::replace(int offset, int count, const char32_t *chars, int n)
{
    if (!checkBounds(offset))
        return false;
    if (replacesAll(offset, count, n)) {
        setText(n > 0 ? QString::fromUcs4(chars, n) : QString());
        return true;
    }
    if (!mWide) {
        if (std::any_of(chars, chars + n, [](char32_t c) { return c > 0xFFFF; })) {
            widen();
        } else {
            // Lone surrogates came in as replacement characters: none is left.
            std::vector<char16_t> units(chars, chars + n);
            return replaceUnits(offset, count, units.data(), n);
        }
    }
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
    return replace(offset, count, static_cast<const char32_t *>(nullptr), 0);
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
    if (!mWide) {
        // The whole text, loaded and not edited since: the string it came from.
        if (GapLength() == 0 && offset == 0 && count == mUnits.size())
            return mUnits;
        const QChar *data = mUnits.constData();
        if (offset + count <= mGapStart)
            return QString(data + offset, count);
        if (offset >= mGapStart)
            return QString(data + offset + GapLength(), count);
        QString out(count, Qt::Uninitialized);
        const int before = mGapStart - offset;
        std::memcpy(out.data(), data + offset, size_t(before) * sizeof(QChar));
        std::memcpy(out.data() + before, data + mGapEnd, size_t(count - before) * sizeof(QChar));
        return out;
    }
    const char32_t *data = mStorage.data();
    if (offset + count <= mGapStart)
        return utf16Of(data + offset, count, nullptr, 0);
    if (offset >= mGapStart)
        return utf16Of(data + offset + GapLength(), count, nullptr, 0);
    return utf16Of(data + offset, mGapStart - offset, data + mGapEnd, offset + count - mGapStart);
}

bool GapBuffer::replacesAll(int offset, int count, int n) const
{
    return offset == 0 && count >= Length() && (Length() > 0 || n > kMaxGap);
}

QString GapBuffer::wholeText()
{
    const int length = Length();
    if (mWide || GapLength() == 0 || length == 0)
        return getText(0, length);
    if (mGapStart != length) {
        if (!mUnits.isDetached())
            takeOwnBlock(std::numeric_limits<int>::max());
        placeGap(length);
    }
    // A string ends in a zero after its last character; the gap's places
    // are never read.
    if (mUnits.constData()[length] != QChar(0)) {
        if (!mUnits.isDetached())
            return getText(0, length);
        mUnits.data()[length] = QChar(0);
    }
    QString::DataPointer shared = mUnits.data_ptr();
    shared.size = length;
    return QString(std::move(shared));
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
