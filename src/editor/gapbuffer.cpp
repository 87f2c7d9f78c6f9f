#include "editor/gapbuffer.h"

#include "core/globalmodule.h"
#include "editor/lineendscan.h"
#include "platform/memory.h"
#include "platform/text.h"

#include <algorithm>
#include <bit>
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

using Runs = std::vector<std::pair<int, int>>;

// Moves the runs (start, count) of data by shift, the farthest first.
void moveRuns(QChar *data, const Runs &runs, int shift)
{
    const auto move = [data, shift](const std::pair<int, int> &run) {
        std::memmove(data + run.first + shift, data + run.first, size_t(run.second) * sizeof(QChar));
    };
    if (shift > 0)
        std::for_each(runs.rbegin(), runs.rend(), move);
    else if (shift < 0)
        std::for_each(runs.begin(), runs.end(), move);
}

// The first stretch of a list before the gap that ends after unit.
template<class List>
auto firstEndingAfter(List &list, int unit)
{
    return std::partition_point(list.begin(), list.end(), [unit](const auto &p) { return p.at + p.count <= unit; });
}

// The first stretch of a list after the gap (distances from the end of a
// store of size units) that starts at or before place: the one before it
// in the list starts next after place.
template<class List>
auto firstStartingBy(List &list, int size, int place)
{
    return std::partition_point(list.begin(), list.end(), [size, place](const auto &p) { return size - p.at > place; });
}

