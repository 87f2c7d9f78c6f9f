#pragma once
// Builds an alternation of patterns, each inside a group of its own, and
// remembers which group encloses which pattern, so that a match can be traced
// back to the pattern (the context or symbol kind) that produced it.
#include <QRegularExpressionMatch>
#include <QString>
#include <vector>

class PatternGroups
{
public:
    void add(const QString &pattern);
    const QString &pattern() const { return mPattern; }
    int groupCount() const { return mCount; }
    const std::vector<int> &enclosingGroups() const { return mIndex; }
    // Index of the pattern that made the match: the first group whose text
    // equals the whole match picks it; -1 when that group encloses none. When
    // no group equals the match, the first enclosing group that ends with it
    // (its pattern kept only its end, with "\K") picks it, else 0.
    int trace(const QRegularExpressionMatch &match) const;

    // Capturing groups in a pattern: not "(?", not escaped, not in a class.
    static int countGroups(const QString &pattern);

private:
    QString mPattern;
    int mCount = 0;
    std::vector<int> mIndex;
};

