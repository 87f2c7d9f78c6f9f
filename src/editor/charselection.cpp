/*
 * Keeps a list of coloured ranges in which no two overlap. AddSelection() compares the new range
 * with each stored one through OverlapsSelection() and merges, cuts or removes the stored one
 * according to the code returned. The new range joins the list last, once its place is clear.
 */
#include "editor/charselection.h"

#include <algorithm>

int CharSelection::OverlapsSelection(const CharSelection &o) const
{
    const int end = EndOffset();
    const int oEnd = o.EndOffset();
    if (offset == o.offset && length() == o.length())
        return 7;
    // The order of the tests matters, as later ones rely on earlier ones having failed. Ends are
    // exclusive: [0,3) and [3,6) give 0, so touching ranges stay separate even in one colour.
    if (o.inRange(offset) && end == oEnd)
        return 3;
    if (offset == o.offset && o.inRange(end))
        return 6;
    if (inRange(o.offset) && !inRange(oEnd))
        return 1;
    if (o.inRange(offset) && !o.inRange(end))
        return 4;
    if (o.inRange(offset) && o.inRange(end))
        return 2;
    if (inRange(o.offset) && inRange(oEnd))
        return 5;
    return 0;
}

CharSelectionPtr CharSelectionManager::AddSelection(const CharSelectionPtr &n)
{
    if (!n || n->length() == 0)
        return nullptr;
    for (size_t i = 0; i < mSelections.size();) {
        CharSelectionPtr r = mSelections[i];
        const int c = r->OverlapsSelection(*n);
        if (c == 0) {
            ++i;
            continue;
        }
        // The new range grows to cover both and the stored one goes; i stays, as the next entry
        // has moved into its place.
        if (r->SelectionColor == n->SelectionColor) {
            const int start = std::min(r->offset, n->offset);
            const int end = std::max(r->EndOffset(), n->EndOffset());
            n->offset = start;
            n->setLength(end - start);
            n->StartLine = std::min(n->StartLine, r->StartLine);
            n->EndLine = std::max(n->EndLine, r->EndLine);
            mSelections.erase(mSelections.begin() + std::ptrdiff_t(i));
        } else if (c == 1 || c == 5) {
            // The part from the new start on becomes a range of its own, made before r is
            // shortened because it needs r's old end. The loop meets it later: with r [0,10) and n
            // [3,6), r becomes [0,3) and t [3,10), which is then trimmed to [6,10).
            auto t = std::make_shared<CharSelection>(n->offset, r->EndOffset() - n->offset, n->StartLine, r->EndLine,
                                                     r->SelectionColor);
            t->LosesFocus = r->LosesFocus;
            t->Rounded = r->Rounded;
            mSelections.push_back(t);
            r->setLength(n->offset - r->offset);
            r->EndLine = n->StartLine;
            ++i;
        } else if (c == 4) {
            // Length before offset, since EndOffset() depends on both: [3,10) against [3,6) gets
            // length 4, then offset 6.
            r->setLength(r->EndOffset() - n->EndOffset());
            r->offset = n->EndOffset();
            r->StartLine = n->EndLine;
            ++i;
        } else {
            // Codes 2, 3, 6 and 7: the new range covers the stored one completely.
            mSelections.erase(mSelections.begin() + std::ptrdiff_t(i));
        }
    }
    mSelections.push_back(n);
    mCount = int(mSelections.size());
    return n;
}

std::vector<CharSelectionPtr> CharSelectionManager::SelectionsForLine(int line) const
{
    std::vector<CharSelectionPtr> out;
    for (const CharSelectionPtr &s : mSelections)
        if (s->IsLineIndexInRange(line))
            out.push_back(s);
    return out;
}

void CharSelectionManager::Clear()
{
    mSelections.clear();
    mCount = 0;
}
