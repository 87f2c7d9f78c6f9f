#pragma once
// Coloured character spans with the lines they touch, and the field's set of
// highlighted ranges, kept free of overlaps: ranges of one colour merge,
// ranges of other colours are trimmed, split or dropped.
#include "editor/datarange.h"
#include "platform/color.h"

#include <memory>
#include <vector>

class CharSelection : public DataRange
{
public:
    CharSelection() = default;
    CharSelection(int offset, int length, int startLine, int endLine, Color color)
        : DataRange(offset, length), StartLine(startLine), EndLine(endLine), SelectionColor(color), LosesFocus(true)
    {
    }

    bool IsLineIndexInRange(int line) const { return StartLine <= line && line <= EndLine; }
    // How this range lies against other: 7 same span, 3 tail, 6 head, 2 inside,
    // 1 other starts strictly inside this one, 5 other inside this one,
    // 4 this starts inside other and reaches past it, 0 no shared character.
    int OverlapsSelection(const CharSelection &other) const;

    int StartLine = 0;
    int EndLine = 0;
    Color SelectionColor;
    bool LosesFocus = false;
    bool Rounded = false;
};

using CharSelectionPtr = std::shared_ptr<CharSelection>;

class CharSelectionManager
{
public:
    // Adds the range (the very object) and returns it, grown by merging; null
    // for a range of length 0.
    CharSelectionPtr AddSelection(const CharSelectionPtr &range);
    std::vector<CharSelectionPtr> SelectionsForLine(int line) const;
    void Clear();
    int SelectionCount() const { return mCount; }

private:
    std::vector<CharSelectionPtr> mSelections;
    int mCount = 0;
};
