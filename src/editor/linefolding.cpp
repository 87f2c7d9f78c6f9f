// Block folding and the mapping between lines and visible rows.
#include "editor/linemanager.h"

#include <algorithm>
#include <vector>

// Drops both row caches along with the recount, since their entries rest on the same visible
// flags.
int LineManager::calcInvisibleLines()
{
    mNeededCache.clear();
    mVisibleCache.clear();
    int hidden = 0;
    for (const MadeLines::Entry &made : mMade)
        if (!made.line->visible)
            ++hidden;
    return hidden;
}

// A negative mInvisible marks the count as stale. The recount also empties the row caches, so a
// method that reads a cache has to call this first.
int LineManager::invisibleLines()
{
    if (mInvisible < 0)
        mInvisible = calcInvisibleLines();
    return mInvisible;
}

// Returns -1 if no end matches; marks on index itself are not counted. With starts at 2 and 4 and
// ends at 6 and 9, a search from 2 goes to depth 1 at 4, back to 0 at 6, and returns 9.
int LineManager::nextBlockEndLine(int index, bool fromAnyLine) const
{
    if (index < 0 || index >= Count())
        return -1;
    // Only made lines carry block marks.
    auto made = mMade.from(index);
    const bool atLine = made != mMade.end() && made->index == index;
    if (!fromAnyLine && !(atLine && made->line->isBlockStart))
        return -1;
    if (atLine)
        ++made;
    int depth = 0;
    for (; made != mMade.end(); ++made) {
        const TextLine *line = made->line.get();
        if (depth == 0 && line->isBlockEnd)
            return made->index;
        if (line->isBlockStart && !line->isBlockEnd)
            ++depth;
        else if (line->isBlockEnd && !line->isBlockStart)
            --depth;
    }
    return -1;
}

int LineManager::previousBlockStartLine(int index, bool fromAnyLine) const
{
    if (index < 0 || index >= Count())
        return -1;
    const auto from = mMade.from(index);
    if (!fromAnyLine && !(from != mMade.end() && from->index == index && from->line->isBlockEnd))
        return -1;
    int depth = 0;
    // Stepping back before looking leaves out index itself, and lets from be end() when no line is
    // made at or after index.
    for (auto made = from; made != mMade.begin();) {
        --made;
        const TextLine *line = made->line.get();
        if (depth == 0 && line->isBlockStart)
            return made->index;
        if (line->isBlockEnd && !line->isBlockStart)
            ++depth;
        else if (line->isBlockStart && !line->isBlockEnd)
            --depth;
    }
    return -1;
}

// Calls f for first to last inclusive. lineAt() may add to mMade, so the iterator is looked up
// anew after it.
template<class F>
void LineManager::eachLine(int first, int last, F &&f)
{
    for (int i = first; i <= last;) {
        // The run of made lines from i on, walked without a look-up a line.
        for (auto made = mMade.from(i); made != mMade.end() && made->index == i && i <= last; ++made, ++i)
            f(*made->line);
        if (i <= last)
            f(*lineAt(i++));
    }
}

