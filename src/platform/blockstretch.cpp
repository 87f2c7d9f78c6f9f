/*
 * Presents a block with one patched hole as a single text, either piecewise through parts() or
 * joined by text(), which reuses the block's memory when it can.
 */
#include "platform/blockstretch.h"

#include <utility>

BlockStretch BlockStretch::Of(QString text)
{
    // Read before the move: arguments may be evaluated in any order, and a moved-from text no
    // longer has its size.
    const qsizetype size = text.size();
    return Within(std::move(text), 0, size);
}

BlockStretch BlockStretch::Within(QString text, qsizetype from, qsizetype to)
{
    BlockStretch stretch;
    stretch.block = std::move(text);
    stretch.from = from;
    stretch.to = to;
    // An empty hole at the end, so the first part covers the whole stretch.
    stretch.holeStart = to;
    return stretch;
}

std::array<QStringView, 3> BlockStretch::parts() const
{
    const QStringView units(block);
    return {units.sliced(from, holeStart - from), QStringView(patch),
            units.sliced(holeStart + holeLength, to - holeStart - holeLength)};
}

bool BlockStretch::equals(QStringView text) const
{
    // Equal sizes also keep the slices below within text.
    if (text.size() != size())
        return false;
    qsizetype at = 0;
    for (const QStringView part : parts()) {
        if (text.sliced(at, part.size()) != part)
            return false;
        at += part.size();
    }
    return true;
}

bool BlockStretch::fitsInBlock(qsizetype around) const
{
    return block.isDetached() && block.capacity() >= block.size() + patch.size() + around;
}

QString BlockStretch::text(QStringView before, QStringView after) &&
{
    const bool whole = from == 0 && to == block.size() && holeLength == 0 && patch.isEmpty();
    if (whole && before.isEmpty() && after.isEmpty())
        return std::exchange(block, QString());
    if (fitsInBlock(before.size() + after.size())) {
        // Each step moves only what follows it, or nothing (the units
        // before the stretch are let go of by moving the text's start).
        QString made = std::exchange(block, QString());
        // Works from the back so that the earlier offsets stay valid. With "abcdefgh", from 1, to
        // 7 and a hole of 2 at 3 patched with "X": "abcdefg", "abcXfg", "bcXfg".
        made.truncate(to);
        made.replace(holeStart, holeLength, patch);
        made.remove(0, from);
        made.prepend(before);
        made.append(after);
        return made;
    }
    QString made;
    made.reserve(before.size() + size() + after.size());
    made.append(before);
    for (const QStringView part : parts())
        made.append(part);
    made.append(after);
    return made;
}
