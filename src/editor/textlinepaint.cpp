// Painting and printing of one line.
#include "editor/gapbuffer.h"
#include "editor/linecanvas.h"
#include "editor/textline.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

// Needs a measured width in s, so callers measure first. y is the text baseline: a row whose
// baseline lies up to one text height below the canvas still counts, as its upper part may show.
bool drawable(const TextSegment &s, bool showInvisibles, double x, double y, LineCanvas &g)
{
    return (s.Type == TextSegment::Text || showInvisibles) && x + s.width >= 0 && x < g.width() && y >= 0
        && y <= g.height() + g.textHeight();
}

// Spaces and tabs are measured by their own text but drawn as a glyph, so showing invisibles does
// not shift what follows them. Other segments are drawn as measured.
QString drawnText(const TextSegment &s, const QString &measured)
{
    if (s.Type == TextSegment::Tab)
        return InvisibleGlyphs::kTab;
    if (s.Type == TextSegment::Space)
        return InvisibleGlyphs::kSpace;
    return measured;
}

} // namespace

// A negative width means not yet measured. The cached width holds while font, size and invisibles
// mode match; this method leaves updating those three to the caller, which must do so after the
// call.
double TextLine::measureSegment(TextSegment &s, const QString &measured, LineCanvas &g, bool showInvisibles) const
{
    if (s.lastFont != g.fontName() || s.lastSize != g.fontSize() || showInvisibles != mShowInvisible)
        s.width = -1;
    if (s.width < 0)
        s.width = g.stringWidth(measured, s.bold || bold, s.italic || italic, s.underline || underline);
    return s.width;
}

// Walks the segments left to right, adding each width to x and to the line's width. Widths are
// cached in the segments, so a repaint with the same look mostly adds up known numbers.
void TextLine::Paint(const GapBuffer &buffer, LineCanvas &g, double x, double y, Color textColor,
                     Color invisiblesColor, bool showInvisibles, bool paintLeadingWhitespace, const QImage *foldTrail)
{
    if (unparsedLongLine()) {
        paintPlain(buffer, g, x, y, textColor, invisiblesColor, showInvisibles, paintLeadingWhitespace);
        return;
    }
    // Segments are made on first need; an empty line has none and skips the loop.
    if (mWords.empty() && length() > 0)
        ParseLine(buffer, textColor);
    width = 0;
    bool seenText = false;
    const QString font = g.fontName();
    const int size = g.fontSize();
    const int right = g.width();
    const bool sameLook = showInvisibles == mShowInvisible;
    // With the ends of its segments known, a line of many segments is
    // walked only where it is in view.
    if (mWords.size() > kIndexedSegments && paintLeadingWhitespace && sameLook && !bold && !italic)
        segmentEnds(buffer, g, showInvisibles);
    const SegmentEnds *ends = mSegmentEnds.get();
    // A table left by an earlier paint may exist even when segmentEnds was not called just now, so
    // it is used only if font, size and segment count still match and no entry is stale.
    const bool indexed = ends && paintLeadingWhitespace && sameLook && ends->stale < 0 && ends->size == size
        && ends->font == font && ends->ends.size() == mWords.size();
    size_t first = 0;
    bool remeasured = false;
    if (indexed) {
        // Finds the first segment whose right end lies beyond the canvas's left edge. With ends
        // 10, 25, 40 and x = -12 that is segment 1; width becomes 10 and x becomes -2, where that
        // segment starts.
        first = size_t(std::upper_bound(ends->ends.begin(), ends->ends.end(), -x) - ends->ends.begin());
        first = std::min(first, mWords.size());
        if (first > 0) {
            width = ends->ends[first - 1];
            x += width;
        }
    }
    for (size_t k = first; k < mWords.size(); ++k) {
        TextSegment &s = mWords[k];
        if (indexed && x >= right) {
            // Adds the rest of the line in one step: with ends 10, 25, 40 and k = 2 that is 40 -
            // 25 = 15. x must reach the line's end too, as the fold trail is placed from it.
            width += ends->ends.back() - (k > 0 ? ends->ends[k - 1] : 0);
            x += ends->ends.back() - (k > 0 ? ends->ends[k - 1] : 0);
            break;
        }
        // Past the right edge only the widths count: a long line costs no
        // text or measure there once its widths are known.
        if (x >= right && (seenText || paintLeadingWhitespace) && s.width >= 0 && sameLook && s.lastSize == size
            && s.lastFont == font) {
            width += s.width;
            x += s.width;
            continue;
        }
        Color color = invisiblesColor;
        if (s.Type != Text) {
            // Skipped leading whitespace adds nothing to x or width, so the text moves left to
            // where the line starts.
            if (!paintLeadingWhitespace && !seenText)
                continue;
        } else {
            seenText = true;
            color = mHighlighted ? s.textColor : textColor;
        }
        const bool b = s.bold || bold;
        const bool i = s.italic || italic;
        const bool u = s.underline || underline;
        // Kept to tell a changed width from a first measurement, which starts negative and leaves
        // the table valid.
        const double was = s.width;
        if (s.Type == Text && s.length() > kLongRun) {
            s.width = prefixWidth(buffer, g, s, s.length(), b, i);
            if (drawable(s, showInvisibles, x, y, g))
                paintLongRun(buffer, g, s, x, y, color, b, i, u);
        } else if (byCharacters()) {
            // The text is built only when the segment is drawn; measuring here works from the
            // buffer.
            if (s.width < 0 || !sameLook || s.lastSize != size || s.lastFont != font)
                s.width = plainWidth(buffer, g, s, b, i, showInvisibles ? U'\u00B6' : 0);
            if (drawable(s, showInvisibles, x, y, g))
                g.drawText(drawnText(s, measuredText(buffer, s, showInvisibles)), int(x), int(y), color, b, i, u);
        } else {
            const QString measured = measuredText(buffer, s, showInvisibles);
            measureSegment(s, measured, g, showInvisibles);
            if (drawable(s, showInvisibles, x, y, g))
                g.drawText(drawnText(s, measured), int(x), int(y), color, b, i, u);
        }
        remeasured = remeasured || (s.width != was && was >= 0);
        width += s.width;
        // Stamped after measuring: set earlier, they would make an outdated width look current.
        s.lastFont = font;
        s.lastSize = size;
        x += s.width;
    }
    // The ends count the widths measured before; one measured anew voids them.
    if (remeasured)
        mSegmentEnds.reset();
    // y less the ascent is the top of the row, and half the spare height centres the image. With y
    // 100, ascent 12, row height 16 and image height 10 its top is 100 - 12 + 3 + 1 = 92.
    if (folded && foldTrail && !foldTrail->isNull())
        g.drawImage(int(x + 3), int(y - g.textAscent() + (g.textHeight() - foldTrail->height()) / 2 + 1), *foldTrail);
    // Set last, because measureSegment compares each segment against the mode of the previous
    // paint.
    mShowInvisible = showInvisibles;
}

