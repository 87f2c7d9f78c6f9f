// A long line before its first colouring: measured block by block from its
// characters as far as a position, a click or the view asks, and drawn only
// where it is in view. Cutting a line of ten megabytes into segments and
// measuring all of them made opening it take a second.
#include "editor/gapbuffer.h"
#include "editor/linecanvas.h"
#include "editor/textline.h"

#include <algorithm>
#include <array>
#include <cmath>

TextLine::PlainWidths &TextLine::plainWidths(TextMeasure &g, bool lineEndAsSpace)
{
    const QString font = g.fontName();
    const int size = g.fontSize();
    if (!mPlainWidths || mPlainWidths->size != size || mPlainWidths->lineEndAsSpace != lineEndAsSpace
        || mPlainWidths->font != font) {
        mPlainWidths = std::make_unique<PlainWidths>();
        mPlainWidths->font = font;
        mPlainWidths->size = size;
        mPlainWidths->lineEndAsSpace = lineEndAsSpace;
    }
    return *mPlainWidths;
}

double TextLine::plainAdvance(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int column) const
{
    // The line end counts once, at its first character.
    const int end = length() - delimiterLength;
    if (column >= end)
        return column == end && lineEndAsSpace ? g.charWidth(U' ', bold, italic) : 0;
    const char32_t c = buffer.charAt(offset + column);
    if (c == U'\t')
        return mTabWidth * g.charWidth(U' ', bold, italic);
    return g.charWidth(c, bold, italic);
}

void TextLine::PlainWidths::add(size_t block, int length, double width)
{
    for (size_t j = block + 1; j <= count(); j += j & (~j + 1)) {
        colTree[j - 1] += length;
        widthTree[j - 1] += width;
    }
}

void TextLine::PlainWidths::reserve(size_t blocks)
{
    // Grown as the vectors grow by themselves, at least twice over: a line
    // measured a piece at a time does not move its table each piece.
    if (blocks <= lengths.capacity())
        return;
    blocks = std::max(blocks, 2 * lengths.capacity());
    lengths.reserve(blocks);
    widths.reserve(blocks);
    isStale.reserve(blocks);
    colTree.reserve(blocks);
    widthTree.reserve(blocks);
}

void TextLine::PlainWidths::push(int length, double width)
{
    lengths.push_back(length);
    widths.push_back(width);
    isStale.push_back(false);
    // The new node sums the blocks its range covers: its own and those of
    // the nodes just below it, each of which covers half the rest. (Summing
    // them through two look-ups cost a fifth of measuring megabytes.)
    const size_t j = count();
    int columns = length;
    double wide = width;
    for (size_t half = 1; half < (j & (~j + 1)); half *= 2) {
        columns += colTree[j - half - 1];
        wide += widthTree[j - half - 1];
    }
    colTree.push_back(columns);
    widthTree.push_back(wide);
    measured += length;
}

int TextLine::PlainWidths::columnsBefore(size_t blocks) const
{
    int sum = 0;
    for (size_t j = blocks; j > 0; j -= j & (~j + 1))
        sum += colTree[j - 1];
    return sum;
}

double TextLine::PlainWidths::widthBefore(size_t blocks) const
{
    double sum = 0;
    for (size_t j = blocks; j > 0; j -= j & (~j + 1))
        sum += widthTree[j - 1];
    return sum;
}

namespace {

// How many leading entries of a Fenwick tree sum to at most limit.
template<class T>
size_t entriesUpTo(const std::vector<T> &tree, T limit)
{
    size_t step = 1;
    while (step * 2 <= tree.size())
        step *= 2;
    size_t at = 0;
    for (; step > 0; step /= 2) {
        if (at + step <= tree.size() && tree[at + step - 1] <= limit) {
            at += step;
            limit -= tree[at - 1];
        }
    }
    return at;
}

} // namespace

size_t TextLine::PlainWidths::blocksUpTo(int column) const
{
    return entriesUpTo(colTree, column);
}

size_t TextLine::PlainWidths::blocksUpToX(double x) const
{
    return entriesUpTo(widthTree, x);
}

