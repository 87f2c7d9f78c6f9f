/*
 * Keeps a short list of distinct texts; a repeated text is refused and keeps its old place.
 */
#include "roller/rollhistory.h"

bool RollHistory::Contains(const QString &text) const
{
    return mRows.contains(text, Qt::CaseInsensitive);
}

bool RollHistory::Add(const QString &text)
{
    if (text.isEmpty() || Contains(text))
        return false;
    mRows.append(text);
    // Rows grow by one per call, so dropping one at 21 restores the limit.
    if (mRows.size() > kMaxRows)
        mRows.removeFirst();
    return true;
}
