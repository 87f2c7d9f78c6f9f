#include "ui/tableeditor/inplacenote.h"

#include <algorithm>
#include <utility>

void InPlaceNote::begin(const void *table, int row, int column, const Variant &value, qsizetype stretchPast)
{
    mTable = table;
    mRow = row;
    mColumn = column;
    const QString *text = value.stringIf();
    mStretch = text && text->size() > stretchPast;
    mValue = mStretch ? Variant() : value; // a short value is shared, not copied
    mStart = -1;
    mLength = 0;
    mOld = QString();
    mKept.reset();
}

void InPlaceNote::edited(qsizetype start, qsizetype removed, qsizetype inserted, const Text &text)
{
    if (!mStretch || start < 0 || removed < 0)
        return;
    if (mStart < 0) {
        mStart = start; // an empty stretch, changed by nothing yet
        mLength = 0;
    }
    // Outside the stretch the text is still the old one: what the change
    // reaches over there joins the stretch's old units.
    const qsizetype from = std::min(mStart, start);
    const qsizetype to = std::max(mStart + mLength, start + removed);
    const qsizetype before = mStart - from;
    const qsizetype after = to - mStart - mLength;
    // What the change leaves of the text is copied for the cell when its
    // block is shared (a text replaced whole is not). The units reached
    // over are kept in the text's block instead of copied when they are
    // twice as many, or too many to copy in one step.
    const qsizetype left = start == 0 && removed == text.size ? 0 : text.size - removed;
    const qsizetype reached = before + after;
    const bool keep = !mKept && (reached > 2 * left || reached > kCopiedAtOnce) && text.whole;
    QString all = keep ? text.whole() : QString();
    if (mKept) {
        mKept->from -= before;
        mKept->to += after;
    } else if (keep && all.size() == text.size) {
        mKept = BlockStretch{std::move(all), from, to, mStart, mLength, std::exchange(mOld, QString())};
    } else {
        if (before > 0)
            mOld.prepend(text.read(from, before));
        if (after > 0)
            mOld.append(text.read(mStart + mLength, after));
    }
    mStart = from;
    mLength = to - from - removed + inserted;
}

std::optional<CellChange> InPlaceNote::end(const Variant &now)
{
    mTable = nullptr;
    mRow = mColumn = -1;
    const Variant value = std::exchange(mValue, Variant());
    BlockStretch old = mKept ? std::move(*mKept) : BlockStretch::Of(std::exchange(mOld, QString()));
    mKept.reset();
    if (!mStretch) {
        if (value.isNil() || value.isSameAs(now))
            return std::nullopt;
        return CellChange::Whole(value);
    }
    mStretch = false;
    const QString *text = now.stringIf();
    if (mStart < 0 || !text || mStart + mLength > text->size())
        return std::nullopt;
    CellChange change;
    change.stretch = true;
    change.start = mStart;
    change.size = text->size();
    const QString out = text->mid(mStart, mLength);
    if (old.equals(out))
        return std::nullopt;
    change.out = BlockStretch::Of(out);
    change.in = std::move(old);
    return change;
}
