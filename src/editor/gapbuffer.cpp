#include "editor/gapbuffer.h"

#include "core/globalmodule.h"
#include "platform/memory.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

namespace {

constexpr int kMinGap = 32;
constexpr int kMaxGap = 256;

const char16_t *unitsOf(const QString &text) { return reinterpret_cast<const char16_t *>(text.constData()); }

using Text::ForEachSurrogate;

// Appends the code points of the n units to out: a pair as one, a lone
// surrogate as U+FFFD.
template<class Out>
Out decodeInto(const char16_t *p, qsizetype n, Out out)
{
    const char16_t *end = p + n;
    while (p < end) {
        const char16_t c = *p++;
        if (!QChar::isSurrogate(c))
            *out++ = c;
        else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            *out++ = QChar::surrogateToUcs4(c, *p++);
        else
            *out++ = 0xFFFD;
    }
    return out;
}

} // namespace

std::u32string GapBuffer::toCodePoints(const QString &text)
{
    std::u32string out;
    out.reserve(size_t(text.size()));
    decodeInto(unitsOf(text), text.size(), std::back_inserter(out));
    return out;
}

namespace {

// The first of [p, end) holding CR or LF, or end. Whole blocks are looked
// through without a branch a character, which the compiler turns into vector
// code: a line of megabytes is crossed in a few milliseconds.
const char16_t *findLineEndIn(const char16_t *p, const char16_t *end)
{
    constexpr qsizetype kBlock = 32;
    for (; end - p >= kBlock; p += kBlock) {
        unsigned hit = 0;
        for (qsizetype i = 0; i < kBlock; ++i)
            hit |= unsigned(p[i] == u'\r') | unsigned(p[i] == u'\n');
        if (hit)
            break;
    }
    return std::find_if(p, end, [](char16_t c) { return c == u'\r' || c == u'\n'; });
}

// The same over unit places [from, to) of a store with a gap.
int findLineEndOf(const char16_t *data, int gapStart, int gap, int from, int to)
{
    // Before the gap, then after it, each a plain run of memory.
    if (from < gapStart) {
        const int stop = std::min(to, gapStart);
        const char16_t *hit = findLineEndIn(data + from, data + stop);
        if (hit != data + stop)
            return int(hit - data);
        from = stop;
    }
    if (from < to)
        return int(findLineEndIn(data + from + gap, data + to + gap) - data) - gap;
    return to;
}

} // namespace

int GapBuffer::astralUnit(int index) const
{
    const int before = int(mAstralBefore.size());
    if (index < before)
        return mAstralBefore[size_t(index)];
    const int fromEnd = mAstralAfter[mAstralAfter.size() - 1 - size_t(index - before)];
    return storageSize() - fromEnd - GapLength();
}