// index may be either end of a block; the start's index is returned, or -1 if nothing was toggled.
// Folding hides the end line too, while the start line stays.
int LineManager::toggleLineFolding(int index)
{
    if (index < 0 || index >= Count())
        return -1;
    TextLine *marked = mMade.find(index);
    if (!marked || (!marked->isBlockStart && !marked->isBlockEnd))
        return -1;
    TextLine &line = *marked;
    int s = index;
    int e = -1;
    if (line.isBlockStart) {
        e = nextBlockEndLine(index, false);
        if (e < 0) {
            line.isBlockStart = false;
            return -1;
        }
    } else {
        s = previousBlockStartLine(index, false);
        e = index;
        if (s < 0) {
            line.isBlockEnd = false;
            return -1;
        }
    }
    TextLine &start = s == index ? line : *lineAt(s);
    start.folded = !start.folded;
    if (start.folded) {
        eachLine(s + 1, e, [](TextLine &l) { l.visible = false; });
    } else {
        // The top of the stack tells whether lines at the current depth show, so an inner folded
        // block stays hidden. Opening 2 to 9 with 4 to 6 folded inside shows 3, 4 and 7 to 9, but
        // not 5 and 6.
        std::vector<bool> shown{true};
        eachLine(s + 1, e, [&shown](TextLine &l) {
            l.visible = shown.back();
            if (l.isBlockStart && !l.isBlockEnd)
                shown.push_back(shown.back() && !l.folded);
            else if (l.isBlockEnd && !l.isBlockStart && shown.size() > 1)
                shown.pop_back();
        });
    }
    // Marked stale before the notice, so that a receiver asking for rows gets new ones.
    mInvisible = -1;
    NotifyLineCountChanged();
    return s;
}

// Inner blocks are folded as well, so they are still closed when the outer one is opened again.
void LineManager::foldAll()
{
    for (auto made = mMade.begin(); made != mMade.end();) {
        if (made->line->isBlockStart && !made->line->folded) {
            const int index = made->index;
            toggleLineFolding(index);
            // The fold may have made the lines it hides.
            made = mMade.from(index + 1);
        } else {
            ++made;
        }
    }
}

void LineManager::unfoldAll()
{
    const int before = Count() - invisibleLines();
    for (const MadeLines::Entry &made : mMade) {
        made.line->folded = false;
        made.line->visible = true;
    }
    mInvisible = -1;
    if (Count() - invisibleLines() != before)
        NotifyLineCountChanged();
}

// Goes up from index, opening folded lines until it meets a visible one. With 2 to 9 folded and 4
// to 6 folded inside, revealing 5 opens 4, then 2.
void LineManager::revealLine(int index)
{
    for (int i = std::min(index, Count() - 1); i >= 0; --i) {
        const TextLine *line = madeLine(i);
        if (line && line->folded)
            toggleLineFolding(i);
        if (!line || line->visible)
            break;
    }
}

int LineManager::getNumberOfVisibleLinesUpToLine(int index)
{
    if (invisibleLines() == 0)
        return index;
    const auto cached = mVisibleCache.constFind(index);
    if (cached != mVisibleCache.cend())
        return *cached;
    int hidden = 0;
    for (auto made = mMade.begin(); made != mMade.end() && made->index <= index; ++made)
        if (!made->line->visible)
            ++hidden;
    const int row = index - hidden;
    mVisibleCache.insert(index, row);
    return row;
}

int LineManager::getNumberOfLinesNeededToView(int row)
{
    if (invisibleLines() == 0)
        return row;
    const auto cached = mNeededCache.constFind(row);
    if (cached != mNeededCache.cend())
        return *cached;
    // The row's line lies as many lines past row as there are hidden lines
    // up to it: only made lines can be hidden.
    int answer = std::max(row, 0);
    for (auto made = mMade.begin(); made != mMade.end() && made->index <= answer; ++made)
        if (!made->line->visible)
            ++answer;
    answer = std::min(answer, Count() - 1);
    mNeededCache.insert(row, answer);
    return answer;
}

// Falls back to the nearest visible line above if none follows. With nothing hidden, index comes
// back unchecked, even out of range.
int LineManager::nextVisibleLine(int index)
{
    if (invisibleLines() == 0)
        return index;
    for (int i = std::max(index, 0); i < Count(); ++i)
        if (!madeLine(i) || madeLine(i)->visible)
            return i;
    return previousVisibleLine(index);
}

int LineManager::previousVisibleLine(int index)
{
    if (invisibleLines() == 0)
        return index;
    for (int i = std::min(index, Count() - 1); i >= 0; --i)
        if (!madeLine(i) || madeLine(i)->visible)
            return i;
    return -1;
}
