// The selection and the caret, the arrow-key moves, scrolling and paging,
// and the conversions between offsets, lines, rows and pixels.
#include "editor/widgets/codeeditfield.h"

#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/paintercanvas.h"
#include "editor/textline.h"
#include "editor/undomanager.h"
#include "editor/widgets/caretblinker.h"
#include "core/prompts.h"
#include "ui/shell/modifierkeys.h"

#include <QPainter>
#include <cmath>

namespace {

// Offset just past the last visible character, before the line break. The caret may rest here, but
// not further inside the delimiter.
int textEnd(const TextLinePtr &line)
{
    return line->offset + line->length() - line->delimiterLength;
}

} // namespace

// --- Selection ---------------------------------------------------------------

void CodeEditField::changeSelection(int start, int length)
{
    // The setters below all come through here. An unchanged range returns at once, so callers that
    // need the caret scrolled into view even then must call ViewToCharPos themselves.
    if (start == mSelStart && length == mSelLength)
        return;
    // A negative length counts back from start: (12, -7) becomes start 5, length 7. The shift
    // moves rely on this to pass the moved edge plus the signed distance to the anchor, without
    // checking which comes first.
    int a = start;
    int b = length;
    if (b < 0) {
        a += b;
        b = -b;
    }
    const std::shared_ptr<LineManager> table = lines();
    const int textLength = TextLength();
    a = std::clamp(a, 0, textLength);
    if (a + b > textLength || a + b < 0)
        b = textLength - a;
    int L = table->getLineNumberForOffset(a, 0);
    TextLinePtr line = table->getLine(L);
    if (mEnableLineFoldings && line) {
        bool hiddenStart = false;
        // A start that lands in folded text is pushed on to the nearest visible line in the
        // direction of travel, at the desired column. A non-empty range then takes its length from
        // the old end, so that only the start moves.
        if (a != mSelStart && L != mCaretLine && !line->visible) {
            hiddenStart = true;
            const int v = a > mSelStart ? table->nextVisibleLine(L) : table->previousVisibleLine(L);
            if (const TextLinePtr visible = table->getLine(v)) {
                L = v;
                line = visible;
                const int oldEnd = mSelStart + mSelLength;
                a = offsetForXPos(line, caretDesiredColumn());
                if (b > 0)
                    b = oldEnd - a;
            }
        }
        // With the start settled, a changed length means the end moved. A growing range skips
        // forward over the fold and a shrinking one skips back.
        if (!hiddenStart && b > 0 && b != mSelLength) {
            int M = table->getLineNumberForOffset(a + b, 0);
            const TextLinePtr end = table->getLine(M);
            if (end && !end->visible) {
                M = b > mSelLength ? table->nextVisibleLine(M) : table->previousVisibleLine(M);
                if (const TextLinePtr visible = table->getLine(M))
                    b = offsetForXPos(visible, caretDesiredColumn()) - a;
            }
        }
        // A fold can turn the range around; keep it a forward range.
        if (b < 0) {
            a += b;
            b = -b;
            L = table->getLineNumberForOffset(a, 0);
            line = table->getLine(L);
        }
    }
    // A delimiter of two characters leaves an offset in its middle. For a line at 0 with five
    // characters and a two-character break, offset 6 becomes 7 when moving right and 5 when moving
    // left, so one key press crosses the whole break.
    if (line && a > textEnd(line)) {
        a = a > mSelStart ? line->offset + line->length() : textEnd(line);
        L = table->getLineNumberForOffset(a, 0);
        line = table->getLine(L);
        b = std::min(b, textLength - a);
    }
    mSelStart = a;
    mSelLength = b;
    // The caret stays put while it lies within the range or on either end of it. That makes
    // mCaretPos the fixed anchor of a shift selection, and the arrow-key moves work out the free
    // edge from it.
    if (b == 0 || mCaretPos < a || mCaretPos > a + b) {
        if (L != mCaretLine) {
            InvalidateLine(mCaretLine);
            mCaretLine = L;
            // The gutter marks the caret's line: its new row needs it too.
            if (mDisplayLineNumbers)
                InvalidateLine(L);
        }
        mCaretPos = a;
        viewToCaret();
    }
    enableBlinker(b == 0);
    followEditItems();
    // Listeners get a line number counted from 1 but a column counted from 0. Nothing is reported
    // while an undo is running.
    if (!UndoMgr()->isUndoing() && SelChanged && line)
        SelChanged(L + 1, a - line->offset, b);
    // Any change that leaves a bare caret drops the old suggestion. A new one is asked for only
    // when the caret stands at the end of its line's text, and the line is repainted in both
    // cases.
    if (b == 0 && EnableAutocomplete) {
        mTrailingSuggestion.clear();
        const TextLinePtr caretLine = table->getLine(mCaretLine);
        if (caretLine && mCaretPos == textEnd(caretLine))
            AutocompleteEOL();
        InvalidateLine(mCaretLine);
    }
}