int GapBuffer::unitOf(int offset) const
{
    // Characters are mostly read one after another: the stretch between
    // the pairs found last answers them without a search.
    if (offset > mStretch.from && offset <= mStretch.to)
        return offset + mStretch.pairs;
    // The k-th pair stands at character astralUnit(k) - k; offset lies after
    // the pairs whose character comes before it, one unit more each.
    int lo = 0;
    int hi = astralCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (astralUnit(mid) - mid < offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    mStretch.from = lo > 0 ? astralUnit(lo - 1) - (lo - 1) : -1;
    mStretch.to = lo < astralCount() ? astralUnit(lo) - lo : std::numeric_limits<int>::max();
    mStretch.pairs = lo;
    return offset + lo;
}

int GapBuffer::astralsBefore(int unit) const
{
    int lo = 0;
    int hi = astralCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (astralUnit(mid) < unit)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

char32_t GapBuffer::charAtUnit(int unit) const
{
    // A pair never straddles the gap: the gap stands between characters.
    const QChar *data = mUnits.constData() + (unit < mGapStart ? unit : unit + GapLength());
    return data->isHighSurrogate() ? QChar::surrogateToUcs4(data[0], data[1]) : char32_t(data->unicode());
}

int GapBuffer::findLineEnd(int from, int to) const
{
    from = std::max(from, 0);
    to = std::min(to, Length());
    if (from >= to)
        return to;
    if (astralCount() == 0)
        return findLineEndOf(unitsOf(mUnits), mGapStart, GapLength(), from, to);
    const int end = unitOf(to);
    const int hit = findLineEndOf(unitsOf(mUnits), mGapStart, GapLength(), unitOf(from), end);
    return hit == end ? to : hit - astralsBefore(hit);
}

int GapBuffer::copyChars(int offset, int count, char32_t *out) const
{
    if (offset < 0 || offset >= Length() || count <= 0)
        return 0;
    count = std::min(count, Length() - offset);
    const int from = unitOf(offset);
    const int units = unitOf(offset + count) - from;
    // Before the gap, then after it.
    const int before = std::clamp(mGapStart - from, 0, units);
    const char16_t *data = unitsOf(mUnits);
    const char16_t *after = data + from + before + GapLength();
    if (units == count) {
        std::copy_n(data + from, before, out);
        std::copy_n(after, units - before, out + before);
    } else {
        decodeInto(after, units - before, decodeInto(data + from, before, out));
    }
    return count;
}

int GapBuffer::codePointCount(const QString &text)
{
    // Without surrogates, the usual case, each unit is a character: a paste
    // of megabytes is counted in one vector pass instead of a branch a unit.
    int pairs = 0;
    ForEachSurrogate(unitsOf(text), text.size(), [&pairs](qsizetype) { ++pairs; }, [](qsizetype) {});
    return int(text.size()) - pairs;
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
    std::vector<int> pairs;
    std::vector<int> lone;
    if (surrogates)
        ForEachSurrogate(
            unitsOf(text), text.size(), [&pairs](qsizetype i) { pairs.push_back(int(i)); },
            [&lone](qsizetype i) { lone.push_back(int(i)); });
    if (lone.empty()) {
        setText(text, std::move(pairs));
        return;
    }
    // Only a broken text is copied, to be mended.
    QString mended(text.constData(), text.size());
    for (const int i : lone)
        mended.data()[i] = QChar(QChar::ReplacementCharacter);
    setText(mended, std::move(pairs));
}

void GapBuffer::setText(const QString &text, std::vector<int> pairs)
{
    mSpare.keep(std::exchange(mOwnBlock, QString())); // a copy of the old text begun
    mStretch = Stretch();
    mSpare.keep(std::exchange(mUnits, text));
    mSpare.release(mUnits);
    const int size = storageSize();
    int middle = size / 2;
    if (middle < size && QChar::isLowSurrogate(mUnits.constData()[middle].unicode()))
        ++middle;
    mGapStart = mGapEnd = middle;
    const auto split = std::lower_bound(pairs.begin(), pairs.end(), middle);
    mAstralAfter.clear();
    mAstralAfter.shrink_to_fit();
    mAstralAfter.reserve(size_t(pairs.end() - split));
    for (auto it = pairs.end(); it != split;)
        mAstralAfter.push_back(size - *--it);
    pairs.erase(split, pairs.end());
    mAstralBefore = std::move(pairs);
}

bool GapBuffer::takeOwnBlock(int units)
{
    const qsizetype size = mUnits.size();
    // Edited since it was loaded, and not shared out since, the text has a
    // block of its own already.
    if (mUnits.isDetached() && (GapLength() > 0 || mUnits.capacity() >= size + kMaxGap)) {
        mSpare.keep(std::exchange(mOwnBlock, QString()));
        return true;
    }
    if (mOwnBlock.capacity() < size + kMaxGap)
        mSpare.keep(std::exchange(mOwnBlock, mSpare.takeOrMake(size, kMaxGap)));
    const qsizetype done = mOwnBlock.size();
    mOwnBlock.append(mUnits.constData() + done, std::min<qsizetype>(std::max(units, 1), size - done));
    if (mOwnBlock.size() < size)
        return false;
    // The text loaded stays with whoever shares it; its block is kept for
    // when they let go of it.
    mSpare.keep(std::exchange(mUnits, std::exchange(mOwnBlock, QString())));
    return true;
}

int GapBuffer::utf16Length(int count) const
{
    count = std::clamp(count, 0, Length());
    return astralCount() == 0 ? count : unitOf(count);
}

int GapBuffer::codePointsIn(int units) const
{
    if (astralCount() == 0)
        return std::clamp(units, 0, Length());
    units = std::clamp(units, 0, storageSize() - GapLength());
    // A pair counts one character less once both its units are in.
    return units - astralsBefore(units - 1);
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

void GapBuffer::placeGap(int unit)
{
    if (unit == mGapStart || storageSize() == 0)
        return;
    // The pairs passed change sides: before the gap a place counts from the
    // start, after it from the end.
    const int size = storageSize();
    const int gap = GapLength();
    if (unit < mGapStart) {
        while (!mAstralBefore.empty() && mAstralBefore.back() >= unit) {
            mAstralAfter.push_back(size - (mAstralBefore.back() + gap));
            mAstralBefore.pop_back();
        }
    } else {
        const int passedEnd = mGapEnd + (unit - mGapStart);
        while (!mAstralAfter.empty() && size - mAstralAfter.back() < passedEnd) {
            mAstralBefore.push_back(size - mAstralAfter.back() - gap);
            mAstralAfter.pop_back();
        }
    }
    if (gap == 0) {
        // Nothing to move: a loaded text is not even read.
        mGapStart = mGapEnd = unit;
        return;
    }
    char *data = reinterpret_cast<char *>(mUnits.data());
    constexpr size_t kUnit = sizeof(char16_t);
    if (unit < mGapStart) {
        const int n = mGapStart - unit;
        std::memmove(data + size_t(unit + gap) * kUnit, data + size_t(unit) * kUnit, size_t(n) * kUnit);
        mGapStart -= n;
        mGapEnd -= n;
    } else {
        const int n = unit - mGapStart;
        std::memmove(data + size_t(mGapStart) * kUnit, data + size_t(mGapEnd) * kUnit, size_t(n) * kUnit);
        mGapStart += n;
        mGapEnd += n;
    }
}

namespace {

// A block of size units with room for at least capacity, holding the units
// before gapStart and the tail (the units from tailFrom on) moved by shift:
// both sides of the gap copied in one go each. (Grown by the container, a
// long script's buffer would be moved one place at a time: the first key
// typed after opening paid for it.) A spare block given as larger serves
// when it holds size units.
QString regrown(QString larger, const QChar *old, qsizetype size, qsizetype capacity, int gapStart, int tailFrom,
                int tail, int shift)
{
    if (larger.capacity() < size) {
        larger = QString();
        larger.reserve(capacity);
    }
    larger.resize(size);
    QChar *to = larger.data();
    Memory::AdviseLargePages(to, size_t(larger.capacity()) * sizeof(QChar));
    if (gapStart > 0)
        std::memcpy(to, old, size_t(gapStart) * sizeof(QChar));
    if (tail > 0)
        std::memcpy(to + tailFrom + shift, old + tailFrom, size_t(tail) * sizeof(QChar));
    return larger;
}

} // namespace

void GapBuffer::ensureBufferSize(int need)
{
    // The places after the gap count from the end, which moves with the
    // tail: none changes here.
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
    const qsizetype capacity = mUnits.capacity();
    // Units still shared with the text loaded get a block of their own, with
    // room to type and paste into without moving them again.
    const bool shared = !mUnits.isDetached();
    if (d > 0 && (shared || oldSize + d > capacity)) {
        // The room is a quarter more than the text grown: a paste of
        // megabytes that filled the block exactly made the next key, or the
        // Undo of the paste, copy the whole text to a block twice as large.
        const qsizetype size = oldSize + d;
        const qsizetype room = std::max(size + size / 4 + kMaxGap, shared ? qsizetype(0) : capacity * 2);
        mSpare.keep(std::exchange(
            mUnits, regrown(mSpare.take(size), mUnits.constData(), size, room, mGapStart, mGapEnd, tail, d)));
    } else if (d > 0) {
        mUnits.resize(oldSize + d);
        QChar *data = mUnits.data();
        std::memmove(data + mGapEnd + d, data + mGapEnd, size_t(tail) * sizeof(QChar));
    } else {
        QChar *data = mUnits.data();
        std::memmove(data + mGapEnd + d, data + mGapEnd, size_t(tail) * sizeof(QChar));
        mUnits.resize(oldSize + d);
    }
    mGapEnd += d;
}

void GapBuffer::notePutUnits(int n)
{
    char16_t *put = reinterpret_cast<char16_t *>(mUnits.data()) + mGapStart;
    ForEachSurrogate(
        put, n, [this](qsizetype i) { mAstralBefore.push_back(mGapStart + int(i)); },
        [put](qsizetype i) { put[i] = char16_t(QChar::ReplacementCharacter); });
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
    if (!checkBounds(offset))
        return false;
    count = clampCount(offset, count);
    const int from = unitOf(offset);
    const int removed = unitOf(offset + count) - from;
    const int n = int(text.size());
    mStretch = Stretch();
    // Shared out by wholeText since the last edit: moving the gap writes.
    if (GapLength() > 0 && !mUnits.isDetached())
        takeOwnBlock(std::numeric_limits<int>::max());
    placeGap(from);
    // The pairs removed stand first after the gap.
    const int removedEnd = storageSize() - (mGapEnd + removed);
    while (!mAstralAfter.empty() && mAstralAfter.back() > removedEnd)
        mAstralAfter.pop_back();
    ensureBufferSize(n);
    mGapEnd += removed;
    if (n > 0) {
        std::memcpy(mUnits.data() + mGapStart, text.constData(), size_t(n) * sizeof(QChar));
        notePutUnits(n);
    }
    mGapStart += n;
    return true;
}

bool GapBuffer::remove(int offset, int count)
{
    if (offset < 0 || offset > Length() || Length() == 0)
        return false;
    return replace(offset, count, QString());
}

int GapBuffer::clampCount(int offset, int count) const
{
    return std::clamp(count, 0, std::max(Length() - offset, 0));
}

QString GapBuffer::getText(int offset, int count) const
{
    if (count < 1 || Length() == 0)
        return QString();
    if (!checkBounds(offset))
        return QString();
    count = std::min(count, Length() - offset);
    if (count <= 0)
        return QString();
    const int from = unitOf(offset);
    const int units = unitOf(offset + count) - from;
    // The whole text, loaded and not edited since: the string it came from.
    if (GapLength() == 0 && from == 0 && units == mUnits.size())
        return mUnits;
    const QChar *data = mUnits.constData();
    if (from + units <= mGapStart)
        return QString(data + from, units);
    if (from >= mGapStart)
        return QString(data + from + GapLength(), units);
    QString out(units, Qt::Uninitialized);
    const int before = mGapStart - from;
    std::memcpy(out.data(), data + from, size_t(before) * sizeof(QChar));
    std::memcpy(out.data() + before, data + mGapEnd, size_t(units - before) * sizeof(QChar));
    return out;
}

bool GapBuffer::replacesAll(int offset, int count, int n) const
{
    return offset == 0 && count >= Length() && (Length() > 0 || n > kMaxGap);
}

QString GapBuffer::wholeText()
{
    const int units = storageSize() - GapLength();
    if (GapLength() == 0 || units == 0)
        return getText(0, Length());
    if (mGapStart != units) {
        if (!mUnits.isDetached())
            takeOwnBlock(std::numeric_limits<int>::max());
        placeGap(units);
    }
    // A string ends in a zero after its last character; the gap's places
    // are never read.
    if (mUnits.constData()[units] != QChar(0)) {
        if (!mUnits.isDetached())
            return getText(0, Length());
        mUnits.data()[units] = QChar(0);
    }
    QString::DataPointer shared = mUnits.data_ptr();
    shared.size = units;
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
