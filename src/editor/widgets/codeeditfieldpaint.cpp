// The paint pass: marked rows are repainted into the retained back buffer,
// the gutter picture is laid over its left edge, and the overlays that live
// only on the screen (bracket circle, right margin, caret) follow.
#include "editor/widgets/codeeditfield.h"

#include "editor/editfieldglobals.h"
#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/paintercanvas.h"
#include "editor/textline.h"
#include "editor/widgets/codeeditfieldprinter.h"

#include <QPainter>
#include <optional>
#include <QPainterPath>

using EditFieldGlobals::DarkerColor;
using EditFieldGlobals::LighterColor;

// The four picture getters may return a null image; paintGutterCell tests for that before drawing,
// so a missing picture leaves the gutter cell without a marker.
QImage CodeEditField::BlockStartImage()
{
    return EditFieldGlobals::EditorPicture(QStringLiteral("blockStartMarker"));
}

QImage CodeEditField::BlockEndImage()
{
    return EditFieldGlobals::EditorPicture(QStringLiteral("blockEndMarker"));
}

QImage CodeEditField::BlockFoldedImage()
{
    return EditFieldGlobals::EditorPicture(QStringLiteral("blockFoldedMarker"));
}

QImage CodeEditField::BookmarkImage()
{
    return EditFieldGlobals::EditorPicture(QStringLiteral("bookmarksimg"));
}

