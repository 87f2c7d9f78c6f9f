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
}

void InPlaceNote::edited(qsizetype start, qsizetype removed, qsizetype inserted, const Reader &read)
{
    if (!mStretch || start < 0 || removed < 0)
        return;
    if (mStart < 0) {
        mStart = start;
        mOld = read(start, removed);
        mLength = inserted;
        return;
    }
    // Outside the stretch the text is still the old one: what the change
    // reaches over there joins the stretch's old units.
    const qsizetype from = std::min(mStart, start);
    const qsizetype to = std::max(mStart + mLength, start + removed);
    if (from < mStart)
        mOld.prepend(read(from, mStart - from));
    if (to > mStart + mLength)
        mOld.append(read(mStart + mLength, to - mStart - mLength));
    mStart = from;
    mLength = to - from - removed + inserted;
}

std::optional<CellChange> InPlaceNote::end(const Variant &now)
{
    mTable = nullptr;
    mRow = mColumn = -1;
    const Variant value = std::exchange(mValue, Variant());
    const QString old = std::exchange(mOld, QString());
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
    change.out = text->mid(mStart, mLength);
    change.in = old;
    if (change.out == change.in)
        return std::nullopt;
    return change;
}
