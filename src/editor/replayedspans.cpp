#include "editor/replayedspans.h"

#include <algorithm>

void ReplayedSpans::note(int offset, int removed, int inserted, const QString &text)
{
    const int editEnd = offset + removed;
    // The spans the edit touches or comes near, [first, last).
    const auto first = std::find_if(mSpans.begin(), mSpans.end(),
                                    [offset](const Span &s) { return s.end + kNear >= offset; });
    const auto last = std::find_if(first, mSpans.end(), [editEnd](const Span &s) { return s.start > editEnd + kNear; });
    Span joined;
    joined.start = first == last ? offset : std::min(offset, first->start);
    const int end = first == last ? editEnd : std::max(editEnd, std::prev(last)->end);
    // The characters of the old text within the joined span: those of its
    // spans, and the unchanged ones between them and the edit.
    joined.removed = end - joined.start;
    for (auto it = first; it != last; ++it)
        joined.removed += it->removed - (it->end - it->start);
    joined.end = end - removed + inserted;
    joined.known = first == last && !text.isNull() == (inserted > 0);
    if (joined.known)
        joined.inserted = text;
    const int delta = inserted - removed;
    for (auto it = last; it != mSpans.end(); ++it) {
        it->start += delta;
        it->end += delta;
    }
    mSpans.insert(mSpans.erase(first, last), std::move(joined));
    if (mSpans.size() > kMostSpans)
        joinNearest();
}

void ReplayedSpans::joinNearest()
{
    size_t nearest = 0;
    for (size_t k = 1; k + 1 < mSpans.size(); ++k)
        if (mSpans[k + 1].start - mSpans[k].end < mSpans[nearest + 1].start - mSpans[nearest].end)
            nearest = k;
    Span &a = mSpans[nearest];
    const Span &b = mSpans[nearest + 1];
    // The unchanged characters between the two count as replaced too.
    a.removed += (b.start - a.end) + b.removed;
    a.end = b.end;
    a.known = false;
    a.inserted = QString();
    mSpans.erase(mSpans.begin() + std::ptrdiff_t(nearest) + 1);
}
