/*
 * Splits the text matched by a syntax context into coloured segments, going down into the contexts
 * nested in it. Each sub-context adds its pattern to one combined scanner, and the group that
 * matched tells which sub-context takes over. highlight() first settles how far its own text
 * reaches, then emits the unclaimed stretches itself and hands each match to a nested context.
 * Offsets are UTF-16 units within the text passed in and turn into code points as segments are
 * stored. A context needs its patterns complete before it is added to a parent.
 */
#include "editor/highlightcontext.h"

#include "editor/utf16map.h"

const QString HighlightContext::kWhitespaceName = QStringLiteral("fieldwhitespace");
const QString HighlightContext::kWhitespacePattern = QStringLiteral("([ ]|\\t|\\x0A|(?:\\x0D\\x0A?))");

namespace {

// Tests for the characters that kWhitespacePattern matches, so that highlight() can skip the
// scanner; the two must change together.
bool holdsWhitespace(QStringView text)
{
    for (QChar c : text)
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

} // namespace

HighlightContext::HighlightContext(bool caseSensitive, bool withWhitespace) : mCaseSensitive(caseSensitive)
{
    if (withWhitespace) {
        // The inner context gets no whitespace context of its own, or construction would never
        // end. Its pattern is set before addSubContext(), which reads it at once.
        auto whitespace = std::make_shared<HighlightContext>(false, false);
        whitespace->EntryRegEx = kWhitespacePattern;
        whitespace->Name = kWhitespaceName;
        addSubContext(whitespace);
    }
}

bool HighlightContext::isWhitespace() const
{
    return Name.compare(kWhitespaceName, Qt::CaseInsensitive) == 0;
}

bool HighlightContext::isBlock() const
{
    return !StartRegEx.trimmed().isEmpty() && !EndRegEx.isEmpty();
}

void HighlightContext::setBackgroundColor(Color color)
{
    mBackground = color;
    if (!mSubContexts.empty() && mSubContexts.front()->isWhitespace())
        mSubContexts.front()->setBackgroundColor(color);
    // A colour whose rgb() is 0 counts as no background, and appendToXMLNode() then writes no
    // attribute for it.
    mHasBackground = color.rgb() != 0;
}

void HighlightContext::addKeyword(const QString &keyword)
{
    if (!keyword.isEmpty())
        mKeywords.append(keyword);
}

void HighlightContext::addRegEx(const QString &pattern)
{
    if (!pattern.isEmpty())
        mRegexes.append(pattern);
}

void HighlightContext::addSubContext(const HighlightContextPtr &context)
{
    if (!context)
        return;
    mSubContexts.push_back(context);
    // Groups and sub-contexts are added in step, because highlight() uses the index from trace()
    // directly in mSubContexts.
    mGroups.add(context->contextRegEx());
    mOnlyWhitespaceInside = mSubContexts.size() == 1 && mSubContexts.front()->isWhitespace()
        && mSubContexts.front()->EntryRegEx == kWhitespacePattern;
}

QString HighlightContext::subContextRegEx() const
{
    if (!mSubContextRegEx.isEmpty() || mSubContexts.empty())
        return mSubContextRegEx;
    QStringList parts;
    for (const HighlightContextPtr &c : mSubContexts)
        parts.append(c->contextRegEx());
    mSubContextRegEx = u'(' + parts.join(u'|') + u')';
    return mSubContextRegEx;
}

QString HighlightContext::contextRegEx() const
{
    if (!StartRegEx.isEmpty())
        return StartRegEx;
    if (!EntryRegEx.isEmpty())
        return EntryRegEx;
    if (!mContextRegEx.isEmpty())
        return mContextRegEx;
    // Keywords win over regexes; "if" and "else" give \b(if|else)\b. They are joined unescaped, so
    // regex characters in them keep their meaning. The result is cached, so later additions do not
    // change it.
    if (!mKeywords.isEmpty())
        mContextRegEx = QStringLiteral("\\b(") + mKeywords.join(u'|') + QStringLiteral(")\\b");
    else if (!mRegexes.isEmpty())
        mContextRegEx = u'(' + mRegexes.join(u'|') + u')';
    else
        mContextRegEx = subContextRegEx();
    return mContextRegEx;
}

std::vector<HighlightContextPtr> HighlightContext::Contexts() const
{
    std::vector<HighlightContextPtr> out;
    for (const HighlightContextPtr &c : mSubContexts)
        if (!c->isWhitespace())
            out.push_back(c);
    return out;
}

void HighlightContext::ListKeywords(QStringList &list) const
{
    list.append(mKeywords);
    for (const HighlightContextPtr &c : mSubContexts)
        c->ListKeywords(list);
}

void HighlightContext::segmentFor(QStringView text, int base, const Utf16Map &map, int start, int end,
                                  std::vector<TextSegment> &segments) const
{
    if (end <= start)
        return;
    // Both ends are mapped because a surrogate pair is two units but one code point: a pair and a
    // letter are three units and give length 2.
    const int cpStart = map.toCodePoint(base + start);
    const int cpLength = map.toCodePoint(base + end) - cpStart;
    const QStringView piece = text.mid(start, end - start);
    int type = TextSegment::Text;
    if (piece == u" ")
        type = TextSegment::Space;
    else if (piece == u"\t")
        type = TextSegment::Tab;
    else if (piece == u"\n" || piece == u"\r" || piece == u"\r\n")
        type = TextSegment::LineEnd;
    const bool styled = type == TextSegment::Text;
    segments.emplace_back(cpStart, cpLength, type, HighlightColor, mBackground, styled && Bold, styled && Italic,
                          styled && Underline);
}

bool HighlightContext::highlight(QStringView text, int base, const Utf16Map &map, int matchStart, int matchLength,
                                 int &position, bool callerCaseSensitive, std::vector<TextSegment> &segments) const
{
    bool open = false;
    int end = matchStart + matchLength;
    if (isBlock()) {
        // The end is sought after the start match, with the letter case of the caller that matched
        // the start. Without a match, or when the end pattern does not compile, the block takes
        // the rest of the text and stays open.
        const QRegularExpression &endRegex = mEnd.get(EndRegEx, callerCaseSensitive);
        const QRegularExpressionMatch m = endRegex.isValid() ? RegexCache::search(endRegex, text, end) : QRegularExpressionMatch();
        if (m.hasMatch()) {
            end = int(m.capturedEnd(0));
        } else {
            end = int(text.size());
            open = true;
        }
        position = end;
    }
    const QStringView own = text.mid(matchStart, end - matchStart);
    const int ownBase = base + matchStart;
    if (mSubContexts.empty() || (mOnlyWhitespaceInside && !holdsWhitespace(own))) {
        if (mSubContexts.empty())
            segmentFor(text, base, map, matchStart, end, segments);
        else if (!own.isEmpty())
            segments.emplace_back(map.toCodePoint(ownBase), map.toCodePoint(base + end) - map.toCodePoint(ownBase),
                                  TextSegment::Text, HighlightColor, mBackground, Bold, Italic, Underline);
        return open;
    }
    const QRegularExpression &scanner = mScanner.get(mGroups.pattern(), mCaseSensitive);
    auto plain = [&](int from, int to) {
        if (to > from)
            segments.emplace_back(map.toCodePoint(ownBase + from),
                                  map.toCodePoint(ownBase + to) - map.toCodePoint(ownBase + from), TextSegment::Text,
                                  HighlightColor, mBackground, Bold, Italic, Underline);
    };
    // scan is the first unit not yet emitted, search the place to look from. For "a b" with only
    // whitespace inside, the hit at 1 emits "a" and the space, and the last plain() call emits
    // "b".
    int scan = 0;
    int search = 0;
    while (scanner.isValid() && search <= own.size()) {
        const QRegularExpressionMatch m = RegexCache::search(scanner, own, search);
        if (!m.hasMatch())
            break;
        const int p = int(m.capturedStart(0));
        const int len = int(m.capturedLength(0));
        // An empty match claims nothing: search steps on while scan stays, so the character passed
        // over joins the next plain stretch.
        if (len == 0) {
            search = map.next(own, p);
            continue;
        }
        const int k = mGroups.trace(m);
        if (k < 0)
            break;
        plain(scan, p);
        int after = p + len;
        // A nested block moves after past its end pattern. Its return value is not used, so it
        // ends at the latest with this context's text and does not reach the next line.
        mSubContexts[size_t(k)]->highlight(own, ownBase, map, p, len, after, mCaseSensitive, segments);
        scan = search = after;
    }
    plain(scan, int(own.size()));
    return open;
}

QString HighlightContext::invalidPattern(bool callerCaseSensitive) const
{
    if (isBlock() && !mEnd.get(EndRegEx, callerCaseSensitive).isValid())
        return EndRegEx;
    if (!mSubContexts.empty()) {
        // When the combined pattern fails, each part is compiled alone to find the one at fault;
        // if all pass, the combined pattern itself is reported.
        if (!mScanner.get(mGroups.pattern(), mCaseSensitive).isValid()) {
            for (const HighlightContextPtr &c : mSubContexts)
                if (!RegexCache::compile(c->contextRegEx(), mCaseSensitive).isValid())
                    return c->contextRegEx();
            return mGroups.pattern();
        }
        for (const HighlightContextPtr &c : mSubContexts) {
            const QString bad = c->invalidPattern(mCaseSensitive);
            if (!bad.isEmpty())
                return bad;
        }
    }
    return QString();
}
