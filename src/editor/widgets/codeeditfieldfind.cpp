// The control's literal search: forward from an offset, letter case
// optionally ignored, wrapping once. It reads the text storage in place, code
// point by code point, in time linear in the text and the term.
#include "editor/widgets/codeeditfield.h"

#include "core/prompts.h"
#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/textline.h"

#include <vector>

namespace {

char32_t fold(char32_t c, bool ignoreCase)
{
    return ignoreCase ? QChar::toCaseFolded(c) : c;
}

// Knuth–Morris–Pratt: the first match of term at or after from, or -1.
int findInStorage(const GapBuffer &storage, const std::u32string &term, int from, bool ignoreCase)
{
    const int m = int(term.size());
    const int n = storage.Length();
    if (m == 0 || from < 0 || n - from < m)
        return -1;
    std::vector<char32_t> pattern(term.size());
    for (int i = 0; i < m; ++i)
        pattern[size_t(i)] = fold(term[size_t(i)], ignoreCase);
    std::vector<int> fail(size_t(m), 0);
    for (int i = 1, k = 0; i < m; ++i) {
        while (k > 0 && pattern[size_t(i)] != pattern[size_t(k)])
            k = fail[size_t(k - 1)];
        if (pattern[size_t(i)] == pattern[size_t(k)])
            ++k;
        fail[size_t(i)] = k;
    }
    for (int i = from, k = 0; i < n; ++i) {
        const char32_t c = fold(storage.charAt(i), ignoreCase);
        while (k > 0 && c != pattern[size_t(k)])
            k = fail[size_t(k - 1)];
        if (c == pattern[size_t(k)])
            ++k;
        if (k == m)
            return i - m + 1;
    }
    return -1;
}

} // namespace

int CodeEditField::Find(const QString &text, bool ignoreCase, bool wrapAround, bool redraw, int startOffset)
{
    if (text.isEmpty())
        return -1;
    const std::shared_ptr<GapBuffer> storage = TextStorage();
    if (startOffset < 0)
        startOffset = mSelStart + mSelLength;
    const std::u32string term = GapBuffer::toCodePoints(text);
    const int hit = findInStorage(*storage, term, std::min(startOffset, storage->Length()), ignoreCase);
    if (hit < 0) {
        if (!wrapAround)
            return -1;
        Prompts::Beep();
        return Find(text, ignoreCase, false, redraw, 0);
    }
    const std::shared_ptr<LineManager> table = lines();
    const int lineIndex = table->getLineNumberForOffset(hit, 0);
    if (const TextLinePtr line = table->getLine(lineIndex); line && !line->visible) {
        table->revealLine(lineIndex);
        CalculateMaxVerticalSB();
        InvalidateAllLines();
    }
    changeSelection(hit, int(term.size()));
    if (redraw)
        Redraw(false);
    return mSelStart;
}

int CodeEditField::ReplaceAll(const QString &text, const QString &replacement, bool ignoreCase, int eventID)
{
    if (text.isEmpty())
        return 0;
    const std::shared_ptr<GapBuffer> storage = TextStorage();
    const std::u32string term = GapBuffer::toCodePoints(text);
    const int m = int(term.size());
    // Every occurrence in the text as it is now, each search going on behind
    // the previous one, as replacing one by one would find them.
    std::vector<int> hits;
    for (int at = findInStorage(*storage, term, 0, ignoreCase); at >= 0;
         at = findInStorage(*storage, term, at + m, ignoreCase))
        hits.push_back(at);
    if (hits.empty())
        return 0;
    const OneAction action(*this);
    // The occurrences of one line are replaced by one edit: a run of single
    // edits measured and re-parsed the line once per occurrence.
    const int grown = GapBuffer::codePointCount(replacement) - m;
    const QPointer<CodeEditField> self(this);
    int shift = 0;
    for (size_t first = 0; first < hits.size() && self;) {
        size_t last = first;
        while (last + 1 < hits.size() && storage->findLineEnd(hits[last] + m + shift, hits[last + 1] + shift)
                                             == hits[last + 1] + shift)
            ++last;
        const int start = hits[first] + shift;
        QString replaced;
        for (size_t k = first; k <= last; ++k) {
            if (k > first)
                replaced += storage->getText(hits[k - 1] + m + shift, hits[k] - hits[k - 1] - m);
            replaced += replacement;
        }
        const int length = hits[last] + m - hits[first];
        Replace(start, length, replaced, eventID);
        shift += grown * int(last - first + 1);
        first = last + 1;
    }
    return int(hits.size());
}