// Inside an action the scroll is only noted, so a run of edits moves the view once, when the
// outermost OneAction ends.
void CodeEditField::viewToCaret()
{
    if (mActionDepth > 0)
        mViewDue = true;
    else
        ViewToCharPos(mCaretLine, mCaretPos);
}

CodeEditField::OneAction::~OneAction()
{
    // Nested actions just lower the depth; the one that brings it to zero does the postponed work.
    // An action without a field does nothing.
    if (!mField || --mField->mActionDepth > 0)
        return;
    // The flag is cleared before the call, so a request raised during the call is kept and not
    // wiped afterwards.
    if (std::exchange(mField->mViewDue, false))
        mField->ViewToCharPos(mField->mCaretLine, mField->mCaretPos);
    if (std::exchange(mField->mEditItemsDue, false))
        mField->followEditItems();
}

// Remembers a character position, not a pixel value; a negative pos stands for the caret. Left and
// right moves set it, while up and down leave it alone, so passing through a short line does not
// lose the column.
void CodeEditField::updateDesiredColumn(int pos)
{
    if (LineCount() < 1)
        return;
    mDesiredColumnCharPos = pos < 0 ? mCaretPos : pos;
}

int CodeEditField::caretDesiredColumn()
{
    // The text may have become shorter since the position was stored, hence the cap.
    const int pos = mDesiredColumnCharPos < 0 ? mCaretPos : std::min(mDesiredColumnCharPos, TextLength());
    int x = 0;
    int y = 0;
    XYAtCharPos(pos, x, y);
    // Takes the margin, gutter and scroll back out of the view coordinate, giving x from the start
    // of the text. With gutter 40, margin 4 and scroll 100, a view x of 74 gives 130, the form
    // offsetForXPos expects.
    return x - LineNumOffset() - mLeftMarginOffset + mScrollPositionX;
}

void CodeEditField::SelectLine(int line, bool redraw)
{
    const std::shared_ptr<LineManager> table = lines();
    if (line < 0 || line >= table->Count()) {
        Prompts::Beep();
        return;
    }
    // Must come before the selection: changeSelection moves a start on a hidden line to a visible
    // neighbour, which would select the wrong line. The line is fetched again after the reveal.
    if (!table->getLine(line)->visible)
        table->revealLine(line);
    const TextLinePtr l = table->getLine(line);
    changeSelection(l->offset, l->length() - l->delimiterLength);
    if (redraw)
        Redraw(false);
}

// --- Arrow keys ------------------------------------------------------------------

