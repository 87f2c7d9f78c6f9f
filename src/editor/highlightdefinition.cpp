/*
 * Cuts a line into coloured segments, tests it for block markers and collects its document
 * symbols. The contexts are joined into one scanner; each match goes to the context it belongs to,
 * and text between matches gets DefaultColor. A block left open is returned, and the caller passes
 * it back as continued with the next line. Searching works in UTF-16 units on text that went
 * through RegexCache::validText(), while segments and symbols hold code points.
 */
#include "editor/highlightdefinition.h"

#include "editor/utf16map.h"

#include <algorithm>

HighlightDefinition::HighlightDefinition()
{
    // Gives blanks outside other contexts segments of their own type. The pattern must be set
    // before addContext() reads it.
    auto whitespace = std::make_shared<HighlightContext>(false, false);
    whitespace->EntryRegEx = HighlightContext::kWhitespacePattern;
    whitespace->Name = HighlightContext::kWhitespaceName;
    addContext(whitespace);
}

void HighlightDefinition::addContext(const HighlightContextPtr &context)
{
    if (!context)
        return;
    mContexts.push_back(context);
    // The order must match mContexts, since highlight() uses the index from trace() to pick the
    // context.
    mGroups.add(context->contextRegEx());
}

void HighlightDefinition::addSymbol(const SymbolsDefinitionPtr &symbol)
{
    if (!symbol)
        return;
    mSymbols.push_back(symbol);
    mSymbolGroups.add(symbol->EntryRegex);
}

void HighlightDefinition::addBlockStartMarker(const QString &pattern, double indent)
{
    for (auto &entry : mStartMarkers) {
        // The comparison ignores case and the first spelling stays: "begin" with 1 followed by
        // "BEGIN" with 2 leaves "begin" with 2.
        if (entry.first.compare(pattern, Qt::CaseInsensitive) == 0) {
            entry.second = indent;
            return;
        }
    }
    mStartMarkers.emplace_back(pattern, indent);
}

void HighlightDefinition::addBlockEndMarker(const QString &pattern)
{
    for (const QString &entry : mEndMarkers)
        if (entry.compare(pattern, Qt::CaseInsensitive) == 0)
            return;
    mEndMarkers.push_back(pattern);
}

HighlightContextPtr HighlightDefinition::highlight(const QString &line, std::vector<TextSegment> &segments,
                                                   const HighlightContextPtr &continued) const
{
    int resume = 0;
    return highlight(line, segments, continued, -1, resume);
}

HighlightContextPtr HighlightDefinition::highlight(const QString &line, std::vector<TextSegment> &segments,
                                                   const HighlightContextPtr &continued, int stopAfter,
                                                   int &resume) const
{
    const QString text = RegexCache::validText(line);
    const Utf16Map map(text);
    const QStringView view(text);
    HighlightContextPtr result;
    int pos = 0;
    int search = 0;
    auto plain = [&](int from, int to) {
        if (to > from)
            segments.emplace_back(map.toCodePoint(from), map.toCodePoint(to) - map.toCodePoint(from),
                                  TextSegment::Text, DefaultColor, Color(), false, false, false);
    };
    if (continued) {
        // The empty match at 0 makes the block seek its end from the line's first character. If it
        // stays open, search is at the text's end and the loop below does not run.
        if (continued->highlight(view, 0, map, 0, 0, search, mCaseSensitive, segments))
            result = continued;
        pos = search;
    }
    const QRegularExpression &scanner = mScanner.get(mGroups.pattern(), mCaseSensitive);
    while (scanner.isValid() && search < view.size()) {
        const QRegularExpressionMatch m = RegexCache::search(scanner, view, search);
        if (!m.hasMatch())
            break;
        const int start = int(m.capturedStart(0));
        const int length = int(m.capturedLength(0));
        if (length == 0) {
            search = map.next(view, start);
            continue;
        }
        const int k = mGroups.trace(m);
        if (k < 0)
            break;
        // With stopAfter at 100, a token at 97 of length 6 is still taken whole; the next one, at
        // 104, is left and resume points to it.
        if (stopAfter >= 0 && start >= stopAfter) {
            // The rest is left to the next piece, from this token on.
            plain(pos, start);
            resume = map.toCodePoint(start);
            return result;
        }
        plain(pos, start);
        // Set to the match's end beforehand, because the context's highlight() moves it only for a
        // block.
        search = start + length;
        if (mContexts[size_t(k)]->highlight(view, 0, map, start, length, search, mCaseSensitive, segments))
            result = mContexts[size_t(k)];
        pos = search;
        // A token that touches the end of the text may go on in the next piece. An open block is
        // excluded, as it is returned in result and can be continued from there.
        if (stopAfter >= 0 && !result && search >= view.size()) {
            resume = -1;
            return result;
        }
    }
    if (stopAfter >= 0) {
        // No token is left before the stop: the plain text up to it is
        // whole; what follows may hold a token cut by the text's end.
        if (pos < stopAfter) {
            plain(pos, stopAfter);
            pos = stopAfter;
        }
        resume = map.toCodePoint(pos);
        return result;
    }
    plain(pos, int(view.size()));
    resume = map.toCodePoint(int(view.size()));
    return result;
}