void TextLine::paintLongRun(const GapBuffer &buffer, LineCanvas &g, const TextSegment &s, double x, double y,
                            Color color, bool bold, bool italic, bool underline)
{
    // From the last character that starts left of the canvas to the first
    // one past its right edge.
    const int first = std::max(columnReaching(buffer, g, s, -x, bold, italic) - 1, 0);
    const int last = std::min(columnReaching(buffer, g, s, g.width() - x, bold, italic) + 1, s.length());
    if (last <= first)
        return;
    // May be slightly negative, since the slice starts one character early to show a glyph cut by
    // the left edge.
    const double left = x + prefixWidth(buffer, g, s, first, bold, italic);
    g.drawText(buffer.getText(offset + s.offset + first, last - first), int(left), int(y), color, bold, italic,
               underline);
}

// Returns the number of rows taken, at least 1 even for an empty line. Segments that do not fit
// move to a new row when wrap is set; otherwise painting stops there.
int TextLine::PrinterPaint(const GapBuffer &buffer, LineCanvas &g, double x, double y, int availableWidth,
                           Color textColor, Color invisiblesColor, bool showInvisibles, bool wrap)
{
    const int margin = int(x);
    if (mWords.empty() && length() > 0)
        ParseLine(buffer, textColor);
    // A copy, so that splitting and page measurements leave the line's own segments alone.
    std::vector<TextSegment> list = mWords;
    width = 0;
    int rows = 1;
    const QString font = g.fontName();
    const int size = g.fontSize();
    for (size_t k = 0; k < list.size(); ++k) {
        TextSegment &s = list[k];
        const Color color = s.Type == Text ? (mHighlighted ? s.textColor : textColor) : invisiblesColor;
        QString measured = measuredText(buffer, s, showInvisibles);
        const bool b = s.bold || bold;
        const bool i = s.italic || italic;
        const bool u = s.underline || underline;
        measureSegment(s, measured, g, showInvisibles);
        if (x + s.width > margin + availableWidth) {
            // Text wider than a whole row is cut; a narrower segment moves to the next row in one
            // piece.
            if (s.width > availableWidth && s.Type == Text) {
                int keep = 0;
                // Counts the characters that stay under the row width: at 10 units each and 35
                // available, keep ends at 3.
                while (keep < s.length()
                       && g.stringWidth(buffer.getText(offset + s.offset, keep + 1), b, i, u) < availableWidth)
                    ++keep;
                // Every row takes at least one character, so a glyph wider
                // than the page still lets the walk end.
                keep = std::max(keep, 1);
                if (keep < s.length()) {
                    TextSegment rest = s.SplitAtLength(keep);
                    // The remainder becomes the next segment and may be cut again. Inserting can
                    // move the vector's storage, so s must not be used afterwards; list[k] is
                    // fetched anew. Without wrap the remainder is dropped.
                    if (wrap)
                        list.insert(list.begin() + std::ptrdiff_t(k) + 1, rest);
                    measured = measuredText(buffer, list[k], showInvisibles);
                }
                TextSegment &cut = list[k];
                cut.width = g.stringWidth(measured, b, i, u);
            }
            TextSegment &cur = list[k];
            // At the margin a new row would offer no more room, so the segment is drawn there even
            // if too wide.
            if (x + cur.width > margin + availableWidth && x > margin) {
                if (!wrap)
                    return rows;
                ++rows;
                y += g.textHeight();
                x = margin;
            }
        }
        TextSegment &cur = list[k];
        // Filled before the text, which would otherwise be covered.
        if (cur.hasBackgroundColor && cur.Type != LineEnd)
            g.fillRect(int(std::ceil(x)), int(y - g.textAscent()), int(std::ceil(cur.width)), int(g.textHeight() + 1),
                       cur.backgroundColor);
        if (drawable(cur, showInvisibles, x, y, g))
            g.drawText(drawnText(cur, measured), int(x), int(y), color, b, i, u);
        width += cur.width;
        cur.lastFont = font;
        cur.lastSize = size;
        x += cur.width;
    }
    mShowInvisible = showInvisibles;
    return rows;
}
