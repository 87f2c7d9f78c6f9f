#pragma once
// Maps UTF-16 positions of one line to code-point positions: the identity
// when the line holds nothing above U+FFFF, otherwise one step back for each
// surrogate pair before the position.
#include <QString>
#include <algorithm>
#include <vector>

class Utf16Map
{
public:
    explicit Utf16Map(QStringView text)
    {
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
                mPairs.push_back(int(i++));
    }
    int toCodePoint(int utf16) const
    {
        if (mPairs.empty())
            return utf16;
        // Pairs that end at or before the position each count one unit less.
        return utf16 - int(std::upper_bound(mPairs.begin(), mPairs.end(), utf16 - 2) - mPairs.begin());
    }
    // The position after one character at utf16.
    int next(QStringView text, int utf16) const
    {
        return utf16 + ((utf16 + 1 < text.size() && text[utf16].isHighSurrogate()) ? 2 : 1);
    }

private:
    std::vector<int> mPairs;
};