// Works in two stages: rows that need it are redrawn into mBackBuffer, then the whole buffer is
// copied to g and the overlays are drawn on g alone. Since the buffer keeps its pixels between
// paints, whatever changes a row's look has to mark that row, or the old picture stays.
void CodeEditField::DrawContents(QPainter &g)
{
    // Stays raised until the last statement; the method has no early return, and a new one would
    // have to lower the flag too.
    mPainting = true;
    const qreal dpr = devicePixelRatioF();
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    // The buffer is sized in device pixels, truncated: a width of 101 at a ratio of 1.5 gives 151.
    // Both sides of the test truncate the same way, so a fractional ratio does not cause a rebuild
    // on each paint.
    if (mBackBuffer.isNull() || mBackBuffer.width() != int(w * dpr) || mBackBuffer.height() != int(h * dpr)
        || width() < 1 || height() < 1) {
        mBackBuffer = QImage(int(w * dpr), int(h * dpr), QImage::Format_RGB32);
        mBackBuffer.setDevicePixelRatio(dpr);
        mBackBuffer.fill(mBackColor.toQColor());
        CalculateMaxHorizontalSB();
        CalculateMaxVerticalSB();
        // A fresh buffer holds no rows at all, so every line must be marked or the loop below
        // would leave blanks.
        InvalidateAllLines();
    }
    const std::shared_ptr<LineManager> table = lines();
    const int gutterWidth = LineNumOffset();
    // Must come before the row loop, because a rebuilt gutter picture raises mFullRefresh, which
    // the loop reads.
    if (mDisplayLineNumbers)
        prepareGutter();

    // With nothing selected the offsets and lines stay at -1, and paintRow skips a range whose
    // length is not positive.
    CharSelection selection(-1, -1, -1, -1, mTextSelectionColor);
    if (mSelLength > 0) {
        selection.offset = mSelStart;
        selection.setLength(mSelLength);
        selection.StartLine = table->getLineNumberForOffset(mSelStart, 0);
        selection.EndLine = table->getLineNumberForOffset(mSelStart + mSelLength, 0);
    }
    {
        // The canvases live in this inner block so that painting on the back buffer has ended
        // before the buffer is drawn to the screen.
        PainterCanvas gb(mBackBuffer, textQFont());
        std::unique_ptr<PainterCanvas> gg;
        if (mDisplayLineNumbers && !mGutter.isNull())
            gg = std::make_unique<PainterCanvas>(mGutter, namedLineNumbersFont());
        const double fontHeight = gb.textHeight();
        const double ascent = gb.textAscent();
        const int pitch = TextHeight();
        int first = mScrollPosition;
        int last = std::min(table->Count() - 1, mScrollPosition + MaxVisibleLines());
        // Folded lines take no height, so the last index cannot be worked out from the number of
        // rows that fit. The loop may run to the end of the table and is stopped by the height
        // check instead.
        if (mEnableLineFoldings) {
            first = table->getNumberOfLinesNeededToView(mScrollPosition);
            last = table->Count() - 1;
        }
        double top = 0;
        mLinesOnScreen = 0;
        for (int i = first; i <= last; ++i) {
            // Counted before the visibility check, so hidden lines are included: a row, four
            // folded lines and another row add six.
            ++mLinesOnScreen;
            const TextLinePtr line = table->getLine(i);
            if (!line || !line->visible)
                continue;
            const bool repaint = mInvalidLines.count(i) > 0 || mFullRefresh || selection.IsLineIndexInRange(i)
                || (mPreviouslyDrawnSelection && mPreviouslyDrawnSelection->IsLineIndexInRange(i));
            if (repaint) {
                if (gg)
                    paintGutterCell(*gg, i, line, top, fontHeight);
                paintRow(gb, i, line, top, fontHeight, ascent, selection);
            }
            // Rows that were not repainted still take up their height; their pixels are kept from
            // an earlier paint.
            top += pitch;
            if (gb.height() < top)
                break;
        }
        // Wipes what earlier paints left below the last row, for instance after lines were
        // deleted. It may start at x 0 because the gutter picture is laid over the left edge
        // afterwards.
        if (top < gb.height())
            gb.fillRect(0, int(top), gb.width(), gb.height() - int(top), mBackColor);
        // The marks are cleared before the matching block is handled: InvalidateLine below adds a
        // mark meant for the next paint, which then redraws that row without the highlight.
        // Clearing afterwards would leave the highlight in the buffer.
        mInvalidLines.clear();
        mFullRefresh = false;
        mPreviouslyDrawnSelection = std::make_unique<CharSelection>(selection);
        if (mMatchingBlockHighlight) {
            InvalidateLine(mMatchingBlockHighlight->StartLine);
            mMatchingBlockHighlight.reset();
        }
        // Ends painting on mGutter before the picture is used as a source.
        gg.reset();
        QPainter &p = gb.painter();
        // Besides showing the numbers, this covers the parts of selection boxes that paintRow lets
        // run under the gutter.
        if (mDisplayLineNumbers && !mGutter.isNull())
            p.drawImage(0, 0, mGutter);
        if (mDrawFrame) {
            p.setPen(mFrameColor.toQColor());
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, gb.width() - 1, gb.height() - 1);
        }
    }
    g.drawImage(QPoint(0, 0), mBackBuffer);
    g.setFont(textQFont());
    // A negative x means no circle is wanted. The position is used once and reset, so the circle
    // is gone at the next paint unless it is set again.
    if (mBlockBeginPosX >= 0) {
        PaintHighlightedBlock(g);
        mBlockBeginPosX = -1;
        mBlockBeginPosY = -1;
    }
    if (mDisplayRightMarginMarker && RightMarginAtPixel() > 0) {
        // Converts a text position to a screen one: with a gutter of 40, a left margin of 5, a
        // right margin at 800 and a scroll of 100, the line stands at x 745.
        const int x = gutterWidth + mLeftMarginOffset + RightMarginAtPixel() - mScrollPositionX;
        g.fillRect(x, 0, 1, h, QColor(255, 0, 0, 85));
    }
    PaintCaret(DragSource() ? mDragTextPos : mCaretPos, g);
    if (PaintOver)
        PaintOver(g);
    mPainting = false;
}

// The base font is kept plain because paintGutterCell asks for the caret line's different style
// through a flag for each number.
QFont CodeEditField::namedLineNumbersFont() const
{
    QFont font = lineNumbersQFont();
    font.setBold(false);
    return font;
}