void TextLine::PlainWidths::shift(int column, int delta)
{
    const size_t k = blocksUpTo(column);
    if (k == count())
        return;
    const int length = std::max(lengths[k] + delta, 0);
    add(k, length - lengths[k], 0);
    measured += length - lengths[k];
    lengths[k] = length;
    if (!isStale[k]) {
        isStale[k] = true;
        stale.push_back(k);
    }
}

namespace {

// The width of a block of ASCII units, or -1 when a unit is beyond ASCII.
// The units are looked through first in one pass the compiler turns into
// vector code, then summed one by one into a single total: the toolkit's
// advances are whole 64ths of a pixel, which sum exactly in any order, and
// a sum in several runs came out as slow vector code.
template<int n, class T>
double asciiWidth(const char16_t *units, const std::array<T, 128> &advances, double unit)
{
    char16_t any = 0;
    for (int i = 0; i < n; ++i)
        any |= units[i];
    if (any >= 128)
        return -1;
    T total = 0;
    for (int i = 0; i < n; ++i)
        total += advances[units[i]];
    return double(total) * unit;
}

} // namespace

double TextLine::plainRunWidth(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int from, int length,
                               AsciiAdvances &ascii) const
{
    // The advances of ASCII characters are asked of the measure once a
    // pass, not once a character, and a block of them is summed from the
    // units where they lie: a caret at the end of fifty megabytes on one
    // line is placed in a few dozen milliseconds.
    if (!ascii.filled) {
        ascii.whole = true;
        for (char32_t c = 0; c < ascii.of.size(); ++c) {
            ascii.of[c] = c == U'\t' ? mTabWidth * g.charWidth(U' ', bold, italic) : g.charWidth(c, bold, italic);
            ascii.sixtyFourths[c] = int(std::lround(ascii.of[c] * 64));
            ascii.whole = ascii.whole && ascii.sixtyFourths[c] == ascii.of[c] * 64 && std::abs(ascii.of[c]) < 4096;
        }
        ascii.filled = true;
    }
    const int end = this->length() - delimiterLength;
    std::array<char32_t, PlainWidths::kBlock> chars;
    double total = 0;
    for (int at = from; at < from + length; at += PlainWidths::kBlock) {
        const int chunk = std::min(from + length - at, PlainWidths::kBlock);
        if (chunk == PlainWidths::kBlock && at + chunk <= end) {
            if (const char16_t *units = buffer.unitsRun(offset + at, chunk)) {
                const double width = ascii.whole
                                         ? asciiWidth<PlainWidths::kBlock>(units, ascii.sixtyFourths, 1.0 / 64)
                                         : asciiWidth<PlainWidths::kBlock>(units, ascii.of, 1.0);
                if (width >= 0) {
                    total += width;
                    continue;
                }
            }
        }
        const int read = buffer.copyChars(offset + at, std::clamp(end - at, 0, chunk), chars.data());
        for (int c = at; c < at + chunk; ++c) {
            const char32_t ch = c - at < read ? chars[size_t(c - at)] : U'\t';
            total += ch < ascii.of.size() && c - at < read ? ascii.of[ch] : plainAdvance(buffer, g, lineEndAsSpace, c);
        }
    }
    return total;
}

void TextLine::sumPlainWidths(const GapBuffer &buffer, TextMeasure &g, PlainWidths &w, size_t blocks)
{
    // The blocks edited since they were measured, among the first ones.
    const auto later = std::partition(w.stale.begin(), w.stale.end(), [blocks](size_t k) { return k >= blocks; });
    AsciiAdvances ascii;
    for (auto it = later; it != w.stale.end(); ++it) {
        const size_t k = *it;
        const double width = plainRunWidth(buffer, g, w.lineEndAsSpace, w.columnsBefore(k), w.lengths[k], ascii);
        w.add(k, 0, width - w.widths[k]);
        w.widths[k] = width;
        w.isStale[k] = false;
    }
    w.stale.erase(later, w.stale.end());
}

