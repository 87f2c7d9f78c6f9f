// A long line before its first colouring: measured block by block from its
// characters as far as a position, a click or the view asks, and drawn only
// where it is in view. Cutting a line of ten megabytes into segments and
// measuring all of them made opening it take a second.
#include "editor/gapbuffer.h"
#include "editor/linecanvas.h"
#include "editor/textline.h"

#include <algorithm>
#include <array>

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

void TextLine::measurePlainBlocks(const GapBuffer &buffer, TextMeasure &g, PlainWidths &w, size_t blocks)
{
    blocks = std::min(blocks, size_t(length() / PlainWidths::kBlock));
    if (w.ends.size() >= blocks)
        return;
    // The advances of ASCII characters are asked of the measure once here,
    // not once a character: a caret at the end of ten megabytes on one line
    // is placed in a few milliseconds.
    std::array<double, 128> ascii;
    ascii.fill(-1);
    const int end = length() - delimiterLength;
    std::array<char32_t, PlainWidths::kBlock> chars;
    while (w.ends.size() < blocks) {
        const int from = int(w.ends.size()) * PlainWidths::kBlock;
        double sum = w.ends.empty() ? 0 : w.ends.back();
        const int read = buffer.copyChars(offset + from, std::min(end - from, PlainWidths::kBlock), chars.data());
        // A block of ASCII without tabs, the usual case, is summed in four
        // runs at once. The toolkit's advances are whole 64ths of a pixel,
        // which sum exactly in any order.
        bool plain = read == PlainWidths::kBlock;
        for (int i = 0; plain && i < read; ++i) {
            const char32_t ch = chars[size_t(i)];
            plain = ch < ascii.size() && ch != U'\t';
            if (plain && ascii[ch] < 0)
                ascii[ch] = g.charWidth(ch, bold, italic);
        }
        if (plain) {
            double runs[4] = {};
            for (size_t i = 0; i < chars.size(); i += 4)
                for (size_t k = 0; k < 4; ++k)
                    runs[k] += ascii[chars[i + k]];
            w.ends.push_back(sum + ((runs[0] + runs[1]) + (runs[2] + runs[3])));
            continue;
        }
        for (int c = from; c < from + PlainWidths::kBlock; ++c) {
            const char32_t ch = c - from < read ? chars[size_t(c - from)] : U'\t';
            if (ch < ascii.size() && ch != U'\t') {
                double &advance = ascii[ch];
                if (advance < 0)
                    advance = g.charWidth(ch, bold, italic);
                sum += advance;
            } else {
                sum += plainAdvance(buffer, g, w.lineEndAsSpace, c);
            }
        }
        w.ends.push_back(sum);
    }
}

bool TextLine::measurePlainPiece(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int budget)
{
    PlainWidths &w = plainWidths(g, lineEndAsSpace);
    measurePlainBlocks(buffer, g, w, w.ends.size() + size_t(std::max(budget / PlainWidths::kBlock, 1)));
    return int(w.ends.size()) == length() / PlainWidths::kBlock;
}

double TextLine::plainPrefix(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, int count)
{
    count = std::clamp(count, 0, length());
    PlainWidths &w = plainWidths(g, lineEndAsSpace);
    const int blocks = count / PlainWidths::kBlock;
    measurePlainBlocks(buffer, g, w, size_t(blocks));
    double sum = blocks > 0 ? w.ends[size_t(blocks - 1)] : 0;
    for (int c = blocks * PlainWidths::kBlock; c < count; ++c)
        sum += plainAdvance(buffer, g, lineEndAsSpace, c);
    return sum;
}

int TextLine::plainColumnAtX(const GapBuffer &buffer, TextMeasure &g, bool lineEndAsSpace, double x)
{
    PlainWidths &w = plainWidths(g, lineEndAsSpace);
    // The blocks are measured only as far as x reaches.
    while (int(w.ends.size()) < length() / PlainWidths::kBlock && (w.ends.empty() || w.ends.back() <= x))
        measurePlainBlocks(buffer, g, w, w.ends.size() + 64);
    const size_t block = size_t(std::upper_bound(w.ends.begin(), w.ends.end(), x) - w.ends.begin());
    double left = block > 0 ? w.ends[block - 1] : 0;
    for (int c = int(block) * PlainWidths::kBlock; c < length() - delimiterLength; ++c) {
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
