#include "editor/textline.h"

#include "editor/gapbuffer.h"
#include "editor/highlightdefinition.h"
#include "editor/linecanvas.h"

#include <unordered_map>

namespace {

const QString kPilcrow = QStringLiteral("\u00B6");

int segmentKind(char32_t c)
{
    switch (c) {
    case U' ': return TextSegment::Space;
    case U'\t': return TextSegment::Tab;
    case U'\r':
    case U'\n': return TextSegment::LineEnd;
    default: return TextSegment::Text;
    }
}

} // namespace

TextLine::TextLine(int offset, int length, int delimiterLength, int tabWidth)
    : delimiterLength(delimiterLength)
{
    this->offset = offset;
    setLength(length);
    isDirty = true;
    setTabWidth(tabWidth);
}

void TextLine::addWord(const TextSegment &segment)
{
    if (segment.length() != 0)
        mWords.push_back(segment);
}

void TextLine::ParseLine(const GapBuffer &buffer, Color color)
{
    mWords.clear();
    const int n = length();
    int p = 0;
    auto make = [&](int at, int len, int type) { return TextSegment(at, len, type, color, Color(), false, false, false); };
    for (int m = 0; m < n; ++m) {
        const char32_t c = buffer.charAt(offset + m);
        const int kind = segmentKind(c);
        if (kind == TextSegment::Text)
            continue;
        addWord(make(p, m - p, TextSegment::Text));
        int len = 1;
        if (c == U'\r' && m + 1 < n && buffer.charAt(offset + m + 1) == U'\n')
            len = 2;
        addWord(make(m, len, kind));
        m += len - 1;
        p = m + 1;
    }
    if (p < n)
        addWord(make(p, n - p, TextSegment::Text));
}

QString TextLine::TextToDisplay(const GapBuffer &buffer, bool lineEndAsSpace, int count)
{
    if (count == 0)
        return QString();
    if (count < 0)
        count = length();
    if (mWords.empty())
        ParseLine(buffer, Color());
    if (mWords.empty())
        return buffer.getText(offset, count);
    QString out;
    for (const TextSegment &s : mWords) {
        switch (s.Type) {
        case Space: out += u' '; break;
        case Tab: out += tabChars(); break;
        case LineEnd:
            if (lineEndAsSpace)
                out += u' ';
            break;
        default: out += buffer.getText(offset + s.offset, std::min(s.length(), count - s.offset)); break;
        }
        if (s.EndOffset() >= count)
            break;
    }
    return out;
}

QString TextLine::CharToDisplayAt(const GapBuffer &buffer, int column, bool showInvisibles) const
{
    const char32_t c = buffer.charAt(offset + column);
    if (c == U' ')
        return QStringLiteral(" ");
    if (c == U'\t')
        return tabChars();
    if (c == U'\r' || c == U'\n')
        return showInvisibles ? kPilcrow : QString();
    return buffer.getCharAt(offset + column);
}

HighlightContextPtr TextLine::Highlight(const HighlightDefinition *definition, const GapBuffer &buffer,
                                        const HighlightContextPtr &startContext, Color defaultColor)
{
    mWords.clear();
    LineSymbols.reset();
    mHighlighted = false;
    if (length() == 0)
        return nullptr;
    if (!definition) {
        ParseLine(buffer, defaultColor);
        return nullptr;
    }
    const QString text = buffer.getText(offset, length());
    Context = definition->highlight(text + u'\r', mWords, startContext);
    if (!mWords.empty())
        mWords.pop_back();
    isBlockStart = definition->isBlockStart(text) != 0;
    isBlockEnd = definition->isBlockEnd(text);
    LineSymbols = definition->ScanSymbols(text);
    mHighlighted = true;
    return Context;
}

const TextSegment *TextLine::LocalSegmentForXPos(double x) const
{
    if (mWords.empty())
        return nullptr;
    double e = 0;
    for (const TextSegment &s : mWords) {
        if (e <= x && x <= e + s.width)
            return &s;
        e += s.width;
    }
    return &mWords.back();
}

namespace {

// One shared text per tab width, so a million lines hold no copies. The
// map's nodes never move, so a line may hand out a reference to its text.
const QString &tabText(int tabWidth)
{
    static const QString none;
    if (tabWidth <= 0)
        return none;
    static std::unordered_map<int, QString> texts;
    // Every line of a text asks for the same width.
    static int lastWidth = 0;
    static const QString *lastText = nullptr;
    if (tabWidth == lastWidth)
        return *lastText;
    auto it = texts.find(tabWidth);
    if (it == texts.end())
        it = texts.emplace(tabWidth, QString(tabWidth, u' ')).first;
    lastWidth = tabWidth;
    lastText = &it->second;
    return it->second;
}

} // namespace

const QString &TextLine::tabChars() const
{
    return tabText(mTabWidth);
}

void TextLine::setTabWidth(int tabWidth)
{
    mTabWidth = tabWidth;
    for (TextSegment &s : mWords)
        s.width = -1;
}

QString TextLine::measuredText(const GapBuffer &buffer, const TextSegment &s, bool showInvisibles) const
{
    switch (s.Type) {
    case Space: return QStringLiteral(" ");
    case Tab: return tabChars();
    case LineEnd: return showInvisibles ? kPilcrow : QString();
    default: return buffer.getText(offset + s.offset, s.length());
    }
}

double TextLine::TextWidth(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int count)
{
    if (count == 0)
        return 0;
    if (count < 0) {
        if (TotalWidth() >= 1)
            return TotalWidth();
        count = length();
    }
    if (mWords.empty())
        ParseLine(buffer, Color());
    if (mWords.empty())
        return 0;
    double total = 0;
    const QString font = g.fontName();
    const int size = g.fontSize();
    for (TextSegment &s : mWords) {
        if (s.lastFont != font || s.lastSize != size)
            s.width = -1;
        const bool whole = s.EndOffset() <= count;
        if (s.width >= 0 && whole) {
            total += s.width;
        } else {
            QString text;
            if (s.Type == LineEnd)
                text = lineEndAsSpace ? QStringLiteral(" ") : QString();
            else if (s.Type == Text && !whole)
                text = buffer.getText(offset + s.offset, count - s.offset);
            else
                text = measuredText(buffer, s, false);
            total += g.stringWidth(text, s.bold, s.italic, s.underline);
        }
        s.lastFont = font;
        s.lastSize = size;
        if (s.EndOffset() >= count)
            break;
    }
    return total;
}

void TextLine::AppendHighlightedWords(std::vector<CharSelectionPtr> &list, int lineIndex) const
{
    for (const TextSegment &s : mWords)
        if (s.hasBackgroundColor)
            list.push_back(std::make_shared<CharSelection>(offset + s.offset, s.length(), lineIndex, lineIndex,
                                                           s.backgroundColor));
}
