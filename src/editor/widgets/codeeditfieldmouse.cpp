// The mouse: presses, drags, double clicks, the wheel, text drag and drop;
// bracket matching; folding and line icons.
#include "editor/widgets/codeeditfield.h"

#include "core/prompts.h"
#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/paintercanvas.h"
#include "editor/textline.h"
#include "editor/widgets/clipboardtext.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "ui/shell/modifierkeys.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QWheelEvent>

namespace {

// The two strings run in parallel: a bracket and its partner have the same index, and the matching
// functions rely on that order.
const QString kOpeners = QStringLiteral("([{");
const QString kClosers = QStringLiteral(")]}");

using DragRunner = std::function<void(CodeEditField *, const QMimeData &, const QImage &)>;

// One runner serves all fields. While it is empty, HandleTextDrag starts a QDrag of its own.
DragRunner &dragRunner()
{
    static DragRunner runner;
    return runner;
}

} // namespace

void CodeEditField::setDragRunner(DragRunner run)
{
    dragRunner() = std::move(run);
}

// --- Qt's events ------------------------------------------------------------------

void CodeEditField::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        // The caret goes where the release pastes, as in the toolkit's fields.
        if (!hasFocus())
            setFocus();
        changeSelection(CharPosAtXY(p.x(), p.y()), 0);
        updateDesiredColumn(-1);
        Redraw(false);
        return;
    }
    handleMouseDown(p.x(), p.y(), event->button() == Qt::RightButton);
    // Handed on to the parent; the menu itself comes through contextMenuEvent.
    if (event->button() == Qt::RightButton)
        event->ignore();
}

void CodeEditField::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The release decides whether two clicks make a double click.
    mousePressEvent(event);
}

void CodeEditField::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton)
        handleMouseDrag(p.x(), p.y());
    else
        handleMouseMove(p.x(), p.y());
}

void CodeEditField::mouseReleaseEvent(QMouseEvent *event)
{
    // The press put the caret where the middle button was pressed.
    if (event->button() == Qt::MiddleButton) {
        PasteSelection();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    handleMouseUp(p.x(), p.y());
    // Offered after handleMouseUp, because a double click or a plain click inside the selection
    // changes what is selected there.
    offerSelection();
}

void CodeEditField::wheelEvent(QWheelEvent *event)
{
    // Qt counts 120 units to a wheel notch, positive when turned away from the user. A notch up
    // thus gives -1 below and scrolls one line back.
    const QPoint steps = event->angleDelta() / 120;
    handleMouseWheel(-steps.x(), -steps.y());
    // The event is ignored although the field has scrolled, so the parent gets to see the wheel as
    // well.
    event->ignore();
}

void CodeEditField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    if (BuildContextualMenu(&menu, event->pos().x(), event->pos().y()) && !menu.actions().isEmpty())
        menu.exec(event->globalPos());
}

void CodeEditField::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    setFocus();
    event->acceptProposedAction();
}

void CodeEditField::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    const QPoint p = event->position().toPoint();
    handleDragOver(p.x(), p.y());
    event->acceptProposedAction();
}

void CodeEditField::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    // The drop's own position is not read: the text goes to mDragTextPos, as the last
    // handleDragOver left it.
    handleDrop(incomingText(ClipboardText::textOf(*event->mimeData())));
    event->acceptProposedAction();
}

// --- Presses, drags and releases --------------------------------------------------

