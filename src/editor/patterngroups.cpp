/*
 * Joins patterns into one expression such as "(first)|(second)" and finds out from a match which
 * of them made it. The engine numbers groups by their opening brackets, so add counts the groups
 * inside each pattern to know the number of the next enclosing one. trace turns a group number
 * back into the pattern's position.
 */
#include "editor/patterngroups.h"

#include <algorithm>

int PatternGroups::countGroups(const QString &pattern)
{
    int count = 0;
    bool escaped = false;
    bool inClass = false;
    // A "]" right after "[" is a plain character: "[](](a)" has one group, as the first "(" is
    // still inside the class.
    bool justOpened = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\') {
            escaped = true;
            justOpened = false;
        } else if (c == u'(') {
            const bool question = i + 1 < pattern.size() && pattern.at(i + 1) == u'?';
            if (!inClass && !escaped && !question)
                ++count;
            escaped = false;
            justOpened = false;
        } else if (c == u'[') {
            if (inClass || escaped) {
                escaped = false;
                justOpened = false;
            } else {
                inClass = true;
                justOpened = true;
            }
        } else if (c == u']') {
            if (!justOpened)
                inClass = false;
            justOpened = false;
        } else {
            escaped = false;
            justOpened = false;
        }
    }
    return count;
}

void PatternGroups::add(const QString &pattern)
{
    // The enclosing bracket opens first, so its number is taken before the inner groups are
    // counted: "a(b)" and then "c" give the indexes 1 and 3.
    ++mCount;
    mIndex.push_back(mCount);
    if (!mPattern.isEmpty())
        mPattern += u'|';
    mPattern += u'(' + pattern + u')';
    mCount += countGroups(pattern);
}

int PatternGroups::trace(const QRegularExpressionMatch &match) const
{
    const qsizetype start = match.capturedStart(0);
    const qsizetype length = match.capturedLength(0);
    const QStringView whole = match.capturedView(0);
    // Counting upwards tests an enclosing group before those inside it; groups of alternatives not
    // taken start at -1 and are skipped.
    for (int g = 1; g <= match.lastCapturedIndex(); ++g) {
        if (match.capturedStart(g) < 0 || match.capturedLength(g) != length)
            continue;
        if (match.capturedStart(g) != start && match.capturedView(g).compare(whole, Qt::CaseInsensitive) != 0)
            continue;
        const auto it = std::find(mIndex.begin(), mIndex.end(), g);
        return it == mIndex.end() ? -1 : int(it - mIndex.begin());
    }
    // A pattern that drops what it matched so far ("\K") leaves its group
    // starting before the match: the enclosing group that ends with it made it.
    for (size_t i = 0; i < mIndex.size(); ++i) {
        // For "foo\Kbar" the match is characters 3 to 6 and the group 0 to 6: the ends agree, so
        // it is picked.
        const int g = mIndex[i];
        if (g <= match.lastCapturedIndex() && match.capturedStart(g) >= 0 && match.capturedStart(g) <= start
            && match.capturedEnd(g) == match.capturedEnd(0))
            return int(i);
    }
    return 0;
}