// Makes the gutter picture match the back buffer and lays down its empty background. The cells
// themselves are painted later, row by row.
void CodeEditField::prepareGutter()
{
    const int gutterWidth = LineNumOffset();
    const int h = mBackBuffer.height();
    // A new QImage has undefined pixels, so the full refresh makes each visible row paint its cell
    // again. The minimum width of 1 keeps the image from being null.
    if (mGutter.isNull() || mGutter.height() != h || mGutter.width() != int(gutterWidth * mBackBuffer.devicePixelRatio())) {
        mGutter = QImage(std::max(int(gutterWidth * mBackBuffer.devicePixelRatio()), 1), h, QImage::Format_ARGB32_Premultiplied);
        mGutter.setDevicePixelRatio(mBackBuffer.devicePixelRatio());
        mFullRefresh = true;
    }
    // With the same top line and no full refresh, the cells already in the picture still stand at
    // the right height and are kept.
    if (!mFullRefresh && mScrollPosition == mLastDrawnTopLine)
        return;
    QPainter gg(&mGutter);
    const int fold = FoldingOffset();
    // The painter works in logical units once a ratio is set, so the pixel height is divided back:
    // 600 pixels at ratio 2 are 300 units.
    const int gh = int(mGutter.height() / mGutter.devicePixelRatio());
    gg.fillRect(gutterWidth - fold, 0, fold, gh, LighterColor(mGutterBackgroundColor, 10).toQColor());
    gg.fillRect(0, 0, gutterWidth - fold, gh, mGutterBackgroundColor.toQColor());
    gg.setPen(mGutterSeparationLineColor.toQColor());
    gg.drawLine(gutterWidth - 1, 0, gutterWidth - 1, gh);
    mLastDrawnTopLine = mScrollPosition;
}

// Fills the cell before drawing on it, so a removed bookmark, icon or dirty bar disappears when
// the row is repainted.
void CodeEditField::paintGutterCell(PainterCanvas &gg, int i, const TextLinePtr &line, double top, double h)
{
    const int gutterWidth = LineNumOffset();
    const int fold = FoldingOffset();
    const int pitch = TextHeight();
    const int t = int(top);
    // One column is left out to spare the separation line: with a gutter of 50 and a fold column
    // of 12, this fills 38 to 48 and the line stands at 49.
    if (mEnableLineFoldings)
        gg.fillRect(gutterWidth - fold, t, fold - 1, pitch, LighterColor(mGutterBackgroundColor, 10));
    const bool caretLine = i == mCaretLine;
    gg.fillRect(0, t, gutterWidth - 1 - fold, pitch,
                caretLine ? DarkerColor(mGutterBackgroundColor, 20) : mGutterBackgroundColor);
    if (mDisplayDirtyLines && line->isDirty)
        gg.fillRect(gutterWidth - 4, t, 3, pitch, mDirtyLinesColor);
    if (mBookmarks.count(i)) {
        QImage mark;
        // The hook may choose a picture for the line; a null result falls back to the standard
        // bookmark.
        if (UseBookmarkIconForLine)
            mark = UseBookmarkIconForLine(i);
        if (mark.isNull())
            mark = BookmarkImage();
        if (!mark.isNull())
            gg.drawImage(0, int(top + (h - mark.height()) / 2), mark);
    }
    // A line icon takes the place of the number, while a bookmark is drawn in addition to either.
    if (line->icon && !line->icon->isNull()) {
        const QImage &icon = *line->icon;
        gg.drawImage(gutterWidth - icon.width() - 2 - fold, int(top + (h - icon.height()) / 2), icon);
    } else {
        const QString number = QString::number(i + 1);
        // Measured with the same style flags as it is drawn with, so the number stays
        // right-aligned. With a gutter of 50, a fold column of 12 and a width of 14 it starts at
        // 22 and ends 2 short of the fold column.
        const double tw = gg.stringWidth(number, caretLine, false, false);
        const double baseline = top + h - (pitch - gg.textAscent()) / 2;
        gg.drawText(number, int(gutterWidth - 2 - tw - fold), int(baseline), mLineNumbersColor, caretLine, false,
                    false);
    }
    if (mEnableLineFoldings) {
        QImage marker;
        // A line that both starts and ends a block shows the start or folded marker.
        if (line->isBlockStart)
            marker = line->folded ? BlockFoldedImage() : BlockStartImage();
        else if (line->isBlockEnd)
            marker = BlockEndImage();
        if (!marker.isNull())
            gg.drawImage(gutterWidth - marker.width() - 1, int(top + (pitch - marker.height()) / 2.0 + 1), marker);
    }
}