bool CodeEditField::handleMouseDown(int x, int y, bool contextual)
{
    // A press ends the undo group even when the MouseDown hook takes it over.
    CurrentEventID = 0;
    if (!hasFocus())
        setFocus();
    mDragTextOnDrag = false;
    if (MouseDown && MouseDown(x, y))
        return true;
    // A right press changes neither caret nor selection, so the menu that follows applies to what
    // was selected.
    if (contextual)
        return false;
    mIgnoreRepaint = true;
    const int pos = CharPosAtXY(x, y);
    if (ModifierKeys::ShiftDown()) {
        // Shift selects between the caret and the press: with the caret at 10, a press at 4
        // selects six characters from 4.
        changeSelection(std::min(pos, mCaretPos), std::abs(pos - mCaretPos));
    } else if (x < LineNumOffset()) {
        // A press in the gutter remembers its line, from which HandleDragOnGutter goes on
        // selecting whole lines.
        mSelectedLine = lines()->getLineNumberForOffset(pos, 0);
        // The fold marker owns the right end of the gutter, its image's width and two pixels more;
        // a press further left selects the line.
        if (mEnableLineFoldings && x >= LineNumOffset() - BlockStartImage().width() - 2) {
            ToggleLineFold(mSelectedLine);
        } else {
            SelectLine(mSelectedLine, false);
            if (GutterClicked)
                GutterClicked(mSelectedLine, x, y);
        }
    } else if (mSelLength >= 1 && mSelStart <= pos && pos <= mSelStart + mSelLength) {
        // The selection stays for now. If the mouse moves, it is dragged; if not, handleMouseUp
        // sets the caret there.
        mDragTextOnDrag = true;
    } else {
        // Without a remembered line, a drag that wanders into the gutter keeps selecting by
        // characters.
        mSelectedLine = -1;
        changeSelection(pos, 0);
    }
    updateDesiredColumn(-1);
    mLastMouseDownX = x;
    mLastMouseDownY = y;
    mIgnoreRepaint = false;
    Redraw(false);
    return true;
}

void CodeEditField::handleMouseDrag(int x, int y)
{
    // The mouse has to move four pixels in one direction before the press counts as a drag: 3 and
    // 3 is still a click, 4 and 0 is not.
    if (std::abs(mLastMouseDownX - x) < 4 && std::abs(mLastMouseDownY - y) < 4)
        return;
    if (mDragTextOnDrag) {
        // A range already recorded means a text drag is under way, and a second one must not be
        // started.
        if (!mDragTextSelection)
            HandleTextDrag(x, y);
        return;
    }
    mIgnoreRepaint = true;
    // This also extends the ordinary selection in the text, not only the one in the gutter. The
    // two calls after it scroll when the mouse has left the text area.
    HandleDragOnGutter(x, y);
    HandleVerticalMouseDrag(x, y);
    HandleHorizontalMouseDrag(x, y);
    mIgnoreRepaint = false;
    Redraw(false);
}

void CodeEditField::handleMouseUp(int x, int y)
{
    // The gutter did its work on the press, so a release there counts neither as a click nor as a
    // double click.
    if (x <= LineNumOffset())
        return;
    if (checkDoubleClick(x, y))
        return;
    if (MouseUp)
        MouseUp(x, y);
    if (mDragTextOnDrag) {
        mDragTextOnDrag = false;
        // No drag came of the press inside the selection, so it was a click: the selection
        // collapses to the caret.
        if (!mDragTextSelection)
            changeSelection(CharPosAtXY(x, y), 0);
        clearDragState();
        Redraw(false);
    }
}

void CodeEditField::clearDragState()
{
    // The drag source is shared by the fields, so it is cleared only if it is this one; another
    // field's drag may still need it.
    if (DragSource() == this)
        setDragSource(nullptr);
    mDragTextSelection.reset();
    InvalidateAllLines();
}

void CodeEditField::handleMouseMove(int x, int y)
{
    if (MouseMove)
        MouseMove(x, y);
    if (x > LineNumOffset()) {
        // The flag spares setting the same cursor again at each move over the text.
        if (!mCursorIsIbeam) {
            setCursor(Qt::IBeamCursor);
            mCursorIsIbeam = true;
        }
    } else {
        setCursor(Qt::ArrowCursor);
        mCursorIsIbeam = false;
    }
}