void CodeEditField::moveCaretLeft()
{
    const Qt::KeyboardModifiers mods = ModifierKeys::Now();
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool command = mods.testFlag(Qt::ControlModifier);
    const bool option = mods.testFlag(Qt::AltModifier);
    const std::shared_ptr<LineManager> table = lines();
    if (!shift) {
        // Without shift, a selection collapses to its left end and the caret takes no further
        // step.
        if (mSelLength > 0) {
            changeSelection(mSelStart, 0);
        } else {
            if (command)
                changeSelection(table->getLine(mCaretLine)->offset, 0);
            else if (option)
                changeSelection(previousNonAlpha(mSelStart), 0);
            else
                changeSelection(mSelStart - 1, 0);
            // Needed even when the caret did not move, as with Control at the start of a line:
            // changeSelection returned early, yet the caret may be scrolled out of view.
            ViewToCharPos(mCaretLine, mCaretPos);
            const QString next = TextStorage()->getCharAt(mCaretPos);
            if (!next.isEmpty() && IsBlockChar(next)) {
                if (QStringLiteral(")]}").contains(next))
                    HighlightOpeningBlock(next, mCaretPos);
                else
                    HighlightClosingBlock(next, mCaretPos);
            }
        }
        updateDesiredColumn(mCaretPos);
        return;
    }
    // The caret is the anchor, so if it lies before the end, the end is the free edge. With the
    // caret at 5 and 5 to 9 selected, a plain step left gives 5 to 8.
    const bool movingEnd = mSelLength > 0 && mCaretPos < mSelStart + mSelLength;
    if (movingEnd) {
        const int e = mSelStart + mSelLength;
        if (command) {
            const TextLinePtr l = table->getLine(table->getLineNumberForOffset(e, 0));
            // The free edge goes to the start of its line and may pass the anchor. From 20 to a
            // line start at 12, anchor 5 leaves 5 to 12, while anchor 15 leaves 12 to 15.
            if (l->offset < e)
                changeSelection(l->offset, mCaretPos - l->offset);
            ViewToCharPos(mSelStart + mSelLength);
        } else if (option) {
            const int n = previousNonAlpha(e);
            changeSelection(n, mCaretPos - n);
            ViewToCharPos(n);
        } else {
            changeSelection(mSelStart, mSelLength - 1);
            ViewToCharPos(mSelStart + mSelLength);
        }
    } else {
        const int s = mSelStart;
        if (command) {
            const TextLinePtr l = table->getLine(table->getLineNumberForOffset(s, 0));
            if (l->offset < s)
                changeSelection(l->offset, mCaretPos - l->offset);
            ViewToCharPos(mSelStart);
        } else if (option) {
            const int n = previousNonAlpha(s);
            changeSelection(n, mCaretPos - n);
            ViewToCharPos(mSelStart);
        } else {
            changeSelection(s - 1, mSelLength + 1);
            ViewToCharPos(mSelStart);
        }
    }
    updateDesiredColumn(mCaretPos);
}

void CodeEditField::moveCaretRight()
{
    const Qt::KeyboardModifiers mods = ModifierKeys::Now();
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool command = mods.testFlag(Qt::ControlModifier);
    const bool option = mods.testFlag(Qt::AltModifier);
    const std::shared_ptr<LineManager> table = lines();
    if (!shift) {
        if (mSelLength > 0) {
            changeSelection(mSelStart + mSelLength, 0);
        } else {
            const int before = mSelStart;
            // Read before the move, because afterwards the caret is already beyond this character.
            // It is empty when there is nothing to step over.
            const QString passed = TextStorage()->getCharAt(before);
            if (command)
                changeSelection(textEnd(table->getLine(mCaretLine)), 0);
            else if (option)
                changeSelection(nextNonAlpha(mSelStart), 0);
            else
                changeSelection(mSelStart + 1, 0);
            ViewToCharPos(mCaretLine, mCaretPos);
            // The bracket the caret stepped over.
            if (!passed.isEmpty() && IsBlockChar(passed)) {
                if (QStringLiteral(")]}").contains(passed))
                    HighlightOpeningBlock(passed, before);
                else
                    HighlightClosingBlock(passed, before);
            }
        }
        updateDesiredColumn(mCaretPos);
        return;
    }
    // Mirror of the test in moveCaretLeft: a start before the anchor is the free edge, so moving
    // right shrinks the selection from the left. Otherwise the end moves and the selection grows.
    const bool movingStart = mSelLength > 0 && mSelStart < mCaretPos;
    if (movingStart) {
        const int s = mSelStart;
        const TextLinePtr l = table->getLine(table->getLineNumberForOffset(s, 0));
        if (command) {
            if (s < l->offset + l->length()) {
                const int e = textEnd(l);
                changeSelection(e, mCaretPos - e);
            }
            ViewToCharPos(mSelStart);
        } else if (option) {
            const int n = nextNonAlpha(s);
            changeSelection(n, mCaretPos - n);
            ViewToCharPos(n);
        } else {
            changeSelection(s + 1, mSelLength - 1);
            ViewToCharPos(mSelStart);
        }
    } else {
        const int e = mSelStart + mSelLength;
        const TextLinePtr l = table->getLine(table->getLineNumberForOffset(e, 0));
        if (command) {
            if (e < l->offset + l->length())
                changeSelection(mSelStart, textEnd(l) - mSelStart);
            ViewToCharPos(mSelStart + mSelLength);
        } else if (option) {
            // The length is normally negative here and changeSelection turns it round: anchor 5
            // and n 12 give 5 to 12.
            const int n = nextNonAlpha(e);
            changeSelection(n, mCaretPos - n);
            ViewToCharPos(n);
        } else {
            changeSelection(mSelStart, mSelLength + 1);
            ViewToCharPos(mSelStart + mSelLength);
        }
    }
    updateDesiredColumn(mCaretPos);
}

