/*
 * Walks the text once from left to right, keeping a stack of the closers that open blocks still
 * wait for. At each character it first jumps over a symbol section, then closes a block, then
 * tries the match, and last opens a block. That order lets a search find an opener or its matching
 * closer, since both are tested while the stack is empty.
 */
#include "model/sectionsearch.h"

#include "core/globalconstants.h"
#include "platform/text.h"

#include <QList>

namespace SectionSearch {

namespace {

// The text at index (0-based) begins with what, ignoring letter case.
bool beginsWithAt(const QString &source, qsizetype index, QStringView what)
{
    // The length check comes first so that a piece cut short by the end of the text is never
    // compared.
    return index + what.size() <= source.size()
           && QStringView(source).mid(index, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

bool isSymbol(QChar c, const QStringList &symbols)
{
    for (const QString &s : symbols)
        if (s.size() == 1 && sameLetter(s.at(0), c))
            return true;
    return false;
}

// A lone "<" or ">" never matches either half of "<<" or ">>".
bool refusedAngle(const QString &source, qsizetype i, const QString &find)
{
    if (find != u"<" && find != u">")
        return false;
    const QChar c = source.at(i);
    return (i > 0 && source.at(i - 1) == c) || (i + 1 < source.size() && source.at(i + 1) == c);
}

// Pops the top closer when the text at i closes it. "end" closes an if-block
// unless it is the "en" of a "then" directly followed by "d".
bool closesTop(const QString &source, qsizetype i, const QString &top)
{
    if (top == u"end") {
        if (!beginsWithAt(source, i, u"end"))
            return false;
        // In "thend" the "end" at index 2 is refused because "then" begins at index 0, two
        // characters earlier.
        return !(i >= 2 && beginsWithAt(source, i - 2, u"then"));
    }
    return sameLetter(source.at(i), top.at(0));
}

QString opensBlock(const QString &source, qsizetype i)
{
    const QChar c = source.at(i);
    if (beginsWithAt(source, i, u"if"))
        return QStringLiteral("end");
    if (c == u'[')
        return QStringLiteral("]");
    if (c == u'?' || c == u'|')
        return QString(c);
    return QString();
}

} // namespace

int FindStr(const QString &source, const QString &find, const QStringList &symbols, int start)
{
    QList<QString> closers;
    const qsizetype length = source.size();
    for (qsizetype i = qMax(start, 1) - 1; i < length; ++i) {
        const QChar c = source.at(i);
        if (isSymbol(c, symbols)) {
            // A symbol can be found only as a one-character search outside all blocks; otherwise
            // it opens a section to be skipped.
            if (closers.isEmpty() && find.size() == 1 && sameLetter(find.at(0), c))
                return int(i + 1);
            const qsizetype closing = source.indexOf(c, i + 1, Qt::CaseInsensitive);
            if (closing < 0)
                return 0;
            // Lands on the closing symbol, and the loop's own step then moves past it. Sections
            // are skipped inside open blocks too, so a "]" between two symbols closes nothing.
            i = closing;
            continue;
        }
        bool closed = false;
        if (!closers.isEmpty() && closesTop(source, i, closers.last())) {
            closers.removeLast();
            closed = true;
        }
        // Runs after the pop: in "[a]" a search for "]" from 1 empties the stack at the third
        // character and returns 3.
        if (closers.isEmpty() && beginsWithAt(source, i, find) && !refusedAngle(source, i, find))
            return int(i + 1);
        // "?" and "|" are their own closers, so without this flag the character that ends a block
        // would at once open another.
        if (!closed) {
            const QString closer = opensBlock(source, i);
            if (!closer.isEmpty())
                closers.append(closer);
        }
    }
    return 0;
}

int FindStr(const QString &source, const QString &find, int start)
{
    return FindStr(source, find, GlobalConstants::kAllSymbolsArray(), start);
}

} // namespace SectionSearch