void CodeEditField::handleMouseWheel(int dx, int dy)
{
    // The horizontal position is in pixels and the vertical one in lines, so a wheel step is five
    // pixels or one line.
    changeScrollValues(mScrollPositionX + 5 * dx, mScrollPosition + dy);
}

bool CodeEditField::checkDoubleClick(int x, int y)
{
    // A release that ends a drag selection is no click; it also leaves the remembered click as it
    // was.
    if (mSelLength >= 1)
        return false;
    const qint64 now = Clock::ticks();
    const bool isDouble = now - mLastClickTicks <= System::DoubleClickTicks() && std::abs(x - mLastMouseUpX) <= 4
        && std::abs(y - mLastMouseUpY) <= 4;
    if (isDouble)
        handleDoubleClick();
    // Stored only after the comparison, which needs the time and place of the release before this
    // one.
    mLastClickTicks = now;
    mLastMouseUpX = x;
    mLastMouseUpY = y;
    return isDouble;
}

void CodeEditField::handleDoubleClick()
{
    const GapBuffer &storage = *TextStorage();
    const int p = mCaretPos;
    // The character after the caret decides what gets selected, or the one before it when that is
    // white space or the text ends.
    int at = p;
    // At the end of the text there is no character after the caret.
    if (at >= storage.Length() || IsWhitespace(storage.charAt(at)))
        at = std::max(p - 1, 0);
    const char32_t c = storage.charAt(at);
    const QString ch = storage.getCharAt(at);
    int start = p;
    int end = p;
    if (!ch.isEmpty() && IsBlockChar(ch)) {
        QString partner;
        if (kOpeners.contains(ch)) {
            const int q = NextBlockChar(ch, at, partner);
            if (q < 0) {
                Redraw(false);
                return;
            }
            // The text between the brackets is selected without them: in "(ab)" the opener at 0
            // and the closer at 3 give 1 to 3. Without a partner the selection stays as it is.
            start = at + 1;
            end = q;
        } else {
            const int q = PreviousBlockChar(ch, at, partner);
            if (q < 0) {
                Redraw(false);
                return;
            }
            start = q + 1;
            end = at;
        }
    } else if (IsWhitespace(c)) {
        // Reached when there is white space before the caret too, so a space right behind a word
        // does not end up here.
        start = previousNonWhitespace(p);
        end = nextNonWhitespace(p, -1);
    } else if (IsAlpha(c)) {
        // With the caret at 5 in "foo bar" the scans give 4 and 7, which selects "bar".
        start = previousNonAlpha(p);
        end = nextNonAlpha(p);
    } else {
        // Other characters are taken as a run between two word characters, spaces included: the
        // caret at 3 in "a += b" selects from 1 to 5.
        start = previousAlpha(p);
        end = nextAlpha(p);
    }
    changeSelection(start, end - start);
    Redraw(false);
}

void CodeEditField::HandleDragOnGutter(int x, int y)
{
    const int pos = CharPosAtXY(x, y);
    if (mSelectedLine >= 0 && x < LineNumOffset()) {
        const std::shared_ptr<LineManager> table = lines();
        const int l = table->getLineNumberForOffset(pos, 0);
        // The smaller line number comes first, so dragging upwards from the pressed line works
        // like dragging down.
        const TextLinePtr a = table->getLine(std::min(mSelectedLine, l));
        const TextLinePtr b = table->getLine(std::max(mSelectedLine, l));
        if (a && b)
            changeSelection(a->offset, b->offset + b->length() - a->offset - b->delimiterLength);
    } else {
        changeSelection(std::min(pos, mCaretPos), std::abs(pos - mCaretPos));
    }
}

void CodeEditField::HandleVerticalMouseDrag(int, int y)
{
    if (y >= 0 && y <= height())
        return;
    const int n = y < 0 ? y / TextHeight() : (y - height()) / TextHeight();
    const qint64 now = Clock::ticks();
    // Move events can come much faster than this, so a scroll waits until more than five ticks
    // have passed since the last.
    if (mLastDragTicks + 5 < now) {
        changeScrollValues(mScrollPositionX, mScrollPosition + n);
        mLastDragTicks = now;
    }
}