int HighlightDefinition::isBlockStart(const QString &text) const
{
    if (mStartMarkers.empty())
        return 0;
    // Only the first marker is tested, ignoring case. Its indent is rounded, so 0.4 gives 0, the
    // same as no match.
    const QRegularExpression &marker = mStartMarker.get(mStartMarkers.front().first, false, false);
    if (marker.isValid() && RegexCache::search(marker, RegexCache::validText(text)).hasMatch())
        return qRound(mStartMarkers.front().second);
    return 0;
}

bool HighlightDefinition::isBlockEnd(const QString &text) const
{
    if (mEndMarkers.empty())
        return false;
    const QRegularExpression &marker = mEndMarker.get(mEndMarkers.front(), false, false);
    return marker.isValid() && RegexCache::search(marker, RegexCache::validText(text)).hasMatch();
}

DictionaryPtr HighlightDefinition::ScanSymbols(const QString &line) const
{
    const QString text = RegexCache::validText(line);
    if (mSymbolGroups.pattern().isEmpty())
        return nullptr;
    const QRegularExpression &scanner = mSymbolScanner.get(mSymbolGroups.pattern(), false, false);
    if (!scanner.isValid())
        return nullptr;
    const Utf16Map map(text);
    DictionaryPtr table;
    int k = 0;
    int search = 0;
    while (search <= text.size()) {
        const QRegularExpressionMatch m = RegexCache::search(scanner, text, search);
        if (!m.hasMatch())
            break;
        const int start = int(m.capturedStart(0));
        // Steps on after an empty match too, or the loop would keep finding it.
        search = m.capturedLength(0) > 0 ? int(m.capturedEnd(0)) : map.next(text, start);
        const int traced = mSymbolGroups.trace(m);
        if (traced < 0)
            break;
        if (m.capturedLength(0) > 0)
            k = traced;
        // A match of blanks only has no name and is dropped. The position stored is that of the
        // match before trimming, so " Foo" found at 3 gives "Foo" at 3.
        const QString name = m.captured(0).trimmed();
        if (name.isEmpty())
            continue;
        if (!table)
            table = std::make_shared<Dictionary>();
        table->setValue(name, Variant(std::make_shared<DocumentSymbol>(name, map.toCodePoint(start),
                                                                       mSymbols[size_t(k)]->Type)));
    }
    return table;
}

std::vector<HighlightContextPtr> HighlightDefinition::Contexts() const
{
    std::vector<HighlightContextPtr> out;
    for (const HighlightContextPtr &c : mContexts)
        if (!c->isWhitespace())
            out.push_back(c);
    return out;
}

QStringList HighlightDefinition::Keywords() const
{
    QStringList list;
    for (const HighlightContextPtr &c : mContexts)
        c->ListKeywords(list);
    // The sort is stable, so spellings that differ only in case keep the order of the contexts;
    // duplicates stay.
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}
