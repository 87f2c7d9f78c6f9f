#pragma once
// The TextLines a line table has made, by line index: only the lines shown,
// coloured, folded or asked for are made, a few hundred in a text of a
// million lines, so they sit in a short sorted run instead of a slot for
// every line. Lines inserted or removed before a made line move its index.
#include "editor/textline.h"

#include <algorithm>
#include <vector>

class MadeLines
{
public:
    struct Entry {
        int index = 0;
        TextLinePtr line;
    };
    using const_iterator = std::vector<Entry>::const_iterator;

    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    bool empty() const { return mEntries.empty(); }
    void clear() { mEntries.clear(); }

    // The first made line at or after index.
    const_iterator from(int index) const
    {
        return std::lower_bound(mEntries.begin(), mEntries.end(), index,
                                [](const Entry &e, int i) { return e.index < i; });
    }
    // The line made for index, or null.
    TextLine *find(int index) const
    {
        const auto at = from(index);
        return at != end() && at->index == index ? at->line.get() : nullptr;
    }
    const TextLinePtr *findShared(int index) const
    {
        const auto at = from(index);
        return at != end() && at->index == index ? &at->line : nullptr;
    }
    // Keeps line as index's, which has none yet.
    const TextLinePtr &add(int index, TextLinePtr line)
    {
        const auto at = mEntries.begin() + (from(index) - begin());
        return mEntries.insert(at, Entry{index, std::move(line)})->line;
    }
    // Forgets the lines of [first, first + count) and moves the lines after
    // them by delta.
    void splice(int first, int count, int delta)
    {
        auto gone = mEntries.begin() + (from(first) - begin());
        auto kept = mEntries.begin() + (from(first + count) - begin());
        for (auto e = kept; e != mEntries.end(); ++e)
            e->index += delta;
        mEntries.erase(gone, kept);
    }

private:
    std::vector<Entry> mEntries;
};
