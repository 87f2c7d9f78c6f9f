/*
 * Compares, searches, cuts and rewrites QString text, with quicker paths for plain ASCII and for
 * stretches free of surrogates. The search functions turn 1-based positions into Qt's 0-based ones
 * and back, so Qt's -1 for a miss becomes 0, and Replace builds on that result. Tests for empty
 * patterns and counts below 1 come before the Qt calls, which would treat such input differently.
 * No function keeps state between calls; PairPlaces appends to the caller's vector and Sort
 * reorders the caller's list.
 */
#include "platform/text.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Text {

qsizetype FindSurrogate(const char16_t *p, qsizetype n)
{
    // A block of units tested at once, the loop left at the first block
    // that holds one: megabytes are crossed at the speed memory is read
    // (a text of 50 MB is read again at each undo and redo of it).
    constexpr qsizetype kBlock = 32;
    qsizetype i = 0;
#ifdef __SSE2__
    // Masking a unit with 0xF800 keeps its top five bits, which equal 0xD800 for exactly 0xD800 to
    // 0xDFFF: 0xDC00 becomes 0xD800, while 0xE000 stays 0xE000.
    const __m128i high5 = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    const auto eight = [&](qsizetype at) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + at));
        return _mm_cmpeq_epi16(_mm_and_si128(units, high5), surrogate);
    };
    for (; i + kBlock <= n; i += kBlock) {
        const __m128i hits = _mm_or_si128(_mm_or_si128(eight(i), eight(i + 8)), _mm_or_si128(eight(i + 16), eight(i + 24)));
        if (_mm_movemask_epi8(hits) != 0)
            break;
    }
#else
    for (; i + kBlock <= n; i += kBlock) {
        unsigned hit = 0;
        // The subtraction wraps at 16 bits, so one comparison checks both ends of the range:
        // 0x0041 becomes 0x2841 and fails, 0xDFFF becomes 0x7FF and passes.
        for (qsizetype j = 0; j < kBlock; ++j)
            hit |= unsigned(char16_t(p[i + j] - 0xD800u) < 0x800u);
        if (hit)
            break;
    }
#endif
    // Finds the exact index inside the block that stopped the loop above, and covers the last
    // units when fewer than 32 remain.
    for (; i < n; ++i)
        if (QChar::isSurrogate(p[i]))
            return i;
    return n;
}

bool HasSurrogates(const char16_t *p, qsizetype n)
{
    return FindSurrogate(p, n) != n;
}

// A lone surrogate only clears the result; the walk goes on, so places still receives every pair,
// after the entries it already held.
bool PairPlaces(const char16_t *p, qsizetype n, std::vector<int> &places)
{
    bool paired = true;
    ForEachSurrogate(
        p, n, [&places](qsizetype i) { places.push_back(int(i)); }, [&paired](qsizetype) { paired = false; });
    return paired;
}

namespace {

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// A start one past the end is out of range, so no start is in range for an empty text.
bool inRange(int start, const QString &text)
{
    return start >= 1 && start <= text.size();
}

} // namespace

QString EndOfLine()
{
    return QStringLiteral("\n");
}

bool Equals(const QString &a, const QString &b)
{
    // Names, keywords and directives are compared all the time and are
    // nearly always plain ASCII: those are folded inline. Case folding keeps
    // the length of a text in UTF-16 units.
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = pa[i].unicode();
        const char16_t y = pb[i].unicode();
        // One non-ASCII unit on either side hands the whole comparison to Qt, as an ASCII letter
        // can match one: the Kelvin sign U+212A folds to "k".
        if (x >= 128 || y >= 128)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (AsciiLower(x) != AsciiLower(y))
            return false;
    }
    return true;
}

int Compare(const QString &a, const QString &b)
{
    return sign(a.compare(b, Qt::CaseInsensitive));
}

bool LessThan(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

bool StartsWith(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool EndsWith(const QString &text, const QString &suffix)
{
    return text.endsWith(suffix, Qt::CaseInsensitive);
}

bool Contains(const QString &text, const QString &find)
{
    return text.contains(find, Qt::CaseInsensitive);
}

QString Fold(const QString &text)
{
    return text.toCaseFolded();
}

int IndexOf(const QStringList &list, const QString &value)
{
    for (int i = 0; i < list.size(); ++i) {
        if (Equals(list.at(i), value))
            return i;
    }
    return -1;
}

bool ListContains(const QStringList &list, const QString &value)
{
    return IndexOf(list, value) >= 0;
}

void Sort(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), LessNoCase());
}

int CompareBinary(const QString &a, const QString &b)
{
    return sign(a.compare(b, Qt::CaseSensitive));
}