void CodeEditField::moveCaretUp()
{
    const Qt::KeyboardModifiers mods = ModifierKeys::Now();
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    if (!shift && mSelLength > 0) {
        changeSelection(mSelStart, 0);
        return;
    }
    const std::shared_ptr<LineManager> table = lines();
    // The end of the selection away from the anchor is the one that moves. With no selection both
    // are the caret.
    const int edge = mSelStart < mCaretPos ? mSelStart : mSelStart + mSelLength;
    int g = table->getLineNumberForOffset(edge, 0);
    int n = 1;
    // Enough rows to pass the top from any row in view. With scroll position 30 and 20 visible
    // lines, n is 50, and even the bottom row, 49, ends at -1.
    if (mods.testFlag(Qt::ControlModifier))
        n = mScrollPosition + MaxVisibleLines();
    else if (mods.testFlag(Qt::AltModifier))
        n = MaxVisibleLines() - 1;
    if (mEnableLineFoldings) {
        // Count rows, so hidden lines do not count as steps.
        const int row = std::max(rowOfLine(g) - n, 0);
        // -1 marks a move past the first row. The target then stays 0, so going up from the first
        // line ends at the start of the text.
        g = rowOfLine(g) - n < 0 ? -1 : lineOfRow(row);
    } else {
        g -= n;
    }
    int target = 0;
    if (g < 0)
        g = 0;
    else
        target = offsetForXPos(table->getLine(g), caretDesiredColumn());
    // Spans anchor and target in either order: anchor 20 and target 8 give start 8, length 12.
    if (shift)
        changeSelection(std::min(mCaretPos, target), std::abs(target - mCaretPos));
    else
        changeSelection(target, 0);
    // With shift the caret stays at the anchor, so changeSelection does not scroll to the moved
    // edge. This brings the target's row into view.
    const int row = mEnableLineFoldings ? rowOfLine(g) : g;
    if (row < mScrollPosition)
        changeScrollValues(mScrollPositionX, row);
}

void CodeEditField::moveCaretDown()
{
    const Qt::KeyboardModifiers mods = ModifierKeys::Now();
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    if (!shift && mSelLength > 0) {
        changeSelection(mSelStart + mSelLength, 0);
        return;
    }
    const std::shared_ptr<LineManager> table = lines();
    const int edge = mSelStart < mCaretPos ? mSelStart : mSelStart + mSelLength;
    int g = table->getLineNumberForOffset(edge, 0);
    int n = 1;
    if (mods.testFlag(Qt::ControlModifier))
        n = table->Count() - 1 - mScrollPosition;
    else if (mods.testFlag(Qt::AltModifier))
        n = MaxVisibleLines() - 1;
    if (mEnableLineFoldings) {
        // Only unfolded lines make rows. Count() serves as the mark for a move past the last one,
        // which ends at the end of the text.
        const int rows = table->Count() - table->invisibleLines();
        const int row = rowOfLine(g) + n;
        g = row < rows ? lineOfRow(row) : table->Count();
    } else {
        g += n;
    }
    int target;
    if (g < table->Count()) {
        target = offsetForXPos(table->getLine(g), caretDesiredColumn());
    } else {
        g = table->Count() - 1;
        target = textEnd(table->getLine(g));
    }
    if (shift)
        changeSelection(std::min(mCaretPos, target), std::abs(target - mCaretPos));
    else
        changeSelection(target, 0);
    const int row = mEnableLineFoldings ? rowOfLine(g) : g;
    // Scrolls just far enough to make the target the bottom row: row 50 with 20 visible lines
    // gives 31.
    if (row > mScrollPosition + MaxVisibleLines() - 1)
        changeScrollValues(mScrollPositionX, row - MaxVisibleLines() + 1);
}

