#pragma once
// Patterns of the syntax definitions, compiled once: letter case ignored
// unless asked, a dot also matching line ends where the definition says so.
#include <QRegularExpression>
#include <QString>

namespace RegexCache {

QRegularExpression compile(const QString &pattern, bool caseSensitive, bool dotMatchesAll = true);

// A search from offset. Subjects must be valid UTF-16 (see validText): the
// engine's own check would read the whole subject at every search, which
// makes a line of many tokens cost the square of its length.
inline QRegularExpressionMatch search(const QRegularExpression &regex, QStringView subject, qsizetype offset = 0)
{
    return regex.match(subject, offset, QRegularExpression::NormalMatch,
                       QRegularExpression::DontCheckSubjectStringMatchOption);
}

// The text itself when it is valid UTF-16, else a copy with each lone
// surrogate replaced by U+FFFD.
QString validText(const QString &text);

} // namespace RegexCache

// One compiled pattern that follows a letter-case setting: recompiled only
// when the pattern text or the setting changes.
class CompiledPattern
{
public:
    const QRegularExpression &get(const QString &pattern, bool caseSensitive, bool dotMatchesAll = true) const
    {
        if (!mBuilt || pattern != mPattern || caseSensitive != mCase) {
            mRegex = RegexCache::compile(pattern, caseSensitive, dotMatchesAll);
            mPattern = pattern;
            mCase = caseSensitive;
            mBuilt = true;
        }
        return mRegex;
    }

private:
    mutable QRegularExpression mRegex;
    mutable QString mPattern;
    mutable bool mCase = false;
    mutable bool mBuilt = false;
};