int CompareLexicographic(const QString &a, const QString &b)
{
    const int folded = sign(a.compare(b, Qt::CaseInsensitive));
    if (folded != 0)
        return folded;
    // Same letters: the first difference in case decides, lower case first.
    for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
        const QChar ca = a.at(i);
        const QChar cb = b.at(i);
        if (ca == cb)
            continue;
        if (ca.isLower() != cb.isLower())
            return ca.isLower() ? -1 : 1;
        // Two lower-case forms can also fold alike, such as the Greek final sigma U+03C2 and sigma
        // U+03C3; the code value then decides, so the result is 0 only for identical texts.
        return ca.unicode() < cb.unicode() ? -1 : 1;
    }
    return sign(int(a.size() - b.size()));
}

int StrComp(const QString &a, const QString &b, int mode)
{
    return mode == Binary ? CompareBinary(a, b) : CompareLexicographic(a, b);
}

int InStr(const QString &source, const QString &find)
{
    return InStr(1, source, find);
}

int InStr(int start, const QString &source, const QString &find)
{
    // An empty find gives 0 so that search loops that step past each match end.
    if (find.isEmpty() || !inRange(start, source))
        return 0;
    // "banana" searched for "AN" from 3 starts at index 2, finds index 3 and returns 4; a miss
    // gives -1 + 1 = 0.
    return int(source.indexOf(find, start - 1, Qt::CaseInsensitive)) + 1;
}

int InStrExact(int start, const QString &source, const QString &find)
{
    if (find.isEmpty() || !inRange(start, source))
        return 0;
    return int(source.indexOf(find, start - 1, Qt::CaseSensitive)) + 1;
}

QString Replace(const QString &source, const QString &find, const QString &replacement)
{
    const int pos = InStr(source, find);
    if (pos == 0)
        return source;
    QString result = source;
    // The match has the length of find because case folding keeps lengths, whatever the letter
    // case found in source.
    return result.replace(pos - 1, find.size(), replacement);
}

QString ReplaceAll(const QString &source, const QString &find, const QString &replacement)
{
    // With an empty pattern Qt would insert the replacement around each character.
    if (find.isEmpty())
        return source;
    QString result = source;
    return result.replace(find, replacement, Qt::CaseInsensitive);
}

QString Left(const QString &text, int count)
{
    // Qt takes a negative count as the whole text, hence the test.
    return count <= 0 ? QString() : text.left(count);
}

QString Right(const QString &text, int count)
{
    return count <= 0 ? QString() : text.right(count);
}

QString Mid(const QString &text, int start)
{
    return text.mid(std::max(start, 1) - 1);
}

QString Mid(const QString &text, int start, int count)
{
    if (count <= 0)
        return QString();
    // A start below 1 is raised without shortening count: Mid("abcdef", 0, 3) gives "abc".
    return text.mid(std::max(start, 1) - 1, count);
}

int CountFields(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return 0;
    if (separator.isEmpty())
        return 1;
    // "a,,b" has two separators and so three fields, the middle one empty.
    return int(text.count(separator, Qt::CaseInsensitive)) + 1;
}

QString NthField(const QString &text, const QString &separator, int index)
{
    if (index < 1 || text.isEmpty())
        return QString();
    if (separator.isEmpty())
        return index == 1 ? text : QString();
    // Walks to the one field asked for instead of cutting out every field;
    // directives read their first field of a one-field value all the time.
    // A separator of plain ASCII signs (",") matches the same with the much
    // quicker exact search.
    const bool plainSigns = std::all_of(separator.begin(), separator.end(), FoldsOnlyToItself);
    const Qt::CaseSensitivity cs = plainSigns ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype start = 0;
    // For field 2 of "a,b,c" the loop leaves start at 2, the next separator is at 3, and mid(2, 1)
    // gives "b". Running out of separators first means there is no such field.
    for (int i = 1; i < index; ++i) {
        const qsizetype at = text.indexOf(separator, start, cs);
        if (at < 0)
            return QString();
        start = at + separator.size();
    }
    const qsizetype end = text.indexOf(separator, start, cs);
    if (end < 0)
        return start == 0 ? text : text.mid(start);
    return text.mid(start, end - start);
}

QStringList Split(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return {};
    if (separator.isEmpty()) {
        // Qt's own split on an empty separator would add an empty item at each end.
        QStringList characters;
        for (const QChar c : text)
            characters.append(QString(c));
        return characters;
    }
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

QString Join(const QStringList &items, const QString &separator)
{
    return items.join(separator);
}

QString Trim(const QString &text)
{
    return text.trimmed();
}

QString LTrim(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

QString TitleCase(const QString &text)
{
    QString result = text.toLower();
    bool atWordStart = true;
    for (QChar &c : result) {
        // A digit can start a word too, so "3RD one-way" becomes "3rd One-Way".
        if (c.isLetterOrNumber()) {
            if (atWordStart)
                c = c.toUpper();
            atWordStart = false;
        } else {
            atWordStart = true;
        }
    }
    return result;
}

QString EscapeMarkup(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    // Each source character is looked at once, so the ampersand of an entity just added is not
    // escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\""); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace Text