// --- Scrolling -------------------------------------------------------------------

void CodeEditField::changeScrollValues(int x, int y)
{
    if (mCaretBlinker)
        mCaretBlinker->Reset();
    bool changed = false;
    bool needsRedraw = false;
    if (x != mScrollPositionX) {
        // Furthest scroll that still shows the longest line plus the right margin. Width 800,
        // gutter 40, margin 60 and a longest line of 1200 give 500. Text narrower than the view
        // gives a negative limit, which the outer max turns into 0.
        const double limit = mLastLongestLinePixels - width() + LineNumOffset() + RightScrollMargin;
        const int u = int(std::max(std::min(double(x), limit), 0.0));
        if (u != mScrollPositionX)
            InvalidateAllLines();
        // Stored before the scroll bar is set, so if the bar reports the same value back, the
        // comparison above finds no change. Without a bar, the redraw is requested here instead.
        mScrollPositionX = u;
        if (mHorizontalSB)
            mHorizontalSB->setValue(u);
        else
            needsRedraw = true;
        if (HorizontalScrollValueChanged)
            HorizontalScrollValueChanged();
        changed = true;
    }
    if (y != mScrollPosition) {
        const int h = std::max(std::min(y, verticalLimit()), 0);
        if (h != mScrollPosition)
            InvalidateAllLines();
        mScrollPosition = h;
        if (mVerticalSB)
            mVerticalSB->setValue(h);
        else
            needsRedraw = true;
        if (VerticalScrollValueChanged)
            VerticalScrollValueChanged();
        changed = true;
    }
    // Runs once after both axes are stored, so a listener sees a consistent pair even when x and y
    // changed together.
    if (changed && ScrollValuesChanged)
        ScrollValuesChanged();
    if (needsRedraw)
        Redraw(false);
}

void CodeEditField::setScrollPosition(int value)
{
    changeScrollValues(mScrollPositionX, value);
    Redraw(false);
}

void CodeEditField::setScrollPositionX(int value)
{
    changeScrollValues(value, mScrollPosition);
    Redraw(false);
}

void CodeEditField::ViewToCharPos(int line, int pos)
{
    const int onScreen = mLinesOnScreen > 0 ? mLinesOnScreen : MaxVisibleLines();
    // Rows, not line numbers, so lines hidden above count for nothing.
    const int row = mEnableLineFoldings ? rowOfLine(line) : line;
    int newX = mScrollPositionX;
    int newY = mScrollPosition;
    // A row above the view becomes the top row. One too low is placed second from the bottom: with
    // 20 lines on screen, row 19 gives scroll position 1 and leaves a spare row below it.
    if (row < mScrollPosition)
        newY = row;
    else if (row > mScrollPosition + onScreen - 2)
        newY = row - onScreen + 2;
    int x = 0;
    int y = 0;
    XYAtCharPos(pos, line, x, y);
    // A position under the gutter or beyond the right edge is placed RightScrollMargin from that
    // edge. Width 800, margin 60 and x 900 scroll by 160, leaving it at 740. A negative result is
    // raised to 0 by changeScrollValues.
    if (x < LineNumOffset() || x >= width())
        newX = mScrollPositionX + x - (width() - RightScrollMargin);
    changeScrollValues(newX, newY);
}

void CodeEditField::PageUp()
{
    setScrollPosition(std::max(mScrollPosition - MaxVisibleLines(), 0));
}

void CodeEditField::PageDown()
{
    setScrollPosition(std::min(LineCount(), mScrollPosition + MaxVisibleLines()));
}

void CodeEditField::ScrollHome()
{
    setScrollPosition(0);
}

void CodeEditField::ScrollEnd()
{
    // Deliberately generous; changeScrollValues cuts the value down to verticalLimit().
    setScrollPosition(LineCount());
}

// --- Positions ---------------------------------------------------------------------

int CodeEditField::rowOfLine(int line)
{
    // Scroll positions count rows, while the line table counts lines. Convert here before
    // comparing the two; with folding off they are equal.
    return mEnableLineFoldings ? lines()->getNumberOfVisibleLinesUpToLine(line) : line;
}

int CodeEditField::lineOfRow(int row)
{
    return mEnableLineFoldings ? lines()->getNumberOfLinesNeededToView(row) : row;
}

