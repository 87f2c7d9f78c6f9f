#pragma once
// The framework's string functions on QString. Equality, ordering, search and
// replace ignore letter case, as everywhere in the program; positions count
// from 1 and a search that finds nothing gives 0. The two three-way
// comparisons (binary and lexicographic) are the exceptions: letter case
// counts in both.
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace Text {

// The platform's one line end.
QString EndOfLine();

// Whether a and b hold the same characters; mostly they are the very same
// text, which is told without comparing.
inline bool SameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Whether the units hold a surrogate, paired or lone: whether any character
// lies outside the first plane, or the text is broken there.
bool HasSurrogates(const char16_t *units, qsizetype count);
// The index of the first surrogate among the units, count when none is.
qsizetype FindSurrogate(const char16_t *units, qsizetype count);
// Calls pair(i) for each pair of surrogates at i and lone(i) for each lone
// surrogate at i among the n units, in order. The units between are
// crossed in vector passes: megabytes with a few pairs cost milliseconds.
template<class Pair, class Lone>
void ForEachSurrogate(const char16_t *p, qsizetype n, Pair pair, Lone lone)
{
    for (qsizetype i = FindSurrogate(p, n); i < n; i += FindSurrogate(p + i, n - i)) {
        if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            pair(i);
            i += 2;
        } else {
            lone(i);
            ++i;
        }
    }
}
// The indexes of the surrogate pairs among the units (of their first unit),
// in order, added to places; false when a lone surrogate is among them.
bool PairPlaces(const char16_t *units, qsizetype count, std::vector<int> &places);

// --- Comparison ignoring letter case -----------------------------------

bool Equals(const QString &a, const QString &b);

// --- Single characters ignoring letter case ----------------------------
// Hot loops over roll texts and keys fold plain ASCII inline and leave the
// framework's case folding to everything else.

// Plain ASCII capitals in lower case; every other code unit as it is.
inline char16_t AsciiLower(char16_t u) { return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u; }
// Whether two characters are equal ignoring letter case.
inline bool SameLetter(QChar a, QChar b)
{
    const char16_t x = a.unicode();
    const char16_t y = b.unicode();
    if (x == y)
        return true;
    if (x < 128 && y < 128)
        return AsciiLower(x) == AsciiLower(y);
    return a.toCaseFolded() == b.toCaseFolded();
}
// An ASCII sign (no letter) folds only to itself, so an exact search for it
// finds what a search ignoring case finds.
inline bool FoldsOnlyToItself(QChar c) { return c.unicode() < 128 && !c.isLetter(); }
// Which of the ASCII signs occur in text, as bits: bit i for signs[i]. One
// pass over the text, where a search per sign walks it once each.
inline quint32 SignsIn(QStringView text, std::string_view signs)
{
    const quint32 all = (quint32(1) << signs.size()) - 1;
    // Most characters are none of the signs: a set of the signs says so in one step.
    quint64 set[2] = {0, 0};
    for (const char sign : signs)
        set[uchar(sign) >> 6] |= quint64(1) << (uchar(sign) & 63);
    quint32 found = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 128 || !((set[u >> 6] >> (u & 63)) & 1))
            continue;
        for (size_t i = 0; i < signs.size(); ++i)
            if (u == char16_t(signs[i]))
                found |= quint32(1) << i;
        if (found == all)
            break;
    }
    return found;
}
// -1, 0 or 1.
int Compare(const QString &a, const QString &b);
bool LessThan(const QString &a, const QString &b);
bool StartsWith(const QString &text, const QString &prefix);
bool EndsWith(const QString &text, const QString &suffix);
bool Contains(const QString &text, const QString &find);

// The key under which case-insensitive hashes and sets file a text.
QString Fold(const QString &text);

// A comparator for std::map, std::sort and the like.
struct LessNoCase {
    bool operator()(const QString &a, const QString &b) const { return LessThan(a, b); }
};

// The 0-based index of the first item equal to value, -1 when there is none.
int IndexOf(const QStringList &list, const QString &value);
bool ListContains(const QStringList &list, const QString &value);
// Sorts ignoring letter case; equal items keep their order.
void Sort(QStringList &list);

// --- The three-way comparisons of the comparison modes ---------------------

enum CompareMode { Binary = 0, Lexicographic = 1 };

// Character codes in turn: "B" < "a", "Spam" < "spam".
int CompareBinary(const QString &a, const QString &b);
// Dictionary order: letters first compared without case ("a" < "B"); texts
// that differ only in letter case then order lower case first ("spam" < "Spam").
int CompareLexicographic(const QString &a, const QString &b);
// Mode 0 binary, any other mode lexicographic.
int StrComp(const QString &a, const QString &b, int mode);

// --- Search and replace, ignoring letter case ------------------------------

// Position (from 1) of the first occurrence at or after start; 0 when there is
// none, when find is empty or start lies outside the text.
int InStr(const QString &source, const QString &find);
int InStr(int start, const QString &source, const QString &find);
// The same with letter case counting.
int InStrExact(int start, const QString &source, const QString &find);

// The first occurrence, or every occurrence, of find replaced.
QString Replace(const QString &source, const QString &find, const QString &replacement);
QString ReplaceAll(const QString &source, const QString &find, const QString &replacement);

// --- Pieces, with 1-based positions ----------------------------------------

QString Left(const QString &text, int count);
QString Right(const QString &text, int count);
// From start (1-based) to the end, or count characters from start. A start
// below 1 counts as 1.
QString Mid(const QString &text, int start);
QString Mid(const QString &text, int start, int count);

// Fields cut at a separator that matches without letter case. CountFields of
// the empty text is 0; NthField outside 1..CountFields gives "". An empty
// separator gives the whole text as one field.
int CountFields(const QString &text, const QString &separator);
QString NthField(const QString &text, const QString &separator, int index);

// Cut at every occurrence of the separator (ignoring case); n occurrences give
// n + 1 items. An empty separator gives one item per character. The empty text
// gives no item, as CountFields counts it.
QStringList Split(const QString &text, const QString &separator = QStringLiteral(" "));
QString Join(const QStringList &items, const QString &separator = QStringLiteral(" "));

// White space (blanks, tabs, line ends and other Unicode spaces) removed from
// both ends, the start or the end.
QString Trim(const QString &text);
QString LTrim(const QString &text);
QString RTrim(const QString &text);

// First letter of each word upper case, the rest lower case.
QString TitleCase(const QString &text);

// Text as it stands in XML markup: "&", "<" and ">" as entities, and in an
// attribute value the double quote too.
QString EscapeMarkup(const QString &text, bool attribute = false);

} // namespace Text
