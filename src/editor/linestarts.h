#pragma once
// The start offsets of the lines of a text, with one pending shift: the
// entries after stepIndex still lack stepDelta. Typing at one place moves
// only that place's shift instead of rewriting every later line's offset;
// moving the shift elsewhere costs the lines between the two places.
#include <algorithm>
#include <utility>
#include <vector>

class LineStarts
{
public:
    int size() const { return int(mStarts.size()); }
    int at(int i) const { return i > mStepIndex ? mStarts[size_t(i)] + mStepDelta : mStarts[size_t(i)]; }

    void clear()
    {
        mStarts.clear();
        mStepIndex = -1;
        mStepDelta = 0;
    }
    void reserve(int n) { mStarts.reserve(size_t(n)); }
    int capacity() const { return int(mStarts.capacity()); }

    // Every start after index grows by delta.
    void shiftAfter(int index, int delta)
    {
        if (delta == 0 || index >= size() - 1)
            return;
        moveStep(index);
        mStepDelta += delta;
    }
    // A new last entry holding start.
    void append(int start) { mStarts.push_back(start - mStepDelta); }
    // The last count entries moved to index, the entries from index on
    // moved after them: lines appended while they were found, put in their
    // place without a run of their own in between.
    void moveTail(int index, int count)
    {
        moveStep(index - 1);
        std::rotate(mStarts.begin() + index, mStarts.end() - count, mStarts.end());
    }
    void set(int index, int start) { mStarts[size_t(index)] = index > mStepIndex ? start - mStepDelta : start; }
    void erase(int first, int count)
    {
        if (count <= 0)
            return;
        moveStep(first - 1);
        mStarts.erase(mStarts.begin() + first, mStarts.begin() + first + count);
    }
    // The first entry with the most room to the next one (the last entry's
    // reaching end) and that room; -1 and -1 when there is none.
    std::pair<int, int> widest(int end) const
    {
        int index = -1;
        int width = -1;
        const int n = size();
        int previous = n > 0 ? at(0) : 0;
        for (int i = 1; i <= n; ++i) {
            const int next = i < n ? at(i) : end;
            if (next - previous > width) {
                width = next - previous;
                index = i - 1;
            }
            previous = next;
        }
        return {index, width};
    }
    // Index of the last entry not above offset; -1 when none.
    int find(int offset) const
    {
        int lo = 0;
        int hi = size() - 1;
        if (hi < 0 || offset < at(0))
            return -1;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (at(mid) <= offset)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

private:
    void moveStep(int target)
    {
        target = std::clamp(target, -1, size() - 1);
        if (mStepDelta != 0) {
            if (target > mStepIndex) {
                for (int i = mStepIndex + 1; i <= target; ++i)
                    mStarts[size_t(i)] += mStepDelta;
            } else {
                for (int i = target + 1; i <= mStepIndex; ++i)
                    mStarts[size_t(i)] -= mStepDelta;
            }
        }
        mStepIndex = target;
        if (mStepIndex >= size() - 1)
            mStepDelta = 0;
    }

    std::vector<int> mStarts;
    int mStepIndex = -1; // -1: every entry lacks mStepDelta
    int mStepDelta = 0;
};
