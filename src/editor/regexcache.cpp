#include "editor/regexcache.h"

QRegularExpression RegexCache::compile(const QString &pattern, bool caseSensitive, bool dotMatchesAll)
{
    QRegularExpression::PatternOptions options;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (dotMatchesAll)
        options |= QRegularExpression::DotMatchesEverythingOption;
    QRegularExpression regex(pattern, options);
    if (regex.isValid())
        regex.optimize();
    return regex;
}
