#pragma once
// The TextLines a line table has made, by line index: only the lines shown,
// coloured, folded or asked for are made, a few hundred in a text of a
// million lines, so they sit in a short sorted run instead of a slot for
// every line. Lines inserted or removed before a made line move its index.
//
// A line re-created by an edit that keeps the count of lines leaves a hole
// at its index, filled when the line is made again: replacing within the
// lines of a script whose lines are all made moves no other entry.
#include "editor/textline.h"

#include <algorithm>
#include <vector>

class MadeLines
{
public:
    struct Entry {
        int index = 0;
        TextLinePtr line; // null in a hole
    };

    // Walks the made lines in the order of their indices, over the holes.
    class const_iterator
    {
    public:
        using Base = std::vector<Entry>::const_iterator;
        const_iterator(Base at, Base end) : mAt(at), mEnd(end) { skipHoles(); }
        const Entry &operator*() const { return *mAt; }
        const Entry *operator->() const { return &*mAt; }
        const_iterator &operator++()
        {
            ++mAt;
            skipHoles();
            return *this;
        }
        // Only where a made line lies before.
        const_iterator &operator--()
        {
            do
                --mAt;
            while (!mAt->line);
            return *this;
        }
        bool operator==(const const_iterator &other) const { return mAt == other.mAt; }

    private:
        void skipHoles()
        {
            while (mAt != mEnd && !mAt->line)
                ++mAt;
        }
        Base mAt;
        Base mEnd;
    };

    const_iterator begin() const { return {mEntries.begin(), mEntries.end()}; }
    const_iterator end() const { return {mEntries.end(), mEntries.end()}; }
    void clear() { mEntries.clear(); }

    // The first made line at or after index.
    const_iterator from(int index) const { return {lowerBound(index), mEntries.end()}; }
    // The line made for index, or null.
    TextLine *find(int index) const
    {
        const TextLinePtr *line = findShared(index);
        return line ? line->get() : nullptr;
    }
    const TextLinePtr *findShared(int index) const
    {
        const auto at = lowerBound(index);
        return at != mEntries.end() && at->index == index && at->line ? &at->line : nullptr;
    }
    // Keeps line as index's, which has none yet.
    const TextLinePtr &add(int index, TextLinePtr line)
    {
        const auto at = mEntries.begin() + (lowerBound(index) - mEntries.cbegin());
        if (at != mEntries.end() && at->index == index)
            return at->line = std::move(line);
        return mEntries.insert(at, Entry{index, std::move(line)})->line;
    }
    // Forgets the lines of [first, first + count), which newCount lines
    // replace, and moves the lines after them by the difference.
    void splice(int first, int count, int newCount)
    {
        auto region = mEntries.begin() + (lowerBound(first) - mEntries.cbegin());
        if (newCount == count) {
            for (; region != mEntries.end() && region->index < first + count; ++region)
                region->line.reset();
            return;
        }
        // The entries from the region on are moved down over the region's
        // and the holes, their indices moved by the difference.
        const int delta = newCount - count;
        auto out = region;
        for (auto e = region; e != mEntries.end(); ++e) {
            if (e->index < first + count || !e->line)
                continue;
            e->index += delta;
            if (out != e)
                *out = std::move(*e);
            ++out;
        }
        mEntries.erase(out, mEntries.end());
    }

private:
    // The first entry at or after index. Look-ups mostly come close to the
    // last one, in rising order (painting, colouring, folding) or falling
    // (an undo of many edits): the entries next to it are tried before a
    // bisection.
    std::vector<Entry>::const_iterator lowerBound(int index) const
    {
        const auto begin = mEntries.cbegin();
        auto end = mEntries.cend();
        auto at = begin + std::ptrdiff_t(std::min(mLast, mEntries.size()));
        const auto found = [this, begin](std::vector<Entry>::const_iterator where) {
            mLast = size_t(where - begin);
            return where;
        };
        if (at == begin || (at - 1)->index < index) {
            for (int tries = 0; tries < 8; ++tries, ++at)
                if (at == end || at->index >= index)
                    return found(at);
        } else {
            for (int tries = 0; tries < 8; ++tries) {
                --at;
                if (at == begin || (at - 1)->index < index)
                    return found(at);
            }
            end = at;
            at = begin;
        }
        return found(std::lower_bound(at, end, index, [](const Entry &e, int i) { return e.index < i; }));
    }

    std::vector<Entry> mEntries;
    mutable size_t mLast = 0; // where the last look-up ended
};