// The places that a gap moving to unit passes change sides: before the gap
// a place counts from the start, after it from the end of the store
// (size units). at gives an entry's place.
template<class T, class At>
void carryPast(std::vector<T> &before, std::vector<T> &after, int unit, int gapStart, int gapEnd, int size, At at)
{
    const int gap = gapEnd - gapStart;
    if (unit < gapStart) {
        while (!before.empty() && at(before.back()) >= unit) {
            T moved = before.back();
            before.pop_back();
            at(moved) = size - (at(moved) + gap);
            after.push_back(moved);
        }
        return;
    }
    const int passedEnd = gapEnd + (unit - gapStart);
    while (!after.empty() && size - at(after.back()) < passedEnd) {
        T moved = after.back();
        after.pop_back();
        at(moved) = size - at(moved) - gap;
        before.push_back(moved);
    }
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
// through in vector passes: a line of megabytes is crossed in a few
// milliseconds (a text with characters beyond the plane is searched here
// for its line ends at each paste, undo and redo of it).
const char16_t *findLineEndIn(const char16_t *p, const char16_t *end)
{
    constexpr qsizetype kBlock = 32;
    for (; end - p >= kBlock; p += kBlock)
        if (const std::uint32_t bits = LineEndScan::Detail::lineEndBits(p); bits != 0)
            return p + std::countr_zero(bits);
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
    // A pair never straddles the gap (the gap stands between characters)
    // nor a stretch still to copy.
    const char16_t *data = copyUnderWay() ? runAt(unit).units
                                          : unitsOf(mUnits) + (unit < mGapStart ? unit : unit + GapLength());
    return QChar::isHighSurrogate(data[0]) ? QChar::surrogateToUcs4(data[0], data[1]) : char32_t(data[0]);
}

GapBuffer::Run GapBuffer::runAt(int unit) const
{
    const char16_t *data = unitsOf(mUnits);
    const char16_t *source = unitsOf(mSource);
    if (unit < mGapStart) {
        const auto it = firstEndingAfter(mPendingBefore, unit);
        if (it == mPendingBefore.end())
            return {data + unit, mGapStart};
        if (it->at <= unit)
            return {source + it->source + (unit - it->at), it->at + it->count};
        return {data + unit, it->at};
    }
    const int size = storageSize();
    const int gap = GapLength();
    const int place = unit + gap;
    const auto it = firstStartingBy(mPendingAfter, size, place);
    if (it != mPendingAfter.end() && size - it->at + it->count > place)
        return {source + it->source + (place - (size - it->at)), size - it->at + it->count - gap};
    const int end = it == mPendingAfter.begin() ? unitLength() : size - std::prev(it)->at - gap;
    return {data + place, end};
}

template<class F>
void GapBuffer::forEachRun(int from, int to, F f) const
{
    while (from < to) {
        const Run run = runAt(from);
        const int n = std::min(run.end, to) - from;
        if (!f(run.units, n))
            return;
        from += n;
    }
}

const char16_t *GapBuffer::runOf(int unit, int count) const
{
    if (count <= 0)
        return unitsOf(mUnits);
    const Run run = runAt(unit);
    return run.end >= unit + count ? run.units : nullptr;
}

std::vector<std::pair<int, int>> GapBuffer::copiedRuns(int from, int to) const
{
    std::vector<std::pair<int, int>> runs;
    if (!copyUnderWay()) {
        if (from < to)
            runs.emplace_back(from < mGapStart ? from : from + GapLength(), to - from);
        return runs;
    }
    const char16_t *data = unitsOf(mUnits);
    const char16_t *end = data + mUnits.size();
    forEachRun(from, to, [&](const char16_t *units, int n) {
        if (units >= data && units < end)
            runs.emplace_back(int(units - data), n);
        return true;
    });
    return runs;
}

void GapBuffer::prepareOwnBlock()
{
    const int size = storageSize();
    if (mOwnBlock.capacity() < size + kMaxGap)
        mSpare.keep(std::exchange(mOwnBlock, mSpare.takeOrMake(size, kMaxGap)));
}

void GapBuffer::letGoOfSourceOnceCopied()
{
    // The text loaded stays with whoever shares it; its block is kept for
    // when they let go of it.
    if (!copyUnderWay()) {
        QString loaded = std::exchange(mSource, QString());
        if (mKeepLoaded)
            mSpare.keep(loaded);
    }
}

void GapBuffer::adoptBlock()
{
    const int size = storageSize();
    prepareOwnBlock();
    int done = int(mOwnBlock.size());
    // A pair is copied whole: a run read never splits one.
    if (done > 0 && done < size && QChar::isLowSurrogate(mUnits.constData()[done].unicode()))
        mOwnBlock.append(mUnits.constData()[done++]);
    mOwnBlock.resize(size); // the rest is written as it is copied
    mSource = std::exchange(mUnits, std::exchange(mOwnBlock, QString()));
    if (done < mGapStart)
        mPendingBefore.push_back({done, mGapStart - done, done});
    const int tailFrom = std::max(done, mGapEnd);
    if (tailFrom < size)
        mPendingAfter.push_back({size - tailFrom, size - tailFrom, tailFrom});
    letGoOfSourceOnceCopied();
}

void GapBuffer::splitPendingAt(int unit)
{
    if (unit < mGapStart) {
        const auto it = firstEndingAfter(mPendingBefore, unit);
        if (it == mPendingBefore.end() || it->at >= unit)
            return;
        const Pending rest{unit, it->at + it->count - unit, it->source + (unit - it->at)};
        it->count = unit - it->at;
        mPendingBefore.insert(std::next(it), rest);
        return;
    }
    const int size = storageSize();
    const int place = unit + GapLength();
    const auto it = firstStartingBy(mPendingAfter, size, place);
    if (it == mPendingAfter.end() || size - it->at >= place || size - it->at + it->count <= place)
        return;
    // The part from place on lies nearer the end: before it in the list.
    const int first = place - (size - it->at);
    const Pending rest{size - place, it->count - first, it->source + first};
    it->count = first;
    mPendingAfter.insert(it, rest);
}

void GapBuffer::copyPending(int units)
{
    // The stretches nearest the gap first: the caret is there.
    QChar *data = mUnits.data();
    const QChar *source = mSource.constData();
    const int size = storageSize();
    const auto copy = [&](Pending &p, int place) {
        int n = std::min(units, p.count);
        if (n < p.count && QChar::isHighSurrogate(source[p.source + n - 1].unicode()))
            ++n;
        std::memcpy(data + place, source + p.source, size_t(n) * sizeof(QChar));
        p.count -= n;
        p.source += n;
        units -= n;
        return n;
    };
    while (units > 0 && !mPendingBefore.empty()) {
        Pending &p = mPendingBefore.back();
        p.at += copy(p, p.at);
        if (p.count == 0)
            mPendingBefore.pop_back();
    }
    while (units > 0 && !mPendingAfter.empty()) {
        Pending &p = mPendingAfter.back();
        p.at -= copy(p, size - p.at);
        if (p.count == 0)
            mPendingAfter.pop_back();
    }
    letGoOfSourceOnceCopied();
}

int GapBuffer::findLineEnd(int from, int to) const
{
    from = std::max(from, 0);
    to = std::min(to, Length());
    if (from >= to)
        return to;
    const int start = astralCount() == 0 ? from : unitOf(from);
    const int end = astralCount() == 0 ? to : unitOf(to);
    int hit = end;
    if (!copyUnderWay()) {
        hit = findLineEndOf(unitsOf(mUnits), mGapStart, GapLength(), start, end);
    } else {
        int at = start;
        forEachRun(start, end, [&](const char16_t *units, int n) {
            const char16_t *found = findLineEndIn(units, units + n);
            if (found != units + n) {
                hit = at + int(found - units);
                return false;
            }
            at += n;
            return true;
        });
    }
    if (astralCount() == 0)
        return hit;
    return hit == end ? to : hit - astralsBefore(hit);
}

int GapBuffer::copyChars(int offset, int count, char32_t *out) const
{
    if (offset < 0 || offset >= Length() || count <= 0)
        return 0;
    count = std::min(count, Length() - offset);
    const int from = unitOf(offset);
    const int units = unitOf(offset + count) - from;
    if (copyUnderWay()) {
        // A run never splits a pair.
        forEachRun(from, from + units, [&out](const char16_t *run, int n) {
            out = decodeInto(run, n, out);
            return true;
        });
        return count;
    }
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
    // The same long text again (a field shown anew for the text it holds):
    // the buffer keeps its own block instead of sharing the text and
    // copying it once more, a third whole copy held while it was made.
    if (text.size() >= mCopiedLaterLeast && holdsOwnCopyOf(text))
        return;
    mSpare.keep(std::exchange(mOwnBlock, QString())); // a copy of the old text begun
    mPendingBefore.clear();
    mPendingAfter.clear();
    letGoOfSourceOnceCopied();
    mStretch = Stretch();
    // A text still shared with an owner that edits it where it lies is
    // not kept: a spare reference would make the owner copy it.
    if (QString old = std::exchange(mUnits, text); mKeepLoaded || old.isDetached())
        mSpare.keep(old);
    mKeepLoaded = true;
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
    if (copyUnderWay()) {
        copyPending(std::max(units, 1));
        return !copyUnderWay();
    }
    const qsizetype size = mUnits.size();
    // Edited since it was loaded, and not shared out since, the text has a
    // block of its own already.
    if (mUnits.isDetached() && (GapLength() > 0 || mUnits.capacity() >= size + kMaxGap)) {
        mSpare.keep(std::exchange(mOwnBlock, QString()));
        return true;
    }
    prepareOwnBlock();
    const qsizetype done = mOwnBlock.size();
    mOwnBlock.append(mUnits.constData() + done, std::min<qsizetype>(std::max(units, 1), size - done));
    if (mOwnBlock.size() < size)
        return false;
    // The text loaded stays with whoever shares it; its block is kept for
    // when they let go of it.
    QString loaded = std::exchange(mUnits, std::exchange(mOwnBlock, QString()));
    if (mKeepLoaded)
        mSpare.keep(loaded);
    return true;
}

bool GapBuffer::holdsOwnCopyOf(const QString &text) const
{
    if (!mUnits.isDetached() || copyUnderWay() || unitLength() != text.size()
        || mUnits.constData() == text.constData())
        return false;
    const auto same = [](const QChar *a, const QChar *b, int n) {
        return std::memcmp(a, b, size_t(n) * sizeof(QChar)) == 0;
    };
    const QChar *data = mUnits.constData();
    return same(data, text.constData(), mGapStart)
           && same(data + mGapEnd, text.constData() + mGapStart, unitLength() - mGapStart);
}

bool GapBuffer::shareEqualText(const QString &loaded, const QString &same)
{
    if (GapLength() != 0 || copyUnderWay() || mUnits.isDetached() || mUnits.constData() != loaded.constData()
        || loaded.size() != mUnits.size() || same.size() != mUnits.size())
        return false;
    mUnits = same; // the same units: the pairs' places and the block begun hold
    mKeepLoaded = false;
    return true;
}

void GapBuffer::letGoOf(const QString &text)
{
    if (text.isNull())
        return;
    mSpare.release(text);
    const bool reads = mUnits.constData() == text.constData()
                       || (copyUnderWay() && mSource.constData() == text.constData());
    if (!reads)
        return;
    mKeepLoaded = false;
    while (!takeOwnBlock(std::numeric_limits<int>::max())) {
    }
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
    const int gap = GapLength();
    if (copyUnderWay())
        splitPendingAt(unit);
    // What lies between the two places moves across the gap, but for what
    // is still to copy, read from the text loaded; with no gap nothing
    // moves, and a loaded text is not even read.
    if (gap > 0) {
        const bool left = unit < mGapStart;
        moveRuns(mUnits.data(), left ? copiedRuns(unit, mGapStart) : copiedRuns(mGapStart, unit), left ? gap : -gap);
    }
    // The pairs passed, and the stretches still to copy, change sides.
    const int size = storageSize();
    carryPast(mAstralBefore, mAstralAfter, unit, mGapStart, mGapEnd, size, [](int &place) -> int & { return place; });
    carryPast(mPendingBefore, mPendingAfter, unit, mGapStart, mGapEnd, size,
              [](Pending &p) -> int & { return p.at; });
    mGapEnd += unit - mGapStart;
    mGapStart = unit;
}

namespace {

// A block of size units with room for at least capacity, holding the runs
// (start, count) of old before the gap in place and those of the tail moved
// by shift: each side of the gap copied in one go, unless part of it is
// still to copy from the text loaded. (Grown by the container, a long
// script's buffer would be moved one place at a time: the first key typed
// after opening paid for it.) A spare block given as larger serves when it
// holds size units.
QString regrown(QString larger, const QChar *old, qsizetype size, qsizetype capacity, const Runs &before,
                const Runs &tail, int shift)
{
    if (larger.capacity() < size) {
        larger = QString();
        larger.reserve(capacity);
    }
    larger.resize(size);
    QChar *to = larger.data();
    Memory::AdviseLargePages(to, size_t(larger.capacity()) * sizeof(QChar));
    for (const auto &[start, count] : before)
        std::memcpy(to + start, old + start, size_t(count) * sizeof(QChar));
    for (const auto &[start, count] : tail)
        std::memcpy(to + start + shift, old + start, size_t(count) * sizeof(QChar));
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
    const Runs tail = copiedRuns(mGapStart, unitLength());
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
        mSpare.keep(std::exchange(mUnits, regrown(mSpare.take(size), mUnits.constData(), size, room,
                                                  copiedRuns(0, mGapStart), tail, d)));
    } else if (d > 0) {
        mUnits.resize(oldSize + d);
        moveRuns(mUnits.data(), tail, d);
    } else {
        moveRuns(mUnits.data(), tail, d);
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
    // Still shared with the text loaded (or shared out by wholeText since
    // the last edit): a long text takes its block now and leaves the copy
    // to idle turns, a short one is copied.
    if (!mUnits.isDetached() && storageSize() >= mCopiedLaterLeast)
        adoptBlock();
    if (GapLength() > 0 && !mUnits.isDetached())
        takeOwnBlock(std::numeric_limits<int>::max());
    placeGap(from);
    // The pairs removed stand first after the gap, and so do the stretches
    // still to copy there.
    const int removedEnd = storageSize() - (mGapEnd + removed);
    while (!mAstralAfter.empty() && mAstralAfter.back() > removedEnd)
        mAstralAfter.pop_back();
    if (copyUnderWay() && removed > 0) {
        splitPendingAt(from + removed);
        while (!mPendingAfter.empty() && mPendingAfter.back().at > removedEnd)
            mPendingAfter.pop_back();
        letGoOfSourceOnceCopied();
    }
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
    if (GapLength() == 0 && from == 0 && units == mUnits.size() && !copyUnderWay())
        return mUnits;
    if (copyUnderWay()) {
        QString out(units, Qt::Uninitialized);
        auto *to = reinterpret_cast<char16_t *>(out.data());
        forEachRun(from, from + units, [&to](const char16_t *run, int n) {
            to = std::copy_n(run, n, to);
            return true;
        });
        return out;
    }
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
    // Shared out, the block must hold the whole text.
    if (copyUnderWay())
        takeOwnBlock(std::numeric_limits<int>::max());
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
