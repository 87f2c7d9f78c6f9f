/*
 * Compiles patterns with the options asked for and makes subjects fit for the unchecked search. A
 * replaced surrogate is one unit for one unit, so offsets found in the repaired copy hold in the
 * original text too.
 */
#include "editor/regexcache.h"

QRegularExpression RegexCache::compile(const QString &pattern, bool caseSensitive, bool dotMatchesAll)
{
    QRegularExpression::PatternOptions options;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (dotMatchesAll)
        options |= QRegularExpression::DotMatchesEverythingOption;
    QRegularExpression regex(pattern, options);
    // An invalid pattern is returned as it is, for the caller to test with isValid.
    if (regex.isValid())
        regex.optimize();
    return regex;
}

QString RegexCache::validText(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // The text is copied only once a lone surrogate turns up; what lies before i has been
        // checked already.
        QString fixed = text;
        for (qsizetype k = i; k < n; ++k) {
            const QChar d = fixed.at(k);
            if (d.isHighSurrogate() && k + 1 < n && fixed.at(k + 1).isLowSurrogate())
                ++k;
            else if (d.isSurrogate())
                fixed[k] = QChar(0xFFFD);
        }
        return fixed;
    }
    return text;
}