// Paints from back to front: background, highlights, the PaintBelowLine hook, text, the
// PaintAboveLine hook, then the folded tail and the suggestion. The opaque background erases the
// old row, so the order of these steps decides what stays visible.
void CodeEditField::paintRow(PainterCanvas &gb, int i, const TextLinePtr &line, double top, double h, double a,
                             const CharSelection &selection)
{
    const int gutterWidth = LineNumOffset();
    const int pitch = TextHeight();
    const int W = gb.width();
    const int t = int(top);
    QPainter &p = gb.painter();
    Color background = mBackColor;
    // The hook may have changed the colour before returning false, hence the reset.
    if (!(UseBackgroundColorForLine && UseBackgroundColorForLine(i, background)))
        background = mBackColor;
    gb.fillRect(gutterWidth, t, W - gutterWidth, pitch, background);

    std::vector<CharSelectionPtr> ranges = HighlightedRanges().SelectionsForLine(i);
    line->AppendHighlightedWords(ranges, i);
    // The selection goes in as a copy because LosesFocus is set on it, which makes it turn to a
    // shade of the background when the field has no focus. Later ranges are drawn over earlier
    // ones, so it covers the highlighted words.
    auto selectionCopy = std::make_shared<CharSelection>(selection);
    selectionCopy->LosesFocus = true;
    ranges.push_back(selectionCopy);
    if (mMatchingBlockHighlight)
        ranges.push_back(mMatchingBlockHighlight);
    // An end of a selection past either edge of the view is drawn at that
    // edge: its place is not measured, which on a line of megabytes selected
    // whole meant measuring all of it at the first paint.
    std::optional<std::pair<int, int>> shown;
    const auto shownX = [&](int offset) {
        const int textX = mScrollPositionX - mLeftMarginOffset;
        // The visible offsets are looked up at most once per row, and not at all when no range
        // starts or ends here. The right bound does not subtract the gutter, so it errs towards
        // measuring a few offsets too many.
        if (!shown)
            shown.emplace(offsetForXPos(line, textX), offsetForXPos(line, textX + W));
        // Twenty pixels beyond the edge hides the rounded corners, under the gutter here and
        // outside the view on the right.
        if (offset < shown->first)
            return gutterWidth - 20;
        if (offset > shown->second)
            return W + 20;
        int x = 0;
        int y = 0;
        XYAtCharPos(offset, i, x, y);
        return x;
    };
    for (const CharSelectionPtr &range : ranges) {
        if (!range->IsLineIndexInRange(i) || range->length() <= 0)
            continue;
        const Color colour = mHasFocus || !range->LosesFocus ? range->SelectionColor : DarkerColor(mBackColor, 30);
        const int S = range->StartLine;
        const int E = range->EndLine;
        int x1 = 0;
        int x2 = 0;
        if (S == i)
            x1 = shownX(range->offset);
        if (E == i)
            x2 = shownX(range->offset + range->length());
        QRect box;
        if (S < i && i < E)
            box = QRect(gutterWidth, t, W, pitch);
        else if (S == i && E != S)
            box = range->Rounded ? QRect(x1, t, W - x1 + 10, pitch) : QRect(x1, t, W - x1, pitch);
        else if (E == i && S != E)
            box = range->Rounded ? QRect(gutterWidth - 10, t, x2 - gutterWidth + 10, pitch)
                                 : QRect(gutterWidth, t, x2 - gutterWidth, pitch);
        else
            box = QRect(x1, t, x2 - x1, pitch);
        if (range->Rounded && !(S < i && i < E)) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(colour.toQColor());
            p.drawRoundedRect(box, 4, 4);
            p.setBrush(Qt::NoBrush);
            p.setRenderHint(QPainter::Antialiasing, false);
        } else {
            p.fillRect(box, colour.toQColor());
        }
    }
    const int rowWidth = W - gutterWidth - 1;
    if (PaintBelowLine)
        PaintBelowLine(i, p, gutterWidth, t, rowWidth, pitch);
    const double x0 = gutterWidth + mLeftMarginOffset - mScrollPositionX;
    // Comes down to top + a, the ascent below the row's top.
    const double baseline = top + h - (h - a);
    const QImage trail = EditFieldGlobals::BlockFoldedTrailImage();
    const GapBuffer &storage = *TextStorage();
    // Text never runs into the gutter when scrolled sideways.
    p.save();
    // The clip also holds for the PaintAboveLine hook, the folded tail and the suggestion;
    // PaintBelowLine has already run without it. The restore at the end is needed because the next
    // rows use the same painter.
    p.setClipRect(QRect(gutterWidth, t, W - gutterWidth, pitch));
    line->Paint(storage, gb, x0, baseline, mTextColor, DarkerColor(mBackColor, 60), mDisplayInvisibleCharacters, true,
                trail.isNull() ? nullptr : &trail);
    if (PaintAboveLine)
        PaintAboveLine(i, p, gutterWidth, t, rowWidth, pitch);
    if (line->folded) {
        if (const TextLinePtr end = lines()->getLine(lines()->nextBlockEndLine(i, false))) {
            // The block's closing line is shown on the same row, after the trail picture. Its
            // italic flag belongs to the shared line object and is raised just for this call.
            end->italic = true;
            end->Paint(storage, gb, x0 + line->TotalWidth() + trail.width() + 6, baseline, mTextColor, mTextColor,
                       false, false);
            end->italic = false;
        }
    }
    if (mSelLength == 0 && i == mCaretLine && !mTrailingSuggestion.isEmpty())
        gb.drawText(mTrailingSuggestion, mAutocompleteSuggestionInsertionX, int(baseline), Color::fromRgb(0xAAAAAA),
                    false, false, false);
    p.restore();
}