void TextLine::measurePlainTo(const GapBuffer &buffer, TextMeasure &g, PlainWidths &w, int column)
{
    column = std::min(column, length());
    if (column > w.measuredColumns())
        w.reserve(w.count() + size_t((column - w.measuredColumns()) / PlainWidths::kBlock));
    AsciiAdvances ascii;
    for (int from = w.measuredColumns(); from + PlainWidths::kBlock <= column; from += PlainWidths::kBlock)
        w.push(PlainWidths::kBlock, plainRunWidth(buffer, g, w.lineEndAsSpace, from, PlainWidths::kBlock, ascii));
}

bool TextLine::measurePlainPiece(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int budget)
{
    PlainWidths &w = plainWidths(g, lineEndAsSpace);
    measurePlainTo(buffer, g, w, w.measuredColumns() + std::max(budget, int(PlainWidths::kBlock)));
    sumPlainWidths(buffer, g, w, w.count());
    return w.measuredColumns() + PlainWidths::kBlock > length();
}

double TextLine::plainPrefix(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int count)
{
    count = std::clamp(count, 0, length());
    PlainWidths &w = plainWidths(g, lineEndAsSpace);
    measurePlainTo(buffer, g, w, count);
    // The blocks wholly before count, then its characters one by one.
    const size_t blocks = w.blocksUpTo(count);
    sumPlainWidths(buffer, g, w, blocks);
    double sum = w.widthBefore(blocks);
    for (int c = w.columnsBefore(blocks); c < count; ++c)
        sum += plainAdvance(buffer, g, lineEndAsSpace, c);
    return sum;
}

int TextLine::plainColumnAtX(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, double x)
{
    PlainWidths &w = plainWidths(g, lineEndAsSpace);
    sumPlainWidths(buffer, g, w, w.count());
    // The blocks are measured only as far as x reaches.
    while (w.measuredColumns() + PlainWidths::kBlock <= length() && w.widthBefore(w.count()) <= x)
        measurePlainTo(buffer, g, w, w.measuredColumns() + 64 * PlainWidths::kBlock);
    const size_t block = w.blocksUpToX(x);
    double left = w.widthBefore(block);
    for (int c = w.columnsBefore(block); c < length() - delimiterLength; ++c) {
        const double advance = plainAdvance(buffer, g, lineEndAsSpace, c);
        if (x < left + advance)
            return x < left + advance / 2 ? c : c + 1;
        left += advance;
    }
    return length() - delimiterLength;
}

void TextLine::paintPlain(const GapBuffer &buffer, LineCanvas &g, double x, double y, Color textColor,
                          Color invisiblesColor, bool showInvisibles, bool paintLeadingWhitespace)
{
    // From the character at the left edge to the first one past the right.
    const int end = length() - delimiterLength;
    int c = x < 0 ? plainColumnAtX(buffer, g, showInvisibles, -x) : 0;
    c = std::max(c - 1, 0);
    double at = x + plainPrefix(buffer, g, showInvisibles, c);
    bool seenText = c > 0;
    QString run;
    double runAt = at;
    const auto flush = [&] {
        if (!run.isEmpty())
            g.drawText(run, int(runAt), int(y), textColor, bold, italic, underline);
        run.clear();
    };
    for (; c < length() && at < g.width(); ++c) {
        const double advance = plainAdvance(buffer, g, showInvisibles, c);
        const char32_t ch = c < end ? buffer.charAt(offset + c) : U'\r';
        if (c >= end) {
            flush();
            if (c == end && showInvisibles)
                g.drawText(InvisibleGlyphs::kLineEnd, int(at), int(y), invisiblesColor, bold, italic, underline);
        } else if (ch == U' ' || ch == U'\t') {
            flush();
            if (showInvisibles && (seenText || paintLeadingWhitespace))
                g.drawText(ch == U' ' ? InvisibleGlyphs::kSpace : InvisibleGlyphs::kTab, int(at), int(y), invisiblesColor, bold, italic,
                           underline);
        } else {
            if (run.isEmpty())
                runAt = at;
            run += QString::fromUcs4(&ch, 1);
            seenText = true;
        }
        at += advance;
    }
    flush();
    mShowInvisible = showInvisibles;
}