void CodeEditField::HandleHorizontalMouseDrag(int x, int)
{
    // The text scrolls by as many pixels as the mouse is past the edge: with the gutter ending at
    // 40, an x of 30 scrolls 10 back.
    if (x < LineNumOffset())
        changeScrollValues(mScrollPositionX + x - LineNumOffset(), mScrollPosition);
    else if (x > width())
        changeScrollValues(mScrollPositionX + x - width(), mScrollPosition);
}

void CodeEditField::HandleTextDrag(int, int)
{
    // The range is kept apart from the selection, since handleDrop needs it as it was when the
    // drag began.
    mDragTextSelection = std::make_unique<DataRange>(mSelStart, mSelLength);
    const QImage picture = SelectedTextDragImage();
    const QString text = SelText();
    setDragSource(this);
    // The drag runs its own event loop, in which this field may be destroyed, so no member is
    // touched afterwards before this pointer is checked.
    QPointer<CodeEditField> self(this);
    // The drag carries the text with line feeds to other programs.
    QMimeData *data = ClipboardText::dataFor(text);
    if (dragRunner()) {
        // The runner only borrows the data, so it is released here. In the other branch
        // setMimeData gives it to the QDrag.
        const std::unique_ptr<QMimeData> owned(data);
        dragRunner()(this, *data, picture);
    } else {
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(QPixmap::fromImage(picture));
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    }
    // Wherever the drop went, the drag is over.
    if (!self)
        return;
    mDragTextOnDrag = false;
    clearDragState();
    Redraw(false);
}

void CodeEditField::handleDragOver(int x, int y)
{
    mDragTextPos = CharPosAtXY(x, y);
    // For text from elsewhere the caret shows where it would land. A drag from this field leaves
    // the selection alone, as it marks what is being moved.
    if (!mDragTextSelection)
        changeSelection(mDragTextPos, 0);
    mCaretState = true;
    Redraw(false);
}

void CodeEditField::handleDrop(const QString &text)
{
    if (text.isEmpty())
        return;
    // Set before the removal and the insertion, so that a move within the field has one event id
    // for both.
    CurrentEventID = int(Clock::ticks());
    mIgnoreRepaint = true;
    const bool same = DragSource() == this && mDragTextSelection;
    const int n = GapBuffer::codePointCount(text);
    // Dropping the text onto itself, either end included, changes nothing.
    if (same && mDragTextSelection->offset <= mDragTextPos
        && mDragTextPos <= mDragTextSelection->offset + mDragTextSelection->length()) {
        mIgnoreRepaint = false;
        return;
    }
    if (same)
        Remove(mDragTextSelection->offset, mDragTextSelection->length(), false);
    // Removing the dragged text has shifted what lies behind it. Three characters taken from 2 and
    // dropped at 10 go in at 7; in front of the range, or for text from elsewhere, the position
    // holds as it is.
    if (!mDragTextSelection || mDragTextPos < mDragTextSelection->offset)
        Insert(mDragTextPos, text);
    else if (mDragTextPos > mDragTextSelection->offset + mDragTextSelection->length())
        Insert(mDragTextPos - mDragTextSelection->length(), text);
    // The insertion leaves mSelStart behind the new text, and the negative length selects the n
    // characters before it.
    changeSelection(mSelStart, -n);
    mIgnoreRepaint = false;
    // A drag from this field is wound up by HandleTextDrag once its run returns; only a drag from
    // elsewhere is ended here.
    if (!same) {
        mDragTextOnDrag = false;
        if (CodeEditField *source = DragSource(); source && source != this)
            source->mDragTextOnDrag = false;
        setDragSource(nullptr);
        mDragTextSelection.reset();
        InvalidateAllLines();
    }
    setFocus();
    Redraw(false);
}