void CodeEditField::PaintHighlightedBlock(QPainter &g)
{
    if (!HighlightMatchingBrackets)
        return;
    // Measured against the back buffer, the surface the text was painted on, so the circle fits
    // the glyphs.
    const QFontMetricsF metrics(textQFont(), &mBackBuffer);
    const double h = metrics.height();
    const double w = metrics.horizontalAdvance(QStringLiteral("("));
    QPen pen(Color::fromRgb(0x4444FF).toQColor());
    pen.setWidth(2);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    // The diameter is h + 4, and the circle is centred on the bracket when the glyph is half as
    // wide as high: with h 16, w 8 and x 100 it spans 94 to 114, around 104.
    g.drawEllipse(QRectF(int(mBlockBeginPosX - 2 - w / 2), mBlockBeginPosY - h - 1, h + 4, h + 4));
    g.setPen(QPen());
}

// The method shares its name with the class, hence the leading colons. The canvas can be handed
// over after construction, so the printer starts with null and then owns it; the surface remains
// the caller's and must outlive the printer.
std::unique_ptr<::CodeEditFieldPrinter> CodeEditField::CodeEditFieldPrinter(QPaintDevice &surface)
{
    auto printer = std::make_unique<::CodeEditFieldPrinter>(nullptr, TextStorage(), lines(), mTextColor,
                                                            mDisplayInvisibleCharacters);
    printer->ownCanvas(std::make_unique<PainterCanvas>(surface, textQFont()));
    return printer;
}