// Width of the line's text up to pos, without margin, gutter or scroll. pos is a document offset,
// so the line's own offset is subtracted.
double CodeEditField::XposForOffset(const TextLinePtr &line, int pos)
{
    return line->TextWidth(*TextStorage(), tmpPicture(), mDisplayInvisibleCharacters, pos - line->offset);
}

void CodeEditField::XYAtCharPos(int pos, int line, int &x, int &y)
{
    // For a line that does not exist x and y keep the caller's values, so callers must initialise
    // them.
    const TextLinePtr l = lines()->getLine(line);
    if (!l)
        return;
    const int top = (rowOfLine(line) - mScrollPosition) * TextHeight();
    x = int((mLeftMarginOffset + LineNumOffset() - mScrollPositionX) + XposForOffset(l, pos));
    // y is the bottom of the row, not its top. Row 12 at scroll position 10 and height 16 has its
    // top at 32 and gives y 48.
    y = top + TextHeight();
}

void CodeEditField::XYAtCharPos(int pos, int &x, int &y)
{
    XYAtCharPos(pos, LineNumAtCharPos(pos), x, y);
}

// The inverse of XposForOffset. A negative x counts as the line start, and an x beyond the text
// stops before the delimiter, so the result stays on this line.
int CodeEditField::offsetForXPos(const TextLinePtr &line, int xIn)
{
    const int column = line->ColumnAtX(*TextStorage(), tmpPicture(), mDisplayInvisibleCharacters, std::max(xIn, 0));
    return line->offset + std::min(column, line->length() - line->delimiterLength);
}

int CodeEditField::CharPosAtXY(int x, int y)
{
    const std::shared_ptr<LineManager> table = lines();
    const int h = TextHeight();
    // Floor, not truncation, keeps points above the view on the right row: y -5 at scroll position
    // 3 and height 16 gives 2. Points above or below the text are then held to the first or last
    // row.
    int row = int(std::floor((y + double(mScrollPosition) * h) / h));
    row = std::max(row, 0);
    const int rows = mEnableLineFoldings ? table->Count() - table->invisibleLines() : table->Count();
    row = std::min(row, rows - 1);
    const TextLinePtr line = table->getLine(lineOfRow(row));
    if (!line)
        return -1;
    return offsetForXPos(line, x + mScrollPositionX - mLeftMarginOffset - LineNumOffset());
}

int CodeEditField::CharPosAtLineNum(int line) const
{
    const TextLinePtr l = mLines ? mLines->getLine(line) : nullptr;
    if (!l)
        return line == 0 && !mLines ? 0 : -1;
    return l->offset;
}

int CodeEditField::LineNumAtCharPos(int pos) const
{
    return mLines ? mLines->getLineNumberForOffset(pos, 0) : 0;
}

QPoint CodeEditField::getFieldXY() const
{
    return mapToGlobal(QPoint(0, 0));
}

// --- The caret -----------------------------------------------------------------------

void CodeEditField::PaintCaret(int pos, QPainter &g)
{
    if (!mHasFocus && !DragSource())
        return;
    // A selection hides the caret, except while text is being dragged.
    if (mSelLength > 0 && !mDragTextSelection)
        return;
    // Every call that gets this far flips the state, and only those that find it set go on to
    // draw. Repeated painting therefore makes the caret blink, and an extra call would upset the
    // rhythm.
    const bool was = mCaretState;
    mCaretState = !mCaretState;
    if (!was)
        return;
    // Stay at -1 if the line cannot be found, which the check below takes as nothing to draw.
    int x = -1;
    int y = -1;
    if (pos == mCaretPos)
        XYAtCharPos(pos, mCaretLine, x, y);
    else
        XYAtCharPos(pos, x, y);
    if (x < 0 || y < 0)
        return;
    QPen pen(mCaretColor.toQColor());
    pen.setWidth(mThickInsertionPoint ? 2 : 1);
    // Flat caps keep the stroke from reaching beyond its end points. For y 48 and height 16 it
    // runs from 47 up to 33, inside the row.
    pen.setCapStyle(Qt::FlatCap);
    g.setPen(pen);
    g.drawLine(QPointF(x - 1, y - 1), QPointF(x - 1, y - TextHeight() + 1));
    g.setPen(QPen());
}