QImage CodeEditField::SelectedTextDragImage()
{
    const QString selected = SelText();
    QString s = selected.left(200) + QLatin1Char(' ');
    if (selected.size() > 200)
        s += QStringLiteral("...");
    PainterCanvas &m = tmpPicture();
    // As wide as the text needs but no wider than the field, and at least one pixel, since an
    // empty image cannot be painted on.
    const int w = std::max(1, std::min(int(m.stringWidth(s + QLatin1Char(' '), false, false, false)), std::max(width(), 1)));
    const QFont font = textQFont();
    // A QTextLayout holds a single paragraph, in which the line separator forces a break, so line
    // ends are turned into that.
    QTextLayout layout(QString(s).replace(QLatin1Char('\r'), QChar::LineSeparator).replace(QLatin1Char('\n'), QChar::LineSeparator),
                       font, &mTmpImage);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(w);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    QImage picture(w, std::max(int(std::ceil(y)), 1), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    layout.draw(&p, QPointF(0, 0));
    return picture;
}

// --- Brackets ------------------------------------------------------------------------

bool CodeEditField::IsBlockChar(const QString &s)
{
    for (const QChar c : s)
        if (kOpeners.contains(c) || kClosers.contains(c))
            return true;
    return false;
}

// Walks back from just before offset and counts nested pairs of the same kind: in "(a(b)c)" the
// closer at 6 passes the inner pair and finds 0. The result is -1 without a match or when closer
// is not one closing bracket. Brackets count wherever they stand, also in strings or comments.
int CodeEditField::PreviousBlockChar(const QString &closer, int offset, QString &partner) const
{
    partner.clear();
    const int pair = kClosers.indexOf(closer);
    if (closer.size() != 1 || pair < 0)
        return -1;
    partner = kOpeners.at(pair);
    const char32_t open = partner.at(0).unicode();
    const char32_t close = closer.at(0).unicode();
    const GapBuffer *storage = mTextStorage.get();
    if (!storage)
        return -1;
    int depth = 0;
    for (int a = std::min(offset, storage->Length()) - 1; a >= 0; --a) {
        const char32_t c = storage->charAt(a);
        if (c == close)
            ++depth;
        else if (c == open && depth == 0)
            return a;
        else if (c == open)
            --depth;
    }
    return -1;
}

int CodeEditField::NextBlockChar(const QString &opener, int offset, QString &partner) const
{
    partner.clear();
    const int pair = kOpeners.indexOf(opener);
    // The length is tested as well, because indexOf would find an empty string at 0 and a longer
    // one such as "([" too.
    if (opener.size() != 1 || pair < 0)
        return -1;
    partner = kClosers.at(pair);
    const char32_t open = opener.at(0).unicode();
    const char32_t close = partner.at(0).unicode();
    const GapBuffer *storage = mTextStorage.get();
    if (!storage)
        return -1;
    int depth = 0;
    // The opener at offset is skipped so that it does not count as nested in itself. In "(a(b)c)"
    // the search from 0 ends at 6.
    for (int a = std::max(offset + 1, 0); a < storage->Length(); ++a) {
        const char32_t c = storage->charAt(a);
        if (c == open)
            ++depth;
        else if (c == close && depth == 0)
            return a;
        else if (c == close)
            --depth;
    }
    return -1;
}

int CodeEditField::OpeningBlockLineForLine(int line)
{
    return lines()->previousBlockStartLine(line, true);
}

void CodeEditField::HighlightOpeningBlock(const QString &closer, int offset)
{
    QString partner;
    const int found = PreviousBlockChar(closer, offset, partner);
    // A closer without an opener beeps, whereas HighlightClosingBlock passes silently over an
    // opener that has no closer.
    if (found < 0) {
        Prompts::Beep();
        return;
    }
    // Mode 0 only notes the point where the bracket stands; the other modes mark the bracket
    // itself by a highlight one character long.
    if (HighlightMatchingBracketsMode == 0) {
        XYAtCharPos(found, mBlockBeginPosX, mBlockBeginPosY);
    } else {
        const int line = LineNumAtCharPos(found);
        mMatchingBlockHighlight = std::make_shared<CharSelection>(found, 1, line, line, BracketHighlightColor);
        InvalidateLine(line);
    }
    if (BlockCharsMatched)
        BlockCharsMatched(partner, found, closer, offset);
}

void CodeEditField::HighlightClosingBlock(const QString &opener, int offset)
{
    QString partner;
    const int found = NextBlockChar(opener, offset, partner);
    if (found < 0)
        return;
    if (HighlightMatchingBracketsMode == 0) {
        XYAtCharPos(found, mBlockBeginPosX, mBlockBeginPosY);
    } else {
        const int line = LineNumAtCharPos(found);
        mMatchingBlockHighlight = std::make_shared<CharSelection>(found, 1, line, line, BracketHighlightColor);
        InvalidateLine(line);
    }
    // The hook gets the opener and its offset first, from whichever end the search began.
    if (BlockCharsMatched)
        BlockCharsMatched(opener, offset, partner, found);
}

// --- Folding and icons -----------------------------------------------------------------

void CodeEditField::ToggleLineFold(int line)
{
    if (!mEnableLineFoldings)
        return;
    const std::shared_ptr<LineManager> table = lines();
    if (line < 0 || line >= table->Count())
        return;
    const int start = table->toggleLineFolding(line);
    // A negative answer leaves caret and scroll range alone; only this line is drawn anew.
    if (start < 0) {
        InvalidateLine(line);
        return;
    }
    const TextLinePtr caretLine = table->getLine(table->getLineNumberForOffset(mCaretPos, 0));
    // The caret must not stay on a line that has just been hidden, so it moves to the beginning of
    // the line the fold starts at.
    if (caretLine && !caretLine->visible)
        changeSelection(table->getLine(start)->offset, 0);
    // Folding changes how many lines can be seen, so the vertical scroll range is worked out again
    // before the redraw.
    CalculateMaxVerticalSB();
    InvalidateAllLines();
}

void CodeEditField::FoldAllLines()
{
    if (!mEnableLineFoldings)
        return;
    lines()->foldAll();
    CalculateMaxVerticalSB();
    InvalidateAllLines();
}

void CodeEditField::UnfoldAllLines()
{
    if (!mEnableLineFoldings)
        return;
    lines()->unfoldAll();
    CalculateMaxVerticalSB();
    InvalidateAllLines();
}

void CodeEditField::FoldBlockAtCaretPos()
{
    if (!mEnableLineFoldings)
        return;
    const int start = OpeningBlockLineForLine(mCaretLine);
    if (start >= 0)
        ToggleLineFold(start);
}

QImage CodeEditField::LineIcon(int line) const
{
    const TextLinePtr l = mLines ? mLines->getLine(line) : nullptr;
    // An unknown line and a line without an icon both give a null image.
    return l && l->icon ? *l->icon : QImage();
}

void CodeEditField::setLineIcon(int line, const QImage &icon)
{
    const TextLinePtr l = lines()->getLine(line);
    if (!l)
        return;
    // A null image takes the icon away, so that LineIcon returns a null image again.
    l->icon = icon.isNull() ? nullptr : std::make_shared<QImage>(icon);
    InvalidateLine(line);
    Redraw(false);
}

void CodeEditField::ClearLineIcons()
{
    const std::shared_ptr<LineManager> table = lines();
    for (int i = 0; i < table->Count(); ++i)
        table->getLine(i)->icon.reset();
    // This only marks the lines as stale; unlike setLineIcon, it does not call Redraw.
    InvalidateAllLines();
}
